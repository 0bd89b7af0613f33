/*
 * Feeds property list text through ReadInputSession and plays the result, checking what arrives at
 * a view and at fake keyboard callbacks. The fixture attaches a recording view to the shared touch
 * screen and counts log calls, so a test can compare one journal string and one warning count.
 * Small builder functions write the step dictionaries, including deliberately incomplete ones.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/Shell/InputSession.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/PlatformValue.h"
#include "Platform/Shell/PropertyList.h"
#include "Platform/Shell/TouchScreen.h"
#include "Platform/Shell/View.h"

using namespace Platform;

namespace
{
    int s_Warnings = 0;
    // Both arguments are ignored, so each call of the log hook counts as one warning.
    void CountWarning(bool, const char*) { ++s_Warnings; }

    // Records each delivery as phase letter and point.
    class RecordingView : public View
    {
    public:
        RecordingView() : View(ViewRect { 0, 0, 320, 480 }) {}
        void TouchesBegan(const std::vector<Touch*>& t, const std::vector<Touch*>&) override { Record('B', t); }
        void TouchesMoved(const std::vector<Touch*>& t, const std::vector<Touch*>&) override { Record('M', t); }
        void TouchesEnded(const std::vector<Touch*>& t, const std::vector<Touch*>&) override { Record('E', t); }
        void TouchesCancelled(const std::vector<Touch*>& t, const std::vector<Touch*>&) override { Record('C', t); }
        std::string journal;

    private:
        void Record(char phase, const std::vector<Touch*>& changed)
        {
            // Only the first changed touch is recorded, with its coordinates cut to whole numbers:
            // a press at 10, 20 adds "B10,20 ".
            journal += phase;
            journal += std::to_string(int(changed[0]->x)) + "," + std::to_string(int(changed[0]->y)) + " ";
        }
    };

    std::vector<InputStep> Read(const std::string& steps)
    {
        PlatformValue value;
        std::string error;
        // A parse failure is reported here as a test failure of its own, so a typing slip in a
        // step is not mistaken for a skipped step.
        EXPECT_TRUE(ParsePropertyList("<plist version=\"1.0\"><array>" + steps + "</array></plist>", value, error)) << error;
        return ReadInputSession(value);
    }

    std::string Step(int frame, const char* action, int x, int y, int finger = -1)
    {
        std::string text = "<dict><key>Frame</key><integer>" + std::to_string(frame) + "</integer><key>Action</key><string>" + action
            + "</string><key>X</key><integer>" + std::to_string(x) + "</integer><key>Y</key><integer>" + std::to_string(y) + "</integer>";
        // The default of -1 leaves the Finger key out, which lets tests cover steps that rely on
        // the reader's default finger.
        if (finger >= 0)
            text += "<key>Finger</key><integer>" + std::to_string(finger) + "</integer>";
        return text + "</dict>";
    }

    class InputSessionTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The counter is global and outlives each test, so it starts again from zero.
            s_Warnings = 0;
            SetPlatformLogHook(CountWarning);
            TouchScreen::Main().SetTouchedView(&view);
        }
        void TearDown() override
        {
            // The touch screen is shared between tests while the view belongs to the fixture, so
            // fingers and view are cleared before the view is destroyed.
            TouchScreen::Main().Reset();
            TouchScreen::Main().SetTouchedView(nullptr);
            SetPlatformLogHook(nullptr);
        }
        RecordingView view;
    };
}

TEST_F(InputSessionTest, StepsAreReadInFrameOrderAndBadOnesSkipped)
{
    // Six entries go in, written out of order: three valid ones at frames 12, 10 and 11, and three
    // that must each be dropped with one warning.
    std::vector<InputStep> steps = Read(Step(12, "release", 5, 6) + Step(10, "press", 5, 6) + Step(11, "move", 7, 8, 1)
        + "<dict><key>Action</key><string>press</string></dict>" + Step(13, "tap", 1, 1) + "<string>press</string>");
    ASSERT_EQ(3u, steps.size());
    EXPECT_EQ(10u, steps[0].frame);
    EXPECT_EQ(InputStep::kPress, steps[0].action);
    EXPECT_EQ(11u, steps[1].frame);
    EXPECT_EQ(InputStep::kMove, steps[1].action);
    EXPECT_EQ(1, steps[1].finger);
    EXPECT_EQ(7.0f, steps[1].x);
    EXPECT_EQ(8.0f, steps[1].y);
    EXPECT_EQ(InputStep::kRelease, steps[2].action);
    // This step was written without a Finger key.
    EXPECT_EQ(0, steps[2].finger);
    EXPECT_EQ(3, s_Warnings) << "a step without a frame, an unknown action, a step that is no dictionary";
}

TEST_F(InputSessionTest, AFrameAtATimeTheDueStepsReachTheTouchScreen)
{
    // Two fingers overlap: finger 0 goes down at frame 3 and finger 1 at frame 4. At frame 6 both
    // are lifted before the last step tries to move finger 1.
    InputSessionPlayer player(Read(Step(3, "press", 10, 20) + Step(4, "press", 50, 60, 1) + Step(4, "move", 12, 22) + Step(6, "release", 0, 0)
        + Step(6, "release", 0, 0, 1) + Step(6, "move", 1, 1, 1)));
    player.PlayFrame(2);
    EXPECT_EQ("", view.journal) << "nothing before its frame";
    player.PlayFrame(3);
    EXPECT_EQ("B10,20 ", view.journal);
    player.PlayFrame(5);
    EXPECT_EQ("B10,20 B50,60 M12,22 ", view.journal) << "a skipped frame's steps come with the next";
    EXPECT_FALSE(player.IsDone());
    player.PlayFrame(6);
    // Both releases were written with 0, 0, yet the touches end at 12, 22 and 50, 60, the last
    // points they were pressed at or moved to.
    EXPECT_EQ("B10,20 B50,60 M12,22 E12,22 E50,60 ", view.journal) << "a lifted finger does not move";
    EXPECT_TRUE(player.IsDone());
    EXPECT_EQ(0, TouchScreen::Main().GetFingerCount());
}

namespace
{
    // Shared by the keyboard tests below, so each of them clears it first.
    std::string s_Keyboard;
    void RecordType(const std::string& text) { s_Keyboard += "type:" + text + " "; }
    void RecordDone() { s_Keyboard += "done "; }

    // A keyboard step of the session, with its string field (Text or Key) when given.
    std::string KeyboardStep(int frame, const char* action, const char* field, const char* value)
    {
        // A null value leaves the field out altogether, which differs from an empty string: that
        // writes the field with no content.
        std::string step = "<dict><key>Frame</key><integer>" + std::to_string(frame) + "</integer><key>Action</key><string>" + action + "</string>";
        if (value != nullptr)
            step += std::string("<key>") + field + "</key><string>" + value + "</string>";
        return step + "</dict>";
    }

    std::string KeyStep(int frame, const char* action, const char* text = nullptr) { return KeyboardStep(frame, action, "Text", text); }
}

TEST_F(InputSessionTest, KeyboardStepsPlayThroughTheKeyboardsControlsInOrderWithTheTouches)
{
    s_Keyboard.clear();
    // Sorted, this gives the press at 3, the typed text at 4 and Done at 5; the second type step
    // has no text and is dropped.
    std::vector<InputStep> steps = Read(KeyStep(5, "done") + KeyStep(4, "type", "kesto") + Step(3, "press", 10, 20) + KeyStep(4, "type"));
    ASSERT_EQ(3u, steps.size());
    EXPECT_EQ(1, s_Warnings) << "a type step without a text";
    EXPECT_EQ(InputStep::kType, steps[1].action);
    EXPECT_EQ("kesto", steps[1].text);

    // The key callback is not given and stays null, which is fine as this session has no key
    // steps.
    InputSessionPlayer player(steps, InputSessionKeyboard { &RecordType, &RecordDone });
    player.PlayFrame(4);
    EXPECT_EQ("B10,20 ", view.journal);
    EXPECT_EQ("type:kesto ", s_Keyboard);
    player.PlayFrame(5);
    EXPECT_EQ("type:kesto done ", s_Keyboard);
    EXPECT_TRUE(player.IsDone());

    // Without keyboard controls the steps are passed over.
    InputSessionPlayer silent(Read(KeyStep(1, "type", "x") + KeyStep(1, "done")));
    silent.PlayFrame(1);
    EXPECT_TRUE(silent.IsDone());
    // The journal still holds only what the first player recorded.
    EXPECT_EQ("type:kesto done ", s_Keyboard);
}

namespace
{
    void RecordKey(const std::string& name, bool down) { s_Keyboard += (down ? "down:" : "up:") + name + " "; }

    std::string KeyNameStep(int frame, const char* action, const char* key) { return KeyboardStep(frame, action, "Key", key); }
}

TEST_F(InputSessionTest, KeyStepsPressAndLetGoTheirKeysInFrameOrderAndNeedAKey)
{
    s_Keyboard.clear();
    // The keyup is written before its keydown, so the expected order below depends on the sort.
    // The two bad steps cover a missing key and an empty one.
    std::vector<InputStep> steps = Read(KeyNameStep(6, "keyup", "tab") + KeyNameStep(5, "keydown", "tab") + KeyNameStep(5, "keydown", nullptr)
        + KeyNameStep(5, "keydown", "") + KeyNameStep(7, "keydown", "return"));
    ASSERT_EQ(3u, steps.size());
    EXPECT_EQ(2, s_Warnings) << "a key step without a key, or with an empty one";
    EXPECT_EQ(InputStep::kKeyDown, steps[0].action);
    EXPECT_EQ("tab", steps[0].text);

    InputSessionPlayer player(steps, InputSessionKeyboard { &RecordType, &RecordDone, &RecordKey });
    player.PlayFrame(5);
    EXPECT_EQ("down:tab ", s_Keyboard);
    // Frame 6 was never played by itself, so its keyup arrives in this call, ahead of the keydown
    // of frame 7.
    player.PlayFrame(7);
    EXPECT_EQ("down:tab up:tab down:return ", s_Keyboard);
    EXPECT_TRUE(player.IsDone());
    EXPECT_EQ("", view.journal) << "key steps touch nothing";

    // Without a key control the steps are passed over.
    InputSessionPlayer silent(Read(KeyNameStep(1, "keydown", "tab")));
    silent.PlayFrame(1);
    // A step without a callback still counts as played, so the session can finish.
    EXPECT_TRUE(silent.IsDone());
}
