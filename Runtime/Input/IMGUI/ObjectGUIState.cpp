/*
 * Hands out control IDs by matching hints from a read position that moves forward through the list
 * until BeginOnGUI rewinds it, so passes asking for the same hints in the same order get the same
 * IDs.
 */
#include "Runtime/Input/IMGUI/ObjectGUIState.h"

#include "Runtime/Input/IMGUI/GUIState.h"

IDList::IDList() : m_Entries(kMemDefault), m_Position(0), m_Last(-1)
{
}

int IDList::CalculateNextFromHintList(GUIControlState& controls, int hint, bool focusable)
{
    for (int i = m_Position; i < int(m_Entries.size()); ++i)
    {
        if (m_Entries[i].hint != hint)
            continue;
        // With hints 5, 7, 9 and the position at 0, asking for 9 moves it to 3; asking for 5 after
        // that appends a new entry.
        m_Position = i + 1;
        m_Last = i;
        if (m_Entries[i].controlID != 0)
            return m_Entries[i].controlID;
        break;
    }
    ControlIDEntry entry;
    entry.hint = hint;
    entry.controlID = controls.nextPermanentControlID++;
    entry.focusable = focusable;
    entry.rect = Rectf(-1.0f, -1.0f, -1.0f, -1.0f);
    m_Entries.push_back(entry);
    m_Position = int(m_Entries.size());
    m_Last = m_Position - 1;
    return entry.controlID;
}

ControlIDEntry* IDList::GetLastEntry()
{
    return m_Last >= 0 && m_Last < int(m_Entries.size()) ? &m_Entries[m_Last] : nullptr;
}

void ObjectGUIState::BeginOnGUI()
{
    ids.BeginOnGUI();
    tabStep = kTabSearching;
    firstFocusable = lastFocusable = previousFocusable = nextFocusable = -1;
    hasFocus = false;
}
