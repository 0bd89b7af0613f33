/*
 * Routes questions about script components and script assets through one table of function
 * pointers, and gives a neutral answer where an entry is null. The compound queries build on the
 * simple ones: a component yields a script instance id, the id an asset, the asset a managed
 * class, and the class its name or ancestry. A missing link ends the chain with null, 0, false or
 * an empty string. Installing a table also connects or disconnects the ordering of the awake
 * queue.
 */
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Utilities/HookTableDefaults.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

namespace
{
enum { kMonoBehaviourClassID = 114 };

ScriptComponentHooks s_Hooks = {};
// Remembers that the awake order function was set from here, so that only then is it cleared
// again.
bool s_InstalledAwakeOrder = false;

// Bridges two signatures: the awake queue passes the behaviour, while the hook wants its script.
// The table is read at each call, so a replaced table takes effect at once.
int AwakeQueueExecutionOrder(Object& behaviour)
{
    return GetBehaviourExecutionOrder(behaviour);
}
}

void SetScriptComponentHooks(const ScriptComponentHooks* hooks)
{
    // A copy of the struct, so the caller's table may be a local that goes away after the call.
    s_Hooks = hooks != nullptr ? *hooks : ScriptComponentHooks();
    if (s_Hooks.getExecutionOrder != nullptr)
    {
        SetScriptExecutionOrderFunction(&AwakeQueueExecutionOrder);
        s_InstalledAwakeOrder = true;
    }
    else if (s_InstalledAwakeOrder)
    {
        // A table without an order entry lands here only after one that had it. If none was
        // installed before, the queue's order function is left as it is.
        SetScriptExecutionOrderFunction(nullptr);
        s_InstalledAwakeOrder = false;
    }
}

const ScriptComponentHooks& GetScriptComponentHooks()
{
    return s_Hooks;
}

bool IsScriptComponent(const Object& object)
{
    // The registration test comes first, so IsDerivedFrom is not asked about class 114 before that
    // class exists.
    return Object::IsClassRegistered(kMonoBehaviourClassID) && object.IsDerivedFrom(kMonoBehaviourClassID);
}

int32_t GetBehaviourScriptInstanceID(Object& behaviour)
{
    return s_Hooks.getScript != nullptr ? s_Hooks.getScript(behaviour) : 0;
}

// Null has two causes: the behaviour has no script (id 0), or its id does not resolve to an
// object. Callers that must tell them apart compare the id.
Object* GetBehaviourScript(Object& behaviour)
{
    int32_t script = GetBehaviourScriptInstanceID(behaviour);
    return script != 0 ? PPtr<Object>::FromInstanceID(script).Get() : nullptr;
}

void SetBehaviourScript(Object& behaviour, int32_t scriptInstanceID)
{
    if (s_Hooks.setScript != nullptr)
        s_Hooks.setScript(behaviour, scriptInstanceID);
}

int GetBehaviourExecutionOrder(Object& behaviour)
{
    // Leaves before the script is looked up, as its order could not be asked for anyway.
    if (s_Hooks.getExecutionOrder == nullptr)
        return 0;
    Object* script = GetBehaviourScript(behaviour);
    return script != nullptr ? s_Hooks.getExecutionOrder(*script) : 0;
}

bool IsScriptBehaviourDestroying(Object& behaviour)
{
    return s_Hooks.isDestroying != nullptr && s_Hooks.isDestroying(behaviour);
}

// The fallback 0 is also the status for a usable class, so without the hook each script counts as
// usable.
int GetScriptClassStatus(Object& script)
{
    return s_Hooks.getScriptClassStatus != nullptr ? s_Hooks.getScriptClassStatus(script) : 0;
}

bool IsEditorScript(Object& script)
{
    return s_Hooks.isEditorScript != nullptr && s_Hooks.isEditorScript(script);
}

ScriptingClassHandle GetScriptClass(Object& script)
{
    return s_Hooks.getScriptClass != nullptr ? s_Hooks.getScriptClass(script) : nullptr;
}

