#pragma once

#include <cstddef>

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

// A list node that carries the object it stands for.
template<class T>
class ListNode : public ListElement
{
public:
    explicit ListNode(T* data = nullptr) : m_Data(data) {}
    T* GetData() const { return m_Data; }
    void SetData(T* data) { m_Data = data; }

private:
    T* m_Data;
};

// An intrusive list of ListNode<T>: a sentinel whose links point at itself when empty.
template<class T>
class List
{
public:
    List() { m_Sentinel.MakeSentinel(); }
    ~List() { clear(); }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // Appends the node, unlinking it from any list first.
    void push_back(ListNode<T>& node)
    {
        if (&node != &m_Sentinel)
            m_Sentinel.InsertBefore(node);
    }
    // Links the node first, unlinking it from any list first.
    void push_front(ListNode<T>& node)
    {
        if (&node == &m_Sentinel)
            return;
        if (empty())
            m_Sentinel.InsertBefore(node);
        else
            m_Sentinel.GetNext()->InsertBefore(node);
    }
    // The first node; null when empty.
    ListNode<T>* front() const { return empty() ? nullptr : static_cast<ListNode<T>*>(m_Sentinel.GetNext()); }
    bool empty() const { return m_Sentinel.GetNext() == &m_Sentinel; }
    size_t size_slow() const
    {
        size_t n = 0;
        for (const ListElement* e = m_Sentinel.GetNext(); e != &m_Sentinel; e = e->GetNext())
            ++n;
        return n;
    }
    // Calls f(node) for every node; the next node is taken first, so f may unlink its node.
    template<class F>
    void ForEach(F f)
    {
        for (ListElement* e = m_Sentinel.GetNext(); e != &m_Sentinel;)
        {
            ListElement* next = e->GetNext();
            f(*static_cast<ListNode<T>*>(e));
            e = next;
        }
    }
    // Unlinks every node, clearing its links; the nodes stay their owners'.
    void clear()
    {
        for (ListElement* e = m_Sentinel.GetNext(); e != &m_Sentinel && e != nullptr;)
        {
            ListElement* next = e->GetNext();
            e->ClearLinks();
            e = next;
        }
        m_Sentinel.MakeSentinel();
    }

private:
    ListElement m_Sentinel;
};
