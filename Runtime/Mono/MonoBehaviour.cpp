/*
 * Ties a native component to its managed script object: it builds and releases the instance, calls
 * the script's lifecycle, frame, GUI, image and message methods, and reaches GUI, audio, camera,
 * physics and coroutines through tables of function pointers. RebuildMonoInstance comes first; it
 * retains the class's script cache and points m_Methods at the table the later calls look their
 * methods up in. Script code can destroy its own behaviour during a call, so code that goes on
 * afterwards copies the instance ID first and asks IsStillAlive. Start is queued as a delayed
 * call, but an earlier frame or GUI call runs it first.
 */
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Utilities/HookTableDefaults.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Mono/MonoBehaviourCallbackList.h"
#include "Runtime/Mono/MonoBehaviourServices.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/LogScriptingException.h"
#include "Runtime/Scripting/ScriptingDefaultConstructor.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingMethod.h"
#include "Runtime/Scripting/ScriptingMethodFlags.h"
#include "Runtime/Scripting/ScriptingMethodTable.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStaticCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingWrappers.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
enum
{
    kMonoScriptClassID = 115,
    kCameraClassID = 20,
    kGUIEventUsed = 12,
    // The deferred start runs at the first delayed-call pass of the frame, whichever it is.
    kStartCallMode = DelayedCallManager::kRunFixedFrameRate | DelayedCallManager::kRunDynamicFrameRate | DelayedCallManager::kRunStartupFrame,
};
// Already due when scheduled.
const float kStartCallDelay = -10.0f;

// The service tables are shared by all behaviours. A pointer in them may be null, so each one is
// tested before its call, and a behaviour then does without that service.
ScriptGUIServices s_GUI;
ScriptAudioServices s_Audio;
ScriptCameraServices s_Camera;
ScriptPhysicsServices s_Physics;
ScriptCoroutineServices s_Coroutines;

// The delayed-call queue holds a plain function and an instance ID. The cast relies on
// AddToManager being the one that queues it, with the ID of a MonoBehaviour.
void CallStartOnceCallback(Object* object, void*)
{
    static_cast<MonoBehaviour*>(object)->CallStartOnce();
}

void HandleScriptMessageCallback(Object* receiver, int messageIndex, MessageData& data)
{
    static_cast<MonoBehaviour*>(receiver)->HandleScriptMessage(messageIndex, data);
}

bool CanHandleScriptMessageCallback(Object* receiver, int messageIndex)
{
    return static_cast<MonoBehaviour*>(receiver)->CanHandleScriptMessage(messageIndex);
}

void RenderImageFilterCallback(MonoBehaviour& behaviour, Object* source, Object* destination)
{
    behaviour.RenderImageFilter(source, destination);
}

bool IsActiveGameObject(Kesto::GameObject* gameObject)
{
    return gameObject != nullptr && gameObject->IsActive();
}

// Runtime type codes of the argument coercion.
bool IsPrimitiveTypeCode(int type)
{
    // Mono numbers these types in one run, from boolean and char through the integers to float and
    // double. String comes right after the run, and the native-sized integers lie outside it.
    return type >= MONO_TYPE_BOOLEAN && type <= MONO_TYPE_R8;
}
}

// The setters replace a whole table. The pointers are read at each use, so a new table also serves
// behaviours that already exist, including their clean-up of objects the previous table created.
void SetScriptGUIServices(const ScriptGUIServices& services) { s_GUI = services; }
const ScriptGUIServices& GetScriptGUIServices() { return s_GUI; }
void SetScriptAudioServices(const ScriptAudioServices& services) { s_Audio = services; }
const ScriptAudioServices& GetScriptAudioServices() { return s_Audio; }
void SetScriptCameraServices(const ScriptCameraServices& services) { s_Camera = services; }
const ScriptCameraServices& GetScriptCameraServices() { return s_Camera; }
void SetScriptPhysicsServices(const ScriptPhysicsServices& services) { s_Physics = services; }
const ScriptPhysicsServices& GetScriptPhysicsServices() { return s_Physics; }
void SetScriptCoroutineServices(const ScriptCoroutineServices& services) { s_Coroutines = services; }
const ScriptCoroutineServices& GetScriptCoroutineServices() { return s_Coroutines; }

MonoString* CreateScriptingString(const char* utf8) { return CreateScriptingStringOrEmpty(utf8); }
MonoString* CreateScriptingString(const char* text, size_t length) { return CreateScriptingStringWithLength(text, length); }
EngineString MonoStringToEngineString(MonoString* string) { return ScriptingStringToStdString(string); }

// Each list node is given its owner, so a manager that walks its list gets from the node back to
// the behaviour. With null cache and method pointers the behaviour counts as unbound until a
// script is set.
MonoBehaviour::MonoBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_ScriptCache(nullptr), m_Methods(nullptr), m_UpdateNode(this), m_FixedUpdateNode(this),
      m_LateUpdateNode(this), m_GUINode(this), m_OnRenderObjectNode(this), m_GUIState(nullptr), m_DidAwake(false),
      m_DidStart(false), m_UseGUILayout(true), m_IsDestroying(false), m_ScriptNeedsBinding(false), m_AudioCustomFilter(nullptr)
{
}

MonoBehaviour::~MonoBehaviour()
{
    // A concurrent wrapper lookup never sees a half-released instance.
    LockObjectTable();
    // The managed object can outlive this one; cutting the link first keeps it from pointing at
    // freed memory.
    ReleaseMonoInstance();
    StopAllCoroutines();
    UnlockObjectTable();

    // The GUI state and the audio filter were made by their services, so they go back through the
    // matching destroy functions of the same tables.
    if (m_GUIState != nullptr && s_GUI.destroyObjectGUIState != nullptr)
        s_GUI.destroyObjectGUIState(m_GUIState);
    m_GUIState = nullptr;
    if (m_AudioCustomFilter != nullptr && s_Audio.destroyCustomFilter != nullptr)
        s_Audio.destroyCustomFilter(m_AudioCustomFilter);
    m_AudioCustomFilter = nullptr;

    // A node left in a list would lead the next pass over it to a destroyed behaviour.
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_OnRenderObjectNode.RemoveFromList();
    if (s_Coroutines.detachCoroutines != nullptr)
        s_Coroutines.detachCoroutines(*this);
}

// Works from an ID because the caller's own pointer may already be dangling. An object that is
// still in the table but has lost its managed instance, as after ReleaseMonoInstance, counts as
// dead too.
bool MonoBehaviour::IsStillAlive(int32_t instanceID)
{
    // The loading thread asks too (a behaviour read there builds its instance), while the main
    // thread adds objects to the table: off the main thread the look-up takes the table's lock.
    Object* object = Thread::CurrentThreadIsMainThread() ? Object::FindByInstanceID(instanceID) : Object::FindByInstanceIDLocked(instanceID);
    return object != nullptr && object->GetCachedScriptingObject() != nullptr;
}

