/*
 * Checks the keyboard through its free functions and by playing the system's notifications on the
 * delegate directly. The fixture resets the shared keyboard state around each test, sets a known
 * DPI and status bar height, and records assertion messages in place of the previous log hook.
 * Showing is split in two: the flags and texts change at once, while the controls come into view
 * when Turn runs the queued task. D creates a delegate if none exists, so tests of the state
 * without one use the free functions and Existing.
 */
#include "Classes/UI/Keyboard.h"
#include "Classes/Orientation.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Platform/Shell/RunLoop.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
    std::vector<std::string> s_Asserts;
    void RecordAsserts(const char* message, const char*, LogType type)
    {
        if (type == kLogTypeAssert)
            s_Asserts.push_back(message);
    }
    float s_DPI = 326.0f;
    float TestDPI() { return s_DPI; }
    float StatusBar() { return 20.5f; }

    class KeyboardTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Comes first because it also puts the default environment back, which would undo the
            // functions set below.
            ResetKeyboardState();
            s_Asserts.clear();
            s_DPI = 326.0f;
            // The game view's height stays null and so keeps its default of 480, which the
            // off-screen check relies on.
            KeyboardEnvironment e = {};
            e.screenDPI = TestDPI;
            e.statusBarHeight = StatusBar;
            SetKeyboardEnvironment(e);
            previousHook = GetLogEntryHook();
            SetLogEntryHook(RecordAsserts, false);
        }
        void TearDown() override
        {
            SetLogEntryHook(previousHook, false);
            ResetKeyboardState();
            // Runs tasks still queued by Show after the delegate is gone, so they find none and do
            // nothing, and cannot act on the next test's delegate.
            Platform::RunLoop::Main().RunInMode(Platform::kRunLoopDefaultMode, 0, false);
        }
        static void Turn() { Platform::RunLoop::Main().RunInMode(Platform::kRunLoopDefaultMode, 0, false); }
        static KeyboardDelegate& D() { return KeyboardDelegate::Instance(); }
        LogEntryHook previousHook = nullptr;
    };
}

TEST_F(KeyboardTest, ShowMapsItsValuesAndBringsUpTheControlsOnTheNextTurn)
{
    struct Case { int type; bool autocorrect; bool alert; int expectedType; int expectedCorrection; int expectedLook; };
    // 7 is the highest type passed through; 8 and -3 lie outside the range and become 0.
    // Autocorrection true is expected as 0.
    const Case cases[] = {
        { 0, true, false, 0, 0, 0 },
        { 4, false, true, 4, 1, 1 },
        { 7, true, true, 7, 0, 1 },
        { 8, true, false, 0, 0, 0 },
        { -3, false, false, 0, 1, 0 },
    };
    for (const Case& c : cases)
    {
        // The delegate is still active from the previous case, so from the second case on each
        // call also hides and reopens the keyboard.
        KeyboardShow(c.type, c.autocorrect, false, true, c.alert, "hello", "name");
        const KeyboardInputControl& f = D().GetTextField();
        EXPECT_EQ(c.expectedType, f.keyboardType) << c.type;
        EXPECT_EQ(c.expectedCorrection, f.autocorrectionType) << c.type;
        EXPECT_EQ(c.expectedLook, f.keyboardAppearance) << c.type;
        EXPECT_TRUE(f.secure);
        EXPECT_EQ("hello", f.text);
        EXPECT_EQ("name", f.placeholder);
    }
    // Active is set by Show itself, before the run loop has turned.
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_FALSE(D().GetTextField().firstResponder) << "the controls appear on the next turn";
    Turn();
    EXPECT_TRUE(D().GetTextField().firstResponder);
    EXPECT_TRUE(D().GetToolbar().inView);
    ASSERT_EQ(3, D().GetToolbar().itemCount);
    EXPECT_EQ(kToolbarTextField, D().GetToolbar().items[0]);

    KeyboardShow(0, true, false, false, false, nullptr, nullptr);
    // Starts non-empty, to show that the call overwrites it.
    std::string text = "x";
    KeyboardGetText(text);
    EXPECT_EQ("", text) << "a null text opens empty";
}

