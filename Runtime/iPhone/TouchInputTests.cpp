#include "Runtime/iPhone/TouchInput.h"
#include "Runtime/iPhone/AllocationCounterTestSupport.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputTestSupport.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/View.h"
#include <gtest/gtest.h>
#include <cfloat>
#include <memory>
#include <string>
#include <vector>

typedef Platform::Touch PTouch;
typedef std::vector<PTouch*> Touches;

namespace
{
    std::vector<InputEvent> s_Events;
    void RecordEvent(const InputEvent& event) { s_Events.push_back(event); }
    void Screen640x960(int& w, int& h) { w = 640; h = 960; }

    int s_Errors = 0;
    std::string s_LastError;
    void CountErrors(const char* message, const char*, LogType type)
    {
        if (type == kLogTypeError)
        {
            ++s_Errors;
            s_LastError = message;
        }
    }

    // The table on a 320 x 480 point view and a 640 x 960 pixel screen, with an input manager.
    class TouchTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            EnsureTestClassesRegistered({ &RegisterClass_InputManager });
            input = NewTestObject<InputManager>();
            SetManagerByIndex(kInputManager, input);
            SetTouchScreenSizeFunction(Screen640x960);
            SetGUIEventQueue(RecordEvent);
            s_Events.clear();
            InitTouches();
        }
        void TearDown() override
        {
            SetGUIEventQueue(nullptr);
            SetTouchScreenSizeFunction(nullptr);
            SetManagerByIndex(kInputManager, nullptr);
            DestroySingleObject(input);
            InitTouches();
        }

        PTouch& Finger(float x, float y, int phase = kTouchBegan)
        {
            fingers.push_back(PTouch());
            PTouch& t = fingers.back();
            t.x = t.previousX = x;
            t.y = t.previousY = y;
            t.phase = phase;
            t.view = &view;
            t.timestamp = time;
            return t;
        }
        void Move(PTouch& t, float x, float y, int phase = kTouchMoved)
        {
            t.previousX = t.x;
            t.previousY = t.y;
            t.x = x;
            t.y = y;
            t.phase = phase;
            t.timestamp = time;
        }
        // The events of one frame, then the tick's ageing; the script sees the result.
        void Frame()
        {
            input->InputEndFrame();
            s_Events.clear();
            AgeTouches();
            time += 1.0 / 60.0;
        }
        ::Touch Get(uint32_t i)
        {
            ::Touch out {};
            EXPECT_TRUE(GetActiveTouch(i, out)) << "active touch " << i;
            return out;
        }

        InputManager* input = nullptr;
        Platform::View view { Platform::ViewRect { 0, 0, 320, 480 } };
        std::vector<PTouch> fingers;
        double time = 10.0;
    };
}

TEST_F(TouchTest, PointsMapToScreenPixelsWithYUp)
{
    struct Case { float x, y, ex, ey; };
    const Case cases[] = { { 0, 0, 0, 960 }, { 320, 480, 640, 0 }, { 160, 120, 320, 720 } };
    for (const Case& c : cases)
    {
        float x = -1, y = -1;
        TouchPointToScreen(c.x, c.y, &view, x, y);
        EXPECT_FLOAT_EQ(c.ex, x);
        EXPECT_FLOAT_EQ(c.ey, y);
    }
    Platform::View empty { Platform::ViewRect { 0, 0, 0, 0 } };
    float x = -1, y = -1;
    TouchPointToScreen(100, 100, &empty, x, y);
    EXPECT_EQ(0.0f, x) << "a view without size maps to (0, 0), never a division by zero";
    EXPECT_EQ(0.0f, y);
    TouchPointToScreen(100, 100, nullptr, x, y);
    EXPECT_EQ(0.0f, x);
}

TEST_F(TouchTest, DownAndUpWithinOneFrameIsReportedOverTwoFrames)
{
    fingers.reserve(4);
    PTouch& t = Finger(160, 240);
    UpdateTouches(Touches { &t }, Touches { &t });
    Move(t, 170, 240, kTouchEnded);
    UpdateTouches(Touches { &t }, Touches { &t });
    Frame();
    ASSERT_EQ(1u, GetActiveTouchCount());
    EXPECT_EQ(kTouchBegan, Get(0).phase);
    EXPECT_FLOAT_EQ(20.0f, Get(0).deltaPosX) << "the delta of the whole frame";
    EXPECT_TRUE(input->GetMouseButtonDown(0));
    ASSERT_FALSE(s_Events.empty());
    EXPECT_EQ(0, s_Events.back().type) << "mouse down";
    EXPECT_FLOAT_EQ(340.0f, s_Events.back().mousePosition.x);
    EXPECT_FLOAT_EQ(480.0f, s_Events.back().mousePosition.y) << "GUI y points down";

    Frame();
    ASSERT_EQ(1u, GetActiveTouchCount());
    EXPECT_EQ(kTouchEnded, Get(0).phase);
    EXPECT_EQ(0.0f, Get(0).deltaPosX);
    EXPECT_TRUE(input->GetMouseButtonUp(0));
    ASSERT_EQ(2u, s_Events.size());
    EXPECT_EQ(1, s_Events[0].type);
    EXPECT_EQ(1, s_Events[1].type);
    EXPECT_EQ(0, s_Events[1].button);
    EXPECT_EQ(FLT_MAX, s_Events[1].mousePosition.x) << "the pointer moves far away";
    EXPECT_EQ(FLT_MAX, s_Events[1].mousePosition.y);

    Frame();
    EXPECT_EQ(0u, GetActiveTouchCount()) << "an ended touch is reported in one frame only";
    EXPECT_TRUE(s_Events.empty());
    EXPECT_FLOAT_EQ(340.0f, input->GetMousePosition().x) << "the mouse stays where the touch left it";
}

