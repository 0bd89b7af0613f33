/*
 * Implements the script component hooks over plain native records, so tests can run without
 * managed code. A test registers the fake classes, installs the hooks, makes scripts, and removes
 * the hooks at the end, which also destroys those scripts. Class handles are pointers to
 * FakeScriptClass records owned by the test, so the records must outlive their use here. Scripts
 * are tracked by instance id, and awakenings are logged in a list shared by all tests in the
 * process.
 */
#include "Runtime/Misc/ScriptComponentHooksTestSupport.h"

#include <algorithm>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/ScriptComponentHooks.h"

KESTO_IMPLEMENT_OBJECT_CLASS(FakeMonoScript)
KESTO_IMPLEMENT_OBJECT_CLASS(FakeMonoBehaviour)

namespace
{
std::vector<std::pair<int, const FakeScriptClass*> > s_NativeClasses;
// Ids rather than pointers: a script destroyed by a test is then simply not found, instead of
// leaving a dangling pointer. The order is that of creation.
std::vector<int32_t> s_Scripts;

// The class ID is checked before the cast, so an id that belongs to another kind of object gives
// null.
FakeMonoScript* ScriptByID(int32_t instanceID)
{
    Object* object = Object::FindByInstanceID(instanceID);
    return object != nullptr && object->GetClassID() == 115 ? static_cast<FakeMonoScript*>(object) : nullptr;
}

int32_t GetScript(Object& behaviour)
{
    return static_cast<FakeMonoBehaviour&>(behaviour).script;
}

void SetScript(Object& behaviour, int32_t script)
{
    // The id is stored before the asset is looked up, so even an id that resolves to nothing stays
    // bound. Destruction comes last because the behaviour must not be touched after it.
    static_cast<FakeMonoBehaviour&>(behaviour).script = script;
    FakeMonoScript* asset = ScriptByID(script);
    if (asset != nullptr && asset->destroysOnBind)
        DestroyObjectImmediate(&behaviour, true);
}

int GetExecutionOrder(Object& script) { return static_cast<FakeMonoScript&>(script).executionOrder; }
bool IsDestroying(Object& behaviour) { return static_cast<FakeMonoBehaviour&>(behaviour).destroying; }
int GetClassStatus(Object& script) { return static_cast<FakeMonoScript&>(script).classStatus; }
bool GetEditorScript(Object& script) { return static_cast<FakeMonoScript&>(script).editorScript; }

// The handle is a plain void*, so const has to be cast away; the hooks here only read through it.
ScriptingClassHandle GetClassOfScript(Object& script)
{
    return const_cast<FakeScriptClass*>(static_cast<FakeMonoScript&>(script).scriptClass);
}

// With a ClassID listed twice, the first entry wins.
ScriptingClassHandle GetClassForClassID(int classID)
{
    for (const auto& entry : s_NativeClasses)
        if (entry.first == classID)
            return const_cast<FakeScriptClass*>(entry.second);
    return nullptr;
}

bool IsSubclassOf(ScriptingClassHandle klass, ScriptingClassHandle parent)
{
    // The walk starts at klass itself, so a class counts as its own subclass. It follows the
    // single parent chain until that ends in null.
    for (const FakeScriptClass* c = static_cast<const FakeScriptClass*>(klass); c != nullptr; c = c->parent)
        if (c == parent)
            return true;
    return false;
}

void GetClassName(ScriptingClassHandle klass, EngineString& nameSpace, EngineString& name)
{
    const FakeScriptClass* c = static_cast<const FakeScriptClass*>(klass);
    nameSpace = c->nameSpace.c_str();
    name = c->name.c_str();
}

// Appends in declaration order and passes null entries on, so users of the list meet them too.
void GetRequired(ScriptingClassHandle klass, dynamic_array<ScriptingClassHandle>& types)
{
    for (const FakeScriptClass* c : static_cast<const FakeScriptClass*>(klass)->required)
        types.push_back(const_cast<FakeScriptClass*>(c));
}

Object* FindForClass(ScriptingClassHandle klass)
{
    for (int32_t id : s_Scripts)
        if (FakeMonoScript* script = ScriptByID(id))
            if (script->scriptClass == klass)
                return script;
    return nullptr;
}

// Compares the bare name, without the namespace: of A.Player and B.Player, "Player" finds the one
// made first. className must not be null, which FindScriptByClassName ensures before it calls the
// hook.
Object* FindByClassName(const char* className)
{
    for (int32_t id : s_Scripts)
        if (FakeMonoScript* script = ScriptByID(id))
            if (script->scriptClass != nullptr && script->scriptClass->name == className)
                return script;
    return nullptr;
}
}

