/*
 * Keeps script windows alive between GUI events and runs their functions later than their
 * declaration. DoWindow stores the rectangle, the pinned managed objects and a snapshot of the GUI
 * state in a GUIWindow, and RunWindow replays them. On Layout, BeginWindows clears m_Used,
 * DoWindow sets it and EndWindows deletes the windows still unset, so declarations must fall
 * between the two calls. BeginWindows hands an input event to one target window; EndWindows does
 * layout and painting, and DrawModalWindow paints the modal window afterwards. m_CurrentWindow is
 * set only while a window runs, which DragWindow depends on.
 */
#include "Runtime/IMGUI/GUIWindows.h"

#include "Runtime/ExportGenerated/GUIStyleBindings.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"
#include "Runtime/Input/IMGUI/GUIWindowSet.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingWrappers.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // The mouse offset from the dragged window's origin, and its size, at drag start.
    Vector2f s_DragOffset;
    Vector2f s_DragSize;

    // Resolves the handles to objects just before the call. Skin and style are optional and go
    // over as null when their handle is 0; the function needs no such test because RunWindow skips
    // windows without a delegate. The argument order must match the managed method's signature.
    void CallWindowDelegate(GUIWindow& window)
    {
        ScriptingMethodPtr method = GetCommonScriptingClasses().callWindowDelegate;
        if (method == nullptr)
            return;
        ScriptingInvocation invocation(method);
        invocation.Arguments().AddObject(ScriptingGCHandleGetTarget(window.m_Delegate));
        invocation.Arguments().AddInt(window.m_ID);
        invocation.Arguments().AddObject(window.m_Skin != 0 ? ScriptingGCHandleGetTarget(window.m_Skin) : nullptr);
        invocation.Arguments().AddInt(window.m_ForceRect ? 1 : 0);
        invocation.Arguments().AddFloat(window.m_Position.width);
        invocation.Arguments().AddFloat(window.m_Position.height);
        invocation.Arguments().AddObject(window.m_Style != 0 ? ScriptingGCHandleGetTarget(window.m_Style) : nullptr);
        MonoException* exception = nullptr;
        invocation.Invoke(&exception);
    }

    // Holds the managed call until SetGUIWindowCallback replaces it, so a test or host can run
    // windows without a scripting runtime.
    GUIWindowCallback s_Callback = &CallWindowDelegate;

    // Zeroing each handle after freeing it makes repeated calls harmless: DoWindow, the end of a
    // pass and DeleteWindow may all release the same window.
    void ReleaseHandles(GUIWindow& window)
    {
        uint32_t* handles[3] = { &window.m_Delegate, &window.m_Skin, &window.m_Style };
        for (uint32_t* handle : handles)
            if (*handle != 0)
            {
                ScriptingGCHandleFree(*handle);
                *handle = 0;
            }
    }

    // A null object gives 0, the value that ReleaseHandles and RunWindow read as "nothing held".
    uint32_t Pin(MonoObject* object)
    {
        return object != nullptr ? ScriptingGCHandleNewPinned(object) : 0;
    }

    // The handles go first, while the window still holds their numbers.
    void DeleteWindow(GUIWindow* window)
    {
        ReleaseHandles(*window);
        KESTO_DELETE(window, kMemDefault);
    }

    // The GUI state's colours, enabled flag and matrix, kept across a window pass.
    struct SavedGUIValues
    {
        explicit SavedGUIValues(GUIState& state)
            : state(state), color(state.m_Color), background(state.m_BackgroundColor), content(state.m_ContentColor),
              enabled(state.m_Enabled), matrix(state.m_ClipState.GetMatrix())
        {
        }
        // Must be called explicitly, as there is no destructor to do it. The matrix goes back
        // through SetMatrix with the event rather than by plain assignment, the same way RunWindow
        // and WindowUnderMouse change it.
        void Restore()
        {
            state.m_Color = color;
            state.m_BackgroundColor = background;
            state.m_ContentColor = content;
            state.m_Enabled = enabled;
            state.m_ClipState.SetMatrix(state.GetEvent(), matrix);
        }
        GUIState& state;
        ColorRGBA color, background, content;
        bool enabled;
        Matrix4x4f matrix;
    };

    bool MouseInside(const GUIState& state, const Rectf& rect)
    {
        const Vector2f& mouse = state.GetEvent().mousePosition;
        return rect.Contains(mouse.x, mouse.y);
    }

    // The modal window when the mouse is over it; else the front-most window under the mouse in
    // that window's own GUI space.
    GUIWindow* WindowUnderMouse(GUIState& state, GUIWindowSet& windows)
    {
        if (windows.m_ModalWindow != nullptr && MouseInside(state, windows.m_ModalWindow->m_Position))
            return windows.m_ModalWindow;
        // The list is sorted front to back, so the first hit is the top window. Each step leaves
        // that window's matrix set in the clip state, so callers have to restore the saved values
        // before other GUI code runs.
        for (GUIWindow* window : windows.m_Windows)
        {
            state.m_ClipState.SetMatrix(state.GetEvent(), window->m_Matrix);
            if (MouseInside(state, window->m_Position))
                return window;
        }
        return nullptr;
    }

    // Runs the window's callback for the current event, inside its own clip and GUI state.
    void RunWindow(GUIState& state, GUIWindow& window)
    {
        GUIWindowSet& windows = *state.m_Windows;
        InputEvent& event = state.GetEvent();
        // The window runs after the script that declared it has moved on, so the colours, enabled
        // flag and matrix come from the snapshot DoWindow took.
        state.m_Color = window.m_Color;
        state.m_BackgroundColor = window.m_BackgroundColor;
        state.m_ContentColor = window.m_ContentColor;
        state.m_Enabled = window.m_Enabled;
        state.m_ClipState.SetMatrix(event, window.m_Matrix);
        windows.m_CurrentWindow = &window;

        const bool focused = windows.m_FocusedWindow == window.m_ID;
        if (event.type == kGUIEventRepaint && MouseInside(state, window.m_Position))
            state.m_MouseUsed = true;
        const bool focusShownBefore = state.m_KeyboardFocusShown;
        // While the background is drawn, focus shows only if this window is focused and focus was
        // already being shown. Inside the callback below, the window's own focus alone decides.
        // The former value returns at the end.
        state.m_KeyboardFocusShown = focused && focusShownBefore;
        // Drawn before the clip is pushed, because m_Position and the mouse are still in the
        // surrounding space here. After the push, coordinates count from the window's corner.
        if (event.type == kGUIEventRepaint && window.m_Style != 0)
            if (GUIStyle* style = GetGUIStyleRecord(ScriptingGCHandleGetTarget(window.m_Style)))
                style->Draw(state, window.m_Position, window.m_Title, MouseInside(state, window.m_Position), false, focused, false);

        state.m_ClipState.Push(event, window.m_Position, Vector2f(), Vector2f(), false);
        // Windows may run inside another object's GUI, so the outer ObjectGUIState is remembered
        // and put back after EndOnGUI. Each window brings its own, which keeps its layout and
        // control state apart from the others.
        ObjectGUIState* previous = state.m_ObjectGUIState;
        state.BeginOnGUI(&window.m_ObjectGUIState);
        state.m_KeyboardFocusShown = focused;
        if (window.m_Delegate != 0 && s_Callback != nullptr)
            s_Callback(window);
        state.EndOnGUI();
        state.m_ObjectGUIState = previous;
        state.m_ClipState.Pop(event);
        windows.m_CurrentWindow = nullptr;
        state.m_KeyboardFocusShown = focusShownBefore;
    }
}

