/*
 * Defines a string type whose memory is taken and released under a label, plus conversions to and
 * from std::string. The allocator carries the label so that a block is freed under the one it was
 * allocated with.
 */
#pragma once

#include <string>
#include "Runtime/Utilities/MemoryManager.h"

// Standard-library allocator over the memory manager; the label travels with the allocator.
template<class T>
class stl_allocator
{
public:
    typedef T value_type;

    stl_allocator() noexcept : m_Label(kMemSTL) {}
    explicit stl_allocator(MemoryLabel label) noexcept : m_Label(label) {}
    template<class U>
    stl_allocator(const stl_allocator<U>& other) noexcept : m_Label(other.label()) {}

    T* allocate(size_t count)
    {
        // Alignment is at least 16 bytes, or more when T itself needs more.
        void* p = AllocateWithLabel(count * sizeof(T), alignof(T) < 16 ? 16 : alignof(T), m_Label, kAllocateOptionNone, __FILE__, __LINE__);
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { FreeWithLabel(p, m_Label); }

    MemoryLabel label() const noexcept { return m_Label; }

    // Allocators with different labels compare unequal, which stops a container from adopting a
    // block it would free under the wrong label.
    template<class U>
    bool operator==(const stl_allocator<U>& other) const noexcept { return m_Label == other.label(); }
    template<class U>
    bool operator!=(const stl_allocator<U>& other) const noexcept { return m_Label != other.label(); }

private:
    MemoryLabel m_Label;
};

// The engine's string: 8-bit text, UTF-8 where it is not plain ASCII, in labelled memory.
typedef std::basic_string<char, std::char_traits<char>, stl_allocator<char> > EngineString;

// Passing the size keeps zero bytes inside the text.
inline EngineString ToEngineString(const std::string& s) { return EngineString(s.data(), s.size()); }
inline std::string ToStdString(const EngineString& s) { return std::string(s.data(), s.size()); }