TEST_F(KeyboardTest, QueriesBeforeAnyKeyboardAnswerFalse)
{
    // Hiding must not create a delegate, which the next check confirms; a call to D here would
    // create one.
    KeyboardHide();
    EXPECT_EQ(nullptr, KeyboardDelegate::Existing());
    EXPECT_FALSE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardWasCanceled());
    std::string text = "x";
    KeyboardGetText(text);
    EXPECT_EQ("", text);
    KeyboardSetInputHidden(true);
    EXPECT_TRUE(KeyboardIsInputHidden()) << "stored before a delegate exists";
}

TEST_F(KeyboardTest, DoneCancelAndReopening)
{
    KeyboardShow(0, true, false, false, false, "start", "");
    // Stands for the user's typing, which changes the control but not the initial text.
    D().EditTextField().text = "edited";
    std::string text;
    KeyboardGetText(text);
    EXPECT_EQ("edited", text);
    D().TextInputCancel();
    // The field still holds "edited"; the cancel flag makes the answer "start".
    KeyboardGetText(text);
    EXPECT_EQ("start", text) << "cancel answers the initial text";
    EXPECT_TRUE(KeyboardWasCanceled());
    EXPECT_TRUE(KeyboardIsDone());
    EXPECT_FALSE(KeyboardIsActive());

    // Reopening clears the cancel flag, and the turn that follows brings the text view into view.
    KeyboardShow(0, true, true, false, false, "first", "");
    EXPECT_FALSE(KeyboardWasCanceled());
    Turn();
    EXPECT_TRUE(D().GetTextView().inView);
    // Switches from multi-line to single-line while active. The text view is taken down only if
    // the hide runs before the new mode is stored.
    KeyboardShow(0, true, false, false, false, "second", "");
    EXPECT_FALSE(D().GetTextView().inView) << "the first keyboard was hidden before the second";
    EXPECT_FALSE(D().GetTextView().firstResponder);
    EXPECT_TRUE(KeyboardIsActive());
    EXPECT_FALSE(KeyboardIsDone());
    // The return key closes the keyboard as Done does, without marking it canceled.
    EXPECT_TRUE(D().TextFieldShouldReturn());
    EXPECT_TRUE(KeyboardIsDone());
}

TEST_F(KeyboardTest, HideInputOnlyForSingleLineTextTypes)
{
    // Set before a delegate exists, so each Show below has to read the stored wish.
    KeyboardSetInputHidden(true);
    struct Case { int type; bool multiline; bool hidden; };
    // Types 4, 5 and 6 are not on the list that may hide the input, and multi-line input stays
    // visible even for type 0, which is.
    const Case cases[] = {
        { 0, false, true }, { 1, false, true }, { 2, false, true }, { 3, false, true }, { 7, false, true },
        { 4, false, false }, { 5, false, false }, { 6, false, false }, { 0, true, false },
    };
    for (const Case& c : cases)
    {
        KeyboardShow(c.type, true, c.multiline, false, false, "", "");
        KeyboardRect k = { 0, 264, 320, 216 };
        // The toolbar's hidden flag is applied when the keyboard's frame arrives, so the
        // notification is needed before the checks.
        D().KeyboardDidShow(&k);
        EXPECT_EQ(c.hidden, D().IsInputHidden()) << c.type << " " << c.multiline;
        EXPECT_EQ(c.hidden, D().GetToolbar().hidden) << c.type;
        EXPECT_EQ(c.hidden ? 9 : 0, D().GetTextField().returnKeyType) << c.type;
    }
    KeyboardSetInputHidden(false);
    EXPECT_FALSE(D().GetToolbar().hidden);
    EXPECT_EQ(0, D().GetTextField().returnKeyType);
}