// Null brings back the managed call, so s_Callback itself never becomes null.
void SetGUIWindowCallback(GUIWindowCallback callback)
{
    s_Callback = callback != nullptr ? callback : &CallWindowDelegate;
}

// Finds or creates the window with this id and refreshes it; the window's function does not run
// here. The returned rectangle is the one to pass in next time, or a dragged window jumps back.
Rectf DoWindow(GUIState& state, int id, const Rectf& clientRect, MonoObject* function, const GUIContent& title, MonoObject* style,
    MonoObject* skin, bool forceRect, bool modal)
{
    if (state.m_Windows == nullptr)
        state.m_Windows = KESTO_NEW(GUIWindowSet, kMemDefault)();
    GUIWindowSet& windows = *state.m_Windows;
    GUIWindow* window = windows.FindWindow(id);
    if (window == nullptr)
    {
        // A second new modal window is refused outright: nothing is created and the caller gets
        // its own rectangle back. An existing window that asks to become modal while another one
        // is takes the branch further down, where it logs an error but stays an ordinary window
        // and is still updated.
        if (modal && windows.m_ModalWindow != nullptr)
        {
            ErrorString("You cannot show two modal windows at once");
            return clientRect;
        }
        window = KESTO_NEW(GUIWindow, kMemDefault)(id);
        if (modal)
            windows.m_ModalWindow = window;
        else
        {
            windows.m_Windows.push_back(window);
            windows.m_NeedsSorting = true;
        }
    }
    else if (modal && windows.m_ModalWindow != window)
    {
        if (windows.m_ModalWindow == nullptr)
        {
            // The modal window lives outside m_Windows. Leaving it in the list as well would run
            // it twice on Layout and give it two owners at deletion.
            windows.RemoveFromList(window);
            windows.m_NeedsSorting = true;
            windows.m_ModalWindow = window;
        }
        else
            ErrorString("Attempting to show modal windows at once; the newer windows will not be modal");
    }

    // A move outranks the script's rectangle for one declaration only. Moved to (7, 7) and
    // declared at (0, 0), the window returns (7, 7) once; declared at (0, 0) again, it returns (0,
    // 0).
    if (window->m_Moved)
        window->m_Moved = false;
    else
        window->m_Position = clientRect;
    window->m_Title = title;
    // The same id is declared again on later events, so the handles of the previous declaration
    // must be freed before new ones overwrite them.
    ReleaseHandles(*window);
    window->m_Delegate = Pin(function);
    window->m_Skin = Pin(skin);
    window->m_Style = Pin(style);
    window->m_Used = true;
    window->m_Enabled = state.m_Enabled;
    window->m_Color = state.m_Color;
    window->m_BackgroundColor = state.m_BackgroundColor;
    window->m_ContentColor = state.m_ContentColor;
    window->m_Matrix = state.m_ClipState.GetMatrix();
    window->m_ForceRect = forceRect;
    return window->m_Position;
}

