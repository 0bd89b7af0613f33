/*
 * Drives GUIState through simulated OnGUI passes and checks event filtering, control IDs, named
 * controls, Tab cycling and stored rectangles. The fixture's Pass sets the event type, brackets
 * the requests with BeginOnGUI and EndOnGUI and returns the IDs. An ObjectGUIState reused over
 * several passes stands for one script over several events. Because the permanent ID counter is
 * never reset, expectations compare IDs with each other and not with fixed numbers.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/IMGUI/GUIWindowSet.h"
#include "Runtime/Input/IMGUI/ObjectGUIState.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
// A fresh process-wide GUI state per test; the shared control state keeps counting.
class GUIStateTest : public ::testing::Test
{
protected:
    // Destroying the state does not reset the hot control, which lives in the shared control
    // state, so it is cleared by hand. Without that, a hot control left by one test would change
    // the event filter in the next.
    void SetUp() override
    {
        CleanupGUIState();
        GetGUIControlState().hotControl = 0;
    }
    void TearDown() override
    {
        CleanupGUIState();
        GetGUIControlState().hotControl = 0;
    }

    // Fetched anew on each call, because a test may destroy the state in between; the call then
    // creates a new one.
    GUIState& State() { return GetGUIState(); }
    InputEvent& Event() { return State().GetEvent(); }

    // One OnGUI of a script: the ID of each request, in order.
    std::vector<int> Pass(ObjectGUIState& object, int type, const std::vector<int>& hints, int focusType = kFocusNative)
    {
        // The type must be set before the requests, since GetControlID reads it from the current
        // event each time. No event is made current here, so this is the state's own record.
        Event().type = type;
        State().BeginOnGUI(&object);
        std::vector<int> ids;
        for (int hint : hints)
            ids.push_back(State().GetControlID(hint, focusType));
        State().EndOnGUI();
        return ids;
    }

    // The clip's top entry holds the mouse, or not.
    void SetMouseInsideTheClip(bool inside)
    {
        // The mouse sits at (1, 1), which the base entry made by BeginOnGUI contains. The pushed
        // rectangle starts at (50, 50) and is 10 wide and high, so with it on top the mouse is
        // outside.
        InputEvent probe;
        probe.mousePosition = Vector2f(1.0f, 1.0f);
        State().m_ClipState.BeginOnGUI(probe);
        if (!inside)
            State().m_ClipState.Push(probe, Rectf(50.0f, 50.0f, 10.0f, 10.0f), Vector2f(), Vector2f(), false);
    }
};

// One row of the filter table. The raw and expected types are GUIEventType values written as
// numbers, such as 0 for mouse down, 4 for key down and 11 for ignore.
struct FilterCase
{
    bool enabled;
    bool insideClip;
    int hot;
    // Matters only while another control is hot: it lets key and scroll events through to this
    // control outside the clip.
    int keyboard;
    int control;
    int rawType;
    // Either the raw type unchanged or 11; the filters never turn an event into anything else.
    int expected;
};
} // namespace

TEST_F(GUIStateTest, EventTypeFilterForScriptsAndForOneControl)
{
    const FilterCase cases[] = {
        { true, true, 0, 0, 1, 0, 0 },
        { true, false, 0, 0, 1, 0, 11 },
        { true, false, 0, 0, 1, 10, 11 },
        { true, false, 0, 0, 1, 3, 3 },
        { false, true, 0, 0, 1, 4, 11 },
        { false, true, 0, 0, 1, 0, 11 },
        { false, true, 0, 0, 1, 7, 7 },
        { false, true, 0, 0, 1, 8, 8 },
        { false, true, 0, 0, 1, 12, 12 },
        { false, true, 0, 0, 1, 9, 11 },
        // With a hot control.
        { true, false, 5, 0, 5, 0, 0 },
        { true, false, 5, 0, 6, 3, 11 },
        { true, false, 5, 6, 6, 4, 4 },
        { true, false, 5, 6, 7, 6, 11 },
        { false, true, 5, 0, 5, 0, 11 },
        { false, true, 5, 0, 5, 9, 9 },
        { true, true, 5, 0, 6, 1, 1 },
    };
    for (const FilterCase& c : cases)
    {
        // Each row needs a new state, because the clip stack would otherwise carry over from the
        // row before.
        CleanupGUIState();
        GUIState& state = State();
        state.m_Enabled = c.enabled;
        SetMouseInsideTheClip(c.insideClip);
        state.SetHotControl(c.hot);
        state.m_KeyboardControl = c.keyboard;
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " inside " << c.insideClip << " hot " << c.hot
                                        << " control " << c.control << " type " << c.rawType);
        EXPECT_EQ(c.expected, state.GetTypeForControl(c.rawType, c.control));
        // Without a hot control the two filters must agree. With one they may differ: a disabled
        // GUI lets drag updated (9) through GetTypeForControl, while the general filter turns it
        // into 11.
        if (c.hot == 0)
            EXPECT_EQ(c.expected, state.GetEventTypeForGUI(c.rawType));
    }
}

TEST_F(GUIStateTest, ControlIDsAreStableAcrossPassesAndFrames)
{
    ObjectGUIState first, second;
    // Hint 7 comes three times, twice in a row and once after another hint, so the IDs must depend
    // on the order of requests as well as on the hint.
    const std::vector<int> hints = { 7, 7, 9, 7 };
    const std::vector<int> layout = Pass(first, kGUIEventLayout, hints);
    // The second script uses the same hint, and its passes alternate with the first one's below,
    // so a read position shared between scripts would show up as changed IDs.
    const std::vector<int> other = Pass(second, kGUIEventLayout, { 7 });
    // Two requests with one hint get different IDs, in request order.
    EXPECT_LT(layout[0], layout[1]);
    EXPECT_NE(layout[0], layout[3]);
    // One entry per request, although only two different hints were used.
    EXPECT_EQ(size_t(4), first.ids.GetEntries().size());
    for (int frame = 0; frame < 3; ++frame)
        for (int type : { kGUIEventLayout, kGUIEventMouseDown, kGUIEventRepaint })
        {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " type " << type);
            EXPECT_EQ(layout, Pass(first, type, hints));
            EXPECT_EQ(other, Pass(second, type, { 7 }));
        }
    EXPECT_EQ(size_t(4), first.ids.GetEntries().size()) << "no entry was added after the first pass";


    // A control that appears in one pass only keeps the IDs before it; the next ordinary pass
    // gets the old IDs back.
    const std::vector<int> withExtra = Pass(first, kGUIEventRepaint, { 7, 7, 5, 9, 7 });
    // The extra hint 5 comes third, so only the two requests before it are compared; what the
    // later ones get in this pass is left open.
    EXPECT_EQ(layout[0], withExtra[0]);
    EXPECT_EQ(layout[1], withExtra[1]);
    EXPECT_EQ(layout, Pass(first, kGUIEventLayout, hints));
}

TEST_F(GUIStateTest, AUsedEventGivesMinusOneWithoutMovingTheReadPosition)
{
    ObjectGUIState object;
    const std::vector<int> ids = Pass(object, kGUIEventLayout, { 1, 2 });
    Event().type = kGUIEventMouseDown;
    State().BeginOnGUI(&object);
    // The same hint under a mouse down finds the entry made in the layout pass, so the ID matches.
    EXPECT_EQ(ids[0], State().GetControlID(1, kFocusNative));
    Event().type = kGUIEventUsed;
    EXPECT_EQ(-1, State().GetControlID(2, kFocusNative));
    // One request has been served so far; the one made under the used event did not count.
    EXPECT_EQ(1, object.ids.GetPosition());
    Event().type = kGUIEventMouseDown;
    // The repeated request continues at the second entry, as if the used event had not come in
    // between.
    EXPECT_EQ(ids[1], State().GetControlID(2, kFocusNative));
    State().EndOnGUI();

    // Outside OnGUI every request is a fresh permanent ID.
    const int a = State().GetControlID(1, kFocusNative);
    const int b = State().GetControlID(1, kFocusNative);
    // The counter rises by one per request and the hint plays no part. The third request asks for
    // a permanent ID directly and continues the same sequence.
    EXPECT_EQ(a + 1, b);
    EXPECT_EQ(b + 1, State().GetPermanentControlID());
}

TEST_F(GUIStateTest, BeginOnGUIResetsTheScriptFacingValuesAndEndOnGUIClearsThePerCallOnes)
{
    GUIState& state = State();
    // Each value is set away from what BeginOnGUI assigns, so the checks after the call cannot
    // pass by leftover defaults.
    state.m_Color = ColorRGBA(1, 0, 0, 1);
    state.m_Enabled = false;
    state.m_Changed = true;
    state.m_Depth = 5;
    EXPECT_EQ(0, GUIState().m_Depth) << "a new state starts at depth 0";
    ObjectGUIState object;
    // A step left over from an earlier key press has to go back to searching, otherwise the next
    // Tab pass would not look for the focused control.
    object.tabStep = kTabFoundNext;
    state.BeginOnGUI(&object);
    EXPECT_EQ(1, state.m_OnGUIDepth);
    EXPECT_EQ(ColorRGBA(1, 1, 1, 1), state.m_Color);
    EXPECT_TRUE(state.m_Enabled);
    EXPECT_FALSE(state.m_Changed);
    EXPECT_EQ(1, state.m_Depth);
    EXPECT_EQ(kTabSearching, object.tabStep);
    EXPECT_EQ(&object, state.m_ObjectGUIState);

    const UTF16String tip("tip");
    state.SetTooltip(tip);
    ASSERT_NE(nullptr, state.GetTooltip());
    ASSERT_NE(nullptr, state.GetMouseTooltip());
    // SetTooltip fills both tooltips, so the keyboard one also has the three units of "tip".
    EXPECT_EQ(3, state.GetKeyboardTooltip()->length);
    state.SetNextControlName("pending");
    state.EndOnGUI();
    EXPECT_EQ(0, state.m_OnGUIDepth);
    EXPECT_EQ(nullptr, state.GetTooltip());
    EXPECT_EQ(nullptr, state.m_ObjectGUIState);
    // The pending name did not survive the call.
    state.BeginOnGUI(&object);
    // A keyboard control would take a pending name. The map is created with the first
    // registration, so a null map afterwards proves that nothing was registered.
    state.GetControlID(3, kFocusKeyboard);
    state.EndOnGUI();
    EXPECT_EQ(nullptr, state.m_NamedControls);
}

TEST_F(GUIStateTest, NamedControlsTakeKeyboardAndWindowFocus)
{
    GUIState& state = State();
    ObjectGUIState object;
    // The state's destructor deletes the window set, so it is allocated with the same macro and
    // memory label.
    state.m_Windows = KESTO_NEW(GUIWindowSet, kMemDefault)();
    GUIWindow* window = KESTO_NEW(GUIWindow, kMemDefault)(42);
    state.m_Windows->m_Windows.push_back(window);

    Event().type = kGUIEventLayout;
    state.BeginOnGUI(&object);
    state.SetNextControlName("field");
    const int field = state.GetControlID(1, kFocusKeyboard);
    // A passive control does not take the name; the next one does.
    state.SetNextControlName("inWindow");
    state.GetControlID(2, kFocusPassive);
    // The window is recorded when the ID is requested, not when the name is set: the name was set
    // outside any window, yet it is registered with 42.
    state.m_Windows->m_CurrentWindow = window;
    const int inWindow = state.GetControlID(3, kFocusKeyboard);
    state.m_Windows->m_CurrentWindow = nullptr;
    state.EndOnGUI();

    ASSERT_NE(nullptr, state.m_NamedControls);
    EXPECT_EQ(-1, (*state.m_NamedControls)["field"].windowID);
    EXPECT_EQ(42, (*state.m_NamedControls)["inWindow"].windowID);
    EXPECT_EQ(inWindow, (*state.m_NamedControls)["inWindow"].controlID);

    state.FocusKeyboardControl("inWindow");
    EXPECT_EQ(inWindow, state.m_KeyboardControl);
    EXPECT_EQ(42, state.m_Windows->m_FocusedWindow);
    EXPECT_EQ("inWindow", state.GetNameOfFocusedControl());
    state.FocusKeyboardControl("field");
    EXPECT_EQ(field, state.m_KeyboardControl);
    // The window focus from the step before must go, because "field" was registered outside
    // windows with ID -1.
    EXPECT_EQ(-1, state.m_Windows->m_FocusedWindow);
    state.FocusKeyboardControl("nothing");
    EXPECT_EQ(0, state.m_KeyboardControl);
    // Keyboard control 0 matches no registered control, so the lookup gives an empty name.
    EXPECT_EQ("", state.GetNameOfFocusedControl());
}

TEST_F(GUIStateTest, TabBookkeepingAndFocusCycling)
{
    // Three scripts: a, b (three focusable controls and a passive one) and c (none focusable).
    ObjectGUIState a, b, c;
    // The layout pass only creates the IDs; the Tab records come from the key-down passes in the
    // loop.
    const std::vector<int> idsA = Pass(a, kGUIEventLayout, { 1, 1 }, kFocusKeyboard);
    const std::vector<int> idsB = Pass(b, kGUIEventLayout, { 1, 1, 1 }, kFocusKeyboard);
    Pass(c, kGUIEventLayout, { 1 }, kFocusPassive);
    dynamic_array<ObjectGUIState*> scripts;
    scripts.push_back(&a);
    scripts.push_back(&b);
    scripts.push_back(&c);

    struct Case
    {
        int focused;
        bool forward;
        int expected;
    };
    // Focus on idsA[1] shows the step between scripts: a has no next control, the search starts at
    // index 1 and finds idsB[0]. From idsB[2] it starts at c, which has nothing focusable, and
    // wraps to idsA[0].
    const Case cases[] = {
        { 0, true, idsA[0] },          // nothing focused: the first focusable anywhere
        { 0, false, idsB[2] },         // backwards: the last focusable from the end
        { idsB[1], true, idsB[2] },    // inside a script
        { idsB[1], false, idsB[0] },
        { idsA[1], true, idsB[0] },    // past a script's end into the next
        { idsB[2], true, idsA[0] },    // past the last one, wrapping over the empty script
        { idsB[0], false, idsA[1] },   // before a script's start into the one before
        { idsA[0], false, idsB[2] },   // wrapping backwards
    };
    for (const Case& t : cases)
    {
        SCOPED_TRACE(testing::Message() << "focused " << t.focused << " forward " << t.forward);
        // The focus is set before the passes because the records are made by comparing each ID
        // with it. All three scripts then run again, so no record from the previous case remains.
        State().m_KeyboardControl = t.focused;
        Pass(a, kGUIEventKeyDown, { 1, 1 }, kFocusKeyboard);
        Pass(b, kGUIEventKeyDown, { 1, 1, 1 }, kFocusKeyboard);
        Pass(c, kGUIEventKeyDown, { 1 }, kFocusPassive);
        EXPECT_EQ(t.expected, GUIState::CycleKeyboardFocus(scripts, t.forward));
    }

    // A disabled GUI or a pass that is not a key press does no bookkeeping.
    State().m_KeyboardControl = 0;
    Pass(b, kGUIEventMouseDown, { 1, 1, 1 }, kFocusKeyboard);
    // The earlier key presses had filled this field; BeginOnGUI reset it to -1 and the mouse-down
    // pass wrote nothing.
    EXPECT_EQ(-1, b.firstFocusable);
    dynamic_array<ObjectGUIState*> none;
    // c requested only a passive control, so both directions go through the whole list and fall
    // back to 0.
    none.push_back(&c);
    EXPECT_EQ(0, GUIState::CycleKeyboardFocus(none, true)) << "Tab with no focusable control gives 0";
    EXPECT_EQ(0, GUIState::CycleKeyboardFocus(none, false));
}

TEST_F(GUIStateTest, ARectangleIsKeptForFocusableControlsOutsideTheLayout)
{
    ObjectGUIState object;
    Event().type = kGUIEventLayout;
    State().BeginOnGUI(&object);
    State().GetControlID(1, kFocusKeyboard, Rectf(1, 2, 3, 4));
    State().GetControlID(1, kFocusNative, Rectf(1, 2, 3, 4));
    State().EndOnGUI();
    // -1 in all four values is what an entry holds until a rectangle is stored.
    EXPECT_EQ(Rectf(-1, -1, -1, -1), object.ids.GetEntries()[0].rect) << "not during the layout";

    Event().type = kGUIEventRepaint;
    State().BeginOnGUI(&object);
    // The same hints in the same order reuse the two entries of the layout pass, so the rectangle
    // ends up in entry 0 and no third entry is needed.
    State().GetControlID(1, kFocusKeyboard, Rectf(1, 2, 3, 4));
    State().GetControlID(1, kFocusNative, Rectf(1, 2, 3, 4));
    State().EndOnGUI();
    EXPECT_EQ(Rectf(1, 2, 3, 4), object.ids.GetEntries()[0].rect);
    EXPECT_EQ(Rectf(-1, -1, -1, -1), object.ids.GetEntries()[1].rect) << "not for a control without keyboard focus";
}