TEST_F(TouchTest, StationaryTouchKeepsItsDeltaTimeAndTapCount)
{
    fingers.reserve(2);
    PTouch& t = Finger(10, 10);
    t.tapCount = 2;
    UpdateTouches(Touches { &t }, Touches { &t });
    Frame();
    time += 0.5;
    Move(t, 20, 10);
    UpdateTouches(Touches { &t }, Touches { &t });
    Frame();
    EXPECT_EQ(kTouchMoved, Get(0).phase);
    EXPECT_NEAR(0.5 + 1.0 / 60.0, Get(0).deltaTime, 1e-4);
    Frame();
    ::Touch still = Get(0);
    EXPECT_EQ(kTouchStationary, still.phase);
    EXPECT_EQ(0.0f, still.deltaPosX);
    EXPECT_NEAR(0.5 + 1.0 / 60.0, still.deltaTime, 1e-4);
    EXPECT_EQ(2, still.tapCount);
    EXPECT_EQ(2, MakeMouseInputEvent().clickCount);
}

TEST_F(TouchTest, FingerIdsAreSlotsAndAPendingSlotIsNeverMatchedAgain)
{
    fingers.reserve(4);
    PTouch& a = Finger(10, 10);
    UpdateTouches(Touches { &a }, Touches { &a });
    PTouch& b = Finger(20, 20);
    UpdateTouches(Touches { &b }, Touches { &a, &b });
    EXPECT_EQ(1, GetTouchSlots()[1].touch.id);
    EXPECT_EQ(&b, GetTouchSlots()[1].platformTouch);

    // a ends in the frame it began: its end is pending, and the same object down again is a new finger.
    a.phase = kTouchEnded;
    UpdateTouches(Touches { &a }, Touches { &a, &b });
    a.phase = kTouchBegan;
    UpdateTouches(Touches { &a }, Touches { &a, &b });
    EXPECT_EQ(&a, GetTouchSlots()[2].platformTouch);
    EXPECT_EQ(kTouchEnded, GetTouchSlots()[0].pendingEndPhase);
    Frame();
    EXPECT_EQ(3u, GetActiveTouchCount());
    Frame();  // slot 0 reports its end
    a.phase = kTouchEnded;
    UpdateTouches(Touches { &a }, Touches { &a, &b });  // frees slot 0, ends slot 2
    Frame();
    Frame();
    PTouch& c = Finger(30, 30);
    UpdateTouches(Touches { &c }, Touches { &b, &c });
    EXPECT_EQ(&c, GetTouchSlots()[0].platformTouch) << "a freed slot gives its id to the next finger";
}

TEST_F(TouchTest, TwoFingersDriveButtonsMeanPositionAndDragEvents)
{
    fingers.reserve(4);
    PTouch& a = Finger(100, 240);
    PTouch& b = Finger(200, 240);
    UpdateTouches(Touches { &a, &b }, Touches { &a, &b });
    Frame();
    EXPECT_TRUE(input->GetMouseButton(0));
    EXPECT_TRUE(input->GetMouseButton(1));
    EXPECT_FALSE(input->GetMouseButton(2));
    EXPECT_FLOAT_EQ(300.0f, input->GetMousePosition().x);
    EXPECT_FLOAT_EQ(480.0f, input->GetMousePosition().y);

    Move(a, 110, 250);
    Move(b, 210, 250);
    UpdateTouches(Touches { &a, &b }, Touches { &a, &b });
    Frame();
    ASSERT_EQ(1u, s_Events.size());
    EXPECT_EQ(3, s_Events[0].type) << "drag";
    EXPECT_EQ(1, s_Events[0].button);
    EXPECT_FLOAT_EQ(20.0f, s_Events[0].delta.x);
    EXPECT_NEAR(-20.0f, s_Events[0].delta.y, 1e-3) << "the delta keeps the screen's y up";

    // One finger lifts: button 1 follows the live fingers, the position the active ones.
    Move(b, 230, 250, kTouchEnded);
    UpdateTouches(Touches { &b }, Touches { &a, &b });
    Frame();
    EXPECT_TRUE(input->GetMouseButton(0));
    EXPECT_TRUE(input->GetMouseButtonUp(1));
    EXPECT_EQ(2u, GetActiveTouchCount());
    EXPECT_FLOAT_EQ((220.0f + 460.0f) / 2.0f, input->GetMousePosition().x) << "the lifted finger still counts for the position";
    ASSERT_EQ(3u, s_Events.size());
    EXPECT_EQ(3, s_Events[0].type);
    EXPECT_EQ(0, s_Events[0].button) << "only button 0 is still remembered pressed with its held state";
    EXPECT_EQ(1, s_Events[1].type);
    EXPECT_EQ(1, s_Events[1].button);
    EXPECT_EQ(FLT_MAX, s_Events[2].mousePosition.x);

    // The other finger lifts too: at most five events in a frame.
    Move(a, 100, 100, kTouchEnded);
    UpdateTouches(Touches { &a }, Touches { &a });
    Frame();
    EXPECT_LE(s_Events.size(), 5u);
    EXPECT_FALSE(input->GetMouseButton(0));
}

