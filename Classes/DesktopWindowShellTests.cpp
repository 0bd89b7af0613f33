/*
 * Calls the window's event handlers directly, so no display is needed. Key tests open the keyboard
 * through its own functions, send keys through the handler and compare text and state; the resize
 * test checks that view, screen and shell rectangle follow one call. Keyboard, window state and
 * run loop are shared by the process, so the fixture resets them around each test.
 */
#include "Classes/DesktopWindowShell.h"
#include "Classes/KestoView.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/Shell/DesktopWindow.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Runtime/iPhone/WindowRect.h"
#include <gtest/gtest.h>
#include <string>

namespace
{
    class DesktopWindowShellTest : public ::testing::Test
    {
    protected:
        void SetUp() override { ResetKeyboardState(); }
        void TearDown() override
        {
            ResetKeyboardState();
            CloseDesktopWindow();
            // A run of 0 seconds, so the teardown does not wait for anything to happen.
            Platform::RunLoop::Main().RunInMode(Platform::kRunLoopDefaultMode, 0, false);
        }
        // Sends key and text pairs in order, just as the window would deliver them.
        static void Keys(std::initializer_list<std::pair<int, const char*>> keys)
        {
            for (const auto& key : keys)
                HandleDesktopWindowKey(key.first, key.second);
        }
    };
}

TEST_F(DesktopWindowShellTest, KeysEditTheOpenTextInputOnly)
{
    using namespace Platform;
    // No keyboard open: nothing is typed anywhere.
    Keys({ { kDesktopKeyText, "x" }, { kDesktopKeyReturn, "" } });
    // Keys sent without an open input must not bring a keyboard into being.
    EXPECT_EQ(nullptr, KeyboardDelegate::Existing());

    struct Case
    {
        const char* name;
        bool multiline;
        // The list does not own its pairs; their array lives as long as cases does, so a Case
        // should not be copied out of this test.
        std::initializer_list<std::pair<int, const char*>> keys;
        // Null skips the comparison of the text, as for the escape case.
        const char* text;
        bool active, done, canceled;
    };
    // The input starts as "a" in each case. In the first it grows to "ab", then by the two bytes
    // C3 A9, which one backspace removes together, and ends as "abc". In the second the first
    // backspace empties the text and the next one has nothing to erase.
    const Case cases[] = {
        { "typing and erasing a two-byte character whole", false,
            { { kDesktopKeyText, "b" }, { kDesktopKeyText, "\xC3\xA9" }, { kDesktopKeyBackspace, "" }, { kDesktopKeyText, "c" } },
            "abc", true, false, false },
        { "erasing past the start", false,
            { { kDesktopKeyBackspace, "" }, { kDesktopKeyBackspace, "" }, { kDesktopKeyText, "z" } }, "z", true, false, false },
        { "return ends a single line", false, { { kDesktopKeyText, "!" }, { kDesktopKeyReturn, "" } }, "a!", false, true, false },
        { "return is a new line in a text view", true, { { kDesktopKeyReturn, "" }, { kDesktopKeyText, "d" } }, "a\nd", true, false, false },
        { "escape cancels", false, { { kDesktopKeyText, "q" }, { kDesktopKeyEscape, "" } }, nullptr, false, true, true },
    };
    for (const Case& c : cases)
    {
        // Clears the done and canceled state of the case before, which would otherwise show up in
        // the checks below.
        ResetKeyboardState();
        KeyboardShow(0, true, c.multiline, false, false, "a", "");
        ASSERT_TRUE(KeyboardIsActive()) << c.name;
        Keys(c.keys);
        if (c.text != nullptr)
        {
            std::string text;
            KeyboardGetText(text);
            EXPECT_EQ(c.text, text) << c.name;
        }
        EXPECT_EQ(c.active, KeyboardIsActive()) << c.name;
        EXPECT_EQ(c.done, KeyboardIsDone()) << c.name;
        EXPECT_EQ(c.canceled, KeyboardWasCanceled()) << c.name;
        // Keys after the input closed change nothing.
        Keys({ { kDesktopKeyText, "y" } });
        // Closed inputs must not have gained the "y". An input still open does take it, and the
        // reset at the top of the loop discards it.
        if (!c.active && c.text != nullptr)
        {
            std::string text;
            KeyboardGetText(text);
            EXPECT_EQ(c.text, text) << c.name;
        }
    }
}

TEST_F(DesktopWindowShellTest, AResizedWindowIsTheViewsNewFrameAndTheScreensNewSize)
{
    // Starts at a size other than 800 by 600, so the checks below can pass only if the resize
    // reached the screen manager.
    CreateScreenManager().SetNativeScreenSize(640, 960);
    KestoView view(Platform::ViewRect { 0, 0, 320, 480 });
    // At scale 2 the 800 by 600 pixels must become 400 by 300 points.
    view.SetContentScaleFactor(2.0f);
    HandleDesktopWindowResize(view, 800, 600);
    EXPECT_FLOAT_EQ(400.0f, view.GetBounds().width);
    EXPECT_FLOAT_EQ(300.0f, view.GetBounds().height);
    // The surface is rebuilt at the next tick, for the screen's new size.
    EXPECT_TRUE(view.NeedsRecreateView());
    EXPECT_EQ(800, GetScreenManagerIPhonePtr()->GetWidth());
    EXPECT_EQ(600, GetScreenManagerIPhonePtr()->GetHeight());
    EXPECT_FLOAT_EQ(800.0f, GetShellWindowRect().width);
    EXPECT_FLOAT_EQ(600.0f, GetShellWindowRect().height);
    // A window shrunk to nothing leaves everything as it was.
    HandleDesktopWindowResize(view, 0, 600);
    // One zero side is enough for refusal, even though the height of 600 is valid.
    EXPECT_FLOAT_EQ(400.0f, view.GetBounds().width);
    // The manager was made by this test and not by the fixture, so it is removed here.
    DestroyScreenManager();
}

TEST_F(DesktopWindowShellTest, BatchModeNeverOpensADisplay)
{
    // Even with DISPLAY set: CI and developer machines often have one.
    EXPECT_FALSE(OpenDesktopDisplay(true));
    // On a machine with a working display, these hold only because batch mode returns before
    // trying to open it.
    EXPECT_FALSE(IsDesktopWindowMode());
    EXPECT_FALSE(Platform::DesktopWindow::IsDisplayOpen());
}