void FakeMonoBehaviour::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Logged after the base class has finished its own awake step, as a pair of instance id and
    // mode.
    FakeScriptAwakes().push_back(std::make_pair(GetInstanceID(), mode));
}

void FakeMonoBehaviour::WillDestroyComponent()
{
    // Set before the nested destroy call, so that the isDestroying hook already answers true while
    // that call runs.
    destroying = true;
    if (destroyAgainWhenDestroyed)
        DestroyObjectImmediate(this);
}

void RegisterFakeScriptClasses()
{
    // Registered once per test suite: the registry starts empty in each.
    if (Object::FindClassInfo(115) != nullptr)
        return;
    // Behaviour may have been registered by other code, hence its own check; it has to exist
    // before 114, which names 8 as its base.
    if (Object::FindClassInfo(8) == nullptr)
        Behaviour::RegisterClassStatic();
    NamedObject::RegisterClassStatic();
    Object::RegisterClass(114, 8, "MonoBehaviour", sizeof(FakeMonoBehaviour), &FakeMonoBehaviour::Produce, false);
    Object::RegisterClass(115, 130, "MonoScript", sizeof(FakeMonoScript), &FakeMonoScript::Produce, false);
}

void InstallFakeScriptHooks(const std::vector<std::pair<int, const FakeScriptClass*> >& nativeClasses)
{
    // Copies the list but not the records it points to. A second install replaces the earlier
    // list.
    s_NativeClasses = nativeClasses;
    ScriptComponentHooks hooks = {};
    hooks.getScript = &GetScript;
    hooks.setScript = &SetScript;
    hooks.getExecutionOrder = &GetExecutionOrder;
    hooks.isDestroying = &IsDestroying;
    hooks.getScriptClassStatus = &GetClassStatus;
    hooks.isEditorScript = &GetEditorScript;
    hooks.getScriptClass = &GetClassOfScript;
    hooks.getClassForClassID = &GetClassForClassID;
    hooks.isSubclassOf = &IsSubclassOf;
    hooks.getClassName = &GetClassName;
    hooks.getRequiredComponentTypes = &GetRequired;
    hooks.findScriptForClass = &FindForClass;
    hooks.findScriptByClassName = &FindByClassName;
    SetScriptComponentHooks(&hooks);
}

void RemoveFakeScriptHooks()
{
    // The hooks go first, so nothing can reach a fake script through them while the scripts are
    // being destroyed.
    SetScriptComponentHooks(nullptr);
    s_NativeClasses.clear();
    // Ids of scripts a test has already destroyed resolve to null and are skipped.
    for (int32_t id : s_Scripts)
        if (Object* script = Object::FindByInstanceID(id))
            DestroySingleObject(script);
    s_Scripts.clear();
}

// Keeps the address of scriptClass, so a temporary must not be passed. The returned script stays
// valid until it is destroyed, at the latest by RemoveFakeScriptHooks.
FakeMonoScript& MakeFakeScript(const char* name, const FakeScriptClass& scriptClass, int executionOrder)
{
    FakeMonoScript* script = static_cast<FakeMonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
    script->SetName(name);
    script->scriptClass = &scriptClass;
    script->executionOrder = executionOrder;
    s_Scripts.push_back(script->GetInstanceID());
    return *script;
}

// The list only grows: neither installing nor removing the hooks empties it. It is returned by
// reference, so a test can clear it before the awakenings it wants to check.
std::vector<std::pair<int32_t, int> >& FakeScriptAwakes()
{
    static std::vector<std::pair<int32_t, int> > awakes;
    return awakes;
}
