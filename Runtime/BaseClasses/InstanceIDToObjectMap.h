/*
 * Declares the hash map from instance ids to objects, made of google::dense_hash_map, an allocator
 * that takes labelled memory, and a mixing hash. The map marks unused and erased buckets with two
 * reserved keys, which the constructor sets before anything can be inserted.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <sparsehash/dense_hash_map>
#include "Runtime/Utilities/MemoryManager.h"

class Object;

// Allocator of the map's bucket array: labelled memory, 16-byte aligned.
template<class T>
class InstanceIDMapAllocator
{
public:
    typedef T value_type;
    typedef T* pointer;
    typedef const T* const_pointer;
    typedef T& reference;
    typedef const T& const_reference;
    typedef size_t size_type;
    typedef ptrdiff_t difference_type;
    template<class U>
    struct rebind { typedef InstanceIDMapAllocator<U> other; };

    InstanceIDMapAllocator() : m_Label(kMemSTL) {}
    explicit InstanceIDMapAllocator(MemoryLabel label) : m_Label(label) {}
    // Containers convert an allocator to other element types; passing the label on keeps
    // allocation and release under the same one.
    template<class U>
    InstanceIDMapAllocator(const InstanceIDMapAllocator<U>& other) : m_Label(other.label()) {}

    pointer allocate(size_type count, const void* = nullptr)
    {
        return static_cast<pointer>(AllocateWithLabel(count * sizeof(T), 16, m_Label, kAllocateOptionNone, __FILE__, __LINE__));
    }
    void deallocate(pointer p, size_type) { FreeWithLabel(p, m_Label); }
    size_type max_size() const { return std::numeric_limits<size_type>::max() / sizeof(T); }
    template<class U, class... Args>
    void construct(U* p, Args&&... args) { new (p) U(std::forward<Args>(args)...); }
    template<class U>
    void destroy(U* p) { p->~U(); }
    pointer address(reference r) const { return &r; }
    const_pointer address(const_reference r) const { return &r; }

    MemoryLabel label() const { return m_Label; }
    template<class U>
    bool operator==(const InstanceIDMapAllocator<U>& other) const { return m_Label == other.label(); }
    template<class U>
    bool operator!=(const InstanceIDMapAllocator<U>& other) const { return m_Label != other.label(); }

private:
    MemoryLabel m_Label;
};

// Robert Jenkins' 32-bit integer hash.
struct InstanceIDHash
{
    // The arithmetic is unsigned so that it wraps at 32 bits; signed overflow would be undefined.
    // dense_hash_map picks the bucket from the low bits, so ids that follow a regular step need
    // this mixing.
    size_t operator()(int32_t key) const
    {
        uint32_t a = uint32_t(key);
        a = (a + 0x7ed55d16) + (a << 12);
        a = (a ^ 0xc761c23c) ^ (a >> 19);
        a = (a + 0x165667b1) + (a << 5);
        a = (a + 0xd3a2646c) ^ (a << 9);
        a = (a + 0xfd7046c5) + (a << 3);
        a = (a ^ 0xb55a4f09) ^ (a >> 16);
        return a;
    }
};

enum
{
    // No object may have -1 or -2 as its instance id, since the map reserves both.
    kInstanceIDMapEmptyKey = -1,
    kInstanceIDMapDeletedKey = -2,
    // A power of two. The constructor asks for 131072 / 2 - 1 = 65535 elements, just under half
    // the buckets.
    kInstanceIDMapInitialBuckets = 131072,
};

// The process-wide map from instance id to live object.
class InstanceIDToObjectMap
    : public google::dense_hash_map<int32_t, Object*, InstanceIDHash, std::equal_to<int32_t>,
          InstanceIDMapAllocator<std::pair<const int32_t, Object*> > >
{
public:
    typedef google::dense_hash_map<int32_t, Object*, InstanceIDHash, std::equal_to<int32_t>,
        InstanceIDMapAllocator<std::pair<const int32_t, Object*> > > Base;
    InstanceIDToObjectMap();
};
