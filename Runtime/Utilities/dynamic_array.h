/*
 * Stores elements in one contiguous block and separates allocation from construction: reserve
 * obtains raw memory, and placement new and explicit destructor calls manage the elements in it.
 * Growth goes through reserve, which moves the elements to a new block and so invalidates pointers
 * and iterators. When memory runs out, most operations leave the array as it was and report
 * nothing, so callers compare sizes; emplace_back aborts instead. The label stays with its block,
 * because the block must be freed under the label it was allocated with.
 */
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <initializer_list>
#include <new>
#include <type_traits>
#include <utility>
#include "Runtime/Utilities/MemoryManager.h"

// The engine's growable array. Its storage comes from the memory manager under the array's
// label; capacity doubles on growth. Elements may be any movable type.
template<class T, size_t Alignment = alignof(T) < kDefaultMemoryAlignment ? size_t(kDefaultMemoryAlignment) : alignof(T)>
class dynamic_array
{
public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;
    typedef size_t size_type;

    dynamic_array() : m_Label(kMemDynamicArray) {}
    explicit dynamic_array(MemoryLabel label) : m_Label(label) {}
    dynamic_array(size_t count, const T& value, MemoryLabel label = kMemDynamicArray) : m_Label(label) { resize_initialized(count, value); }
    dynamic_array(std::initializer_list<T> values, MemoryLabel label = kMemDynamicArray) : m_Label(label)
    {
        reserve(values.size());
        for (const T& v : values)
            push_back(v);
    }
    // "dynamic_array<int> a { kMemFoo }" would otherwise make one element holding the label's
    // value: a label in braces is refused for number elements, as it is never meant as one.
    template<class L, std::enable_if_t<std::is_same_v<L, MemoryLabel> && std::is_arithmetic_v<T>, int> = 0>
    dynamic_array(std::initializer_list<L>) = delete;
    // Takes the source's label and reserves just its size, not its spare capacity.
    dynamic_array(const dynamic_array& other) : m_Label(other.m_Label) { assign(other.begin(), other.end()); }
    // The label is copied before the swap, so the emptied source keeps the label it had.
    dynamic_array(dynamic_array&& other) noexcept : m_Label(other.m_Label) { swap(other); }
    ~dynamic_array() { clear_dealloc(); }

