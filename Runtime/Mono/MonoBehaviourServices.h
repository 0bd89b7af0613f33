#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class MonoBehaviour;
class Object;
struct BehaviourListNode;
struct ScriptingMethod;

// What script components use of subsystems built later: the immediate-mode GUI, audio filters,
// camera image filters, collisions and coroutines. Each owner installs its functions; a null
// function means the service is absent (its step is skipped or answers null).

struct ObjectGUIState;

struct ScriptGUIServices
{
    ObjectGUIState* (*createObjectGUIState)() = nullptr;
    void (*destroyObjectGUIState)(ObjectGUIState* state) = nullptr;
    // The GUI clip stack around one OnGUI call for the current event.
    void (*beginOnGUICall)() = nullptr;
    void (*endOnGUICall)() = nullptr;
    void (*resetClipsAfterException)() = nullptr;
    // The GUI state switches to the behaviour's own state and back.
    void (*beginObjectGUI)(ObjectGUIState* state) = nullptr;
    void (*endObjectGUI)() = nullptr;
    // The current event's type (12 = used); -1 without a GUI.
    int (*currentEventType)() = nullptr;
};
void SetScriptGUIServices(const ScriptGUIServices& services);
const ScriptGUIServices& GetScriptGUIServices();

struct AudioCustomFilter;

struct ScriptAudioServices
{
    AudioCustomFilter* (*createCustomFilter)(MonoBehaviour& behaviour) = nullptr;
    void (*destroyCustomFilter)(AudioCustomFilter* filter) = nullptr;
    // The filter's DSP unit, created on first request; the existing one or null.
    void* (*getOrCreateDSP)(AudioCustomFilter* filter) = nullptr;
    void* (*getDSP)(AudioCustomFilter* filter) = nullptr;
    // The behaviour was enabled or disabled: the filter (and its unit's bypass) follows.
    void (*setEnabled)(AudioCustomFilter* filter, bool enabled) = nullptr;
};
void SetScriptAudioServices(const ScriptAudioServices& services);
const ScriptAudioServices& GetScriptAudioServices();

// A behaviour's OnRenderImage as a camera's image filter.
struct ScriptImageFilter
{
    MonoBehaviour* behaviour;
    void (*render)(MonoBehaviour& behaviour, Object* source, Object* destination);
    bool transformsToLDR;
    bool opaque;
};

struct ScriptCameraServices
{
    void (*addImageFilter)(Object& camera, const ScriptImageFilter& filter) = nullptr;
    void (*removeImageFilter)(Object& camera, MonoBehaviour& behaviour) = nullptr;
};
void SetScriptCameraServices(const ScriptCameraServices& services);
const ScriptCameraServices& GetScriptCameraServices();

struct ScriptPhysicsServices
{
    // A managed Collision made from the native collision record of a collision message.
    ScriptingObjectPtr (*createManagedCollision)(const void* collision) = nullptr;
};
void SetScriptPhysicsServices(const ScriptPhysicsServices& services);
const ScriptPhysicsServices& GetScriptPhysicsServices();

struct ScriptCoroutineServices
{
    // Starts the value as a coroutine when the method returns an IEnumerator; the coroutine or null.
    ScriptingObjectPtr (*startCoroutineIfEnumerator)(MonoBehaviour& behaviour, ScriptingObjectPtr value, ScriptingMethod* method) = nullptr;
    void (*stopAllCoroutines)(MonoBehaviour& behaviour) = nullptr;
    // Detaches the coroutines that are still listed when the behaviour is deleted.
    void (*detachCoroutines)(MonoBehaviour& behaviour) = nullptr;
};
void SetScriptCoroutineServices(const ScriptCoroutineServices& services);
const ScriptCoroutineServices& GetScriptCoroutineServices();