TEST_F(TouchTest, MoreThanSixteenFingersAreIgnored)
{
    fingers.reserve(17);
    Touches all;
    for (int i = 0; i < 17; ++i)
        all.push_back(&Finger(10.0f * i, 10));
    UpdateTouches(all, all);
    Frame();
    EXPECT_EQ(16u, GetActiveTouchCount());
    EXPECT_EQ(16u, GetLiveTouchCount());
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(&fingers[i], GetTouchSlots()[i].platformTouch);
    ::Touch out {};
    out.id = 99;
    EXPECT_FALSE(GetActiveTouch(16, out));
    EXPECT_EQ(99, out.id) << "the record is left untouched";
}

TEST_F(TouchTest, StaleTouchIsCancelledAndLogged)
{
    fingers.reserve(2);
    PTouch& a = Finger(10, 10);
    PTouch& b = Finger(20, 20);
    UpdateTouches(Touches { &a, &b }, Touches { &a, &b });
    Frame();
    s_Errors = 0;
    LogEntryHook previous = GetLogEntryHook();
    SetLogEntryHook(CountErrors, false);
    Move(a, 15, 10);
    UpdateTouches(Touches { &a }, Touches { &a });
    SetLogEntryHook(previous, false);
    EXPECT_EQ(1, s_Errors);
    EXPECT_EQ("Stale touch detected!", s_LastError);
    EXPECT_EQ(kTouchCanceled, GetTouchSlots()[1].touch.phase);
    Frame();
    EXPECT_EQ(1u, GetActiveTouchCount()) << "not updated this frame: it drops out of the active list";
    EXPECT_EQ(1u, GetLiveTouchCount());
}

TEST_F(TouchTest, TouchPassAllocatesNothing)
{
    if (!IsAllocationCountingAvailable())
        GTEST_SKIP() << "the sanitizer owns malloc";
    {
        ScopedAllocationCounter probe;
        static int* volatile s_Sink;
        s_Sink = new int(1);
        delete s_Sink;
        ASSERT_GE(probe.Count(), 1) << "the counter sees the engine's operator new";
    }
    fingers.reserve(3);
    PTouch& a = Finger(10, 10);
    PTouch& b = Finger(20, 20);
    Touches both { &a, &b };
    s_Events.clear();
    s_Events.reserve(50 * 5);  // the recorder itself must not grow
    ScopedAllocationCounter counter;
    for (int frame = 0; frame < 50; ++frame)
    {
        Move(a, 10.0f + frame, 10, frame == 0 ? kTouchBegan : kTouchMoved);
        Move(b, 20.0f, 20.0f + frame, frame == 0 ? kTouchBegan : frame == 49 ? kTouchEnded : kTouchMoved);
        UpdateTouches(both, both);
        input->InputEndFrame();
        AgeTouches();
    }
    EXPECT_EQ(0, counter.Count());
    EXPECT_FALSE(s_Events.empty()) << "the pass did queue GUI events";
}

TEST_F(TouchTest, MultiTouchSettingGoesToTheWindowsGLView)
{
    SetRootView(nullptr);
    EXPECT_EQ(nullptr, FindGLView());
    EXPECT_FALSE(GetMultiTouchEnabled());
    SetMultiTouchEnabled(true);
    struct GLLayerLike : Platform::ViewLayer { bool IsGLLayer() const override { return true; } };
    Platform::Window window(Platform::ViewRect { 0, 0, 320, 480 }, 0);
    Platform::View plain(Platform::ViewRect { 0, 0, 10, 10 });
    Platform::View gl(Platform::ViewRect { 0, 0, 320, 480 }, std::make_unique<GLLayerLike>());
    window.AddSubview(&plain);
    window.AddSubview(&gl);
    SetRootView(&window);
    EXPECT_EQ(&gl, FindGLView());
    SetMultiTouchEnabled(true);
    EXPECT_TRUE(gl.multipleTouchEnabled);
    EXPECT_FALSE(plain.multipleTouchEnabled);
    EXPECT_TRUE(GetMultiTouchEnabled());
    SetRootView(nullptr);
}
