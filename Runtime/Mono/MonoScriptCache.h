#pragma once

#include <atomic>
#include <cstring>
#include <map>
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;

// Script type codes of a script class.
enum MonoScriptType
{
    kScriptTypeMonoBehaviourDerived = 0,
    kScriptTypeScriptableObjectDerived = 1,
    kScriptTypeNotInitialized = -1,
    kScriptTypeClassNotDerived = -2,
    kScriptTypeClassNotFound = -3,
    kScriptTypeClassIsAbstract = -4,
    kScriptTypeClassIsGeneric = -6,
    kScriptTypeScriptMissing = -7,
};

// The fixed script methods, by entry of the method array. Entries 4 and 5 hold Start and Main
// only when they are plain methods, 10 and 11 also when they are coroutines (the engine calls
// 10 and 11). Entry kScriptMethodCount + i is engine message i.
enum ScriptMethodEntry
{
    kUpdate = 0,
    kLateUpdate = 1,
    kFixedUpdate = 2,
    kAwake = 3,
    kPlainStart = 4,
    kPlainMain = 5,
    kRenderObject = 6,
    kOnEnable = 7,
    kOnDisable = 8,
    kOnDisableInternal = 9,
    kStart = 10,
    kMain = 11,
    kRenderImageFilter = 12,
    kDrawGizmos = 13,
    kGUI = 14,
    kValidateProperties = 15,
    kSerializeNetView = 16,
    kNetworkInstantiate = 17,
    kOnDestroy = 18,
    kAudioFilterRead = 19,
    kScriptMethodCount = 20,
};

// Log mode of faulty script signatures.
enum { kLogModeScriptSignatureError = 0x804 };

// The name of each fixed entry.
const char* GetScriptMethodName(int entry);

// What the engine knows of one script class: its type, its instance methods by name and the
// method array of fixed methods and engine messages. Shared by every behaviour of the script and
// freed when the last reference goes.
struct MonoScriptCache
{
    struct NameLess
    {
        bool operator()(const char* a, const char* b) const { return strcmp(a, b) < 0; }
    };
    typedef std::map<const char*, ScriptingMethodPtr, NameLess> MethodsByName;

    std::atomic<int> refCount { 1 };
    ScriptingClassPtr klass = nullptr;
    dynamic_array<ScriptingMethodPtr> methods;
    // Keys are private copies of the names.
    MethodsByName methodNames;
    // The same methods in an open-addressed table by name hash (a power of two in size, at most
    // half full), read by FindMethod; made by IndexMethodNames once methodNames is complete.
    struct HashedMethod
    {
        uint32_t hash;
        const char* name;
        ScriptingMethodPtr method;
    };
    dynamic_array<HashedMethod> methodIndex;
    int scriptType = kScriptTypeNotInitialized;
    const char* className = nullptr;
    // Compiled entry points of the per-frame methods (Update, LateUpdate, FixedUpdate), called
    // without the runtime's generic invoke; null where the entry is empty.
    typedef void (*FrameThunk)(ScriptingObjectPtr self, MonoException** exception);
    FrameThunk frameThunks[kFixedUpdate + 1] = {};
    // The supported-messages mask of a behaviour of this class (see
    // ScriptSupportedMessagesOfMethods), computed once when the table is built.
    uint32_t supportedMessages = 0;

    MonoScriptCache();
    ~MonoScriptCache();
    MonoScriptCache(const MonoScriptCache&) = delete;
    MonoScriptCache& operator=(const MonoScriptCache&) = delete;

    void Retain();
    // Frees the cache when the count reaches 0.
    void Release();
    // An instance method of the class or its bases; null when there is none.
    ScriptingMethodPtr FindMethod(const char* name) const;
    // Builds methodIndex from methodNames.
    void IndexMethodNames();
};

// The supported-messages mask answered by a behaviour whose message entries are these.
uint32_t ScriptSupportedMessagesOfMethods(const dynamic_array<ScriptingMethodPtr>& methods);

// Builds the cache of a class (null gives the code of a missing class). The script is the
// context of the signature errors.
MonoScriptCache* CreateMonoScriptCache(ScriptingClassPtr klass, bool isEditorScript, Object* script);

// Called with the name of every method marked as a remote procedure; installed by networking.
typedef void (*RemoteCallRegistrationHook)(const char* methodName);
void SetRemoteCallRegistrationHook(RemoteCallRegistrationHook hook);
