/*
 * Drives the GUI manager with queued events and repaints against a managed probe script, then
 * compares the order of calls recorded in one shared log string. Native hooks registered as
 * internal calls let the script log, set its depth and declare buttons, windows and focusable
 * controls from inside a pass. A test makes probes, sets their managed fields, and calls Dispatch
 * or Repaint, which clear the log, run the manager and return what was written. The log, the
 * window settings and the window rectangles are file-wide, so SetUp resets them before a test
 * starts.
 */
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "Runtime/Input/IMGUI/GUIClip.h"
#include "Runtime/Input/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIManager.h"
#include "Runtime/IMGUI/GUIMaterials.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/Input/IMGUI/GUIWindowSet.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/IMGUIInstall.h"
#include "Runtime/Input/IMGUI/ObjectGUIState.h"
#include "Runtime/Mono/MonoBehaviourServices.h"
#include "Runtime/Mono/MonoBehaviourTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"

using namespace ScriptingTests;

namespace
{
// Entries end in a semicolon and come both from the script's hook and from RunWindow, so one
// string shows how behaviours and windows interleave.
std::string s_Log;
// The event type that RunWindow marks as used; -1 matches none of the types named below, so
// windows then leave events alone.
int s_WindowUses = -1;
bool s_WindowDrags = false;

const char* TypeName(int type)
{
    // Indexed by the numeric event type, so the order of the names must follow the event values: 0
    // gives "MouseDown" and 12 gives "Used".
    static const char* const kNames[] = { "MouseDown", "MouseUp", "MouseMove", "MouseDrag", "KeyDown", "KeyUp", "ScrollWheel",
        "Repaint", "Layout", "DragUpdated", "DragPerform", "Ignore", "Used" };
    return type >= 0 && type <= 12 ? kNames[type] : "other";
}

void Log(MonoString* entry) { s_Log += std::string(ScriptingStringToStdString(entry).c_str()) + ";"; }
void SetDepth(int depth) { GetGUIState().m_Depth = depth; }

// Buttons stack downwards in steps of 30: index 0 covers y 10 to 30 and index 1 covers y 40 to 60,
// both from x 10 to 110. The click test's mouse points depend on these numbers. The content object
// is shared, so text, tooltip and image are emptied first or an earlier user's values would be
// drawn here.
MonoBoolean Button(int index)
{
    static GUIStyle s_Style;
    GUIContent& content = GetSharedGUIContent();
    content.m_Text.Clear();
    content.m_Tooltip.Clear();
    content.m_Image = 0;
    return DoButton(GetGUIState(), Rectf(10.0f, 10.0f + 30.0f * float(index), 100.0f, 20.0f), content, s_Style);
}

int Focusable() { return GetGUIState().GetControlID(1, kFocusKeyboard); }

// The script's rectangle of each window, as "rect = GUI.Window(id, rect, ...)" keeps it: from
// the position given on the first declaration, then whatever the declaration returned.
std::map<int, Rectf> s_WindowRects;

void Window(int id, float x, float y, MonoBoolean modal)
{
    // Any managed object stands for the window function here.
    MonoObject* function = (MonoObject*)mono_string_new(mono_domain_get(), "window");
    GUIContent title;
    // emplace inserts only when the id is absent, so x and y are ignored on later calls; the
    // reference reaches the stored rectangle, which the assignment below then replaces.
    Rectf& rect = s_WindowRects.emplace(id, Rectf(x, y, 100.0f, 100.0f)).first->second;
    rect = DoWindow(GetGUIState(), id, rect, function, title, nullptr, nullptr, false, modal != 0);
}

// Called by the script while a pass is running, which is how a test adds an event in the middle of
// a dispatch.
void QueueKeyDown(int character)
{
    InputEvent event;
    event.type = kGUIEventKeyDown;
    event.character = uint16_t(character);
    GetGUIManager().QueueEvent(event);
}

void RunWindow(GUIWindow& window)
{
    GUIState& state = GetGUIState();
    InputEvent& event = state.GetEvent();
    // Logged before the drag or the use below can change the type, so the entry shows the event as
    // the window received it.
    s_Log += "W" + std::to_string(window.m_ID) + ":" + TypeName(event.type) + ";";
    if (s_WindowDrags)
        DragWindow(state, Rectf(0.0f, 0.0f, 100.0f, 20.0f));
    // The event is a reference into the GUI state, so the change is seen by whatever runs after
    // the window, as in "W7:MouseDown;B:Used;".
    if (event.type == s_WindowUses)
        event.type = kGUIEventUsed;
}

bool RegisterHooks()
{
    // The static makes registration run once per process although SetUp asks before every test.
    // The chain stops at the first failure, and that false result is kept for later tests too.
    static const bool registered = RegisterInternalCall("KestoScripts.GUITestHooks::Log", (const void*)&Log)
        && RegisterInternalCall("KestoScripts.GUITestHooks::SetDepth", (const void*)&SetDepth)
        && RegisterInternalCall("KestoScripts.GUITestHooks::Button", (const void*)&Button)
        && RegisterInternalCall("KestoScripts.GUITestHooks::Focusable", (const void*)&Focusable)
        && RegisterInternalCall("KestoScripts.GUITestHooks::Window", (const void*)&Window)
        && RegisterInternalCall("KestoScripts.GUITestHooks::QueueKeyDown", (const void*)&QueueKeyDown);
    return registered;
}

class GUIPass : public ScriptComponentFixture
{
protected:
    // The callback is set after InstallIMGUI, so RunWindow is in place whatever the install has
    // set. Cleaning up before the init gives the test a new manager instead of one left by earlier
    // code.
    void SetUp() override
    {
        ScriptComponentFixture::SetUp();
        ASSERT_TRUE(RegisterHooks());
        InstallIMGUI();
        SetGUIWindowCallback(&RunWindow);
        CleanupGUIManager();
        InitGUIManager();
        GetGUIControlState() = GUIControlState();
        s_Log.clear();
        s_WindowUses = -1;
        s_WindowDrags = false;
        s_WindowRects.clear();
    }

