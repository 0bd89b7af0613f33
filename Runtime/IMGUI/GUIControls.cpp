/*
 * Implements button, toggle and label as functions called once per event, with nothing kept
 * between calls except what GUIState holds. Button and toggle share HandleClickable, in which a
 * press claims the hot control, a release gives it up and a repaint draws. Handled input is marked
 * by setting the event's type to used, so controls that run later do not react to it. The label
 * takes no control id and acts on repaint only.
 */
#include "Runtime/IMGUI/GUIControls.h"

#include "Runtime/Input/IMGUI/GUIContent.h"
#include "Runtime/Input/IMGUI/GUIState.h"
#include "Runtime/Input/IMGUI/GUIStyle.h"

namespace
{
    enum { kSpace = 32 };

    bool MouseInside(const GUIState& state, const Rectf& position)
    {
        const Vector2f& mouse = state.GetEvent().mousePosition;
        return position.Contains(mouse.x, mouse.y);
    }

    // What a button or toggle does with the event; `clicked` is set when it changes its value.
    void HandleClickable(GUIState& state, const Rectf& position, int controlID, const GUIContent& content, GUIStyle& style, bool on,
        bool& clicked)
    {
        InputEvent& event = state.GetEvent();
        clicked = false;
        switch (state.GetTypeForControl(event.type, controlID))
        {
        case kGUIEventMouseDown:
            if (MouseInside(state, position))
            {
                // Being hot ties the coming drag and release to this control, wherever the mouse
                // goes in between.
                state.SetHotControl(controlID);
                event.type = kGUIEventUsed;
            }
            break;
        case kGUIEventMouseUp:
            if (state.GetHotControl() == controlID)
            {
                // Given up even when the release is outside, so the control does not stay hot.
                // Pressing inside and releasing outside is thus consumed but changes nothing.
                state.SetHotControl(0);
                event.type = kGUIEventUsed;
                if (MouseInside(state, position))
                {
                    state.m_Changed = true;
                    clicked = true;
                }
            }
            break;
        case kGUIEventMouseDrag:
            // Consumed while held, so that a drag begun on this control does not act on another
            // one.
            if (state.GetHotControl() == controlID)
                event.type = kGUIEventUsed;
            break;
        case kGUIEventKeyDown:
            // Acts on the key press itself, and only with keyboard focus; the hot control is not
            // involved.
            if (event.character == kSpace && state.m_KeyboardControl == controlID)
            {
                event.type = kGUIEventUsed;
                state.m_Changed = true;
                clicked = true;
            }
            break;
        case kGUIEventRepaint:
            style.Draw(state, position, content, controlID, on);
            break;
        default:
            break;
        }
    }
}

bool DoButton(GUIState& state, const Rectf& position, const GUIContent& content, GUIStyle& style)
{
    const int id = state.GetControlID(kGUIButtonHint, kFocusNative, position);
    bool clicked;
    HandleClickable(state, position, id, content, style, false, clicked);
    return clicked;
}

bool DoToggle(GUIState& state, const Rectf& position, int controlID, bool value, const GUIContent& content, GUIStyle& style)
{
    bool clicked;
    HandleClickable(state, position, controlID, content, style, value, clicked);
    // The caller stores the result: value true with a click gives false, and on any other event
    // value comes back unchanged.
    return clicked ? !value : value;
}

void DoLabel(GUIState& state, const Rectf& position, const GUIContent& content, GUIStyle& style)
{
    if (state.GetEvent().type != kGUIEventRepaint)
        return;
    style.Draw(state, position, content, false, false, false, false);
    if (content.m_Tooltip.length == 0)
        return;
    const Vector2f& mouse = state.GetEvent().mousePosition;
    // The position alone is not enough, since part of the label may be clipped away; the mouse
    // must also be over the visible area.
    if (position.Contains(mouse.x, mouse.y) && state.m_ClipState.GetVisibleRect().Contains(mouse.x, mouse.y))
        state.SetMouseTooltip(content.m_Tooltip);
}