void DragWindow(GUIState& state, const Rectf& dragRect)
{
    GUIWindow* window = state.m_Windows != nullptr ? state.m_Windows->m_CurrentWindow : nullptr;
    if (window == nullptr)
    {
        ErrorString("Dragwindow can only be called within a window callback");
        return;
    }
    // Taken before the switch, so the call uses up one control ID on every event type and the
    // controls after it keep theirs.
    const int id = state.GetControlID(0, kFocusPassive);
    InputEvent& event = state.GetEvent();
    const Vector2f& absolute = state.m_ClipState.GetAbsoluteMousePosition();
    switch (state.GetTypeForControl(event.type, id))
    {
    case kGUIEventMouseDown:
        // Both the area and the mouse are in the window's own coordinates, since the callback runs
        // inside the window's clip.
        if (dragRect.Contains(event.mousePosition.x, event.mousePosition.y))
        {
            state.SetHotControl(id);
            event.type = kGUIEventUsed;
            // The offset is kept in absolute space, where the mouse is measured, so the window's
            // corner goes through its matrix first. Two statics are enough because only the hot
            // control drags.
            const Vector3f origin = window->m_Matrix.MultiplyPoint3(Vector3f(window->m_Position.x, window->m_Position.y, 0.0f));
            s_DragOffset = Vector2f(absolute.x - origin.x, absolute.y - origin.y);
            s_DragSize = Vector2f(window->m_Position.width, window->m_Position.height);
        }
        break;
    case kGUIEventMouseDrag:
        if (state.GetHotControl() == id)
        {
            Matrix4x4f inverse;
            if (!Matrix4x4f::InvertFull(window->m_Matrix, inverse))
                inverse.SetIdentity();
            // Back from absolute space to the window's own. With a matrix scaling by 2, a window
            // at (100, 50) has its corner at (200, 100). Pressed at (210, 105), the offset is (10,
            // 5); dragged to (230, 125), the corner becomes (220, 120) and the position (110, 60).
            const Vector3f p = inverse.MultiplyPoint3(Vector3f(absolute.x - s_DragOffset.x, absolute.y - s_DragOffset.y, 0.0f));
            window->m_Position = Rectf(p.x, p.y, s_DragSize.x, s_DragSize.y);
            // Without this flag the next DoWindow would overwrite the dragged position with the
            // script's rectangle.
            window->m_Moved = true;
            event.type = kGUIEventUsed;
        }
        break;
    case kGUIEventMouseUp:
        if (state.GetHotControl() == id)
        {
            state.SetHotControl(0);
            event.type = kGUIEventUsed;
        }
        break;
    default:
        break;
    }
}