TEST_F(KeyboardTest, PositionsTheInputAboveTheKeyboardAndClearsTheAreaOnHide)
{
    KeyboardShow(0, true, false, false, false, "", "");
    // Ends at 264 + 216 = 480, the bottom of the default game view.
    KeyboardRect k = { 0, 264, 320, 216 };
    D().KeyboardDidShow(&k);
    // The status bar is 20.5 high but counts as 20, which gives 196.
    EXPECT_EQ(264.0f - 48.0f - 20.0f, D().GetToolbar().frame.y) << "whole status-bar points";
    EXPECT_EQ(320.0f - 154.0f, D().GetTextField().frame.width);
    EXPECT_EQ(30.0f, D().GetTextField().frame.height);
    float x, y, w, h;
    KeyboardGetArea(x, y, w, h);
    EXPECT_EQ(264.0f, y);
    EXPECT_EQ(216.0f, h);

    // One value on each side of the 300 DPI limit: 326 gives a text view 75 high at 141, and 132
    // gives one 100 high at 116.
    for (float dpi : { 326.0f, 132.0f })
    {
        s_DPI = dpi;
        KeyboardShow(0, true, true, false, false, "", "");
        D().KeyboardDidShow(&k);
        float expected = dpi > 300 ? 75.0f : 100.0f;
        EXPECT_EQ(expected, D().GetTextView().frame.height) << dpi;
        EXPECT_EQ(264.0f - 48.0f - expected, D().GetTextView().frame.y);
        // 264 - 48: in multi-line mode the status bar's height is not subtracted.
        EXPECT_EQ(216.0f, D().GetToolbar().frame.y);
        EXPECT_FALSE(D().GetTextView().hidden);
    }
    KeyboardHide();
    KeyboardGetArea(x, y, w, h);
    // None of the values set above is negative, so a zero sum means that all four were cleared.
    EXPECT_EQ(0.0f, x + y + w + h);
    EXPECT_TRUE(D().GetTextView().hidden);

    KeyboardShow(0, true, false, false, false, "", "");
    // A top edge of exactly 480 already counts as off screen, since the comparison includes
    // equality.
    D().KeyboardDidChangeFrame({ 0, 480, 320, 216 });
    EXPECT_FALSE(KeyboardIsActive()) << "the keyboard left the screen";
    // A frame back inside the view activates the keyboard again without another Show.
    D().KeyboardDidChangeFrame({ 0, 300, 320, 180 });
    EXPECT_TRUE(KeyboardIsActive());
    KeyboardGetArea(x, y, w, h);
    EXPECT_EQ(300.0f, y);
    // Returns before the area is touched, so y stays 300.
    D().KeyboardDidShow(nullptr);  // no user information: nothing
    KeyboardGetArea(x, y, w, h);
    EXPECT_EQ(300.0f, y);
}

TEST_F(KeyboardTest, ReorientationHidesAndRestoresTheControls)
{
    InstallKeyboardShellServices();
    KeyboardShow(0, true, true, false, false, "", "");
    Turn();
    KeyboardRect k = { 0, 264, 320, 216 };
    D().KeyboardDidShow(&k);
    // Called through the installed table, the way a rotation reaches the keyboard.
    GetOrientationServices().startKeyboardReorientation();
    EXPECT_TRUE(D().GetTextView().hidden);
    EXPECT_TRUE(D().GetToolbar().hidden);
    GetOrientationServices().finishKeyboardReorientation();
    EXPECT_FALSE(D().GetTextView().hidden);
    // The toolbar returns because the input is not hidden: SetUp cleared the wish, and multi-line
    // input ignores it.
    EXPECT_FALSE(D().GetToolbar().hidden);
    EXPECT_TRUE(D().GetTextView().firstResponder);
    ResetOrientationState();
}

TEST_F(KeyboardTest, SecondDelegateAndLateInitializeReportAssertions)
{
    KeyboardDelegate::Initialize();
    EXPECT_TRUE(s_Asserts.empty());
    // The second call reports and returns before constructing anything, so there is exactly one
    // message and the first delegate stays.
    KeyboardDelegate::Initialize();
    ASSERT_EQ(1u, s_Asserts.size());
    EXPECT_EQ("[KeyboardDelegate Initialize] called after creating keyboard", s_Asserts[0]);
    EXPECT_NE(nullptr, KeyboardDelegate::Existing());
}
