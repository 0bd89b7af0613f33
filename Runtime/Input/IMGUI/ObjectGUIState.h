#pragma once

// The per-script GUI state (one per behaviour with OnGUI and one inside every window): the list
// of control IDs handed out by hint, which keeps IDs stable between the layout, event and
// repaint passes and between frames, and the Tab bookkeeping of the current pass.
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

struct GUIControlState;

struct ControlIDEntry
{
    int hint;
    int controlID;
    bool focusable;
    Rectf rect;
};

class IDList
{
public:
    IDList();

    // From the read position on, the first entry with the hint gives its ID; without one a new
    // permanent ID is appended. The read position moves past the entry used.
    int CalculateNextFromHintList(GUIControlState& controls, int hint, bool focusable);
    void BeginOnGUI() { m_Position = 0; }
    // The entry CalculateNextFromHintList returned last.
    ControlIDEntry* GetLastEntry();

    int GetPosition() const { return m_Position; }
    const dynamic_array<ControlIDEntry>& GetEntries() const { return m_Entries; }

private:
    dynamic_array<ControlIDEntry> m_Entries;
    int m_Position;
    int m_Last;
};

enum GUITabStep
{
    kTabSearching = 1,
    kTabFoundFocused = 2,
    kTabFoundNext = 3,
};

struct ObjectGUIState
{
    ObjectGUIState() { BeginOnGUI(); }
    void BeginOnGUI();

    int tabStep;
    int firstFocusable;
    int lastFocusable;
    // The last focusable control before the focused one, and the first after it.
    int previousFocusable;
    int nextFocusable;
    bool hasFocus;
    IDList ids;
};
