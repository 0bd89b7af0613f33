/*
 * Brings up the engine side that script components need and gives tests short ways to make, wake,
 * run and destroy them. Class registration has to precede the first object, so SetUp runs it
 * before it makes the delayed-call manager, which holds pending starts and timed calls. Scripts,
 * game objects and loose behaviours are noted by instance ID in m_Made, and TearDown destroys
 * whatever of them still lives; attached behaviours go with their game object.
 */
#include "Runtime/Mono/MonoBehaviourTestSupport.h"

#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace ScriptingTests
{
bool EnsureScriptComponentsReady()
{
    static bool ready = false;
    static bool tried = false;
    // The runtime is tried once per process and a failure is remembered, so later tests get the
    // same answer without another attempt.
    if (!tried)
    {
        tried = true;
        ready = EnsureScriptingRuntime();
        if (ready)
            InstallScriptComponentHooks();
    }
    // The classes once per test suite: the registry starts empty in each.
    if (!ready || Object::FindClassInfo(114) != nullptr)
        return ready;
    InstallScriptClassImplementations();
    CleanupMessageHandler();
    InitializeMessageHandler();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    BuildMessageHandlerTables();
    // The runtime was loaded before the classes were registered: build its tables again.
    GetMonoManager().BuildClassIDTables();
    GetMonoManager().RebuildCommonScriptingClasses();
    return true;
}

void ScriptComponentFixture::SetUp()
{
    ASSERT_TRUE(EnsureScriptComponentsReady());
    m_Calls = static_cast<DelayedCallManager*>(Object::CreateByClassID(98, 0, kMemBaseObject, kRegisterNow));
    SetManagerByIndex(kDelayedCallManager, m_Calls);
    TakeLog();
}

void ScriptComponentFixture::TearDown()
{
    // Newest first, and by ID because a test may already have destroyed some. A game object takes
    // its components with it, so a component still attached to one is left alone here.
    for (auto i = m_Made.rbegin(); i != m_Made.rend(); ++i)
    {
        if (Object* object = Object::FindByInstanceID(*i))
        {
            if (object->IsDerivedFrom(1))
                DestroyObjectImmediate(object);
            else if (!object->IsDerivedFrom(2) || static_cast<Kesto::Component*>(object)->GetGameObjectPtr() == nullptr)
                DestroySingleObject(object);
        }
    }
    m_Made.clear();
    // The manager goes last, after the objects whose delayed calls it may hold.
    SetManagerByIndex(kDelayedCallManager, nullptr);
    DestroySingleObject(m_Calls);
    m_Calls = nullptr;
}

MonoScript* ScriptComponentFixture::MakeScript(const char* className, const char* nameSpace)
{
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
    script->SetNames(className, nameSpace, "KestoTestScripts.dll");
    script->SetName(className);
    script->AwakeAfterLoad(4);
    m_Made.push_back(script->GetInstanceID());
    return script;
}

Kesto::GameObject& ScriptComponentFixture::MakeGameObject(bool active)
{
    Kesto::GameObject* gameObject = static_cast<Kesto::GameObject*>(Object::CreateByClassID(1, 0, kMemBaseObject, kRegisterNow));
    gameObject->Reset();
    gameObject->SetName("Scripted");
    // The object wakes while inactive; activation is a separate last step, which a test can leave
    // out and do later.
    gameObject->SetSelfActiveInternal(false);
    gameObject->AwakeAfterLoad(4);
    if (active)
        gameObject->Activate();
    m_Made.push_back(gameObject->GetInstanceID());
    return *gameObject;
}

MonoBehaviour* ScriptComponentFixture::AddScript(Kesto::GameObject& gameObject, MonoScript* script, bool enabled)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(114, 0, kMemBaseObject, kRegisterNow));
    behaviour->Reset();
    if (!enabled)
        behaviour->SetEnabled(false);
    // As components are added: attached (and woken without a script), bound, woken again.
    gameObject.AddComponentInternal(behaviour);
    // Kept because binding and waking run script code that may destroy the behaviour. After that
    // the pointer must not be read; only the ID can be looked up.
    int32_t instanceID = behaviour->GetInstanceID();
    behaviour->SetScript(PPtr<MonoScript>(script));
    if (Object::FindByInstanceID(instanceID) == nullptr)
        return nullptr;
    behaviour->AwakeAfterLoad(4);
    return Object::FindByInstanceID(instanceID) != nullptr ? behaviour : nullptr;
}

MonoBehaviour* ScriptComponentFixture::MakeLoose(MonoScript* script)
{
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(114, 0, kMemBaseObject, kRegisterNow));
    behaviour->Reset();
    behaviour->SetScript(PPtr<MonoScript>(script));
    m_Made.push_back(behaviour->GetInstanceID());
    behaviour->AwakeAfterLoad(4);
    return behaviour;
}

std::string ScriptComponentFixture::TakeLog()
{
    // A missing method or a raised exception gives a bracketed text, so a comparison fails visibly
    // instead of seeing an empty log.
    MonoMethod* take = GetTestMethod("KestoScripts", "ScriptLog", "Take", 0);
    if (take == nullptr)
        return "<no log>";
    MonoObject* raised = nullptr;
    MonoObject* text = mono_runtime_invoke(take, nullptr, nullptr, &raised);
    return raised == nullptr ? ScriptingStringToStdString((MonoString*)text).c_str() : "<raised>";
}

void ScriptComponentFixture::RunFrame()
{
    // Start-up calls come first, so a pending Start runs before the first Update. The other
    // delayed calls run between Update and LateUpdate.
    m_Calls->Update(DelayedCallManager::kRunStartupFrame);
    GetBehaviourManager().Update();
    m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    GetLateBehaviourManager().Update();
}
}
