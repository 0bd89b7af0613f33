#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Mono/AssetBundleScriptQueries.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Scripting/ScriptingThreadAttach.h"
#include "Runtime/Utilities/LogAssert.h"

#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Misc/ScriptComponentHooks.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptManager.h"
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

// A thread attached with mono_thread_attach runs in the runtime's GC-unsafe state, and a
// collection waits for every such thread to reach a safe point: one asleep in native code never
// does, so the loading thread waits in the safe state.
void* PreloadBeginWait()
{
    if (!IsScriptingThreadAttached())
        return nullptr;
    void* stackdata = nullptr;
    return mono_threads_enter_gc_safe_region_unbalanced(&stackdata);
}

void PreloadEndWait(void* cookie)
{
    if (cookie == nullptr)
        return;
    void* stackdata = nullptr;
    mono_threads_exit_gc_safe_region_unbalanced(cookie, &stackdata);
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
    preload.beginWait = &PreloadBeginWait;
    preload.endWait = &PreloadEndWait;
    SetPreloadManagerHooks(preload);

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
