/*
 * Checks the window list and the refusals of DoWindow and DragWindow on the global GUI state,
 * without running any window function. Windows are declared through DoWindow, then the
 * GUIWindowSet it filled is inspected directly. Sorting is asked for explicitly, since no
 * BeginWindows or EndWindows pass takes place.
 */
#include <gtest/gtest.h>
#include <limits>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/IMGUI/GUIWindowSet.h"
#include "Runtime/IMGUI/GUIWindows.h"

namespace
{
class GUIWindowsTest : public ::testing::Test
{
protected:
    void SetUp() override { CleanupGUIState(); }
    void TearDown() override { CleanupGUIState(); }

    // The null function, style and skin pin to 0, so no managed objects are needed.
    Rectf Declare(int id, const Rectf& rect, bool modal = false)
    {
        return DoWindow(GetGUIState(), id, rect, nullptr, GUIContent(), nullptr, nullptr, false, modal);
    }
    // The set is created by the first DoWindow, so a test has to declare a window before calling
    // this.
    GUIWindowSet& Windows() { return *GetGUIState().m_Windows; }
};
} // namespace

TEST_F(GUIWindowsTest, BoundsOrderAndFocusOfTheWindowSet)
{
    GUIState& state = GetGUIState();
    Declare(1, Rectf(0, 0, 10, 10));
    Declare(2, Rectf(50, 20, 10, 30));
    Declare(3, Rectf(-5, 5, 10, 10));
    Windows().SortIfNeeded();
    // Left edge -5 and right edge 50 + 10 = 60 give a width of 65; the top is 0 and the bottom 20
    // + 30 = 50.
    EXPECT_EQ(Rectf(-5, 0, 65, 50), Windows().GetWindowsBounds());

    Windows().BringWindowToFront(3);
    Windows().SortIfNeeded();
    EXPECT_EQ(3, Windows().m_Windows[0]->m_ID);
    EXPECT_EQ(0, Windows().m_Windows[0]->m_Depth) << "depths are the list indices after a sort";
    Windows().BringWindowToBack(3);
    Windows().SortIfNeeded();
    EXPECT_EQ(3, Windows().m_Windows[2]->m_ID);

    // A moved window keeps its rectangle over the next declaration.
    Windows().MoveWindow(1, Rectf(7, 7, 10, 10));
    EXPECT_EQ(Rectf(7, 7, 10, 10), Declare(1, Rectf(0, 0, 10, 10)));
    // The second declaration follows the script again, because the first one used up the moved
    // flag.
    EXPECT_EQ(Rectf(0, 0, 10, 10), Declare(1, Rectf(0, 0, 10, 10)));
    EXPECT_EQ(Rectf(), Windows().GetWindowRect(99));

    // Focus only goes to the modal window while there is one; ordering leaves it alone.
    Declare(4, Rectf(0, 0, 5, 5), true);
    ASSERT_EQ(4, Windows().m_ModalWindow->m_ID);
    Windows().FocusWindow(1);
    // Window 1 is refused, so the focus stays at -1, no window.
    EXPECT_EQ(-1, Windows().m_FocusedWindow);
    Windows().FocusWindow(4);
    EXPECT_EQ(4, Windows().m_FocusedWindow);
    Windows().BringWindowToFront(4);
    EXPECT_EQ(-1, Windows().m_ModalWindow->m_Depth);
    EXPECT_TRUE(state.HasModalWindow());
}

TEST_F(GUIWindowsTest, BadRequestsAreRefusedWithTheirTexts)
{
    LogCapture log;
    Declare(1, Rectf(0, 0, 10, 10), true);
    const Rectf asked(5, 5, 20, 20);
    // The caller gets its own rectangle back although no window was made.
    EXPECT_EQ(asked, Declare(2, asked, true));
    EXPECT_TRUE(log.Contains("You cannot show two modal windows at once"));
    EXPECT_EQ(nullptr, Windows().FindWindow(2));

    // Window 3 already exists, so this takes DoWindow's other refusal: it stays an ordinary window
    // and window 1 stays modal.
    Declare(3, Rectf(0, 0, 10, 10));
    Declare(3, Rectf(0, 0, 10, 10), true);
    EXPECT_TRUE(log.Contains("Attempting to show modal windows at once; the newer windows will not be modal"));
    EXPECT_EQ(1, Windows().m_ModalWindow->m_ID);

    // Windows exist, but none is running, so there is no current window to drag.
    DragWindow(GetGUIState(), Rectf(0, 0, 10, 10));
    EXPECT_TRUE(log.Contains("Dragwindow can only be called within a window callback"));

    // An empty window set spans an empty range.
    GUIWindowSet empty;
    const float kMax = std::numeric_limits<float>::max();
    // The size comes out negative, so callers must not treat the result as a real area.
    EXPECT_EQ(Rectf(kMax, kMax, -kMax, -kMax), empty.GetWindowsBounds());
}
