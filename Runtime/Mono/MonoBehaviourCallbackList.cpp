/*
 * Keeps behaviours in a ring of nodes closed by a head that belongs to no behaviour, so an empty
 * list is the head linked to itself and linking needs no null checks.
 */
#include "Runtime/Mono/MonoBehaviourCallbackList.h"

#include <vector>
#include "Runtime/BaseClasses/Behaviour.h"

MonoBehaviourCallbackList::MonoBehaviourCallbackList()
{
    m_Head.prev = m_Head.next = &m_Head;
}

MonoBehaviourCallbackList::~MonoBehaviourCallbackList()
{
    // Unlinks what is left, so no node keeps a pointer into the dead head.
    while (m_Head.next != &m_Head)
        m_Head.next->RemoveFromList();
    m_Head.prev = m_Head.next = nullptr;
}

void MonoBehaviourCallbackList::Add(BehaviourListNode& node)
{
    node.RemoveFromList();
    node.prev = m_Head.prev;
    node.next = &m_Head;
    m_Head.prev->next = &node;
    m_Head.prev = &node;
}

size_t MonoBehaviourCallbackList::Count() const
{
    size_t count = 0;
    for (const BehaviourListNode* node = m_Head.next; node != &m_Head; node = node->next)
        count++;
    return count;
}

void MonoBehaviourCallbackList::ForEach(Visit visit, void* userData)
{
    struct Entry
    {
        BehaviourListNode* node;
        Behaviour* owner;
        int32_t instanceID;
    };
    // The walk uses a copy because visit may add, unlink or destroy behaviours. The ID lookup must
    // precede IsInList, as a destroyed owner's node can no longer be read.
    std::vector<Entry> entries;
    for (BehaviourListNode* node = m_Head.next; node != &m_Head; node = node->next)
        entries.push_back({ node, node->owner, node->owner->GetInstanceID() });
    for (const Entry& entry : entries)
    {
        // Destroyed objects are gone from the table, and their nodes with them.
        if (Object::FindByInstanceID(entry.instanceID) != entry.owner || !entry.node->IsInList())
            continue;
        visit(*entry.owner, userData);
    }
}

MonoBehaviourCallbackList& GetRenderObjectBehaviourList()
{
    static MonoBehaviourCallbackList list;
    return list;
}
