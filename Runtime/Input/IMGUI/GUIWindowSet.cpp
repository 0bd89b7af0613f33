/*
 * Keeps the GUI windows ordered by depth and tracks focus, position and the modal window, which is
 * held apart from the list. A smaller depth is nearer the front. Bringing a window to the front or
 * back just changes its depth and marks the list; the order changes when SortIfNeeded or SortNow
 * runs.
 */
#include "Runtime/Input/IMGUI/GUIWindowSet.h"

#include <algorithm>
#include <limits>
#include "Runtime/Utilities/MemoryManager.h"

GUIWindowSet::GUIWindowSet() : m_Windows(kMemDefault)
{
}

GUIWindowSet::~GUIWindowSet()
{
    // The set owns its windows. The modal window is deleted separately, so it must not be in the
    // list as well, or it would be deleted twice.
    for (GUIWindow* window : m_Windows)
        KESTO_DELETE(window, kMemDefault);
    if (m_ModalWindow != nullptr)
        KESTO_DELETE(m_ModalWindow, kMemDefault);
}

GUIWindow* GUIWindowSet::FindWindowInList(int id) const
{
    for (GUIWindow* window : m_Windows)
        if (window->m_ID == id)
            return window;
    return nullptr;
}

GUIWindow* GUIWindowSet::FindWindow(int id) const
{
    // The modal window wins if a listed window has the same id.
    if (m_ModalWindow != nullptr && m_ModalWindow->m_ID == id)
        return m_ModalWindow;
    return FindWindowInList(id);
}

void GUIWindowSet::SortNow()
{
    std::sort(m_Windows.begin(), m_Windows.end(), [](const GUIWindow* a, const GUIWindow* b) { return a->m_Depth < b->m_Depth; });
    // Depths become 0, 1, 2 and so on, so repeated moves do not push them ever further out: -1, 0,
    // 2 turns into 0, 1, 2.
    for (size_t i = 0; i < m_Windows.size(); ++i)
        m_Windows[i]->m_Depth = int(i);
    m_NeedsSorting = false;
}

void GUIWindowSet::SortIfNeeded()
{
    if (m_NeedsSorting)
        SortNow();
}

void GUIWindowSet::BringWindowToFront(int id)
{
    GUIWindow* window = FindWindowInList(id);
    if (window == nullptr)
        return;
    int smallest = 0;
    for (const GUIWindow* other : m_Windows)
        smallest = std::min(smallest, other->m_Depth);
    // With depths 0, 1, 2 the window gets -1, and the next sort makes it 0.
    window->m_Depth = smallest - 1;
    m_NeedsSorting = true;
}

void GUIWindowSet::BringWindowToBack(int id)
{
    GUIWindow* window = FindWindowInList(id);
    if (window == nullptr)
        return;
    int greatest = 0;
    for (const GUIWindow* other : m_Windows)
        greatest = std::max(greatest, other->m_Depth);
    window->m_Depth = greatest + 1;
    m_NeedsSorting = true;
}

void GUIWindowSet::FocusWindow(int id)
{
    // While a modal window exists, no other id can take the focus.
    if (m_ModalWindow != nullptr && m_ModalWindow->m_ID != id)
        return;
    m_FocusedWindow = id;
}

Rectf GUIWindowSet::GetWindowRect(int id) const
{
    const GUIWindow* window = FindWindow(id);
    return window != nullptr ? window->m_Position : Rectf();
}

void GUIWindowSet::MoveWindow(int id, const Rectf& rect)
{
    GUIWindow* window = FindWindow(id);
    if (window == nullptr || window->m_Position == rect)
        return;
    window->m_Position = rect;
    window->m_Moved = true;
}

Rectf GUIWindowSet::GetWindowsBounds() const
{
    const float kMax = std::numeric_limits<float>::max();
    float left = kMax, top = kMax, right = -kMax, bottom = -kMax;
    auto add = [&](const GUIWindow* window) {
        const Rectf& r = window->m_Position;
        left = std::min(left, r.x);
        top = std::min(top, r.y);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    };
    for (const GUIWindow* window : m_Windows)
        add(window);
    if (m_ModalWindow != nullptr)
        add(m_ModalWindow);
    // No window was added. Subtracting the starting values would overflow to minus infinity, so
    // the empty result is spelled out.
    if (left == kMax)
        return Rectf(kMax, kMax, -kMax, -kMax);
    return Rectf(left, top, right - left, bottom - top);
}

void GUIWindowSet::RemoveFromList(GUIWindow* window)
{
    // Only the pointer is dropped; the window itself is not deleted.
    dynamic_array<GUIWindow*>::iterator it = std::find(m_Windows.begin(), m_Windows.end(), window);
    if (it != m_Windows.end())
        m_Windows.erase(it);
}