    // The manager goes first, while the window callback and script services are still set, and the
    // base fixture goes last.
    void TearDown() override
    {
        CleanupGUIManager();
        SetGUIWindowCallback(nullptr);
        SetScriptGUIServices(ScriptGUIServices());
        SetGUIClipDeviceHooks(nullptr);
        GetGUIControlState() = GUIControlState();
        ScriptComponentFixture::TearDown();
    }

    // The label becomes the prefix of the probe's log entries, as in "A:Layout", and the depth
    // decides its place in the walk.
    MonoBehaviour* Probe(const char* label, int depth = 1)
    {
        Kesto::GameObject& gameObject = MakeGameObject();
        MonoBehaviour* probe = AddScript(gameObject, MakeScript("GUIPassProbe"));
        SetString(probe, "label", label);
        SetInt(probe, "depth", depth);
        return probe;
    }

    // The name must exist on the script's class, because the setters below pass the result on
    // unchecked.
    MonoClassField* Field(MonoBehaviour* behaviour, const char* name)
    {
        return mono_class_get_field_from_name(mono_object_get_class(behaviour->GetInstance()), name);
    }
    void SetInt(MonoBehaviour* behaviour, const char* name, int value) { mono_field_set_value(behaviour->GetInstance(), Field(behaviour, name), &value); }
    void SetFloat(MonoBehaviour* behaviour, const char* name, float value) { mono_field_set_value(behaviour->GetInstance(), Field(behaviour, name), &value); }
    void SetBool(MonoBehaviour* behaviour, const char* name, bool value)
    {
        // Mono copies as many bytes as the managed field holds, so the value goes through
        // MonoBoolean rather than a C++ bool.
        MonoBoolean b = value ? 1 : 0;
        mono_field_set_value(behaviour->GetInstance(), Field(behaviour, name), &b);
    }
    void SetString(MonoBehaviour* behaviour, const char* name, const char* value)
    {
        // For a reference field Mono takes the object pointer itself, not the address of a
        // variable holding it as the number setters do.
        mono_field_set_value(behaviour->GetInstance(), Field(behaviour, name), mono_string_new(mono_domain_get(), value));
    }

