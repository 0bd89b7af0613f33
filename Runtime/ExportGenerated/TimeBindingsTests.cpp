#include <cmath>
#include <gtest/gtest.h>
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoManager.h"

namespace
{
double s_Now = 0.0;
double FakeClock() { return s_Now; }

// A fresh time manager on a fake real clock; frames run the time update and every fixed step
// it grants, as the player loop does.
class TimeBindings : public ScriptingTests::ScriptComponentFixture
{
protected:
    void SetUp() override
    {
        ScriptComponentFixture::SetUp();
        s_Now = 50.0;
        TimeManager::SetRealTimeFunction(&FakeClock);
        m_Previous = GetManagerByIndex(kTimeManager);
        m_Time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        ASSERT_NE(nullptr, m_Time);
        SetManagerByIndex(kTimeManager, m_Time);
    }

    void TearDown() override
    {
        SetManagerByIndex(kTimeManager, m_Previous);
        DestroySingleObject(m_Time);
        TimeManager::SetRealTimeFunction(nullptr);
        ScriptComponentFixture::TearDown();
    }

    // Time.<name> read through its internal call.
    static MonoObject* Get(const char* name)
    {
        MonoClass* klass = mono_class_from_name(GetMonoManager().GetEngineImage(), "KestoEngine", "Time");
        EXPECT_NE(nullptr, klass);
        std::string getter = std::string("get_") + name;
        MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, getter.c_str(), 0) : nullptr;
        EXPECT_NE(nullptr, method) << getter;
        MonoObject* raised = nullptr;
        MonoObject* result = method != nullptr ? mono_runtime_invoke(method, nullptr, nullptr, &raised) : nullptr;
        EXPECT_EQ(nullptr, raised) << getter;
        return result;
    }
    static float GetFloat(const char* name)
    {
        MonoObject* boxed = Get(name);
        return boxed != nullptr ? *static_cast<float*>(mono_object_unbox(boxed)) : NAN;
    }
    static int GetInt(const char* name)
    {
        MonoObject* boxed = Get(name);
        return boxed != nullptr ? *static_cast<int*>(mono_object_unbox(boxed)) : -1;
    }

    struct Reading
    {
        float time, deltaTime;
    };

    // One frame after realDelta seconds; what scripts read in each fixed step.
    std::vector<Reading> Frame(double realDelta)
    {
        s_Now += realDelta;
        m_Time->Update();
        std::vector<Reading> fixedSteps;
        while (m_Time->StepFixedTime() && fixedSteps.size() < 1000)
            fixedSteps.push_back({ GetFloat("time"), GetFloat("deltaTime") });
        return fixedSteps;
    }

    Object* m_Previous = nullptr;
    TimeManager* m_Time = nullptr;
};
} // namespace

TEST_F(TimeBindings, ManagedTimeTestsOnAFreshManager)
{
    ScriptingTests::RunManagedTestClass("TimeTests");
}

TEST_F(TimeBindings, FrameAndFixedStepValuesAfterPlayerLoopFrames)
{
    Frame(0.0);
    Frame(0.0);
    Frame(0.0); // the first frame after the reset and the pause rules are behind
    double start = m_Time->GetCurTime();
    std::vector<Reading> steps = Frame(0.1);
    EXPECT_NEAR(start + 0.1, GetFloat("time"), 1e-5);
    EXPECT_NEAR(0.1f, GetFloat("deltaTime"), 1e-6);
    EXPECT_EQ(4, GetInt("frameCount"));
    EXPECT_EQ(4, GetInt("renderedFrameCount"));
    EXPECT_NEAR(0.1, GetFloat("realtimeSinceStartup"), 1e-5);
    ASSERT_FALSE(steps.empty());
    for (const Reading& step : steps)
        EXPECT_FLOAT_EQ(0.02f, step.deltaTime) << "deltaTime inside a fixed step is the fixed step";
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_NEAR(0.02, steps[i].time - steps[i - 1].time, 1e-5) << "time inside a fixed step is that step's";
    EXPECT_FLOAT_EQ(steps.back().time, GetFloat("fixedTime"));
    EXPECT_LE(GetFloat("fixedTime"), GetFloat("time"));

    // Half speed: the frame's delta is scaled, real time is not.
    m_Time->SetTimeScale(0.5f);
    Frame(0.1);
    EXPECT_NEAR(0.05f, GetFloat("deltaTime"), 1e-6);
    EXPECT_NEAR(0.2, GetFloat("realtimeSinceStartup"), 1e-5);
    EXPECT_GT(GetFloat("smoothDeltaTime"), 0.0f);

    // A capture frame rate advances by exactly timeScale / rate whatever real time did.
    m_Time->SetCaptureFramerate(10);
    float before = GetFloat("time");
    Frame(3.0);
    EXPECT_NEAR(0.05, GetFloat("time") - before, 1e-5);
}

TEST_F(TimeBindings, TimeSinceLevelLoadKeepsPrecisionLateInPlay)
{
    // Ten hours of game time in 100-second capture frames, with the longest fixed step.
    m_Time->SetFixedDeltaTime(10.0f);
    m_Time->SetTimeScale(100.0f);
    m_Time->SetCaptureFramerate(1);
    for (int i = 0; i < 360; ++i)
        Frame(0.0);
    ASSERT_NEAR(36000.0, m_Time->GetCurTime(), 1e-6);
    m_Time->DidFinishLoadingLevel();
    m_Time->SetTimeScale(1.0f);
    m_Time->SetCaptureFramerate(1000);
    Frame(0.0);
    // Float times 1 ms apart near 36000 s are equal; the double sum keeps the millisecond.
    EXPECT_NEAR(0.001f, GetFloat("timeSinceLevelLoad"), 1e-6);
    EXPECT_NEAR(36000.001f, GetFloat("time"), 0.004f);
}
