#pragma once

// The windows a GUI remembers between frames: each one's rectangle, order, title, per-frame
// managed callback, skin and style, and the GUI state it was declared with; the focused window
// and the one modal window. The passes that declare, route, run and draw windows are in
// GUIWindows.h; this is their record and ordering.
#include <cstdint>
#include "Runtime/Input/IMGUI/GUIContent.h"
#include "Runtime/Input/IMGUI/ObjectGUIState.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

struct GUIWindow
{
    GUIWindow(int id) : m_ID(id) {}

    int m_ID;
    ObjectGUIState m_ObjectGUIState;
    Rectf m_Position;
    // Order key, smallest in front; the window's index in the list after every sort.
    int m_Depth = -1;
    GUIContent m_Title;
    // Declared during the current layout.
    bool m_Used = false;
    // Moved by dragging: the next declaration keeps this rectangle.
    bool m_Moved = false;
    bool m_ForceRect = false;
    // Pinned managed handles of this frame (0 = none): the window function, skin and style.
    // Released by the window passes; a window is never deleted while it holds one.
    uint32_t m_Delegate = 0;
    uint32_t m_Skin = 0;
    uint32_t m_Style = 0;
    // The GUI state the window was declared with.
    ColorRGBA m_Color;
    ColorRGBA m_BackgroundColor;
    ColorRGBA m_ContentColor;
    Matrix4x4f m_Matrix;
    bool m_Enabled = true;
};

class GUIWindowSet
{
public:
    GUIWindowSet();
    ~GUIWindowSet();
    GUIWindowSet(const GUIWindowSet&) = delete;
    GUIWindowSet& operator=(const GUIWindowSet&) = delete;

    // In the list or the modal slot.
    GUIWindow* FindWindow(int id) const;
    GUIWindow* FindWindowInList(int id) const;
    // Sorts by depth when needed and renumbers the depths 0, 1, ...
    void SortIfNeeded();
    void SortNow();

    void BringWindowToFront(int id);
    void BringWindowToBack(int id);
    // Refused while another window is modal.
    void FocusWindow(int id);
    Rectf GetWindowRect(int id) const;
    // Sets the rectangle, and the moved flag when it differs.
    void MoveWindow(int id, const Rectf& rect);
    // The union of every window's rectangle, started from an empty range.
    Rectf GetWindowsBounds() const;

    // Takes the window out of the list (it is not deleted).
    void RemoveFromList(GUIWindow* window);

    dynamic_array<GUIWindow*> m_Windows;
    int m_FocusedWindow = -1;
    bool m_NeedsSorting = false;
    GUIWindow* m_CurrentWindow = nullptr;
    GUIWindow* m_ModalWindow = nullptr;
};
