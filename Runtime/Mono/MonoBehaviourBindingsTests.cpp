/*
 * Runs managed test classes against real native script components under a clock that moves only
 * when a test asks for a frame. SetUp installs the coroutine hooks, the time manager and the
 * BehaviourHost calls; managed code then calls Create, Frame and Destroy. These are static
 * functions, and the first two reach the running fixture through s_Host, which is set last in
 * SetUp and cleared first in TearDown.
 */
#include <gtest/gtest.h>
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/Mono/Coroutine.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourCoroutines.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"

using namespace ScriptingTests;

namespace
{
// Seconds told by the fake clock: 10.0 after SetUp, 10.25 after one Frame, 10.5 after two.
double s_Now = 0.0;
double FakeClock() { return s_Now; }

// Script components whose classes live in the managed test assembly, made natively for the
// managed tests through KestoEngineTests.BehaviourHost: Create adds a script component to a new
// game object, Frame runs one frame of a quarter second with its delayed-call passes, Destroy
// destroys an engine object.
class ManagedScriptComponents : public ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        ScriptComponentFixture::SetUp();
        ASSERT_NE(nullptr, GetManagedTestImage());
        InstallCoroutineServices();
        s_Now = 10.0;
        TimeManager::SetRealTimeFunction(&FakeClock);
        m_Time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        ASSERT_NE(nullptr, m_Time);
        SetManagerByIndex(kTimeManager, m_Time);
        // Both updates read 10.0, so no clock time has passed before the first Frame.
        m_Time->Update();
        m_Time->Update();
        // Registration outlasts a single test, so it is done once per process; the functions find
        // the current fixture through s_Host.
        static bool registered = false;
        if (!registered)
        {
            registered = true;
            RegisterInternalCall("KestoEngineTests.BehaviourHost::Create", (const void*)&Create);
            RegisterInternalCall("KestoEngineTests.BehaviourHost::Frame", (const void*)&Frame);
            RegisterInternalCall("KestoEngineTests.BehaviourHost::Destroy", (const void*)&Destroy);
        }
        s_Host = this;
    }

    void TearDown() override
    {
        // Cleared first, so a script that calls back during the teardown gets an exception from
        // Create and nothing from Frame.
        s_Host = nullptr;
        ScriptComponentFixture::TearDown();
        ReleaseQueuedCoroutines();
        // Unset before the object is destroyed, so the manager table never holds a dangling
        // pointer.
        SetManagerByIndex(kTimeManager, nullptr);
        DestroySingleObject(m_Time);
        TimeManager::SetRealTimeFunction(nullptr);
    }

    static MonoObject* Create(MonoString* className, MonoBoolean active)
    {
        const EngineString name = ScriptingStringToStdString(className);
        MonoClass* klass = mono_class_from_name(GetManagedTestImage(), "KestoEngineTests", name.c_str());
        if (s_Host == nullptr || klass == nullptr)
        {
            RaiseArgumentException("no script class KestoEngineTests.%s", name.c_str());
            return nullptr;
        }
        MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(115, 0, kMemBaseObject, kRegisterNow));
        script->Init(klass);
        script->SetName(name.c_str());
        script->AwakeAfterLoad(4);
        // Records the ID, not the pointer, so an entry cannot dangle once its object is destroyed.
        s_Host->m_Made.push_back(script->GetInstanceID());
        MonoBehaviour* behaviour = s_Host->AddScript(s_Host->MakeGameObject(active != 0), script);
        return behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    }

    static void Frame()
    {
        if (s_Host == nullptr)
            return;
        TimeManager& time = *s_Host->m_Time;
        DelayedCallManager& calls = *s_Host->m_Calls;
        // The clock moves before the time manager reads it, otherwise the frame would see no time
        // pass.
        s_Now += 0.25;
        time.Update();
        calls.Update(DelayedCallManager::kRunStartupFrame);
        // Fixed steps run only the delayed calls here; no FixedUpdate list is walked.
        while (time.StepFixedTime())
            calls.Update(DelayedCallManager::kRunFixedFrameRate);
        GetBehaviourManager().Update();
        calls.Update(DelayedCallManager::kRunDynamicFrameRate);
        GetLateBehaviourManager().Update();
        calls.Update(DelayedCallManager::kEndOfFrame);
    }

    static void Destroy(MonoObject* object)
    {
        if (Object* target = ScriptingObjectToObject(object))
            DestroyObjectImmediate(target);
    }

    static ManagedScriptComponents* s_Host;
    TimeManager* m_Time = nullptr;
};

ManagedScriptComponents* ManagedScriptComponents::s_Host = nullptr;
} // namespace

TEST_F(ManagedScriptComponents, BehaviourTests)
{
    // The assertions live in the managed class; this test only supplies the fixture.
    RunManagedTestClass("BehaviourTests");
}

TEST_F(ManagedScriptComponents, MonoBehaviourTests)
{
    RunManagedTestClass("MonoBehaviourTests");
}