// Chooses the window for an input event and runs it before the caller goes on to other GUI code.
// Painting is left to EndWindows, so a Repaint only settles hovering here.
void BeginWindows(GUIState& state, bool setUpClip, bool ignoreModal)
{
    if (state.m_Windows == nullptr)
        return;
    GUIWindowSet& windows = *state.m_Windows;
    InputEvent& event = state.GetEvent();
    GUIWindow* modal = ignoreModal ? nullptr : windows.m_ModalWindow;
    // Saved before the clip is set up and restored before it is ended, so the caller gets back its
    // own matrix and colours.
    SavedGUIValues saved(state);
    if (setUpClip)
        state.m_ClipState.BeginOnGUI(event);
    windows.SortIfNeeded();

    GUIWindow* target = nullptr;
    const bool hot = state.GetHotControl() != 0;
    switch (event.type)
    {
    case kGUIEventMouseDown:
        // Cleared first, so a press outside every window takes the focus away.
        windows.m_FocusedWindow = -1;
        target = modal != nullptr ? modal : WindowUnderMouse(state, windows);
        if (target != nullptr)
        {
            // Sorted depths count up from 0, so -1 puts the pressed window ahead of all others in
            // the list.
            target->m_Depth = -1;
            windows.m_FocusedWindow = target->m_ID;
            windows.SortNow();
        }
        break;
    case kGUIEventMouseUp:
    case kGUIEventMouseMove:
    case kGUIEventMouseDrag:
        if (modal != nullptr)
            target = modal;
        else if (hot)
            target = windows.FindWindow(windows.m_FocusedWindow);
        else
            target = WindowUnderMouse(state, windows);
        break;
    case kGUIEventScrollWheel:
    case kGUIEventDragUpdated:
    case kGUIEventDragPerform:
    case kGUIEventDragExited:
        target = modal != nullptr ? modal : WindowUnderMouse(state, windows);
        break;
    case kGUIEventRepaint:
    {
        const bool noneUnder = WindowUnderMouse(state, windows) == nullptr;
        // Controls outside the windows may react to hovering only if no window covers the mouse
        // and no modal window blocks them.
        state.GetControlState().mouseHoverAllowed = (ignoreModal || windows.m_ModalWindow == nullptr) && noneUnder;
        // The hit test above has changed the matrix, so it is put back before the early return.
        saved.Restore();
        if (setUpClip)
            state.m_ClipState.EndOnGUI(event);
        return;
    }
    case kGUIEventLayout:
        // Windows start each Layout as unused; DoWindow marks those still declared, and EndWindows
        // removes the rest.
        for (GUIWindow* window : windows.m_Windows)
            window->m_Used = false;
        if (!ignoreModal && windows.m_ModalWindow != nullptr)
            windows.m_ModalWindow->m_Used = false;
        break;
    default:
        // Events without a place on screen, such as keys, go to the focused window.
        target = modal != nullptr ? modal : windows.FindWindow(windows.m_FocusedWindow);
        break;
    }

    // A window whose handles were released after an earlier pass has no function to call and is
    // skipped.
    if (target != nullptr && target->m_Delegate != 0)
        RunWindow(state, *target);
    if (modal != nullptr)
    {
        // Read again after the window ran: an event it used is now kGUIEventUsed and passes
        // untouched. What is left of the mouse input is hidden from the GUI behind the modal
        // window, except that a hot control still receives its move, drag and release.
        const int type = event.type;
        if (type == kGUIEventMouseDown || type == kGUIEventScrollWheel
            || ((type == kGUIEventMouseUp || type == kGUIEventMouseMove || type == kGUIEventMouseDrag) && state.GetHotControl() == 0))
            event.type = kGUIEventIgnore;
    }
    saved.Restore();
    if (setUpClip)
        state.m_ClipState.EndOnGUI(event);
}