    // Queues one event at the point and dispatches it; what was logged.
    std::string Dispatch(int type, const Vector2f& mouse = Vector2f(50, 50), int character = 0, int modifiers = 0)
    {
        InputEvent event;
        event.type = type;
        event.mousePosition = mouse;
        event.character = uint16_t(character);
        event.modifiers = modifiers;
        GetGUIManager().QueueEvent(event);
        // Emptied just before the dispatch, so the returned text covers this dispatch alone,
        // including events that get queued while it runs.
        s_Log.clear();
        GetGUIManager().DispatchQueuedEvents();
        return s_Log;
    }

    // Queues nothing: the manager runs its own layout and repaint, and both show up in the log.
    std::string Repaint()
    {
        s_Log.clear();
        GetGUIManager().Repaint();
        return s_Log;
    }

    // Null until a window set exists in the saved state, so tests assert on it before reading
    // through it.
    GUIWindowSet* Windows() { return GetGUIManager().GetSavedState().m_Windows; }
    int KeyboardControl() { return GetGUIManager().GetSavedState().m_KeyboardControl; }
};
} // namespace

TEST_F(GUIPass, LayoutThenTheEventInDepthOrderAndTheRepaintInReverse)
{
    Probe("A", 0);
    Probe("B", 1);
    MonoBehaviour* plain = Probe("C");
    plain->SetUseGUILayout(false);
    Probe("D", 0); // equal depths keep their order

    // C has no automatic layout and is called before any Layout. The others get Layout in creation
    // order A, B, D. The event then goes by depth, A and D at 0 before B at 1, and the repaint
    // below walks that order backwards: B, D, A.
    EXPECT_EQ("C:MouseDown;A:Layout;B:Layout;D:Layout;A:MouseDown;D:MouseDown;B:MouseDown;", Dispatch(kGUIEventMouseDown));
    EXPECT_EQ("C:Repaint;A:Layout;B:Layout;D:Layout;B:Repaint;D:Repaint;A:Repaint;", Repaint());
}

TEST_F(GUIPass, AUsedEventStopsTheWalkAndAnUnusedPressDropsKeyboardFocus)
{
    MonoBehaviour* a = Probe("A", 0);
    Probe("B", 1);
    SetInt(a, "useOn", kGUIEventMouseDown);
    // B is laid out but logs no MouseDown, because A used the press before the walk got to it.
    EXPECT_EQ("A:Layout;B:Layout;A:MouseDown;", Dispatch(kGUIEventMouseDown));
    EXPECT_TRUE(GetGUIManager().GetMouseUsed()) << "a used press is the GUI's";

    // No event has type -1, so A stops using events from here on.
    SetInt(a, "useOn", -1);
    Repaint();
    EXPECT_FALSE(GetGUIManager().GetMouseUsed()) << "the repaint clears it";
    // Any nonzero ID will do: the checks only tell whether it survives or is reset to 0.
    GetGUIManager().GetSavedState().m_KeyboardControl = 42;
    Dispatch(kGUIEventMouseUp);
    EXPECT_EQ(42, KeyboardControl()) << "a release keeps keyboard focus";
    EXPECT_FALSE(GetGUIManager().GetMouseUsed());
    Dispatch(kGUIEventMouseDown);
    EXPECT_EQ(0, KeyboardControl()) << "a press nobody used removes it";

    // A behaviour without automatic layout that uses the event keeps the later ones from it.
    MonoBehaviour* plain = Probe("C");
    plain->SetUseGUILayout(false);
    SetInt(plain, "useOn", kGUIEventKeyDown);
    MonoBehaviour* second = Probe("D");
    second->SetUseGUILayout(false);
    // C uses the key press, so D, also without layout, is not called at all, while A and B still
    // get their Layout but no KeyDown.
    EXPECT_EQ("C:KeyDown;A:Layout;B:Layout;", Dispatch(kGUIEventKeyDown, Vector2f(50, 50), 'k'));
}