// A behaviour on a game object shares that object's name; m_Name serves only those without one,
// such as scriptable objects.
const char* MonoBehaviour::GetName() const
{
    Kesto::GameObject* gameObject = const_cast<MonoBehaviour*>(this)->GetGameObjectPtr();
    return gameObject != nullptr ? gameObject->GetName() : m_Name.c_str();
}

void MonoBehaviour::SetName(const char* name)
{
    if (Kesto::GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetName(name);
    else
        m_Name = name != nullptr ? name : "";
}

// ---- Binding the script

void MonoBehaviour::SetScript(const PPtr<MonoScript>& script, ScriptingObjectPtr instance)
{
    // Setting the script that is already held rebuilds nothing, and a passed instance is not
    // attached; the one effect is the warning when the reference is empty.
    if (script == m_Script)
    {
        if (script.GetInstanceID() == 0)
            WarningStringWithInstanceID("The referenced script on this Behaviour is missing!", GetInstanceID());
        return;
    }
    m_Script = script;
    int32_t instanceID = GetInstanceID();
    // The old methods are still bound at this point, so the old script gets its OnDisable. That
    // call may destroy the behaviour, hence the look-up by ID before any member is used again.
    if (IsAddedToManager())
    {
        RemoveFromManager();
        if (Object::FindByInstanceID(instanceID) != this)
            return;
    }
    RebuildMonoInstance(instance);
    // Registers again by the new script's methods: if it has no Update, its update node stays out
    // of the list. The constructor run by the rebuild may have destroyed the behaviour, so that is
    // checked once more.
    if (IsAddedToManager() && Object::FindByInstanceID(instanceID) == this)
        AddToManager();
}

void MonoBehaviour::ReleaseMonoInstance()
{
    if (ScriptingObjectPtr instance = GetInstance())
    {
        // Both directions of the link are cut: the managed object gets ID 0 and a null native
        // pointer, and this side forgets the managed object.
        SetInstanceIDOfScriptingObject(instance, 0);
        SetCachedPtrOfScriptingObject(instance, nullptr);
        SetCachedScriptingObject(nullptr);
    }
    // The method table lives inside the cache, so the pointer to it is dropped before the cache is
    // released.
    m_Methods = nullptr;
    // Balances the Retain in RebuildMonoInstance.
    if (m_ScriptCache != nullptr)
        m_ScriptCache->Release();
    m_ScriptCache = nullptr;
}

// Drops the current instance, finds the script's class and attaches either the given instance or a
// newly built one. On failure the behaviour stays without an instance, which the other methods
// take as nothing to call.
void MonoBehaviour::RebuildMonoInstance(ScriptingObjectPtr instance)
{
    ReleaseMonoInstance();
    m_ScriptNeedsBinding = false;

    // The ID may name an object of another type; the class test turns that into a missing script
    // instead of a wrong cast.
    Object* loaded = m_Script.GetInstanceID() != 0 ? Object::FindOrLoadObjectThreaded(m_Script.GetInstanceID()) : nullptr;
    MonoScript* script = loaded != nullptr && loaded->IsDerivedFrom(kMonoScriptClassID) ? static_cast<MonoScript*>(loaded) : nullptr;
    int code = kScriptTypeScriptMissing;
    if (script != nullptr)
    {
        // A script read on this loading thread just now is not awake yet: its class is needed
        // here to read the behaviour's fields.
        if (script->GetScriptCache() == nullptr)
            script->AwakeOnLoadingThread();
        m_ScriptCache = script->GetScriptCache();
        // Keeps the method table and the frame thunks in place for as long as this behaviour is
        // bound.
        if (m_ScriptCache != nullptr)
            m_ScriptCache->Retain();
        code = m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized;
    }

    const int32_t instanceID = GetInstanceID();
    switch (code)
    {
    case kScriptTypeScriptMissing:
        WarningStringWithInstanceID("The referenced script on this Behaviour is missing!", instanceID);
        break;
    case kScriptTypeClassIsAbstract:
        WarningStringWithInstanceID(FormatString("The class in script file named '%s' is abstract. Change script to be not abstract!", script->GetScriptClassName().c_str()).c_str(), instanceID);
        break;
    case kScriptTypeClassNotFound:
        WarningStringWithInstanceID(FormatString("The class defined in script file named '%s' does not match the file name!", script->GetName()).c_str(), instanceID);
        break;
    case kScriptTypeClassNotDerived:
        WarningStringWithInstanceID(FormatString("The class defined in the script file named '%s' is not derived from MonoBehaviour or ScriptableObject!", script->GetName()).c_str(), instanceID);
        break;
    case kScriptTypeNotInitialized:
        WarningStringWithInstanceID(FormatString("The class in script file named '%s' is not yet initialized!", script->GetScriptClassName().c_str()).c_str(), instanceID);
        break;
    default:
        break;
    }
    // Negative codes are the failures reported above. A cache that was found stays retained,
    // without an instance, until the next ReleaseMonoInstance.
    if (code < 0)
        return;

    // A given instance is only attached: its constructor is not run from here.
    if (instance != nullptr)
    {
        AttachScriptingObject(instance, this);
    }
    else
    {
        // Allocation and construction are separate steps, so the object can be linked to this
        // behaviour in between and constructor code already finds its native side.
        ScriptingObjectPtr created = NewScriptingObject(m_ScriptCache->klass);
        if (created == nullptr)
        {
            WarningStringWithInstanceID(FormatString("The script behaviour '%s' could not be instantiated!", m_ScriptCache->className).c_str(), instanceID);
            return;
        }
        AttachScriptingObject(created, this);
        // Bound before the constructor runs: on a loading thread this object cannot be found by
        // its ID yet, so the check below cannot tell that it still lives.
        m_Methods = &m_ScriptCache->methods;
        MonoException* exception = nullptr;
        InvokeDefaultConstructor(created, &exception);
        // A throwing constructor is logged and the instance stays bound. The ID is read from the
        // managed object, since this behaviour may be gone by now.
        if (exception != nullptr)
            LogScriptingException(exception, GetInstanceIDOfScriptingObject(created), "");
        // On a loading thread this also returns for a living behaviour. Its methods are bound by
        // then, and AwakeAfterLoad marks the game object's messages as changed later.
        if (!IsStillAlive(instanceID))
            return;
    }
    m_Methods = &m_ScriptCache->methods;
    // The messages this component takes changed with its script.
    if (Kesto::GameObject* gameObject = GetGameObjectPtr())
        gameObject->SetSupportedMessagesDirty();
}

EngineString MonoBehaviour::GetScriptClassName() const
{
    MonoScript* script = m_Script;
    return script != nullptr ? script->GetScriptClassName() : EngineString();
}

EngineString MonoBehaviour::GetScriptFullClassName() const
{
    MonoScript* script = m_Script;
    return script != nullptr ? script->GetScriptFullClassName() : EngineString();
}

int MonoBehaviour::GetExecutionOrder() const
{
    // Resolves the script reference; without a script the order is 0, the same as for a script
    // that asks for none.
    MonoScript* script = m_Script;
    return script != nullptr ? script->GetExecutionOrder() : 0;
}

ScriptingArrayPtr MonoBehaviour::GetRequiredComponents() const
{
    ScriptingClassPtr klass = GetClass();
    ScriptingMethodPtr method = GetCommonScriptingClasses().getRequiredComponents;
    // The answer comes from a managed helper, so the thread has to be attached to the runtime.
    // Null stands for "could not ask" as well as for a failed call.
    if (klass == nullptr || method == nullptr || !IsScriptingThreadAttached())
        return nullptr;
    // The helper takes the managed Type object of the script's class as its single argument.
    void* arguments[] = { mono_type_get_object(mono_domain_get(), mono_class_get_type(klass)) };
    MonoException* exception = nullptr;
    MonoObject* result = InvokeStaticScriptingMethod(method->monoMethod, arguments, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, GetInstanceID(), "");
        return nullptr;
    }
    return reinterpret_cast<ScriptingArrayPtr>(result);
}

