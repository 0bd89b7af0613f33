/*
 * Plays button and motion sequences through PointerFingers and compares what a view receives with
 * an expected journal. The fixture makes a recording view the touched view of the process-wide
 * touch screen, so each press, move or release travels through the real TouchScreen and comes back
 * as text. Expected strings therefore check positions, phases and the order of the two fingers at
 * once. Because the screen is shared, it is reset after each test, and each table case has to end
 * with no finger down.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "Platform/Shell/PointerFingers.h"
#include "Platform/Shell/Touch.h"
#include "Platform/Shell/TouchScreen.h"
#include "Platform/Shell/View.h"

namespace
{
    // Writes each delivery as phase letter, then "x,y" of the changed finger in view points.
    class RecordingView : public Platform::View
    {
    public:
        RecordingView() : Platform::View(Platform::ViewRect { 0, 0, 320, 480 }) {}
        // Only the first changed touch is written, so two fingers appear as two entries only
        // because the screen delivers each press, move and release by itself.
        void TouchesBegan(const std::vector<Platform::Touch*>& t, const std::vector<Platform::Touch*>&) override { Record('B', *t[0]); }
        void TouchesMoved(const std::vector<Platform::Touch*>& t, const std::vector<Platform::Touch*>&) override { Record('M', *t[0]); }
        void TouchesEnded(const std::vector<Platform::Touch*>& t, const std::vector<Platform::Touch*>&) override { Record('E', *t[0]); }
        void TouchesCancelled(const std::vector<Platform::Touch*>& t, const std::vector<Platform::Touch*>&) override { Record('C', *t[0]); }
        std::string journal;

    private:
        void Record(char phase, const Platform::Touch& touch)
        {
            // %g drops trailing zeros, so 50.0f is written as "50" and an entry reads "B50,100 ";
            // the closing space separates it from the next entry.
            char text[48];
            snprintf(text, sizeof(text), "%c%g,%g ", phase, touch.x, touch.y);
            journal += text;
        }
    };

    // The sample's screen: 320 x 480 points shown in a 640 x 960 window.
    class PointerFingersTest : public ::testing::Test
    {
    protected:
        // The window has twice the view's size in both directions, so the expected points are half
        // the pixels passed in: pixel (100, 200) becomes point (50, 100).
        void SetUp() override
        {
            Platform::TouchScreen::Main().SetTouchedView(&view);
            fingers.SetWindowSize(640, 960);
        }
        // Runs before the fixture's members are destroyed, so the shared screen is reset while the
        // view is still alive.
        void TearDown() override { Platform::TouchScreen::Main().Reset(); }
        RecordingView view;
        Platform::PointerFingers fingers { Platform::TouchScreen::Main() };
    };
}

TEST_F(PointerFingersTest, TheLeftButtonIsOneFingerInTheViewsPoints)
{
    fingers.Motion(100, 100);  // no button: no finger
    fingers.Button(1, true, 100, 200);
    fingers.Motion(140, 260);
    fingers.Motion(180, 300);
    fingers.Button(1, false, 180, 300);
    // The finger is already lifted, so this motion must leave no entry after the final E.
    fingers.Motion(200, 320);
    EXPECT_EQ("B50,100 M70,130 M90,150 E90,150 ", view.journal);
    EXPECT_EQ(0, Platform::TouchScreen::Main().GetFingerCount());
}

TEST_F(PointerFingersTest, TheRightButtonAddsAFingerMirroredAboutTheCentreWhileTheLeftIsDown)
{
    struct Case
    {
        const char* name;
        void (*play)(Platform::PointerFingers&);
        const char* journal;
    };
    // In the pinch, pixel (300, 400) has its mirror image at (640 - 300, 960 - 400) = (340, 560),
    // which is point (170, 280). Moving the pointer to (200, 300) sends the mirror to (440, 660),
    // or point (220, 330): the fingers move apart in opposite directions.
    const Case cases[] = {
        { "a pinch: both fingers down, spread, right released first",
            [](Platform::PointerFingers& f) {
                f.Button(1, true, 300, 400);
                f.Button(3, true, 300, 400);
                f.Motion(200, 300);
                f.Button(3, false, 200, 300);
                f.Button(1, false, 200, 300);
            },
            "B150,200 B170,280 M100,150 M220,330 E220,330 E100,150 " },
        { "releasing the left lifts both",
            [](Platform::PointerFingers& f) {
                f.Button(1, true, 0, 0);
                f.Button(3, true, 0, 0);
                f.Button(1, false, 0, 0);
                // The left release has already emptied both slots, so this release and the motion
                // after it add nothing to the journal.
                f.Button(3, false, 0, 0);
                f.Motion(10, 10);
            },
            "B0,0 B320,480 E320,480 E0,0 " },
        { "the middle button is no finger",
            [](Platform::PointerFingers& f) {
                f.Button(2, true, 100, 100);
                f.Motion(120, 120);
                f.Button(2, false, 120, 120);
                // The left press after the ignored button shows that the button left no state
                // behind; the window's far corner maps to the view's far corner, (320, 480).
                f.Button(1, true, 640, 960);
                f.Button(1, false, 640, 960);
            },
            "B320,480 E320,480 " },
    };
    for (const Case& c : cases)
    {
        // All cases share one fixture, so the journal is emptied here, while the finger state
        // carries over from case to case.
        view.journal.clear();
        c.play(fingers);
        EXPECT_EQ(c.journal, view.journal) << c.name;
        EXPECT_EQ(0, Platform::TouchScreen::Main().GetFingerCount()) << c.name;
    }
}

TEST_F(PointerFingersTest, TheRightButtonAloneIsTwoFingersUnderThePointer)
{
    struct Case
    {
        const char* name;
        void (*play)(Platform::PointerFingers&);
        const char* journal;
    };
    const Case cases[] = {
        { "a right click: both fingers begin and end on the pointer",
            [](Platform::PointerFingers& f) {
                f.Button(3, true, 100, 200);
                f.Button(3, false, 100, 200);
            },
            "B50,100 B50,100 E50,100 E50,100 " },
        { "held and moved, both follow; releasing the left meanwhile lifts both",
            [](Platform::PointerFingers& f) {
                f.Button(3, true, 100, 200);
                f.Motion(140, 260);
                // The first slot is already taken by the right button's finger, so this press adds
                // nothing, yet the left release that follows lifts both fingers.
                f.Button(1, true, 140, 260);
                f.Button(1, false, 140, 260);
                f.Button(3, false, 140, 260);
                f.Motion(200, 200);
            },
            "B50,100 B50,100 M70,130 M70,130 E70,130 E70,130 " },
        { "after it, the left and right make a mirrored pinch again",
            [](Platform::PointerFingers& f) {
                f.Button(3, true, 0, 0);
                f.Button(3, false, 0, 0);
                f.Button(1, true, 0, 0);
                // The second finger now lands at the far corner instead of on the pointer, because
                // the left button already holds the first slot.
                f.Button(3, true, 0, 0);
                f.Button(1, false, 0, 0);
            },
            "B0,0 B0,0 E0,0 E0,0 B0,0 B320,480 E320,480 E0,0 " },
    };
    for (const Case& c : cases)
    {
        view.journal.clear();
        c.play(fingers);
        EXPECT_EQ(c.journal, view.journal) << c.name;
        EXPECT_EQ(0, Platform::TouchScreen::Main().GetFingerCount()) << c.name;
        EXPECT_EQ(-1, fingers.GetPrimaryFinger()) << c.name;
        EXPECT_EQ(-1, fingers.GetMirroredFinger()) << c.name;
    }
}

TEST_F(PointerFingersTest, AResizedWindowStillShowsTheWholeView)
{
    // Width now maps one to one, while 240 pixels cover 480 points, so y doubles: (160, 120)
    // becomes (160, 240). That is also the window's centre, so the mirrored finger lands on the
    // same point.
    fingers.SetWindowSize(320, 240);
    fingers.Button(1, true, 160, 120);
    fingers.Button(3, true, 160, 120);
    fingers.ReleaseAll();
    EXPECT_EQ("B160,240 B160,240 E160,240 E160,240 ", view.journal);
}

TEST_F(PointerFingersTest, APressTheFullTouchScreenRefusesIsDroppedWithItsMotion)
{
    Platform::TouchScreen& screen = Platform::TouchScreen::Main();
    // Takes up all the fingers the screen can hold; Press returns -1 once it is full. These
    // presses reach the view too, which is why the journal is cleared next.
    while (screen.Press(1.0f, 1.0f) >= 0) {}
    view.journal.clear();
    fingers.Button(1, true, 100, 100);
    EXPECT_EQ(-1, fingers.GetPrimaryFinger());
    fingers.Button(3, true, 100, 100);
    fingers.Motion(120, 120);
    fingers.Button(1, false, 120, 120);
    EXPECT_EQ("", view.journal);
    // The count is still at the maximum, so the refused presses released none of the fingers that
    // were already down.
    EXPECT_EQ(int(Platform::TouchScreen::kMaxFingers), screen.GetFingerCount());
}
