#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/MonoScriptFieldTransfer.h"
#include "Runtime/Scripting/ScriptingTypes.h"

struct AudioCustomFilter;
struct MessageData;
struct ObjectGUIState;

// The native component that binds a game object to an instance of a managed script class and
// calls the script's methods: Awake, OnEnable/OnDisable, Main and Start once before the first
// update, the per-frame methods from the update lists, OnGUI, the render callbacks, OnDestroy and
// every engine message the script implements. The same class is the engine side of a
// ScriptableObject, which has no game object. Its managed instance is the object's wrapper.
class MonoBehaviour : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(MonoBehaviour, Behaviour, 114, false)
public:
    MonoBehaviour(MemoryLabel label, ObjectCreationMode mode);
    ~MonoBehaviour() override;

    // Object
    void AwakeAfterLoad(int mode) override;
    void ResetFromContext() override {}
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool HasPerObjectTypeTree() const override { return true; }

    // Component and Behaviour
    uint32_t GetSupportedMessages() override;
    void WillDestroyComponent() override;
    void Deactivate(int mode) override;
    void Update() override { CallUpdateMethod(kUpdate); }
    void FixedUpdate() override { CallUpdateMethod(kFixedUpdate); }
    void LateUpdate() override { CallUpdateMethod(kLateUpdate); }
    void AddToManager() override;
    void RemoveFromManager() override;
    // One OnGUI call; whether the current GUI event was used.
    virtual bool DoGUI(int layoutMode, int skinMode);

    // Binding the script.
    void SetScript(const PPtr<MonoScript>& script, ScriptingObjectPtr instance = nullptr);
    PPtr<MonoScript> GetScript() const { return m_Script; }
    void RebuildMonoInstance(ScriptingObjectPtr instance);
    void ReleaseMonoInstance();
    ScriptingObjectPtr GetInstance() const { return static_cast<ScriptingObjectPtr>(GetCachedScriptingObject()); }
    ScriptingClassPtr GetClass() const { return m_ScriptCache != nullptr ? m_ScriptCache->klass : nullptr; }
    int GetScriptType() const { return m_ScriptCache != nullptr ? m_ScriptCache->scriptType : kScriptTypeNotInitialized; }
    bool IsScriptableObject() const { return GetScriptType() >= kScriptTypeScriptableObjectDerived; }
    EngineString GetScriptClassName() const;
    EngineString GetScriptFullClassName() const;
    // The System.Type array of the script class's required components, or null.
    ScriptingArrayPtr GetRequiredComponents() const;
    // The script's execution order (0 without a script).
    int GetExecutionOrder() const;

    // Calling script methods.
    ScriptingMethodPtr FindMethod(const char* name) const;
    ScriptingMethodPtr GetMethod(int entry) const { return m_Methods != nullptr ? (*m_Methods)[entry] : nullptr; }
    ScriptingObjectPtr InvokeMethodWithOptionalArgument(ScriptingMethodPtr method, ScriptingObjectPtr argument, MonoException** exception);
    ScriptingObjectPtr InvokeMethodOrCoroutineChecked(ScriptingMethodPtr method, ScriptingObjectPtr argument);
    bool InvokeLifecycleMethod(ScriptingMethodPtr method);
    bool CallMethodByName(const char* name);
    void CallUpdateMethod(int entry);
    void CallStartOnce();
    void CallOnRenderObject();
    void RenderImageFilter(Object* source, Object* destination);
    ScriptingObjectPtr StartCoroutineIfEnumerator(ScriptingObjectPtr value, ScriptingMethodPtr method);
    void StopAllCoroutines();

    bool GetUseGUILayout() const { return m_UseGUILayout; }
    // The behaviour's own GUI state, made on first request; null without a GUI.
    ObjectGUIState* GetObjectGUIState();
    void SetUseGUILayout(bool use) { m_UseGUILayout = use; }
    bool DidAwake() const { return m_DidAwake; }
    bool DidStart() const { return m_DidStart; }
    bool IsDestroying() const { return m_IsDestroying; }

    // The audio filter's DSP unit, made when the script has OnAudioFilterRead and the game
    // object is active; null otherwise.
    void* GetOrCreateAudioCustomFilter();
    void* GetAudioCustomFilterDSP() const;
    AudioCustomFilter* GetAudioCustomFilter() const { return m_AudioCustomFilter; }
    // OnDisable before a ScriptableObject nothing references is unloaded; whether the managed
    // instance is still alive afterwards.
    bool WillUnloadScriptableObject();

    // Engine messages.
    void HandleScriptMessage(int messageIndex, MessageData& data);
    bool CanHandleScriptMessage(int messageIndex) const;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void InitializeClass();
    static void CleanupClass();
    // Off while a data folder is built: behaviours made then get no Awake, OnEnable or Start
    // and join no update list (no game code runs while the content is written).
    static void SetLifecycleMessagesEnabled(bool enabled);
    static bool GetLifecycleMessagesEnabled();

private:
    void CallAwake();
    // Main then Start, once.
    void CallDeferredStart();
    bool HasCamera();
    // Whether this behaviour still exists (a script may destroy it from inside any call) and
    // still has its managed instance.
    static bool IsStillAlive(int32_t instanceID);

    PPtr<MonoScript> m_Script;
    EngineString m_Name;
    MonoScriptCache* m_ScriptCache;
    const dynamic_array<ScriptingMethodPtr>* m_Methods;
    BehaviourListNode m_UpdateNode;
    BehaviourListNode m_FixedUpdateNode;
    BehaviourListNode m_LateUpdateNode;
    BehaviourListNode m_GUINode;
    BehaviourListNode m_OnRenderObjectNode;
    ObjectGUIState* m_GUIState;
    bool m_DidAwake;
    bool m_DidStart;
    bool m_UseGUILayout;
    bool m_IsDestroying;
    bool m_ScriptNeedsBinding;
    AudioCustomFilter* m_AudioCustomFilter;
};

void RegisterClass_MonoBehaviour();

// Managed strings, as the bindings of script components make them.
MonoString* CreateScriptingString(const char* utf8);
MonoString* CreateScriptingString(const char* text, size_t length);
EngineString MonoStringToEngineString(MonoString* string);

template<class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    const int32_t previousScriptID = m_Script.GetInstanceID();
    transfer.Transfer(m_Script, "m_Script");
    // A read script is bound when the behaviour wakes (reading may run on the loading thread).
    if (transfer.IsReading())
        m_ScriptNeedsBinding = true;
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
        transfer.Transfer(m_Name, "m_Name", kHideInEditorMetaFlag);
    TransferBehaviourScriptFields(*this, transfer, previousScriptID);
}