    dynamic_array& operator=(const dynamic_array& other)
    {
        // assign clears first, so self-assignment would lose the elements. This array keeps its
        // own label, unlike in move assignment.
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            // Frees the old block under its own label before the swap; the source then receives
            // the empty storage together with this array's former label.
            clear_dealloc();
            swap(other);
        }
        return *this;
    }

    MemoryLabel get_label() const { return m_Label; }
    void set_label(MemoryLabel label)
    {
        // With storage present the request is ignored, since the block would later be freed under
        // a different label.
        if (m_Data == nullptr)
            m_Label = label;
    }

    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity; }
    bool empty() const { return m_Size == 0; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }
    // Indexes are not checked, and front and back need at least one element.
    T& operator[](size_t i) { return m_Data[i]; }
    const T& operator[](size_t i) const { return m_Data[i]; }
    T& front() { return m_Data[0]; }
    const T& front() const { return m_Data[0]; }
    T& back() { return m_Data[m_Size - 1]; }
    const T& back() const { return m_Data[m_Size - 1]; }

    // Grows the storage to at least count elements; false when the memory is not there.
    bool reserve(size_t count)
    {
        if (count <= m_Capacity)
            return true;
        // Keeps count * sizeof(T) from wrapping to a small allocation.
        if (count > SIZE_MAX / sizeof(T))
            return false;
        T* fresh = static_cast<T*>(AllocateWithLabel(count * sizeof(T), Alignment, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
        if (fresh == nullptr)
            return false;
        // The new block is secured before anything is touched, so a failure leaves the array
        // intact. The elements must leave the old block before it is freed.
        relocate(fresh, m_Data, m_Size);
        if (m_Data)
            FreeWithLabel(m_Data, m_Label);
        m_Data = fresh;
        m_Capacity = count;
        return true;
    }

    void push_back(const T& value)
    {
        if (m_Size == m_Capacity)
        {
            T copy(value); // value may live in this array
            if (!grow())
                return;
            new (m_Data + m_Size) T(std::move(copy));
        }
        else
            new (m_Data + m_Size) T(value);
        ++m_Size;
    }
    void push_back(T&& value)
    {
        if (m_Size == m_Capacity)
        {
            // Taken out before growing, because value may refer to an element that grow moves.
            T moved(std::move(value));
            if (!grow())
                return;
            new (m_Data + m_Size) T(std::move(moved));
        }
        else
            new (m_Data + m_Size) T(std::move(value));
        ++m_Size;
    }
    template<class... Args>
    T& emplace_back(Args&&... args)
    {
        if (m_Size == m_Capacity)
        {
            // Built before growing, because the arguments may refer to elements of this array.
            T made(std::forward<Args>(args)...);
            if (!grow())
                std::abort(); // out of memory was reported; there is no element to return

            new (m_Data + m_Size) T(std::move(made));
        }
        else
            new (m_Data + m_Size) T(std::forward<Args>(args)...);
        return m_Data[m_Size++];
    }
    // Needs a non-empty array, as the size would wrap below zero; the capacity stays.
    void pop_back() { m_Data[--m_Size].~T(); }

    // New elements are value-initialised.
    void resize_initialized(size_t count, const T& value = T())
    {
        if (count > m_Size && !reserve_for(count))
            return;
        // Only one of the two steps has work to do. Growing runs this loop and gives destroy_range
        // an empty range; shrinking from 5 to 3 skips the loop and destroys elements 3 and 4.
        for (size_t i = m_Size; i < count; ++i)
            new (m_Data + i) T(value);
        destroy_range(count, m_Size);
        m_Size = count;
    }
    // New elements of trivial types are left as they are (the caller writes them).
    void resize_uninitialized(size_t count)
    {
        static_assert(std::is_trivially_copyable<T>::value, "resize_uninitialized needs a trivial type");
        if (count > m_Size && !reserve_for(count))
            return;
        m_Size = count;
    }
    void resize(size_t count) { resize_initialized(count); }

    template<class It>
    void assign(It first, It last)
    {
        // The old elements go first, so the range must not lie in this array. If the memory is not
        // there, the array stays empty.
        clear();
        size_t count = size_t(std::distance(first, last));
        if (!reserve(count))
            return;
        for (; first != last; ++first)
            new (m_Data + m_Size++) T(*first);
    }

    iterator insert(iterator where, const T& value)
    {
        // Kept as an index because push_back may move the storage and leave where dangling.
        size_t index = size_t(where - m_Data);
        size_t before = m_Size;
        push_back(value);
        // An unchanged size is the sign that push_back found no memory.
        if (m_Size == before)
            return end();
        // Brings the appended element into place: inserting X at 1 into A B C gives A B C X, then
        // A X B C.
        std::rotate(m_Data + index, m_Data + m_Size - 1, m_Data + m_Size);
        return m_Data + index;
    }
    iterator erase(iterator where) { return where < m_Data || where >= end() ? end() : erase(where, where + 1); }
    // A range outside the elements is clipped to them: an empty range, or any erase on an empty
    // array, changes nothing and the size never wraps.
    iterator erase(iterator first, iterator last)
    {
        if (first < m_Data)
            first = m_Data;
        if (last > end())
            last = end();
        if (first >= last)
            return first > end() ? end() : first;
        size_t index = size_t(first - m_Data);
        size_t count = size_t(last - first);
        // Closes the gap by moving the tail down. Erasing [1, 3) from A B C D E moves D and E to
        // positions 1 and 2, then destroys the leftovers at 3 and 4.
        for (T* p = first; p + count < end(); ++p)
            *p = std::move(p[count]);
        destroy_range(m_Size - count, m_Size);
        m_Size -= count;
        return m_Data + index;
    }

    // Keeps the storage for reuse; clear_dealloc also gives it back.
    void clear()
    {
        destroy_range(0, m_Size);
        m_Size = 0;
    }
    void clear_dealloc()
    {
        clear();
        if (m_Data)
            FreeWithLabel(m_Data, m_Label);
        m_Data = nullptr;
        m_Capacity = 0;
    }
    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
        // Labels change hands with the blocks, so each block is still freed under the right one.
        std::swap(m_Label, other.m_Label);
    }

private:
    bool grow() { return reserve(m_Capacity == 0 ? 1 : m_Capacity * 2); }
    bool reserve_for(size_t count)
    {
        if (count <= m_Capacity)
            return true;
        // Doubling keeps repeated small resizes cheap: from capacity 8, a request for 9 gives 16,
        // while one for 100 gives exactly 100.
        size_t doubled = m_Capacity * 2;
        return reserve(count > doubled ? count : doubled);
    }
    static void relocate(T* to, T* from, size_t count)
    {
        // With no elements the source may be null, which memcpy does not accept.
        if (count == 0)
            return;
        if constexpr (std::is_trivially_copyable<T>::value)
            std::memcpy(static_cast<void*>(to), static_cast<const void*>(from), count * sizeof(T));
        else
            for (size_t i = 0; i < count; ++i)
            {
                // Each source element is destroyed right after its move, so the old block holds no
                // live objects when reserve frees it.
                new (to + i) T(std::move(from[i]));
                from[i].~T();
            }
    }
    void destroy_range(size_t from, size_t to)
    {
        if constexpr (!std::is_trivially_destructible<T>::value)
            for (size_t i = from; i < to; ++i)
                m_Data[i].~T();
    }

    // The first m_Size slots hold constructed elements and the rest up to m_Capacity is raw
    // memory. The pointer is null exactly when the capacity is 0.
    T* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
    MemoryLabel m_Label;
};
