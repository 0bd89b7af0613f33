#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Mono/AssetBundleScriptQueries.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Scripting/ScriptingThreadAttach.h"
#include "Runtime/Threads/BlockingWait.h"
#include "Runtime/Utilities/LogAssert.h"

#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptManager.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStaticCalls.h"
#include "Runtime/Scripting/TextAsset.h"

namespace
{
void FillClasses()
{
    FillCommonScriptingClasses(GetCommonScriptingClasses());
}

void ClearClasses()
{
    ClearCommonScriptingClasses(GetCommonScriptingClasses());
}

void ReleaseScriptInstances()
{
    if (!Object::IsClassRegistered(MonoBehaviour::GetClassIDStatic()))
        return;
    dynamic_array<Object*> behaviours(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(MonoBehaviour::GetClassIDStatic(), &behaviours, false);
    for (Object* behaviour : behaviours)
        static_cast<MonoBehaviour*>(behaviour)->ReleaseMonoInstance();
}

MonoBehaviour& AsBehaviour(Object& object)
{
    return static_cast<MonoBehaviour&>(object);
}

MonoScript* AsScript(Object& object)
{
    return object.IsDerivedFrom(MonoScript::GetClassIDStatic()) ? static_cast<MonoScript*>(&object) : nullptr;
}

int32_t HookGetScript(Object& behaviour)
{
    return AsBehaviour(behaviour).GetScript().GetInstanceID();
}

void HookSetScript(Object& behaviour, int32_t scriptInstanceID)
{
    AsBehaviour(behaviour).SetScript(PPtr<MonoScript>::FromInstanceID(scriptInstanceID));
}

int HookGetExecutionOrder(Object& script)
{
    MonoScript* monoScript = AsScript(script);
    return monoScript != nullptr ? monoScript->GetExecutionOrder() : 0;
}

bool HookIsDestroying(Object& behaviour)
{
    return AsBehaviour(behaviour).IsDestroying();
}

// Scriptable objects can't be components: they count as not derived from MonoBehaviour.
int HookGetScriptClassStatus(Object& script)
{
    MonoScript* monoScript = AsScript(script);
    int type = monoScript != nullptr ? monoScript->GetScriptType() : kScriptTypeNotInitialized;
    return type == kScriptTypeScriptableObjectDerived ? kScriptTypeClassNotDerived : type;
}

bool HookIsEditorScript(Object& script)
{
    MonoScript* monoScript = AsScript(script);
    return monoScript != nullptr && monoScript->IsEditorScript();
}

ScriptingClassHandle HookGetScriptClass(Object& script)
{
    MonoScript* monoScript = AsScript(script);
    return monoScript != nullptr ? monoScript->GetClass() : nullptr;
}

ScriptingClassHandle HookGetClassForClassID(int classID)
{
    return ClassIDToScriptingClass(classID);
}

bool HookIsSubclassOf(ScriptingClassHandle klass, ScriptingClassHandle parent)
{
    if (klass == nullptr || parent == nullptr)
        return false;
    return klass == parent || mono_class_is_subclass_of(static_cast<MonoClass*>(klass), static_cast<MonoClass*>(parent), true);
}

void HookGetClassName(ScriptingClassHandle klass, EngineString& nameSpace, EngineString& name)
{
    MonoClass* monoClass = static_cast<MonoClass*>(klass);
    nameSpace = monoClass != nullptr ? mono_class_get_namespace(monoClass) : "";
    name = monoClass != nullptr ? mono_class_get_name(monoClass) : "";
}

// The managed answer of AttributeHelperEngine.GetRequiredComponents as classes.
void HookGetRequiredComponentTypes(ScriptingClassHandle klass, dynamic_array<ScriptingClassHandle>& types)
{
    types.clear();
    ScriptingMethodPtr method = GetCommonScriptingClasses().getRequiredComponents;
    if (klass == nullptr || method == nullptr || !IsScriptingThreadAttached())
        return;
    void* arguments[] = { mono_type_get_object(mono_domain_get(), mono_class_get_type(static_cast<MonoClass*>(klass))) };
    MonoException* exception = nullptr;
    MonoArray* result = reinterpret_cast<MonoArray*>(InvokeStaticScriptingMethod(method->monoMethod, arguments, &exception));
    if (exception != nullptr || result == nullptr)
        return;
    for (uintptr_t i = 0; i < mono_array_length(result); i++)
    {
        MonoReflectionType* type = mono_array_get(result, MonoReflectionType*, i);
        types.push_back(type != nullptr ? mono_class_from_mono_type(mono_reflection_type_get_type(type)) : nullptr);
    }
}

Object* HookFindScriptForClass(ScriptingClassHandle klass)
{
    return FindMonoScriptForClass(static_cast<MonoClass*>(klass));
}

Object* HookFindScriptByClassName(const char* className)
{
    return FindMonoScriptByClassName(className);
}

// The loading thread runs deserialisation that may create managed objects: it attaches to the
// main thread's domain for its whole life.
void* PreloadCurrentDomain()
{
    return mono_domain_get();
}

void PreloadAttachThread(void* domain)
{
    if (domain != nullptr && AttachScriptingThread(static_cast<MonoDomain*>(domain)) == 0)
        ErrorString("The loading thread could not attach to the scripting runtime");
}

void PreloadDetachThread()
{
    DetachScriptingThread();
}

// A collection waits for every attached thread in the runtime's GC-unsafe state to reach a safe
// point, which one blocked in native code never does: the engine's waits put such a thread in
// the safe state while they block. A thread may already be in it (the runtime switches before
// an internal call, and an embedder thread rests there between runtime calls), and entering it
// twice is fatal: the unsafe state is taken first (nothing when the thread is in it already),
// the safe one from there, and both are left in reverse order.
// state: 0 the unsafe region's cookie, 1 its stack data, 2 the safe region's cookie, 3 its stack data.
bool BeginBlockingWait(void* state[4])
{
    if (!IsScriptingRuntimeStarted() || !IsScriptingThreadAttached())
        return false;
    state[0] = mono_threads_enter_gc_unsafe_region(&state[1]);
    state[2] = mono_threads_enter_gc_safe_region_unbalanced(&state[3]);
    return true;
}

void EndBlockingWait(void* state[4])
{
    mono_threads_exit_gc_safe_region_unbalanced(state[2], &state[3]);
    mono_threads_exit_gc_unsafe_region(state[0], &state[1]);
}

void DisableBehaviourBeforeUnload(Object& object)
{
    if (MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(&object))
        behaviour->WillUnloadScriptableObject();
}
}

void InstallScriptClassImplementations()
{
    InstallEngineClassImplementation(TextAsset::GetClassIDStatic(), &RegisterClass_TextAsset, &TextAsset::RegisterClassStatic);
    InstallEngineClassImplementation(MonoBehaviour::GetClassIDStatic(), &RegisterClass_MonoBehaviour, &MonoBehaviour::RegisterClassStatic);
    InstallEngineClassImplementation(MonoScript::GetClassIDStatic(), &RegisterClass_MonoScript, &MonoScript::RegisterClassStatic);
}

void InstallScriptingClassImplementations()
{
    // The scripting manager lives above the player runtime: its class replaces the registry
    // entry before the classes are registered.
    InstallEngineClassImplementation(MonoManager::GetClassIDStatic(), &RegisterClass_MonoManager, &MonoManager::RegisterClassStatic);
    InstallScriptClassImplementations();
}

void InstallScriptComponentHooks()
{
    MonoManagerHooks hooks = GetMonoManagerHooks();
    hooks.fillCommonScriptingClasses = &FillClasses;
    hooks.clearCommonScriptingClasses = &ClearClasses;
    hooks.releaseScriptInstances = &ReleaseScriptInstances;
    hooks.stopPreloading = &StopPreloadManager;
    SetMonoManagerHooks(hooks);

    PreloadManagerHooks preload = GetPreloadManagerHooks();
    preload.getCurrentDomain = &PreloadCurrentDomain;
    preload.attachThread = &PreloadAttachThread;
    preload.detachThread = &PreloadDetachThread;
    SetPreloadManagerHooks(preload);

    BlockingWaitHooks waits;
    waits.begin = &BeginBlockingWait;
    waits.end = &EndBlockingWait;
    SetBlockingWaitHooks(waits);

    GarbageCollectorScriptingHooks collector = GetGarbageCollectorScriptingHooks();
    collector.disableBehaviourBeforeUnload = &DisableBehaviourBeforeUnload;
    SetGarbageCollectorScriptingHooks(collector);

    LevelLoadingHooks loading = {};
    loading.collectManagedGarbage = [] {
        if (mono_get_root_domain() != nullptr)
            mono_gc_collect(mono_gc_max_generation());
    };
    SetLevelLoadingHooks(loading);

    ScriptComponentHooks components = {};
    components.getScript = &HookGetScript;
    components.setScript = &HookSetScript;
    components.getExecutionOrder = &HookGetExecutionOrder;
    components.isDestroying = &HookIsDestroying;
    components.getScriptClassStatus = &HookGetScriptClassStatus;
    components.isEditorScript = &HookIsEditorScript;
    components.getScriptClass = &HookGetScriptClass;
    components.getClassForClassID = &HookGetClassForClassID;
    components.isSubclassOf = &HookIsSubclassOf;
    components.getClassName = &HookGetClassName;
    components.getRequiredComponentTypes = &HookGetRequiredComponentTypes;
    components.findScriptForClass = &HookFindScriptForClass;
    components.findScriptByClassName = &HookFindScriptByClassName;
    SetScriptComponentHooks(&components);

    InstallAssetBundleScriptQueries();
}
