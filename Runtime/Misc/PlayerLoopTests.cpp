#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/BehaviourManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/DelayedCallManager.h"
#include "Runtime/Misc/EngineClassesTestSupport.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    std::vector<std::string>& Journal()
    {
        static std::vector<std::string> journal;
        return journal;
    }

    void RecordStep(int step)
    {
        Journal().push_back(GetPlayerLoopStepName(step));
    }

    // Stands in the physics slot and records the hooks the loop calls on it.
    class RecordingPhysics : public GameManager
    {
    public:
        RecordingPhysics() : GameManager(kMemManager, kRegisterNow) {}
        int GetInstanceClassID() const override { return 55; }
        void PhysicsBeforeFixedSteps() override { Journal().push_back("physics:before"); }
        void PhysicsFixedStep() override { Journal().push_back("physics:step"); }
        void PhysicsAfterFixedSteps() override { Journal().push_back("physics:after"); }
        void PhysicsWhilePaused() override { Journal().push_back("physics:paused"); }
        void PhysicsBeforeRender() override { Journal().push_back("physics:render"); }
    };

    int s_FixedStepsAtPresent = -1;
    uint64_t s_RenderTimeAtPresent = 0;
    uint64_t s_DelayedCallTimeAtPresent = 0;
    void OnPresent(GfxDevice&, void*)
    {
        Journal().push_back("present");
        s_FixedStepsAtPresent = GetFramePhaseTimes().fixedUpdateCount;
        s_RenderTimeAtPresent = GetFramePhaseTimes().render;
        s_DelayedCallTimeAtPresent = GetFramePhaseTimes().delayedCalls;
    }

    void SpendAMillisecond()
    {
        const uint64_t start = GetAbsoluteTime();
        while (GetAbsoluteTime() - start < 1000000) {}
    }

    void OnEndOfFrameCall(Object*, void*)
    {
        Journal().push_back("delayed:endOfFrame");
    }

    class PlayerLoopTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureEngineClassesRegistered();
            CreateBehaviourManagers();
            Journal().clear();
            m_Device.SetPresentHook(&OnPresent, nullptr);
            SetGfxDevice(&m_Device);
            SetPlayerLoopStepRecorder(&RecordStep);
            m_Time = static_cast<TimeManager*>(Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
            m_Time->Reset();
            m_Time->AwakeAfterLoad(0);
            m_Calls = static_cast<DelayedCallManager*>(Object::CreateByClassID(DelayedCallManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
            m_Physics = KESTO_NEW(RecordingPhysics, kMemManager)();
            Object::AllocateInstanceID(m_Physics);
            SetManagerByIndex(kTimeManager, m_Time);
            SetManagerByIndex(kDelayedCallManager, m_Calls);
            SetManagerByIndex(kPhysicsManager, m_Physics);
        }

        void TearDown() override
        {
            SetPlayerLoopStepRecorder(nullptr);
            SetGfxDevice(nullptr);
            SetPlayerHooks(nullptr);
            DestroySingleObject(m_Physics);
            DestroySingleObject(m_Calls);
            DestroySingleObject(m_Time);
        }

        std::vector<std::string> Frame()
        {
            Journal().clear();
            PlayerLoop();
            return Journal();
        }

        static int Count(const std::vector<std::string>& journal, const std::string& what)
        {
            int n = 0;
            for (const std::string& entry : journal)
                n += entry == what;
            return n;
        }

        RecordingGfxDevice m_Device { 64, 32 };
        TimeManager* m_Time = nullptr;
        DelayedCallManager* m_Calls = nullptr;
        RecordingPhysics* m_Physics = nullptr;
    };
}