// ---- Waking, enabling, disabling, destroying

namespace
{
// While this is off, AwakeAfterLoad calls no script method and AddToManager registers nothing. The
// removal and destruction paths do not read it; they go by m_DidAwake, so a behaviour that was
// never woken gets no OnDisable or OnDestroy.
bool s_LifecycleMessagesEnabled = true;
}

void MonoBehaviour::SetLifecycleMessagesEnabled(bool enabled)
{
    s_LifecycleMessagesEnabled = enabled;
}

bool MonoBehaviour::GetLifecycleMessagesEnabled()
{
    return s_LifecycleMessagesEnabled;
}

void MonoBehaviour::AwakeAfterLoad(int mode)
{
    // A binding that was put off is made now. The script's constructor runs in here and may
    // destroy the behaviour, so the ID has to lead back to this same object before the method goes
    // on.
    if (m_ScriptNeedsBinding && GetInstance() == nullptr)
    {
        const int32_t id = GetInstanceID();
        RebuildMonoInstance(nullptr);
        if (Object::FindByInstanceID(id) != this)
            return;
    }
    m_ScriptNeedsBinding = false;
    Kesto::GameObject* gameObject = GetGameObjectPtr();
    if (gameObject != nullptr)
        gameObject->SetSupportedMessagesDirty();
    const int32_t instanceID = GetInstanceID();
    // An enabled behaviour on an active game object is left out because AddToManager wakes it.
    // What remains is a disabled behaviour on an active object, which gets Awake alone, and a
    // scriptable object, which gets Awake and then OnEnable. On an inactive game object nothing is
    // called.
    if (s_LifecycleMessagesEnabled && GetInstance() != nullptr && !(GetEnabled() && IsActiveGameObject(gameObject)))
    {
        // Both answers are taken before CallAwake sets m_DidAwake; asked afterwards, the OnEnable
        // step below would never run.
        bool active = !m_DidAwake && IsActiveGameObject(gameObject);
        bool scriptable = !m_DidAwake && IsScriptableObject();
        if (active || scriptable)
        {
            CallAwake();
            if (!IsStillAlive(instanceID))
                return;
        }
        if (scriptable && GetMethod(kOnEnable) != nullptr)
        {
            InvokeLifecycleMethod(GetMethod(kOnEnable));
            if (!IsStillAlive(instanceID))
                return;
        }
    }
    Super::AwakeAfterLoad(mode);
}

void MonoBehaviour::CallAwake()
{
    // Set before the call, so a nested wake-up cannot run Awake twice, and set without an Awake
    // method too, because OnDisable and OnDestroy depend on it.
    m_DidAwake = true;
    ScriptingMethodPtr awake = GetMethod(kAwake);
    if (awake == nullptr)
        return;
    const int32_t instanceID = GetInstanceID();
    // An exception in Awake disables the behaviour, unless Awake has also destroyed it.
    if (!InvokeLifecycleMethod(awake) && IsStillAlive(instanceID))
        SetEnabled(false);
}

bool MonoBehaviour::HasCamera()
{
    Kesto::GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr && gameObject->QueryComponentExactClass(kCameraClassID) != nullptr;
}

// Queues Start, links the behaviour into the lists its methods call for, then runs Awake and
// OnEnable, and adds the image and audio filters last. Each script call may disable or destroy the
// behaviour, and the remaining steps are then skipped.
void MonoBehaviour::AddToManager()
{
    if (GetInstance() == nullptr || !s_LifecycleMessagesEnabled)
        return;
    const int32_t instanceID = GetInstanceID();
    // A behaviour that was disabled before its first frame comes through here again with
    // m_DidStart still false, so its Start is queued anew.
    if (!m_DidStart && (GetMethod(kStart) != nullptr || GetMethod(kMain) != nullptr))
    {
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CallDelayed(&CallStartOnceCallback, instanceID, kStartCallDelay, nullptr, 0.0f, nullptr, kStartCallMode);
    }

    const int order = GetExecutionOrder();
    // Only methods the script really has get a node, so a script without Update costs nothing in
    // the update pass.
    if (GetMethod(kUpdate) != nullptr)
        GetBehaviourManager().AddBehaviour(m_UpdateNode, order);
    if (GetMethod(kFixedUpdate) != nullptr)
        GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, order);
    if (GetMethod(kLateUpdate) != nullptr)
        GetLateBehaviourManager().AddBehaviour(m_LateUpdateNode, order);
    if (GetMethod(kRenderObject) != nullptr)
        GetRenderObjectBehaviourList().Add(m_OnRenderObjectNode);
    if (GetMethod(kGUI) != nullptr && s_GUI.addGUIScript != nullptr)
        s_GUI.addGUIScript(m_GUINode);

    if (!m_DidAwake)
    {
        CallAwake();
        // A throwing Awake has disabled the behaviour: OnEnable is then not called and no filter
        // is added.
        if (!IsStillAlive(instanceID) || !GetEnabled())
            return;
    }
    if (GetMethod(kOnEnable) != nullptr && IsActiveGameObject(GetGameObjectPtr()))
    {
        InvokeLifecycleMethod(GetMethod(kOnEnable));
        // If OnEnable switched the behaviour off, RemoveFromManager may already have run; a filter
        // added now would be left behind with nothing to take it out.
        if (!IsStillAlive(instanceID) || !GetEnabled() || !IsAddedToManager())
            return;
    }
    if (ScriptingMethodPtr filter = GetMethod(kRenderImageFilter))
    {
        Kesto::GameObject* gameObject = GetGameObjectPtr();
        // The filter applies only to a camera on the same game object. A camera added later is not
        // noticed until the behaviour is added to the managers again.
        Kesto::Component* camera = gameObject != nullptr ? gameObject->QueryComponentExactClass(kCameraClassID) : nullptr;
        if (camera != nullptr && s_Camera.addImageFilter != nullptr)
        {
            const CommonScriptingClasses& common = GetCommonScriptingClasses();
            // The record carries this behaviour, the function to call and two flags read from the
            // attributes on the script's method. A flag is false when its attribute class was not
            // found.
            ScriptImageFilter record = { this, &RenderImageFilterCallback,
                common.imageEffectTransformsToLDR != nullptr && ScriptingMethodHasAttribute(filter, common.imageEffectTransformsToLDR),
                common.imageEffectOpaque != nullptr && ScriptingMethodHasAttribute(filter, common.imageEffectOpaque) };
            s_Camera.addImageFilter(*camera, record);
        }
    }
    // The first call creates the filter if the script has the audio method; later calls find the
    // existing one and only switch it on.
    if (GetOrCreateAudioCustomFilter() != nullptr && s_Audio.setEnabled != nullptr)
        s_Audio.setEnabled(m_AudioCustomFilter, true);
}

