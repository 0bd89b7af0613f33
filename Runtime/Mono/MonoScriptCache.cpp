/*
 * Builds the record of which methods of a script class the engine can call. CreateMonoScriptCache
 * first sorts the class by kind, then collects its instance methods by name and fills one method
 * array: the fixed entries first, then one slot per message ID. A method is checked against the
 * signature its slot expects; a wrong one is logged against the script and its slot stays null.
 * Later lookups by name go through a hash index that is built once the name map is full. The cache
 * is reference counted and deletes itself with the last release.
 */
#include "Runtime/Mono/MonoScriptCache.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingMethodFlags.h"
#include "Runtime/Scripting/ScriptingMethodTable.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingWrappers.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
// Indexed by the fixed entry numbers, so the order here has to follow them. Start and Main are
// listed twice because each has two entries, which ValidateFixedEntry treats differently for
// coroutines.
const char* const kScriptMethodNames[kScriptMethodCount] = {
    "Update", "LateUpdate", "FixedUpdate", "Awake", "Start", "Main", "OnRenderObject", "OnEnable", "OnDisable",
    "OnDisableINTERNAL", "Start", "Main", "OnRenderImage", "OnDrawGizmos", "OnGUI", "OnValidate",
    "OnSerializeNetworkView", "OnNetworkInstantiate", "OnDestroy", "OnAudioFilterRead",
};

RemoteCallRegistrationHook s_RemoteCallHook = nullptr;

int ContextID(Object* script)
{
    return script != nullptr ? script->GetInstanceID() : 0;
}

void LogSignatureError(const EngineString& message, Object* script)
{
    KESTO_LOG_AT(message.c_str(), kLogModeScriptSignatureError, ContextID(script));
}

char* CopyName(const char* name)
{
    // Includes the terminating zero. The copy serves as a key in methodNames, so it has to live as
    // long as the cache, whose destructor frees it under the same memory label.
    size_t size = strlen(name) + 1;
    char* copy = static_cast<char*>(KESTO_MALLOC(kMemScriptManager, size));
    memcpy(copy, name, size);
    return copy;
}

// An expected parameter: its class (null when the assemblies lack it) and the name it is reported by.
struct ExpectedParameter
{
    ScriptingClassPtr klass;
    const char* name;
};

// Requires exactly count parameters, each able to receive the expected class. An expected class
// that is null can only be met by a parameter of type Object. The first mismatch ends the check
// with a single error that names all expected types.
bool CheckMethodParameters(ScriptingMethodPtr method, const ExpectedParameter* expected, int count, Object* script)
{
    const char* methodName = ScriptingMethodGetName(method);
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    if ((int)mono_signature_get_param_count(signature) != count)
    {
        EngineString first = EngineString("Script error: ") + methodName + ".\n";
        LogSignatureError(FormatString("%sThe function must have exactly %i parameters.\n%s", first.c_str(), count, "The function will be ignored."), script);
        return false;
    }
    ScriptingClassPtr systemObject = GetCommonScriptingClasses().systemObject;
    // mono_signature_get_params starts at a null iterator and moves it on with each call, so it
    // has to be called exactly once per pass to stay in step with i.
    void* iterator = nullptr;
    for (int i = 0; i < count; i++)
    {
        MonoClass* parameterClass = mono_class_from_mono_type(mono_signature_get_params(signature, &iterator));
        // The test runs from the class that is passed to the one declared: a script may declare a
        // base class or an interface of what it gets, but not a class derived from it.
        bool passes = parameterClass != nullptr && (parameterClass == systemObject
            || (expected[i].klass != nullptr && (expected[i].klass == parameterClass || mono_class_is_subclass_of(expected[i].klass, parameterClass, true))));
        if (passes)
            continue;
        EngineString names;
        for (int k = 0; k < count; k++)
        {
            if (k != 0)
                names += " and ";
            names += expected[k].name;
        }
        LogSignatureError(EngineString("Script error: ") + methodName + ".\n" + "The function parameters have to be of type: " + names + "." + "\n" + "The function will be ignored.", script);
        return false;
    }
    return true;
}