TEST_F(PlayerLoopTest, RunsTheStepsInTheirOrderWithFixedStepsAndTheDeviceLostBranch)
{
    // 1/16 s frames over 1/64 s fixed steps: four fixed steps per frame.
    m_Time->SetFixedDeltaTime(1.0f / 64.0f);
    m_Time->SetCaptureFramerate(16);
    Frame();
    std::vector<std::string> journal = Frame();

    const std::vector<std::string> kOneFixedStep = { "AudioFixedUpdate", "FixedUpdate", "AnimatorFixedEvaluate",
        "AnimationFixed", "PhysicsFixedStep", "physics:step", "AnimatorFixedWrite", "DelayedCalls1" };
    std::vector<std::string> expected = { "ProceduralMaterials", "CursorCheck", "TimeUpdate", "WebStreams", "Preloading",
        "Visibility", "ReleaseRenderBuffers", "TrimTextMeshes", "Input", "DelayedCalls4", "PhysicsBeforeFixedSteps",
        "physics:before" };
    for (int i = 0; i < 4; ++i)
        expected.insert(expected.end(), kOneFixedStep.begin(), kOneFixedStep.end());
    const std::vector<std::string> rest = { "PhysicsAfterFixedSteps", "physics:after", "GUIEvents", "NavMesh", "Update",
        "DelayedCalls2", "Animation", "Network", "ParticlesBegin", "LateUpdate", "DelayedCalls2Late", "AudioUpdate",
        "LegacyParticles", "PhysicsBeforeRender", "physics:render", "ParticlesEnd", "Skinning", "SendMessages",
        "UpdateManager", "VideoTextures", "Render", "DelayedCalls32", "EndFrame", "Present", "present",
        "CullingEndFrame", "ScreenManager", "InputEndFrame", "GlyphCounter", "TextFieldReset", "GameCenterCallback",
        "ResetFrameStats" };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(expected, journal);
    EXPECT_EQ(4, s_FixedStepsAtPresent) << "the count is read at present";
    EXPECT_EQ(0, GetFramePhaseTimes().fixedUpdateCount) << "cleared after present";

    // Device lost: no cloth, skinning or video; rendering is skipped, the rest runs.
    m_Device.SetValidState(false);
    journal = Frame();
    for (const char* skipped : { "PhysicsBeforeRender", "Skinning", "VideoTextures", "physics:render" })
        EXPECT_EQ(0, Count(journal, skipped)) << skipped;
    EXPECT_EQ(1, Count(journal, "Present"));
    EXPECT_EQ(1, Count(journal, "GameCenterCallback"));
}

TEST_F(PlayerLoopTest, FixedStepsAndPausedPhysicsFollowTheTimeManager)
{
    struct Case
    {
        float timeScale;
        int captureRate;
        int fixedSteps;
        int pausedCalls;
    };
    const Case cases[] = {
        { 1.0f, 64, 1, 0 },
        { 1.0f, 16, 4, 0 },
        { 0.0f, 16, 0, 1 },
    };
    for (const Case& c : cases)
    {
        m_Time->ResetTime();
        m_Time->SetFixedDeltaTime(1.0f / 64.0f);
        m_Time->SetTimeScale(c.timeScale);
        m_Time->SetCaptureFramerate(c.captureRate);
        Frame();
        std::vector<std::string> journal = Frame();
        EXPECT_EQ(c.fixedSteps, Count(journal, "FixedUpdate")) << c.captureRate << " scale " << c.timeScale;
        EXPECT_EQ(c.fixedSteps > 0 ? 1 : 0, Count(journal, "physics:before"));
        EXPECT_EQ(1, Count(journal, "physics:after")) << "interpolation runs without steps too";
        EXPECT_EQ(c.pausedCalls, Count(journal, "physics:paused"));
        EXPECT_EQ(c.fixedSteps, s_FixedStepsAtPresent);
    }
    m_Time->SetTimeScale(1.0f);
}

TEST_F(PlayerLoopTest, EndOfFrameCallsRunAfterRenderingAndBeforeThePresent)
{
    PlayerHooks hooks = {};
    hooks.renderCameras = [] { Journal().push_back("cameras"); };
    SetPlayerHooks(&hooks);
    m_Calls->CallDelayed(&OnEndOfFrameCall, m_Time->GetInstanceID(), 0.0f, nullptr, 0.0f, nullptr, 32);
    std::vector<std::string> journal = Frame();
    auto at = [&](const char* what) { return std::find(journal.begin(), journal.end(), what) - journal.begin(); };
    ASSERT_LT(at("delayed:endOfFrame"), (long)journal.size());
    EXPECT_LT(at("cameras"), at("delayed:endOfFrame"));
    EXPECT_LT(at("delayed:endOfFrame"), at("present"));
}