// Undoes AddToManager. The nodes leave their lists before any script code runs, and even without
// an instance, so no list pass can reach the behaviour while or after it is disabled.
void MonoBehaviour::RemoveFromManager()
{
    m_UpdateNode.RemoveFromList();
    m_FixedUpdateNode.RemoveFromList();
    m_LateUpdateNode.RemoveFromList();
    m_GUINode.RemoveFromList();
    m_OnRenderObjectNode.RemoveFromList();
    if (GetInstance() == nullptr)
        return;

    const int32_t instanceID = GetInstanceID();
    if (GetMethod(kRenderImageFilter) != nullptr && s_Camera.removeImageFilter != nullptr)
    {
        Kesto::GameObject* gameObject = GetGameObjectPtr();
        // Takes the camera that is on the game object now and identifies the filter by this
        // behaviour.
        if (Kesto::Component* camera = gameObject != nullptr ? gameObject->QueryComponentExactClass(kCameraClassID) : nullptr)
            s_Camera.removeImageFilter(*camera, *this);
    }
    // OnDisable belongs to a behaviour that has been woken; without Awake it is not called.
    if (m_DidAwake && GetMethod(kOnDisable) != nullptr)
    {
        InvokeLifecycleMethod(GetMethod(kOnDisable));
        if (!IsStillAlive(instanceID))
            return;
    }
    if (m_DidAwake && GetMethod(kOnDisableInternal) != nullptr)
    {
        InvokeLifecycleMethod(GetMethod(kOnDisableInternal));
        if (!IsStillAlive(instanceID))
            return;
    }
    // Withdraws a Start that is still waiting. Since m_DidStart is untouched, enabling the
    // behaviour again queues it once more.
    if (GetMethod(kStart) != nullptr || GetMethod(kMain) != nullptr)
    {
        if (DelayedCallManager* calls = GetDelayedCallManagerPtr())
            calls->CancelCallDelayed(instanceID, &CallStartOnceCallback, nullptr, nullptr);
    }
    // The filter is only switched off here; it is kept for the next enabling and destroyed in the
    // destructor.
    if (m_AudioCustomFilter != nullptr && s_Audio.setEnabled != nullptr)
        s_Audio.setEnabled(m_AudioCustomFilter, false);
}

void MonoBehaviour::WillDestroyComponent()
{
    // Script code called below may ask to destroy this behaviour again; the flag turns the nested
    // request into an error message instead of a second round of calls.
    if (m_IsDestroying)
    {
        ErrorStringWithInstanceID("DestroyImmediate should not be called on the same game object when destroying a MonoBehaviour", GetInstanceID());
        return;
    }
    m_IsDestroying = true;
    // A behaviour that never had its Awake gets no OnDestroy either.
    if (GetInstance() == nullptr || !m_DidAwake)
        return;
    const int32_t instanceID = GetInstanceID();
    // Components get OnDisable from RemoveFromManager. Scriptable objects are called from here
    // instead, before their OnDestroy.
    if (IsScriptableObject())
    {
        if (GetMethod(kOnDisable) != nullptr)
        {
            InvokeLifecycleMethod(GetMethod(kOnDisable));
            if (!IsStillAlive(instanceID))
                return;
        }
        if (GetMethod(kOnDisableInternal) != nullptr)
        {
            InvokeLifecycleMethod(GetMethod(kOnDisableInternal));
            if (!IsStillAlive(instanceID))
                return;
        }
    }
    // The last step: no member is used after it, so no further IsStillAlive check is needed.
    if (GetMethod(kOnDestroy) != nullptr)
        InvokeLifecycleMethod(GetMethod(kOnDestroy));
}

void MonoBehaviour::Deactivate(int mode)
{
    // Mode 1 leaves the coroutines alone; every other mode stops them before the base class goes
    // on.
    if (mode != 1)
        StopAllCoroutines();
    Super::Deactivate(mode);
}

// Gives a scriptable object its OnDisable calls before it is unloaded. False means script code
// destroyed the object meanwhile, so the caller must not use it any more; objects with nothing to
// call return true.
bool MonoBehaviour::WillUnloadScriptableObject()
{
    if (GetInstance() == nullptr || m_Script.GetInstanceID() == 0 || !IsScriptableObject())
        return true;
    const int32_t instanceID = GetInstanceID();
    if (GetMethod(kOnDisable) != nullptr)
    {
        InvokeLifecycleMethod(GetMethod(kOnDisable));
        if (!IsStillAlive(instanceID))
            return false;
    }
    if (GetMethod(kOnDisableInternal) != nullptr)
        InvokeLifecycleMethod(GetMethod(kOnDisableInternal));
    return IsStillAlive(instanceID);
}

// ---- Calls

ScriptingMethodPtr MonoBehaviour::FindMethod(const char* name) const
{
    // A failed binding can leave a cache without an instance; both are required, so that no method
    // is found that has no object to run on.
    if (GetInstance() == nullptr || m_ScriptCache == nullptr)
        return nullptr;
    return m_ScriptCache->FindMethod(name);
}

