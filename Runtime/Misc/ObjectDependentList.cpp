/*
 * Keeps two-way links between a list and the nodes or other lists that depend on it. An entry
 * holds its partner and the index of the entry pointing back; a node, marked by -1, stores its own
 * index instead. Moving an entry therefore means correcting its partner's index at once, and
 * NotifyAll walks backwards so that such moves do not disturb it.
 */
#include "Runtime/Misc/ObjectDependentList.h"
#include <algorithm>
#include "Runtime/BaseClasses/MessageHandler.h"

void ObjectDependentNode::Remove()
{
    if (m_List != nullptr)
        m_List->RemoveAt(m_Index);
    // RemoveAt leaves the node's own fields alone, so they are reset here; a second Remove then
    // does nothing.
    m_List = nullptr;
    m_Index = -1;
}

void ObjectDependentList::AddNode(ObjectDependentNode& node)
{
    node.Remove();
    Entry entry = { &node, -1 };
    m_Entries.push_back(entry);
    node.m_List = this;
    node.m_Index = int(m_Entries.size()) - 1;
}

void ObjectDependentList::Link(ObjectDependentList& a, ObjectDependentList& b)
{
    int positionInA = int(a.m_Entries.size());
    // A list linked to itself gets both entries in one array: with 3 held, they land at 3 and 4
    // and point at each other.
    int positionInB = &a == &b ? positionInA + 1 : int(b.m_Entries.size());
    Entry toB = { &b, positionInB };
    a.m_Entries.push_back(toB);
    Entry toA = { &a, positionInA };
    b.m_Entries.push_back(toA);
}

void ObjectDependentList::RemoveAt(int index)
{
    int last = int(m_Entries.size()) - 1;
    if (index < 0 || index > last)
        return;
    if (index != last)
    {
        // The last entry fills the gap: removing index 0 from [a, b, c] gives [c, b], and c learns
        // its new index.
        m_Entries[index] = m_Entries[last];
        const Entry& moved = m_Entries[index];
        if (moved.partnerIndex == -1)
            static_cast<ObjectDependentNode*>(moved.partner)->m_Index = index;
        else
            static_cast<ObjectDependentList*>(moved.partner)->m_Entries[moved.partnerIndex].partnerIndex = index;
    }
    m_Entries.pop_back();
}

void ObjectDependentList::Clear()
{
    // Taken from the back, so a link of this list to itself stays consistent while it goes.
    while (!m_Entries.empty())
    {
        Entry entry = m_Entries.back();
        m_Entries.pop_back();
        if (entry.partnerIndex == -1)
        {
            ObjectDependentNode* node = static_cast<ObjectDependentNode*>(entry.partner);
            node->m_List = nullptr;
            node->m_Index = -1;
        }
        else
            static_cast<ObjectDependentList*>(entry.partner)->RemoveAt(entry.partnerIndex);
    }
    m_Entries.clear_dealloc();
}

void ObjectDependentList::NotifyAll(const MessageIdentifier& message)
{
    MessageHandler* handler = GetMessageHandlerPtr();
    if (handler == nullptr)
        return;
    int position = int(m_Entries.size()) - 1;
    while (position >= 0)
    {
        const Entry& entry = m_Entries[position];
        Object* owner = entry.partnerIndex == -1
            ? static_cast<ObjectDependentNode*>(entry.partner)->GetOwner()
            : static_cast<ObjectDependentList*>(entry.partner)->GetOwner();
        MessageData data;
        handler->HandleMessage(owner, message, data);
        // Partners may have removed themselves: continue below the current position, inside the list.
        int count = int(m_Entries.size());
        // When the current partner leaves, the entry moved into its place has been heard already.
        // In [a, b, c, d, e], d leaving at 3 puts e there and the walk goes on at 2.
        position = std::min(count - 1, position - 1);
    }
}