ScriptingClassHandle GetScriptingClassOfComponent(Object& component)
{
    if (IsScriptComponent(component))
    {
        // A script component whose script is missing gives null; it does not fall back to the
        // class registered for its native ClassID.
        Object* script = GetBehaviourScript(component);
        return script != nullptr ? GetScriptClass(*script) : nullptr;
    }
    return s_Hooks.getClassForClassID != nullptr ? s_Hooks.getClassForClassID(component.GetClassID()) : nullptr;
}

bool ScriptingClassIsSubclassOf(ScriptingClassHandle klass, ScriptingClassHandle parent)
{
    // Null on either side is never a match, not even null against null, and the hook is not called
    // with one.
    if (klass == nullptr || parent == nullptr)
        return false;
    if (s_Hooks.isSubclassOf != nullptr)
        return s_Hooks.isSubclassOf(klass, parent);
    // Without the hook no ancestry is known, so only the identical class matches.
    return klass == parent;
}

EngineString GetScriptingClassNamespace(ScriptingClassHandle klass)
{
    EngineString nameSpace, name;
    if (klass != nullptr && s_Hooks.getClassName != nullptr)
        s_Hooks.getClassName(klass, nameSpace, name);
    return nameSpace;
}

EngineString GetScriptingClassName(ScriptingClassHandle klass)
{
    EngineString nameSpace, name;
    if (klass != nullptr && s_Hooks.getClassName != nullptr)
        s_Hooks.getClassName(klass, nameSpace, name);
    return name;
}

EngineString GetScriptingClassFullName(ScriptingClassHandle klass)
{
    EngineString nameSpace, name;
    if (klass != nullptr && s_Hooks.getClassName != nullptr)
        s_Hooks.getClassName(klass, nameSpace, name);
    // Returning here keeps a class without a namespace from getting a leading dot. Otherwise
    // "Game" and "Player" become "Game.Player", built in the namespace string.
    if (nameSpace.empty())
        return name;
    nameSpace += ".";
    nameSpace += name;
    return nameSpace;
}

// Without a class or a hook, types keeps whatever it held; it is not cleared, so callers should
// pass an empty array if they want only this class's entries.
void GetRequiredComponentTypesForClass(ScriptingClassHandle klass, dynamic_array<ScriptingClassHandle>& types)
{
    if (klass != nullptr && s_Hooks.getRequiredComponentTypes != nullptr)
        s_Hooks.getRequiredComponentTypes(klass, types);
}

Object* FindScriptForClass(ScriptingClassHandle klass)
{
    return klass != nullptr && s_Hooks.findScriptForClass != nullptr ? s_Hooks.findScriptForClass(klass) : nullptr;
}

Object* FindScriptByClassName(const char* className)
{
    return className != nullptr && s_Hooks.findScriptByClassName != nullptr ? s_Hooks.findScriptByClassName(className) : nullptr;
}

EngineString GetScriptFullClassName(Object& behaviour)
{
    Object* script = GetBehaviourScript(behaviour);
    return script != nullptr ? GetScriptingClassFullName(GetScriptClass(*script)) : EngineString();
}

// A component without a managed class gives false, through the null check in
// ScriptingClassIsSubclassOf.
bool ComponentIsOfScriptingType(Object& component, ScriptingClassHandle klass)
{
    return ScriptingClassIsSubclassOf(GetScriptingClassOfComponent(component), klass);
}

namespace
{
    // The entries are named by hand, one for each field of ScriptComponentHooks; a new field needs
    // its own line here.
    void ListScriptComponentHooksAtDefault(dynamic_array<const char*>& out)
    {
        const ScriptComponentHooks defaults = {};
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, getScript);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, setScript);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, getExecutionOrder);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, isDestroying);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, getScriptClassStatus);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, isEditorScript);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, getScriptClass);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, getClassForClassID);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, isSubclassOf);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, getClassName);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, getRequiredComponentTypes);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, findScriptForClass);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, findScriptByClassName);
    }
    KESTO_REGISTER_HOOK_TABLE(ScriptComponentHooks, ListScriptComponentHooksAtDefault);
}