TEST_F(GUIPass, WindowsSitBetweenDepthsAndTakeThePressUnderTheMouse)
{
    MonoBehaviour* a = Probe("A", 0);
    Probe("B", 1);
    SetInt(a, "window", 7);
    const Vector2f inWindow(250, 150);
    // The window declared by A runs after depth 0 and before depth 1; the repaint further down
    // puts it between the same two in reverse.
    EXPECT_EQ("A:Layout;B:Layout;W7:Layout;A:MouseDown;W7:MouseDown;B:MouseDown;", Dispatch(kGUIEventMouseDown, inWindow));
    ASSERT_NE(nullptr, Windows());
    EXPECT_EQ(7, Windows()->m_FocusedWindow) << "a click focuses the window";
    EXPECT_EQ("A:Layout;B:Layout;W7:Layout;B:Repaint;W7:Repaint;A:Repaint;", Repaint());

    // A window that uses the press: the behaviour it wraps sees it used, and the walk stops there;
    // a click elsewhere removes window focus.
    Probe("C", 2);
    s_WindowUses = kGUIEventMouseDown;
    EXPECT_EQ("A:Layout;B:Layout;C:Layout;W7:Layout;A:MouseDown;W7:MouseDown;B:Used;", Dispatch(kGUIEventMouseDown, inWindow));
    Dispatch(kGUIEventMouseDown, Vector2f(10, 10));
    EXPECT_EQ(-1, Windows()->m_FocusedWindow);

    // A window no layout declares is gone at the end of the next layout.
    SetInt(a, "window", 0);
    Dispatch(kGUIEventMouseUp);
    EXPECT_EQ(nullptr, Windows()->FindWindow(7));
}

TEST_F(GUIPass, BehindAModalWindowEveryPressIsIgnored)
{
    MonoBehaviour* a = Probe("A", 1);
    SetInt(a, "window", 9);
    SetBool(a, "modal", true);
    // This first dispatch gets the modal window declared, so the two assertions have something to
    // look at before the press is sent.
    Dispatch(kGUIEventMouseUp);
    ASSERT_NE(nullptr, Windows());
    ASSERT_NE(nullptr, Windows()->m_ModalWindow);
    // The point (10, 10) lies outside the window, yet W9 still receives the press and A sees it as
    // Ignore. A has depth 1, so the window runs before it.
    EXPECT_EQ("A:Layout;W9:Layout;W9:MouseDown;A:Ignore;", Dispatch(kGUIEventMouseDown, Vector2f(10, 10)));
}

TEST_F(GUIPass, ADraggedWindowKeepsItsNewPlace)
{
    MonoBehaviour* a = Probe("A", 1);
    SetInt(a, "window", 3);
    s_WindowDrags = true;
    Dispatch(kGUIEventMouseUp);
    // The window starts at (200, 100), so y 105 is 5 below its top and falls in the 20 high strip
    // that RunWindow makes draggable. The drag uses the press, which is why A logs Used.
    EXPECT_EQ("A:Layout;W3:Layout;W3:MouseDown;A:Used;", Dispatch(kGUIEventMouseDown, Vector2f(250, 105)));
    EXPECT_NE(0, GetGUIControlState().hotControl);
    // The declaration right after the drag still passes the old rectangle and gets the new one.
    Dispatch(kGUIEventMouseDrag, Vector2f(270, 125));
    // The mouse moved by (20, 20) from the press, taking the window from (200, 100) to (220, 120)
    // at the same size.
    EXPECT_EQ(Rectf(220, 120, 100, 100), s_WindowRects[3]);
    Dispatch(kGUIEventMouseUp, Vector2f(270, 125));
    Repaint();
    ASSERT_NE(nullptr, Windows());
    EXPECT_EQ(Rectf(220, 120, 100, 100), Windows()->GetWindowRect(3));
    EXPECT_EQ(0, GetGUIControlState().hotControl) << "the release ends the drag";
}