bool MonoBehaviour::InvokeLifecycleMethod(ScriptingMethodPtr method)
{
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = GetInstanceID();
    AdjustInvocationArguments(invocation);
    // Only an exception gives false. A method that fails the check is not called but still returns
    // true, so CallAwake does not disable the behaviour for it.
    if (!invocation.Check())
        return true;
    MonoException* exception = nullptr;
    invocation.Invoke(&exception);
    return exception == nullptr;
}

bool MonoBehaviour::CallMethodByName(const char* name)
{
    ScriptingMethodTable* table = GetScriptingMethodTable();
    ScriptingClassPtr klass = GetClass();
    if (table == nullptr || klass == nullptr || name == nullptr || GetInstance() == nullptr)
        return false;
    // Looks for a method without parameters only. The result tells that one was found, not that it
    // ran without an exception.
    ScriptingMethodPtr method = table->GetMethodOfClass(klass, name, kScriptingMethodNoParameters);
    if (method == nullptr)
        return false;
    InvokeLifecycleMethod(method);
    return true;
}

ScriptingObjectPtr MonoBehaviour::InvokeMethodWithOptionalArgument(ScriptingMethodPtr method, ScriptingObjectPtr argument, MonoException** exception)
{
    *exception = nullptr;
    // Without an attached thread no managed call is possible. The caller gets null with no
    // exception set, the same as for a method that returns nothing.
    if (!IsScriptingThreadAttached())
    {
        KESTO_LOG_AT("Thread is not attached to scripting runtime", kLogModeThreadNotAttached, GetInstanceID());
        return nullptr;
    }
    ScriptingObjectPtr instance = GetInstance();
    if (method == nullptr || instance == nullptr)
        return nullptr;
    // The count read from the signature when the method record was made.
    const int parameterCount = method->parameterCount;
    // A surplus argument is dropped: a method without parameters is called even when one was
    // passed.
    if (parameterCount == 0)
        return method->CallWithoutArguments(instance, exception);
    if (parameterCount == 1 && argument != nullptr)
    {
        // The parameter type decides how the argument is passed: value types as a pointer to the
        // raw value, reference types as the object itself.
        MonoMethodSignature* signature = mono_method_signature(method->monoMethod);
        void* iterator = nullptr;
        MonoType* parameterType = mono_signature_get_params(signature, &iterator);
        const int parameterCode = mono_type_get_type(parameterType);
        MonoClass* parameterClass = mono_class_from_mono_type(parameterType);
        MonoClass* argumentClass = mono_object_get_class(argument);
        const int argumentCode = mono_type_get_type(mono_class_get_type(argumentClass));

        // Converted numbers live here for the call.
        union
        {
            // Declared outside the branches because "direct" may point here until the invoke below
            // has finished.
            int32_t i;
            float f;
            double d;
        } converted;
        // Stays null when no rule below fits; the call then goes through the managed InvokeMember
        // helper.
        void* direct = nullptr;
        if (IsPrimitiveTypeCode(parameterCode) && mono_class_is_valuetype(argumentClass))
        {
            void* value = mono_object_unbox(argument);
            if (argumentCode == parameterCode)
                direct = value;
            else if (parameterCode == MONO_TYPE_R8 && (argumentCode == MONO_TYPE_R4 || argumentCode == MONO_TYPE_I4))
            {
                // A float 1.5 becomes the double 1.5 and an int 3 becomes 3.0. Other source types
                // leave "direct" null and take the fallback.
                converted.d = argumentCode == MONO_TYPE_R4 ? (double)*(float*)value : (double)*(int32_t*)value;
                direct = &converted;
            }
            else if (parameterCode == MONO_TYPE_R4 && (argumentCode == MONO_TYPE_R8 || argumentCode == MONO_TYPE_I4))
            {
                converted.f = argumentCode == MONO_TYPE_R8 ? (float)*(double*)value : (float)*(int32_t*)value;
                direct = &converted;
            }
            else if (parameterCode == MONO_TYPE_I4 && (argumentCode == MONO_TYPE_R8 || argumentCode == MONO_TYPE_R4))
            {
                // For example 2.9 gives 2, -2.9 gives -2 and 1e12 gives 2147483647. NaN is the one
                // value that differs from itself and gives 0. The lowest int is written as a
                // subtraction because 2147483648 does not fit an int literal.
                double number = argumentCode == MONO_TYPE_R8 ? *(double*)value : (double)*(float*)value;
                // Truncated toward zero; values outside int32 are clamped rather than undefined.
                converted.i = number != number ? 0 : number >= 2147483647.0 ? 2147483647 : number <= -2147483648.0 ? (-2147483647 - 1) : (int32_t)number;
                direct = &converted;
            }
        }
        else if (parameterCode == MONO_TYPE_STRING)
        {
            if (argumentClass == mono_get_string_class())
                direct = argument;
        }
        else if (parameterCode == MONO_TYPE_VALUETYPE)
        {
            // Structs and enums must match exactly; their raw bytes are passed, so a different
            // type could not be reinterpreted.
            if (argumentClass == parameterClass)
                direct = mono_object_unbox(argument);
        }
        else if (parameterCode == MONO_TYPE_CLASS)
        {
            // The false leaves interfaces out of the test: an argument that merely implements the
            // parameter's interface takes the fallback.
            if (argumentClass == parameterClass || mono_class_is_subclass_of(argumentClass, parameterClass, false))
                direct = argument;
        }
        else if (parameterCode == MONO_TYPE_OBJECT)
        {
            direct = argument;
        }

        MonoObject* raised = nullptr;
        MonoObject* result = nullptr;
        if (direct != nullptr)
        {
            void* arguments[] = { direct };
            result = mono_runtime_invoke(method->monoMethod, instance, arguments, &raised);
        }
        else
        {
            // The helper is static and receives the target, the method name and the argument, so
            // it finds the method again by name. When the helper is missing, the call is given up
            // without a message.
            ScriptingMethodPtr invokeMember = GetCommonScriptingClasses().invokeMember;
            if (invokeMember == nullptr)
                return nullptr;
            void* arguments[] = { instance, CreateScriptingStringOrEmpty(ScriptingMethodGetName(method)), argument };
            result = mono_runtime_invoke(invokeMember->monoMethod, nullptr, arguments, &raised);
        }
        *exception = (MonoException*)raised;
        return raised != nullptr ? nullptr : result;
    }

    // Reached when the method wants a parameter and got no argument, or when it wants more than
    // one. The two messages below tell these cases apart.
    EngineString message = FormatString("Failed to call function %s of class %s\n", ScriptingMethodGetName(method), GetScriptClassName().c_str());
    if (argument == nullptr)
        message += FormatString("Calling function %s with no parameters but the function requires %d.", ScriptingMethodGetName(method), parameterCount);
    else
        message += FormatString("Calling function %s with 1 parameter but the function requires %d.", ScriptingMethodGetName(method), parameterCount);
    ErrorStringWithInstanceID(message.c_str(), GetInstanceID());
    return nullptr;
}

