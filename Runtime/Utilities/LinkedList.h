#pragma once

// An intrusive doubly linked list node. A list is a sentinel node whose links point at itself
// when empty; an unlinked element has null links.
class ListElement
{
public:
    ListElement() : m_Prev(nullptr), m_Next(nullptr) {}
    ~ListElement() { RemoveFromList(); }
    ListElement(const ListElement&) = delete;
    ListElement& operator=(const ListElement&) = delete;

    bool IsInList() const { return m_Next != nullptr; }
    ListElement* GetNext() const { return m_Next; }
    ListElement* GetPrev() const { return m_Prev; }

    // Makes this node an empty list's sentinel.
    void MakeSentinel() { m_Prev = m_Next = this; }
    // Links the element before this node (at the end when this is the sentinel).
    void InsertBefore(ListElement& element)
    {
        element.RemoveFromList();
        element.m_Next = this;
        element.m_Prev = m_Prev;
        m_Prev->m_Next = &element;
        m_Prev = &element;
    }
    void RemoveFromList()
    {
        if (m_Next == nullptr)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = m_Next = nullptr;
    }
    void ClearLinks() { m_Prev = m_Next = nullptr; }

private:
    ListElement* m_Prev;
    ListElement* m_Next;
};