bool CheckSpecialEntry(int entry, ScriptingMethodPtr method, Object* script)
{
    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    switch (entry)
    {
    case kRenderImageFilter:
    {
        ExpectedParameter expected[] = { { c.renderTexture, "RenderTexture" }, { c.renderTexture, "RenderTexture" } };
        return CheckMethodParameters(method, expected, 2, script);
    }
    case kSerializeNetView:
    {
        ExpectedParameter expected[] = { { c.bitStream, "BitStream" }, { c.networkMessageInfo, "NetworkMessageInfo" } };
        // The second parameter is optional. A method with one parameter is checked against
        // BitStream alone; one with none or three is checked against both and fails on the count.
        int count = ScriptingMethodGetParameterCount(method) == 1 ? 1 : 2;
        return CheckMethodParameters(method, expected, count, script);
    }
    case kNetworkInstantiate:
    {
        ExpectedParameter expected[] = { { c.networkMessageInfo, "NetworkMessageInfo" } };
        return CheckMethodParameters(method, expected, 1, script);
    }
    // Only kAudioFilterRead arrives here, since ValidateFixedEntry passes on just four entries and
    // the other three have their own case.
    default:
    {
        ExpectedParameter expected[] = { { c.floatSingleArray, "Single[]" }, { c.int32, "Int32" } };
        return CheckMethodParameters(method, expected, 2, script);
    }
    }
}

// A method for a fixed entry, or null when it has none or its signature is rejected.
ScriptingMethodPtr ValidateFixedEntry(int entry, ScriptingMethodPtr method, Object* script)
{
    // These four entries take parameters; the remaining ones must have none.
    if (entry == kRenderImageFilter || entry == kSerializeNetView || entry == kNetworkInstantiate || entry == kAudioFilterRead)
        return CheckSpecialEntry(entry, method, script) ? method : nullptr;
    const char* name = kScriptMethodNames[entry];
    if (ScriptingMethodGetParameterCount(method) != 0)
    {
        LogSignatureError(EngineString("Script error: ") + name + "() can not take parameters.", script);
        return nullptr;
    }
    MonoClass* returnClass = ScriptingMethodGetReturnClass(method);
    if (returnClass != nullptr && returnClass == GetCommonScriptingClasses().iEnumerator)
    {
        // Both entries of a name find the same method. A Start that returns IEnumerator fills
        // kStart and leaves kPlainStart null without an error, while a void Start fills both, so
        // kPlainStart tells that Start is not a coroutine.
        if (entry == kPlainStart || entry == kPlainMain)
            return nullptr;
        if (entry == kStart || entry == kMain)
            return method;
        LogSignatureError(EngineString("Script error: ") + name + "() can not be a coroutine.", script);
        return nullptr;
    }
    return method;
}