// Calls a method and, if it returned an enumerator, starts that as a coroutine. The return value
// is what the coroutine service gives back, not the method's own result, and exceptions are logged
// here instead of being passed on.
ScriptingObjectPtr MonoBehaviour::InvokeMethodOrCoroutineChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return nullptr;
    const int32_t instanceID = GetInstanceID();
    MonoException* exception = nullptr;
    ScriptingObjectPtr result = InvokeMethodWithOptionalArgument(method, argument, &exception);
    if (exception != nullptr)
    {
        LogScriptingException(exception, instanceID, "");
        return nullptr;
    }
    // The coroutine would be started on this behaviour, which the call may just have destroyed.
    if (result == nullptr || !IsStillAlive(instanceID))
        return nullptr;
    return StartCoroutineIfEnumerator(result, method);
}

ScriptingObjectPtr MonoBehaviour::StartCoroutineIfEnumerator(ScriptingObjectPtr value, ScriptingMethodPtr method)
{
    // Without a coroutine service an enumerator is dropped, and its body does not run.
    if (value == nullptr || method == nullptr || s_Coroutines.startCoroutineIfEnumerator == nullptr)
        return nullptr;
    return s_Coroutines.startCoroutineIfEnumerator(*this, value, method);
}

void MonoBehaviour::StopAllCoroutines()
{
    if (s_Coroutines.stopAllCoroutines != nullptr)
        s_Coroutines.stopAllCoroutines(*this);
}

void MonoBehaviour::CallDeferredStart()
{
    // Set before the script runs, so a nested frame or GUI call inside Start does not start the
    // behaviour again.
    m_DidStart = true;
    const int32_t instanceID = GetInstanceID();
    // Main runs before Start, and either of them may be a coroutine. Start is not called if Main
    // destroyed the behaviour.
    if (ScriptingMethodPtr main = GetMethod(kMain))
    {
        InvokeMethodOrCoroutineChecked(main, nullptr);
        if (!IsStillAlive(instanceID))
            return;
    }
    if (ScriptingMethodPtr start = GetMethod(kStart))
        InvokeMethodOrCoroutineChecked(start, nullptr);
}

void MonoBehaviour::CallStartOnce()
{
    // The queued call may come after an update that has already run Start; it then does nothing.
    if (!m_DidStart && GetInstance() != nullptr)
        CallDeferredStart();
}

// Serves the update, late update and fixed update passes; "entry" selects the method. A Start
// still due runs first, so a script never sees an update before its Start.
void MonoBehaviour::CallUpdateMethod(int entry)
{
    ScriptingObjectPtr instance = GetInstance();
    if (instance == nullptr)
        return;
    const int32_t instanceID = GetInstanceID();
    if (!m_DidStart)
    {
        CallDeferredStart();
        if (!IsStillAlive(instanceID))
            return;
    }
    // Looked up after Start because Start may have deactivated the game object or changed the
    // script.
    ScriptingMethodPtr method = GetMethod(entry);
    if (method == nullptr || !IsActiveGameObject(GetGameObjectPtr()))
        return;
    // The thunk array covers only the entries up to kFixedUpdate, so the range is tested before
    // indexing. A thunk calls the compiled method directly and spares the invocation object in the
    // most frequent calls.
    MonoScriptCache::FrameThunk thunk = entry <= kFixedUpdate ? m_ScriptCache->frameThunks[entry] : nullptr;
    if (thunk != nullptr && IsScriptingThreadAttached())
    {
        MonoException* exception = nullptr;
        thunk(GetInstance(), &exception);
        // The direct call bypasses the invocation and its exception reporting, so the logging is
        // done by hand.
        if (exception != nullptr)
            LogScriptingException(exception, instanceID, "");
        return;
    }
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = instanceID;
    MonoException* exception = nullptr;
    invocation.Invoke(&exception);
}

void MonoBehaviour::CallOnRenderObject()
{
    if (GetInstance() == nullptr)
        return;
    const int32_t instanceID = GetInstanceID();
    // The same order as in CallUpdateMethod: Start first, then the method and the active state are
    // asked for afresh.
    if (!m_DidStart)
    {
        CallDeferredStart();
        if (!IsStillAlive(instanceID))
            return;
    }
    ScriptingMethodPtr method = GetMethod(kRenderObject);
    if (method == nullptr || !IsActiveGameObject(GetGameObjectPtr()))
        return;
    ScriptingInvocationNoArgs invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = instanceID;
    MonoException* exception = nullptr;
    invocation.Invoke(&exception);
}

void MonoBehaviour::RenderImageFilter(Object* source, Object* destination)
{
    if (GetInstance() == nullptr)
        return;
    const int32_t instanceID = GetInstanceID();
    if (!m_DidStart)
    {
        CallDeferredStart();
        if (!IsStillAlive(instanceID))
            return;
    }
    ScriptingMethodPtr method = GetMethod(kRenderImageFilter);
    // Start may have replaced the script with one that has no image filter.
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = instanceID;
    // The order of the two calls is the order of the script method's parameters: source, then
    // destination.
    invocation.Arguments().AddStruct(ScriptingObjectOfObject(source));
    invocation.Arguments().AddStruct(ScriptingObjectOfObject(destination));
    MonoException* exception = nullptr;
    invocation.Invoke(&exception);
}

ObjectGUIState* MonoBehaviour::GetObjectGUIState()
{
    // Made on first use, so behaviours that never draw a GUI carry no state. The destructor gives
    // it back.
    if (m_GUIState == nullptr && s_GUI.createObjectGUIState != nullptr)
        m_GUIState = s_GUI.createObjectGUIState();
    return m_GUIState;
}

