/*
 * Turns a raw event type into the one GUI code may see, giving ignore when the GUI is disabled,
 * clipped or held by another hot control.
 */
#include "Runtime/IMGUI/GUIState.h"

namespace
{
enum
{
    kMouseDown = 0,
    kMouseUp = 1,
    kRepaint = 7,
    kLayout = 8,
    kDragUpdate = 9,
    kDragDrop = 10,
    kIgnore = 11,
    kUsed = 12,
};
}

GUIState& GetGUIState()
{
    static GUIState s_State;
    return s_State;
}

int GUIState::GetEventType(int rawType) const
{
    // Repaint, layout and used events still pass when disabled, so disabled controls are laid out
    // and drawn.
    if (!m_Enabled)
        return rawType == kRepaint || rawType == kLayout || rawType == kUsed ? rawType : int(kIgnore);
    if (!m_ClipEnabled && (rawType == kMouseDown || rawType == kMouseUp || rawType == kDragUpdate || rawType == kDragDrop))
        return kIgnore;
    return rawType;
}

int GUIState::GetEventTypeForControl(int rawType, int controlID) const
{
    if (m_HotControl == 0)
        return GetEventType(rawType);
    // Types from 7 up pass even when disabled.
    if (rawType > 6)
        return rawType;
    bool passes;
    // Outside the clip, types 4 to 6 also reach the keyboard control, while 0 to 3 reach just the
    // hot one.
    if (rawType >= 4)
        passes = m_Enabled && (m_ClipEnabled || controlID == m_HotControl || controlID == m_KeyboardControl);
    else if (rawType >= 0)
        passes = m_Enabled && (m_ClipEnabled || controlID == m_HotControl);
    else
        passes = false;
    return passes ? rawType : int(kIgnore);
}