// The reason a message method is refused, or "" when it is valid.
EngineString MessageMethodProblem(const MessageHandler::MessageRecord& message, ScriptingMethodPtr method)
{
    MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
    int parameterCount = (int)mono_signature_get_param_count(signature);
    if (parameterCount >= 2)
        return "The message must have 0 or 1 parameters.\n";
    // A script may leave out the argument, whatever the message passes.
    if (parameterCount == 0)
        return EngineString();
    void* iterator = nullptr;
    MonoType* parameterType = mono_signature_get_params(signature, &iterator);
    MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
    int typeCode = mono_type_get_type(parameterType);
    // Only methods with exactly one parameter get this far, so a message without an argument has
    // to refuse them.
    if (message.parameterType == MessageIdentifier::kNoParameter)
        return "The message may not have any parameters.\n";

    const CommonScriptingClasses& c = GetCommonScriptingClasses();
    const int kind = message.parameterType;
    EngineString typeName = message.scriptParameterName != nullptr ? message.scriptParameterName : "";
    bool checkNumbers = false;
    if (message.scriptParameterName != nullptr)
    {
        // An exact match with the class the message names settles the question before its
        // parameter kind is looked at.
        MonoManager* manager = GetMonoManagerPtr();
        MonoClass* named = manager != nullptr ? manager->GetEngineClass(message.scriptParameterName, true) : nullptr;
        if (named != nullptr && named == parameterClass)
            return EngineString();
    }
    // Tested before the Object case, so with kind -1 a parameter of type Object is not accepted
    // automatically.
    if (kind == -1)
        checkNumbers = true;
    else if (parameterClass != nullptr && parameterClass == c.systemObject)
        return EngineString();
    else if (kind == MessageIdentifier::kCollision2DParameter)
    {
        // The null check matters: a Collision2D class that was not found and a parameter class
        // that could not be resolved would otherwise compare equal.
        if (parameterClass != nullptr && parameterClass == c.collision2D)
            return EngineString();
        typeName = "Collision2D";
        checkNumbers = true;
    }
    else if (kind == MessageIdentifier::kCollisionParameter)
    {
        if (parameterClass != nullptr && parameterClass == c.collision)
            return EngineString();
        typeName = "Collision";
        checkNumbers = true;
    }
    else
    {
        // The object the message passes must fit the parameter: its class derives from the one
        // the parameter stands for.
        int parameterClassID = parameterClass != nullptr ? GetClassIDOfScriptingClass(parameterClass) : kNoClassID;
        // Only kinds in this range are treated as class IDs; others never reach the hierarchy
        // query.
        if (parameterClassID != kNoClassID && kind > 0 && kind <= MessageIdentifier::kMaxClassIDParameter
            && Object::IsDerivedFromClassID(kind, parameterClassID))
            return EngineString();
        // Used for the error text only. It replaces the name taken from the message and is empty
        // when the kind is not a registered class.
        typeName = kind > 0 && kind < kClassCount && Object::IsClassRegistered(kind) ? Object::GetClassNameByID(kind) : EngineString();
        if (kind == MessageIdentifier::kControllerColliderHitParameter)
            return EngineString();
        if (typeCode == MONO_TYPE_BOOLEAN && kind == MessageIdentifier::kBoolParameter)
            return EngineString();
        checkNumbers = true;
    }
    if (checkNumbers)
    {
        // Only the exact pairs pass, with no numeric conversion: an Int32 parameter is refused for
        // a message that sends a float.
        if ((typeCode == MONO_TYPE_R4 && kind == MessageIdentifier::kFloatParameter) || (typeCode == MONO_TYPE_I4 && kind == MessageIdentifier::kIntParameter))
            return EngineString();
    }
    return "This message parameter has to be of type: " + typeName + "\n";
}

bool IsGenericClass(MonoClass* klass)
{
    // The name of a generic type definition holds a backtick and its number of type parameters, as
    // in List`1. The type code catches constructed generic types.
    return strchr(mono_class_get_name(klass), '`') != nullptr || mono_type_get_type(mono_class_get_type(klass)) == MONO_TYPE_GENERICINST;
}

bool DerivesFrom(MonoClass* klass, MonoClass* base)
{
    // The base itself counts as derived, and interfaces are not considered. A base that is null
    // because its class was not found matches nothing.
    return base != nullptr && (klass == base || mono_class_is_subclass_of(klass, base, false));
}
}

const char* GetScriptMethodName(int entry)
{
    return entry >= 0 && entry < kScriptMethodCount ? kScriptMethodNames[entry] : "";
}

MonoScriptCache::MonoScriptCache() : methods(kMemScriptManager), methodIndex(kMemScriptManager) {}

MonoScriptCache::~MonoScriptCache()
{
    // The map holds bare pointers to the copies made by CopyName and does not free them.
    // methodIndex points at the same strings, so they are freed once, here.
    for (MethodsByName::value_type& entry : methodNames)
        KESTO_FREE(kMemScriptManager, const_cast<char*>(entry.first));
}

void MonoScriptCache::Retain()
{
    refCount.fetch_add(1, std::memory_order_acq_rel);
}