// Runs the script's OnGUI between the begin and end calls of the GUI system. True means that the
// script used up the current event, so the result says nothing about whether anything was drawn.
bool MonoBehaviour::DoGUI(int layoutMode, int skinMode)
{
    ScriptingMethodPtr onGUI = GetMethod(kGUI);
    if (GetInstance() == nullptr || onGUI == nullptr)
        return false;
    const int32_t instanceID = GetInstanceID();
    // Start runs before anything of the GUI is opened, so returning for a destroyed behaviour
    // leaves nothing to close.
    if (!m_DidStart)
    {
        CallDeferredStart();
        if (!IsStillAlive(instanceID))
            return false;
    }

    if (s_GUI.beginOnGUICall != nullptr)
        s_GUI.beginOnGUICall();
    ObjectGUIState* guiState = GetObjectGUIState();
    if (s_GUI.beginObjectGUI != nullptr)
        s_GUI.beginObjectGUI(guiState);

    const CommonScriptingClasses& common = GetCommonScriptingClasses();
    if (common.beginGUI != nullptr)
    {
        ScriptingInvocation begin(common.beginGUI);
        // The managed begin method takes skin mode, instance ID and layout mode, which is not the
        // order of this method's own parameters.
        begin.Arguments().AddInt(skinMode);
        begin.Arguments().AddInt(instanceID);
        begin.Arguments().AddInt(layoutMode);
        begin.objectInstanceIDContextForException = instanceID;
        begin.InvokeSimple();
    }

    ScriptingInvocationNoArgs invocation(onGUI);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = instanceID;
    // Logging waits because an exception can also be a script's way of leaving the GUI early;
    // EndGUIFromException decides that below.
    invocation.logException = false;
    MonoException* exception = nullptr;
    invocation.Invoke(&exception);

    // From here on only locals and static tables are used, because OnGUI may have destroyed this
    // behaviour. Reading a member would need an IsStillAlive check first.
    if (exception != nullptr)
    {
        void* arguments[] = { exception };
        // Takes the place of the normal end method, which expects the script to have closed its
        // own groups. The clips a broken-off script left open are reset next.
        MonoObject* handled = CallStaticMethodByClassName("GUIUtility", "EndGUIFromException", arguments);
        if (s_GUI.resetClipsAfterException != nullptr)
            s_GUI.resetClipsAfterException();
        if (s_GUI.endObjectGUI != nullptr)
            s_GUI.endObjectGUI();
        // The returned object is unboxed only once it is known to be a boolean, which the runtime
        // stores in one byte. True means the exception was a deliberate exit and is not logged.
        bool leftTheGUI = handled != nullptr && mono_type_get_type(mono_class_get_type(mono_object_get_class(handled))) == MONO_TYPE_BOOLEAN
            && *(const uint8_t*)mono_object_unbox(handled) != 0;
        if (!leftTheGUI)
        {
            LogScriptingException(exception, instanceID, "");
            return false;
        }
    }
    else
    {
        if (common.endGUI != nullptr)
        {
            ScriptingInvocation end(common.endGUI);
            end.Arguments().AddInt(layoutMode);
            end.objectInstanceIDContextForException = instanceID;
            end.InvokeSimple();
        }
        if (s_GUI.endObjectGUI != nullptr)
            s_GUI.endObjectGUI();
        if (s_GUI.endOnGUICall != nullptr)
            s_GUI.endOnGUICall();
    }
    return s_GUI.currentEventType != nullptr && s_GUI.currentEventType() == kGUIEventUsed;
}

void* MonoBehaviour::GetOrCreateAudioCustomFilter()
{
    // Creating needs the script's audio method and an active game object. A filter that already
    // exists is used without asking either again.
    if (m_AudioCustomFilter == nullptr && GetMethod(kAudioFilterRead) != nullptr && IsActiveGameObject(GetGameObjectPtr())
        && s_Audio.createCustomFilter != nullptr)
        m_AudioCustomFilter = s_Audio.createCustomFilter(*this);
    if (m_AudioCustomFilter == nullptr || s_Audio.getOrCreateDSP == nullptr)
        return nullptr;
    return s_Audio.getOrCreateDSP(m_AudioCustomFilter);
}

void* MonoBehaviour::GetAudioCustomFilterDSP() const
{
    // Only looks: unlike GetOrCreateAudioCustomFilter it creates neither the filter nor its DSP.
    if (m_AudioCustomFilter == nullptr || s_Audio.getDSP == nullptr)
        return nullptr;
    return s_Audio.getDSP(m_AudioCustomFilter);
}

// ---- Messages

bool MonoBehaviour::CanHandleScriptMessage(int messageIndex) const
{
    // The negative test comes before the conversion to size_t, which would turn -1 into a huge
    // number.
    if (GetInstance() == nullptr || m_Methods == nullptr || messageIndex < 0)
        return false;
    // One table holds both kinds of method: the fixed entries first, then one per message. Message
    // 3 is at kScriptMethodCount + 3, and an index past the end counts as not handled.
    size_t entry = size_t(kScriptMethodCount) + size_t(messageIndex);
    return entry < m_Methods->size() && (*m_Methods)[entry] != nullptr;
}

uint32_t MonoBehaviour::GetSupportedMessages()
{
    // The mask follows from the class's message table alone: computed once per class.
    if (GetInstance() == nullptr || m_Methods == nullptr)
        return 0;
    // The cache is present here because m_Methods, tested above, points into it.
    return m_ScriptCache->supportedMessages;
}

