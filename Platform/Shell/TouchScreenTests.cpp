/*
 * Drives the one shared touch screen the way an input source would and checks what a view hears
 * about it. A recording view turns each delivery into a short journal entry and keeps a pointer to
 * the first changed touch, so a test can compare the order of events and later look at the records
 * again. The fixture connects that view before a test and resets the screen after it, because the
 * screen is shared by the tests while the view belongs to one of them.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/Shell/TouchScreen.h"
#include "Platform/Shell/View.h"

namespace
{
    // Records each delivery: phase letter, changed count, all count.
    class RecordingView : public Platform::View
    {
    public:
        RecordingView() : Platform::View(Platform::ViewRect { 0, 0, 320, 480 }) {}
        void TouchesBegan(const std::vector<Platform::Touch*>& t, const std::vector<Platform::Touch*>& a) override { Record('B', t, a); }
        void TouchesMoved(const std::vector<Platform::Touch*>& t, const std::vector<Platform::Touch*>& a) override { Record('M', t, a); }
        void TouchesEnded(const std::vector<Platform::Touch*>& t, const std::vector<Platform::Touch*>& a) override { Record('E', t, a); }
        void TouchesCancelled(const std::vector<Platform::Touch*>& t, const std::vector<Platform::Touch*>& a) override { Record('C', t, a); }

        std::string journal;
        std::vector<const Platform::Touch*> seen;

    private:
        void Record(char phase, const std::vector<Platform::Touch*>& changed, const std::vector<Platform::Touch*>& all)
        {
            // One finger pressed while another is already down gives "B12 ": phase B, one changed
            // touch, two in all.
            journal += phase + std::to_string(changed.size()) + std::to_string(all.size()) + " ";
            // Takes the first element without a check, so a delivery must carry at least one
            // changed touch.
            seen.push_back(changed[0]);
        }
    };

    class TouchScreenTest : public ::testing::Test
    {
    protected:
        void SetUp() override { Platform::TouchScreen::Main().SetTouchedView(&view); }
        void TearDown() override { Platform::TouchScreen::Main().Reset(); }
        RecordingView view;
    };
}

TEST_F(TouchScreenTest, FingersReachTheViewWithTheirPhasesAndEveryFingerDown)
{
    Platform::TouchScreen& screen = Platform::TouchScreen::Main();
    const int a = screen.Press(10.0f, 20.0f);
    const int b = screen.Press(30.0f, 40.0f);
    ASSERT_NE(a, b);
    EXPECT_TRUE(screen.Move(a, 12.0f, 24.0f));
    EXPECT_TRUE(screen.Release(a));
    EXPECT_TRUE(screen.Cancel(b));
    // The second press reads B12 because a is still down. By the time b is cancelled a has gone,
    // so that entry is C11.
    EXPECT_EQ("B11 B12 M12 E12 C11 ", view.journal) << "an ending finger is still among all fingers of its event";
    EXPECT_EQ(0, screen.GetFingerCount());

    // Index 2 is the M12 delivery. The pointer leads to the live record and not to a snapshot, so
    // it shows what happened to finger a after the move.
    const Platform::Touch& moved = *view.seen[2];
    EXPECT_EQ(3, moved.phase) << "the record of finger a ended later";
    // The move went from 10 to 12. The previous position is 12 and not 10 because the release,
    // which brings no position, made the last one the previous one.
    EXPECT_FLOAT_EQ(12.0f, moved.previousX);
    EXPECT_EQ(&view, moved.view);

    // A finger that is not down changes nothing and reaches nobody.
    EXPECT_FALSE(screen.Move(a, 1.0f, 1.0f));
    EXPECT_FALSE(screen.Release(-1));
    // Valid ids end at kMaxFingers - 1, so this is the first one past the range.
    EXPECT_FALSE(screen.Cancel(Platform::TouchScreen::kMaxFingers));
    EXPECT_EQ(5u, view.seen.size());
}

TEST_F(TouchScreenTest, SixteenFingersAtMostAndEndedRecordsOutliveTheirFinger)
{
    Platform::TouchScreen& screen = Platform::TouchScreen::Main();
    for (int i = 0; i < Platform::TouchScreen::kMaxFingers; ++i)
        ASSERT_GE(screen.Press(float(i), 0.0f), 0);
    EXPECT_EQ(-1, screen.Press(0.0f, 0.0f));
    // Releasing by index relies on the ids of a full screen being exactly 0 to kMaxFingers - 1.
    for (int i = 0; i < Platform::TouchScreen::kMaxFingers; ++i)
        screen.Release(i);
    // The engine's touch table keeps the ended records for a frame: they stay readable while
    // later fingers come and go.
    const Platform::Touch* ended = view.seen.back();
    for (int i = 0; i < 40; ++i)
        screen.Release(screen.Press(1.0f, 1.0f));
    EXPECT_EQ(3, ended->phase);

    // Without a view the fingers are tracked and nothing is delivered.
    screen.SetTouchedView(nullptr);
    const size_t before = view.seen.size();
    // The inner Press must still give a valid id, or Release would answer false as it does for -1.
    EXPECT_TRUE(screen.Release(screen.Press(5.0f, 5.0f)));
    EXPECT_EQ(before, view.seen.size());
}