TEST_F(PlayerLoopTest, ThePresentSeesThisFramesRenderAndEndOfFrameTimes)
{
    PlayerHooks hooks = {};
    hooks.renderCameras = [] { SpendAMillisecond(); };
    SetPlayerHooks(&hooks);
    m_Calls->CallDelayed([](Object*, void*) { SpendAMillisecond(); }, m_Time->GetInstanceID(), 0.0f, nullptr, 0.0f, nullptr, 32);
    s_RenderTimeAtPresent = 0;
    Frame();
    EXPECT_GE(s_RenderTimeAtPresent, 2000000u) << "rendering and the end-of-frame call of this frame";
    EXPECT_GE(s_DelayedCallTimeAtPresent, 1000000u);
    EXPECT_EQ(0u, GetFramePhaseTimes().render) << "the present clears the record, and nothing is added after it";
}

TEST_F(PlayerLoopTest, ARecursiveCallIsRefusedAndALateDevicePresentsTheFirstFrameOnly)
{
    // The navigation manager in its slot is ticked by the loop; its update calls the loop again.
    struct ReenteringNavigation : INavMeshManager
    {
        void Update() override
        {
            Journal().push_back("inner");
            PlayerLoop();
        }
    } navigation;
    SetNavMeshManager(&navigation);
    std::vector<std::string> journal = Frame();
    SetNavMeshManager(nullptr);
    EXPECT_EQ(1, Count(journal, "inner"));
    EXPECT_EQ(1, Count(journal, "TimeUpdate")) << "the inner call returned at once";

    // A device that presents late: the frame of one loop is presented at the start of the next.
    m_Device.SetPresentAtFrameEnd(false);
    journal = Frame();
    EXPECT_EQ(1, Count(journal, "LatePresent"));
    EXPECT_EQ(0, Count(journal, "present")) << "the previous frame was presented in its own loop";
    EXPECT_EQ(0, Count(journal, "Present")) << "presented once before: this frame waits";
    journal = Frame();
    EXPECT_EQ(1, Count(journal, "present")) << "the previous loop's frame, at the start of this one";
    EXPECT_LT(std::find(journal.begin(), journal.end(), "present"), std::find(journal.begin(), journal.end(), "TimeUpdate"));
    EXPECT_EQ(0, Count(journal, "ResetFrameStats"));
}

TEST_F(PlayerLoopTest, GivingATextFieldFocusResetsTheInputAxes)
{
    InputManager* input = static_cast<InputManager*>(Object::CreateByClassID(InputManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    input->Reset();
    SetManagerByIndex(kInputManager, input);
    static InputManager* s_Input = nullptr;
    s_Input = input;
    PlayerHooks hooks = {};
    hooks.guiRepaint = [] { s_Input->SetTextFieldInput(true); };
    SetPlayerHooks(&hooks);

    input->SetKeyState(97, true);
    Frame();
    EXPECT_FALSE(input->GetKey(97)) << "focus given during the frame: all keys released";
    SetManagerByIndex(kInputManager, nullptr);
    DestroySingleObject(input);
}

TEST_F(PlayerLoopTest, TheFrameDrivesTheDeviceInItsOrder)
{
    m_Device.ClearCalls();
    Frame();
    std::vector<std::string> calls;
    for (const EngineString& call : m_Device.GetCalls())
        calls.push_back(ToStdString(call));
    const std::vector<std::string> expected = { "BeginFrame", "Clear 7 0.19 0.3 0.47 1 1 0", "EndFrame", "PresentFrame",
        "ResetFrameStats" };
    EXPECT_EQ(expected, calls) << "no cameras: the frame is the background colour";

    // A lost device begins the frame, draws nothing and still ends and presents it.
    m_Device.SetValidState(false);
    m_Device.ClearCalls();
    Frame();
    EXPECT_EQ(0, m_Device.CountCalls("Clear"));
    EXPECT_EQ(1, m_Device.CountCalls("EndFrame"));
    EXPECT_EQ(1, m_Device.CountCalls("PresentFrame"));

    // Presenting late: the statistics are reset at the start of the next frame instead.
    m_Device.SetValidState(true);
    m_Device.SetPresentAtFrameEnd(false);
    m_Device.ClearCalls();
    Frame();
    ASSERT_FALSE(m_Device.GetCalls().empty());
    EXPECT_EQ("ResetFrameStats", ToStdString(m_Device.GetCalls()[0]));
    EXPECT_EQ(1, m_Device.CountCalls("ResetFrameStats"));
}