// Turns a native message into a call of the script method with the matching index, converting the
// message's data into the managed argument. If the method returns an enumerator, it is started as
// a coroutine.
void MonoBehaviour::HandleScriptMessage(int messageIndex, MessageData& data)
{
    // Also vouches for the index used to read the method table below.
    if (!CanHandleScriptMessage(messageIndex))
        return;
    ScriptingMethodPtr method = (*m_Methods)[kScriptMethodCount + messageIndex];
    MessageHandler* handler = GetMessageHandlerPtr();
    if (handler == nullptr)
        return;
    MessageHandler::MessageRecord message = handler->MessageIDToMessageIdentifier(messageIndex);
    // Only messages marked this way are held back from a disabled behaviour; the others still
    // arrive.
    if (!GetEnabled() && (message.options & MessageIdentifier::kDontSendToDisabled) != 0)
        return;

    const int32_t instanceID = GetInstanceID();
    ScriptingInvocation invocation(method);
    invocation.object = GetInstance();
    invocation.objectInstanceIDContextForException = instanceID;
    ScriptingArguments& arguments = invocation.Arguments();
    const int kind = data.type;
    if (kind == MessageIdentifier::kNoParameter)
    {
    }
    else if (kind == MessageIdentifier::kIntParameter)
        arguments.AddInt(data.GetInt());
    else if (kind == MessageIdentifier::kBoolParameter)
        arguments.AddBoolean(data.GetBool());
    else if (kind == MessageIdentifier::kFloatParameter)
        arguments.AddFloat(data.GetFloat());
    else if (kind == MessageIdentifier::kControllerColliderHitParameter)
    {
        MonoObject* parameter = static_cast<MonoObject*>(data.scriptParameter);
        ScriptingManager* manager = GetScriptingManagerPtr();
        // Stays null for a method without parameters. The type test is then skipped, and the
        // argument is removed further down.
        ScriptingTypePtr expected = manager != nullptr && ScriptingMethodGetParameterCount(method) > 0
            ? ScriptingMethodGetFirstParameterType(method, manager->GetScriptingTypeTable()) : nullptr;
        if (parameter != nullptr && expected != nullptr)
        {
            MonoClass* actual = mono_object_get_class(parameter);
            // The object comes from script code and may be of any class. One that is neither the
            // expected class nor derived from it is reported and the method is not called.
            if (actual != expected && !mono_class_is_subclass_of(actual, expected, false))
            {
                ErrorStringWithInstanceID(FormatString("%s couldn't be called because the expected parameter %s doesn't match %s.",
                    ScriptingMethodGetName(method), mono_class_get_name(expected), mono_class_get_name(actual)).c_str(), instanceID);
                return;
            }
        }
        arguments.AddStruct(parameter);
    }
    else if (kind == MessageIdentifier::kCollisionParameter)
    {
        // The message carries a native collision; its managed form is built only now, when a
        // script is about to receive it. Without a physics service the script gets null.
        ScriptingObjectPtr collision = s_Physics.createManagedCollision != nullptr ? s_Physics.createManagedCollision(data.GetPointer<const void>()) : nullptr;
        arguments.AddStruct(collision);
    }
    else
        arguments.AddStruct(ScriptingObjectOfObject(data.GetObject()));
    // A method without a parameter takes the message without its argument.
    AdjustInvocationArguments(invocation);

    MonoException* exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    // The behaviour is asked for once more because the handler itself may have destroyed it before
    // its coroutine could start.
    if (exception == nullptr && result != nullptr && IsStillAlive(instanceID))
        StartCoroutineIfEnumerator(result, method);
}

// ---- Class

void MonoBehaviour::InitializeClass()
{
    // One pair of functions serves every script class; which messages a behaviour takes is decided
    // per instance from its method table.
    RegisterAllMessagesHandler(GetClassIDStatic(), &HandleScriptMessageCallback, &CanHandleScriptMessageCallback);
    RegisterFieldRename("GUISkin", "customStyles", "m_CustomStyles");
}

void MonoBehaviour::CleanupClass()
{
}

KESTO_IMPLEMENT_OBJECT_CLASS(MonoBehaviour)
KESTO_IMPLEMENT_CLASS_REGISTRATION(MonoBehaviour, &MonoBehaviour::InitializeClass, nullptr, &MonoBehaviour::CleanupClass)

namespace
{
    // Compares the installed table with a default-constructed one, hook by hook, and collects into
    // "out". The hooks are named one at a time, so a new member of the struct needs its own line
    // here to be covered.
    void ListScriptGUIServicesAtDefault(dynamic_array<const char*>& out)
    {
        const ScriptGUIServices defaults;
        KESTO_HOOK_AT_DEFAULT(out, s_GUI, defaults, createObjectGUIState);
        KESTO_HOOK_AT_DEFAULT(out, s_GUI, defaults, destroyObjectGUIState);
        KESTO_HOOK_AT_DEFAULT(out, s_GUI, defaults, beginOnGUICall);
        KESTO_HOOK_AT_DEFAULT(out, s_GUI, defaults, endOnGUICall);
        KESTO_HOOK_AT_DEFAULT(out, s_GUI, defaults, resetClipsAfterException);
        KESTO_HOOK_AT_DEFAULT(out, s_GUI, defaults, beginObjectGUI);
        KESTO_HOOK_AT_DEFAULT(out, s_GUI, defaults, endObjectGUI);
        KESTO_HOOK_AT_DEFAULT(out, s_GUI, defaults, currentEventType);
    }
    KESTO_REGISTER_HOOK_TABLE(ScriptGUIServices, ListScriptGUIServicesAtDefault);
}

namespace
{
    void ListScriptAudioServicesAtDefault(dynamic_array<const char*>& out)
    {
        const ScriptAudioServices defaults;
        // With this hook missing, GetOrCreateAudioCustomFilter returns null and a script's audio
        // method gets no filter.
        KESTO_HOOK_AT_DEFAULT(out, s_Audio, defaults, createCustomFilter);
        KESTO_HOOK_AT_DEFAULT(out, s_Audio, defaults, destroyCustomFilter);
        KESTO_HOOK_AT_DEFAULT(out, s_Audio, defaults, getOrCreateDSP);
        KESTO_HOOK_AT_DEFAULT(out, s_Audio, defaults, getDSP);
        KESTO_HOOK_AT_DEFAULT(out, s_Audio, defaults, setEnabled);
    }
    KESTO_REGISTER_HOOK_TABLE(ScriptAudioServices, ListScriptAudioServicesAtDefault);
}

namespace
{
    void ListScriptCameraServicesAtDefault(dynamic_array<const char*>& out)
    {
        const ScriptCameraServices defaults;
        // The two hooks belong together: RemoveFromManager skips a missing remove hook, and a
        // camera would then keep records of behaviours that are gone.
        KESTO_HOOK_AT_DEFAULT(out, s_Camera, defaults, addImageFilter);
        KESTO_HOOK_AT_DEFAULT(out, s_Camera, defaults, removeImageFilter);
    }
    KESTO_REGISTER_HOOK_TABLE(ScriptCameraServices, ListScriptCameraServicesAtDefault);
}

namespace
{
    void ListScriptPhysicsServicesAtDefault(dynamic_array<const char*>& out)
    {
        const ScriptPhysicsServices defaults;
        // Left at its default, collision messages still arrive, but with a null collision.
        KESTO_HOOK_AT_DEFAULT(out, s_Physics, defaults, createManagedCollision);
    }
    KESTO_REGISTER_HOOK_TABLE(ScriptPhysicsServices, ListScriptPhysicsServicesAtDefault);
}

namespace
{
    void ListScriptCoroutineServicesAtDefault(dynamic_array<const char*>& out)
    {
        const ScriptCoroutineServices defaults;
        KESTO_HOOK_AT_DEFAULT(out, s_Coroutines, defaults, startCoroutineIfEnumerator);
        // Stopping and detaching are separate hooks: Deactivate only stops the coroutines, while
        // the destructor stops them and then detaches them as its last step.
        KESTO_HOOK_AT_DEFAULT(out, s_Coroutines, defaults, stopAllCoroutines);
        KESTO_HOOK_AT_DEFAULT(out, s_Coroutines, defaults, detachCoroutines);
    }
    KESTO_REGISTER_HOOK_TABLE(ScriptCoroutineServices, ListScriptCoroutineServicesAtDefault);
}
