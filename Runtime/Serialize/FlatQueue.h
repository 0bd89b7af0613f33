#pragma once

#include <algorithm>
#include <cstddef>
#include "Runtime/Utilities/dynamic_array.h"

// A first-in first-out list of plain items in one array: appended at the back, taken from the
// front, indexed from the front. The room taken items leave is reused once the array is full
// (they are moved out then), and the array starts over whenever the list empties, so a list
// that fills and drains keeps one block of memory instead of a block per few items.
template<class T>
class FlatQueue
{
public:
    explicit FlatQueue(MemoryLabel label) : m_Items(label) {}

    size_t size() const { return m_Items.size() - m_Head; }
    bool empty() const { return m_Items.size() == m_Head; }
    T& operator[](size_t index) { return m_Items[m_Head + index]; }
    const T& operator[](size_t index) const { return m_Items[m_Head + index]; }
    T& front() { return m_Items[m_Head]; }
    T& back() { return m_Items.back(); }
    const T* begin() const { return m_Items.begin() + m_Head; }
    const T* end() const { return m_Items.end(); }

    // Room for count more items (a batch about to be appended); false when the memory is not
    // there.
    bool reserve(size_t count)
    {
        if (m_Items.size() + count <= m_Items.capacity())
            return true;
        Compact();
        if (m_Items.size() + count <= m_Items.capacity())
            return true;
        return m_Items.reserve(std::max(m_Items.size() + count, m_Items.capacity() * 2));
    }
    // Room for one more item, the array doubling when it must grow; false when the memory is not
    // there.
    bool reserve_one()
    {
        if (m_Items.size() < m_Items.capacity())
            return true;
        if (m_Head * 2 >= m_Items.size())
            Compact();
        if (m_Items.size() < m_Items.capacity())
            return true;
        return m_Items.reserve(m_Items.capacity() == 0 ? 16 : m_Items.capacity() * 2);
    }
    // Appends a value-initialised item; false (and nothing appended) when the memory is not there.
    bool emplace_back()
    {
        if (!reserve_one())
            return false;
        m_Items.push_back(T());
        return true;
    }
    void pop_front()
    {
        if (++m_Head == m_Items.size())
            clear();
    }
    // An emptied list keeps its block for the next items unless it grew past kKeptBytes.
    void clear()
    {
        if (m_Items.capacity() * sizeof(T) > kKeptBytes)
            m_Items.clear_dealloc();
        else
            m_Items.clear();
        m_Head = 0;
    }

private:
    static const size_t kKeptBytes = 1024 * 1024;

    void Compact()
    {
        if (m_Head == 0)
            return;
        m_Items.erase(m_Items.begin(), m_Items.begin() + m_Head);
        m_Head = 0;
    }

    dynamic_array<T> m_Items;
    size_t m_Head = 0;
};