void MonoScriptCache::Release()
{
    // fetch_sub returns the count before the decrement, so the caller that sees 1 gave up the last
    // reference. The acquire-release order makes what other holders wrote visible before the
    // delete.
    if (refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
    {
        MonoScriptCache* self = this;
        KESTO_DELETE(self, kMemScriptManager);
    }
}

namespace
{
    uint32_t HashMethodName(const char* name)
    {
        // FNV-1a over the bytes before the terminating zero, wrapping at 32 bits. Bytes are read
        // as unsigned so that the result does not depend on the sign of char. Filling the index
        // and searching it must use the same function.
        uint32_t hash = 2166136261u;
        for (const unsigned char* c = (const unsigned char*)name; *c != 0; c++)
            hash = (hash ^ *c) * 16777619u;
        return hash;
    }
}

void MonoScriptCache::IndexMethodNames()
{
    // The size stays a power of two, so that size - 1 works as a mask, and is at least twice the
    // number of names. Four names fit in 8 slots; five need 10, so the size doubles to 16. The
    // free half keeps searches short and gives each one a place to stop.
    size_t size = 8;
    while (size < methodNames.size() * 2)
        size *= 2;
    methodIndex.clear();
    // A null name marks a free slot; the hash can't, since 0 is a possible hash.
    methodIndex.resize_initialized(size, HashedMethod { 0, nullptr, nullptr });
    for (const MethodsByName::value_type& entry : methodNames)
    {
        const uint32_t hash = HashMethodName(entry.first);
        size_t slot = hash & (size - 1);
        // Takes the next slot on a collision and wraps at the end: with 8 slots, (7 + 1) & 7 leads
        // from slot 7 back to slot 0.
        while (methodIndex[slot].name != nullptr)
            slot = (slot + 1) & (size - 1);
        methodIndex[slot] = HashedMethod { hash, entry.first, entry.second };
    }
}

ScriptingMethodPtr MonoScriptCache::FindMethod(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    // The index is empty until IndexMethodNames has run, and stays so for a class that was refused
    // or when there is no method table. The map, empty too in those cases, then gives null.
    if (methodIndex.empty())
    {
        MethodsByName::const_iterator found = methodNames.find(name);
        return found != methodNames.end() ? found->second : nullptr;
    }
    const uint32_t hash = HashMethodName(name);
    const size_t mask = methodIndex.size() - 1;
    // The loop needs no limit of its own, because at least half of the slots are free and a free
    // slot ends the search.
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask)
    {
        const HashedMethod& entry = methodIndex[slot];
        if (entry.name == nullptr)
            return nullptr;
        // The hashes are compared first, so strcmp runs only for names that very likely match.
        if (entry.hash == hash && strcmp(entry.name, name) == 0)
            return entry.method;
    }
}

void SetRemoteCallRegistrationHook(RemoteCallRegistrationHook hook)
{
    // The hook is read while a cache is created, so one set later is not told of classes that
    // already have their cache. Null turns the reports off.
    s_RemoteCallHook = hook;
}

uint32_t ScriptSupportedMessagesOfMethods(const dynamic_array<ScriptingMethodPtr>& methods)
{
    auto has = [&methods](const MessageIdentifier& message) {
        if (message.messageID < 0)
            return false;
        // Message slots follow the fixed entries, so message ID 3 is at kScriptMethodCount + 3. An
        // array that ends before the slot counts as not having the method.
        const size_t entry = size_t(kScriptMethodCount) + size_t(message.messageID);
        return entry < methods.size() && methods[entry] != nullptr;
    };
    uint32_t mask = 0;
    if (has(kOnCollisionStay))
        mask |= kHasCollisionStay;
    // Enter and exit share one bit while stay has its own. For 2D collisions below, all three
    // share a single bit.
    if (has(kOnCollisionEnter) || has(kOnCollisionExit))
        mask |= kHasCollisionEnterExit;
    if (has(kOnWillRenderObject))
        mask |= kWantsOnWillRenderObject;
    if (has(kOnAnimatorMove))
        mask |= kHasOnAnimatorMove;
    if (has(kOnAnimatorIK))
        mask |= kHasOnAnimatorIK;
    if (has(kOnCollision2DEnter) || has(kOnCollision2DExit) || has(kOnCollision2DStay))
        mask |= kHasCollision2D;
    return mask;
}