void EndWindows(GUIState& state, bool ignoreModal)
{
    if (state.m_Windows == nullptr)
        return;
    GUIWindowSet& windows = *state.m_Windows;
    InputEvent& event = state.GetEvent();
    SavedGUIValues saved(state);
    GUIControlState& controls = state.GetControlState();
    if (event.type == kGUIEventRepaint)
    {
        // Any modal window counts as being under the mouse wherever it is, so no ordinary window
        // gets hovering while one exists.
        GUIWindow* under = windows.m_ModalWindow != nullptr ? windows.m_ModalWindow : WindowUnderMouse(state, windows);
        saved.Restore();
        // Runs from the end of the list, the rearmost window, to index 0, so the front window is
        // painted last and lies on top.
        for (size_t i = windows.m_Windows.size(); i-- > 0;)
        {
            GUIWindow* window = windows.m_Windows[i];
            controls.mouseHoverAllowed = window == under && windows.m_ModalWindow == nullptr;
            RunWindow(state, *window);
        }
        controls.mouseHoverAllowed = ignoreModal || windows.m_ModalWindow == nullptr;
    }
    else if (event.type == kGUIEventLayout)
    {
        // Going backwards keeps the indices still to be visited valid after an erase.
        for (size_t i = windows.m_Windows.size(); i-- > 0;)
            if (!windows.m_Windows[i]->m_Used)
            {
                DeleteWindow(windows.m_Windows[i]);
                windows.m_Windows.erase(windows.m_Windows.begin() + i);
            }
        // Drops the focus when its window has gone from the list and is not the modal one either.
        if (windows.m_FocusedWindow != -1 && windows.FindWindowInList(windows.m_FocusedWindow) == nullptr
            && (windows.m_ModalWindow == nullptr || windows.m_ModalWindow->m_ID != windows.m_FocusedWindow))
            windows.m_FocusedWindow = -1;
        if (!ignoreModal && windows.m_ModalWindow != nullptr && !windows.m_ModalWindow->m_Used)
        {
            DeleteWindow(windows.m_ModalWindow);
            windows.m_ModalWindow = nullptr;
        }
        windows.SortIfNeeded();
        if (!ignoreModal && windows.m_ModalWindow != nullptr)
            RunWindow(state, *windows.m_ModalWindow);
        for (size_t i = 0; i < windows.m_Windows.size(); ++i)
            RunWindow(state, *windows.m_Windows[i]);
    }
    saved.Restore();
    // After Layout the handles stay pinned, so a BeginWindows that comes before the next
    // declaration still finds a function to run. With a modal window waiting they are also kept,
    // because DrawModalWindow needs its function and style and releases them itself.
    if (event.type != kGUIEventLayout && (ignoreModal || windows.m_ModalWindow == nullptr))
        ReleaseWindowHandles(&windows);
}

void DrawModalWindow(GUIState& state)
{
    if (state.m_Windows == nullptr)
        return;
    GUIWindowSet& windows = *state.m_Windows;
    InputEvent& event = state.GetEvent();
    if (event.type == kGUIEventRepaint)
    {
        state.GetControlState().mouseHoverAllowed = true;
        if (windows.m_ModalWindow != nullptr)
        {
            SavedGUIValues saved(state);
            RunWindow(state, *windows.m_ModalWindow);
            saved.Restore();
        }
    }
    if (event.type != kGUIEventLayout)
        ReleaseWindowHandles(&windows);
}

void ReleaseWindowHandles(GUIWindowSet* windows)
{
    if (windows == nullptr)
        return;
    for (GUIWindow* window : windows->m_Windows)
        ReleaseHandles(*window);
    if (windows->m_ModalWindow != nullptr)
        ReleaseHandles(*windows->m_ModalWindow);
}