TEST_F(GUIPass, TabCyclesKeyboardFocusOverTheBehaviours)
{
    MonoBehaviour* a = Probe("A", 0);
    MonoBehaviour* b = Probe("B", 1);
    SetInt(a, "focusables", 2);
    SetInt(b, "focusables", 1);
    // Control IDs exist only after a pass has run the scripts, so one harmless event comes before
    // the entries are read.
    Dispatch(kGUIEventMouseUp);
    const ControlIDEntry* aEntries = a->GetObjectGUIState()->ids.GetEntries().data();
    // Copied out as plain numbers, because later passes may change the entry arrays.
    const int a0 = aEntries[0].controlID, a1 = aEntries[1].controlID;
    const int b0 = b->GetObjectGUIState()->ids.GetEntries()[0].controlID;
    // With nothing focused the first Tab takes A's first control; the fourth wraps from B's
    // control back to the start.
    const int forward[] = { a0, a1, b0, a0 };
    for (int expected : forward)
    {
        // Character 9 is the tab character.
        Dispatch(kGUIEventKeyDown, Vector2f(), 9);
        EXPECT_EQ(expected, KeyboardControl());
    }
    // Modifier 1 stands for Shift here. The loop ended on a0, the first control, so going back
    // wraps to b0, the last.
    Dispatch(kGUIEventKeyDown, Vector2f(), 9, 1);
    EXPECT_EQ(b0, KeyboardControl()) << "Shift-Tab goes back";
}

TEST_F(GUIPass, EventsQueuedDuringThePassRunInTheSameDispatch)
{
    MonoBehaviour* a = Probe("A", 1);
    SetInt(a, "queueOn", kGUIEventMouseDown);
    const std::string log = Dispatch(kGUIEventMouseDown);
    // The second Layout shows that the key press queued by the script gets a full pass of its own
    // instead of joining the running one.
    EXPECT_EQ("A:Layout;A:MouseDown;A:Layout;A:KeyDown;", log);
    EXPECT_EQ(0u, GetGUIManager().GetQueuedEventCount());
}

TEST_F(GUIPass, TheQueueKeepsMovesAsTheLastEventDropsIgnoreAndStampsPresses)
{
    GUIManager& manager = GetGUIManager();
    InputEvent move;
    move.type = kGUIEventMouseMove;
    move.mousePosition = Vector2f(3, 4);
    manager.QueueEvent(move);
    EXPECT_EQ(0u, manager.GetQueuedEventCount());
    EXPECT_EQ(Vector2f(3, 4), manager.GetLastEvent().mousePosition);
    // The type is left at its default, which the queue drops: neither the count nor the last
    // position changes.
    InputEvent ignore;
    ignore.mousePosition = Vector2f(9, 9);
    manager.QueueEvent(ignore);
    EXPECT_EQ(0u, manager.GetQueuedEventCount());
    EXPECT_EQ(Vector2f(3, 4), manager.GetLastEvent().mousePosition);

    // Without GUI scripts a pass only clears the mouse-used flag.
    InputEvent press;
    press.type = kGUIEventMouseDown;
    manager.QueueEvent(press);
    EXPECT_EQ(1u, manager.GetQueuedEventCount());
    manager.DispatchQueuedEvents();
    EXPECT_FALSE(manager.GetMouseUsed());
    EXPECT_EQ(nullptr, manager.GetSavedState().m_Windows);
}

TEST_F(GUIPass, ButtonIDsStayTheSameOverFramesAndAClickReachesTheScript)
{
    MonoBehaviour* a = Probe("A", 1);
    SetInt(a, "buttons", 2);
    std::vector<int> first;
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        // The point (20, 15) is inside button 0. The press is used but reports no click; that
        // comes with the release over the same button.
        EXPECT_EQ("A:Layout;A:MouseDown;", Dispatch(kGUIEventMouseDown, Vector2f(20, 15)));
        EXPECT_TRUE(GetGUIManager().GetMouseUsed());
        EXPECT_EQ("A:Layout;A:MouseUp;A:clicked0;", Dispatch(kGUIEventMouseUp, Vector2f(20, 15)));
        Repaint();
        const dynamic_array<ControlIDEntry>& entries = a->GetObjectGUIState()->ids.GetEntries();
        // Two entries for two buttons: running layout, events and repaint over the same script
        // adds no further IDs.
        ASSERT_EQ(2u, entries.size());
        std::vector<int> ids = { entries[0].controlID, entries[1].controlID };
        if (frame == 0)
            first = ids;
        EXPECT_EQ(first, ids);
    }
    // The press on the second button, released on the first: no click.
    Dispatch(kGUIEventMouseDown, Vector2f(20, 45));
    EXPECT_EQ("A:Layout;A:MouseUp;", Dispatch(kGUIEventMouseUp, Vector2f(20, 15)));
}