MonoScriptCache* CreateMonoScriptCache(ScriptingClassPtr klass, bool isEditorScript, Object* script)
{
    MonoScriptCache* cache = KESTO_NEW(MonoScriptCache, kMemScriptManager)();
    cache->klass = klass;
    if (klass == nullptr)
    {
        // A missing class still gets a cache, so callers can read the reason from scriptType. This
        // and the other early returns leave methods empty; check its size before indexing it.
        cache->scriptType = kScriptTypeClassNotFound;
        return cache;
    }
    cache->className = mono_class_get_name(klass);
    // Interfaces and static classes carry this flag too and end here. The test comes before the
    // one for the base class, so an abstract class is reported as abstract whatever it derives
    // from.
    if ((mono_class_get_flags(klass) & MONO_TYPE_ATTR_ABSTRACT) != 0)
    {
        cache->scriptType = kScriptTypeClassIsAbstract;
        return cache;
    }
    if (IsGenericClass(klass))
    {
        cache->scriptType = kScriptTypeClassIsGeneric;
        return cache;
    }
    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (DerivesFrom(klass, common.monoBehaviour))
        cache->scriptType = kScriptTypeMonoBehaviourDerived;
    else if (DerivesFrom(klass, common.scriptableObject))
        cache->scriptType = kScriptTypeScriptableObjectDerived;
    else
    {
        cache->scriptType = kScriptTypeClassNotDerived;
        return cache;
    }

    ScriptingMethodTable* table = GetScriptingMethodTable();
    if (table != nullptr)
    {
        dynamic_array<ScriptingMethodPtr> all(kMemTempAlloc);
        table->GetMethodsOfClass(klass, all, kScriptingMethodInstanceOnly);
        for (ScriptingMethodPtr method : all)
        {
            const char* name = ScriptingMethodGetName(method);
            // The first method listed under a name wins. If the table lists Update(int) before
            // Update(), only the first is kept, and it is then refused for its parameter. Looking
            // before inserting also avoids a name copy that nobody would free.
            if (cache->methodNames.find(name) == cache->methodNames.end())
                cache->methodNames.emplace(CopyName(name), method);
        }
        // Has to come after the last insertion, as names added later would not be found through
        // the index.
        cache->IndexMethodNames();
    }

    MessageHandler* handler = GetMessageHandlerPtr();
    int messageCount = handler != nullptr ? handler->GetMessageCount() : 0;
    // Null means that the script does not handle the entry, so rejected and absent methods look
    // the same to a reader of the array.
    cache->methods.resize_initialized(kScriptMethodCount + messageCount, nullptr);
    for (int entry = 0; entry < kScriptMethodCount; entry++)
    {
        if (ScriptingMethodPtr method = cache->FindMethod(kScriptMethodNames[entry]))
            cache->methods[entry] = ValidateFixedEntry(entry, method, script);
    }
    // Relies on the frame entries being consecutive, as the entry number is also the index into
    // frameThunks.
    for (int entry = kUpdate; entry <= kFixedUpdate; entry++)
    {
        ScriptingMethodPtr method = cache->methods[entry];
        // The thunk is called through one fixed function type, so a method that returns a value
        // gets none. It still keeps its place in methods.
        if (method != nullptr && ScriptingMethodGetReturnClass(method) == nullptr)
            cache->frameThunks[entry] = reinterpret_cast<MonoScriptCache::FrameThunk>(mono_method_get_unmanaged_thunk(method->monoMethod));
    }
    for (int i = 0; i < messageCount; i++)
    {
        MessageHandler::MessageRecord message = handler->MessageIDToMessageIdentifier(i);
        // A message without this option is skipped before the lookup, so a script method that
        // happens to have its name is neither bound nor reported as an error.
        if ((message.options & MessageIdentifier::kSendToScripts) == 0)
            continue;
        ScriptingMethodPtr method = cache->FindMethod(message.name);
        if (method == nullptr)
            continue;
        EngineString problem = MessageMethodProblem(message, method);
        if (problem.empty())
            cache->methods[kScriptMethodCount + i] = method;
        else
            LogSignatureError(EngineString("Script error: ") + message.name + "\n" + problem + "The message will be ignored.", script);
    }

    // Reads the message slots, so it has to come after the loop that fills them.
    cache->supportedMessages = ScriptSupportedMessagesOfMethods(cache->methods);

    if (s_RemoteCallHook != nullptr && common.rpc != nullptr)
    {
        for (const MonoScriptCache::MethodsByName::value_type& entry : cache->methodNames)
        {
            // The name passed to the hook belongs to the cache and is freed with it, so a hook
            // that keeps it longer needs its own copy.
            if (ScriptingMethodHasAttribute(entry.second, common.rpc))
                s_RemoteCallHook(entry.first);
        }
    }
    return cache;
}

namespace
{
    void ListRemoteCallSlotsAtDefault(dynamic_array<const char*>& out)
    {
        // The slot is listed only while no hook is set.
        if (s_RemoteCallHook == nullptr)
            out.push_back("remoteCallRegistration");
    }
    KESTO_REGISTER_HOOK_TABLE(RemoteCallSlots, ListRemoteCallSlotsAtDefault);
}
