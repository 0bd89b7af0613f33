#pragma once

// What component adding, removal, destruction, cloning and the text forms need of script
// components (MonoBehaviour, class 114) and script assets (MonoScript, class 115). The scripting
// runtime installs the table. Any entry may be null: a null entry answers as for a script
// component without a script (no script, order 0, not being destroyed, class status 0, no
// managed classes, nothing found).
#include <cstdint>
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class Object;
namespace Kesto
{
class GameObject;
class Component;
}

// A managed class as the scripting runtime knows it; opaque here.
typedef void* ScriptingClassHandle;

struct ScriptComponentHooks
{
    // The instance id of the script asset a script component refers to; 0 without one.
    int32_t (*getScript)(Object& behaviour);
    // Binds the script asset (instance id, 0 for none) to the component; the component may be
    // destroyed by it (callers check by instance id afterwards).
    void (*setScript)(Object& behaviour, int32_t scriptInstanceID);
    // The script asset's execution order ("m_ExecutionOrder").
    int (*getExecutionOrder)(Object& script);
    // True once the component's own WillDestroyComponent has begun.
    bool (*isDestroying)(Object& behaviour);
    // 0 usable as a component, -1 not compiled yet, -3 file and class name differ, -4 abstract,
    // -5 interface, -6 generic, anything else: does not derive from MonoBehaviour.
    int (*getScriptClassStatus)(Object& script);
    bool (*isEditorScript)(Object& script);
    // The managed class of a script asset, and the one registered for a native class.
    ScriptingClassHandle (*getScriptClass)(Object& script);
    ScriptingClassHandle (*getClassForClassID)(int classID);
    // True when klass is parent or derives from it (interfaces included).
    bool (*isSubclassOf)(ScriptingClassHandle klass, ScriptingClassHandle parent);
    void (*getClassName)(ScriptingClassHandle klass, EngineString& nameSpace, EngineString& name);
    // The component types the class declares as required, in declaration order (null entries
    // allowed).
    void (*getRequiredComponentTypes)(ScriptingClassHandle klass, dynamic_array<ScriptingClassHandle>& types);
    // The loaded script asset of a class, or of a class name; null when there is none.
    Object* (*findScriptForClass)(ScriptingClassHandle klass);
    Object* (*findScriptByClassName)(const char* className);
};

// Copies the table (null restores the defaults). An execution-order entry also orders the
// script components of the awake queue.
void SetScriptComponentHooks(const ScriptComponentHooks* hooks);
const ScriptComponentHooks& GetScriptComponentHooks();

// True for MonoBehaviour and classes derived from it.
bool IsScriptComponent(const Object& object);

int32_t GetBehaviourScriptInstanceID(Object& behaviour);
// The script asset, when it is loaded.
Object* GetBehaviourScript(Object& behaviour);
void SetBehaviourScript(Object& behaviour, int32_t scriptInstanceID);
// The execution order of the behaviour's script; 0 without one.
int GetBehaviourExecutionOrder(Object& behaviour);
bool IsScriptBehaviourDestroying(Object& behaviour);
int GetScriptClassStatus(Object& script);
bool IsEditorScript(Object& script);

ScriptingClassHandle GetScriptClass(Object& script);
// The script's class for a script component, else the class registered for its ClassID.
ScriptingClassHandle GetScriptingClassOfComponent(Object& component);
bool ScriptingClassIsSubclassOf(ScriptingClassHandle klass, ScriptingClassHandle parent);
EngineString GetScriptingClassNamespace(ScriptingClassHandle klass);
EngineString GetScriptingClassName(ScriptingClassHandle klass);
// "Namespace.Name", or the name alone without a namespace; empty for null.
EngineString GetScriptingClassFullName(ScriptingClassHandle klass);
void GetRequiredComponentTypesForClass(ScriptingClassHandle klass, dynamic_array<ScriptingClassHandle>& types);
Object* FindScriptForClass(ScriptingClassHandle klass);
Object* FindScriptByClassName(const char* className);

// The full class name of a script component's script; empty without one.
EngineString GetScriptFullClassName(Object& behaviour);
// True when the component's managed class is klass or derives from it.
bool ComponentIsOfScriptingType(Object& component, ScriptingClassHandle klass);
