#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Records which 16-byte aligned addresses start a live block, over the whole 64-bit address
// space. Levels: address bits 63..48 pick a root from a short list (normally the single root 0),
// 47..40 one of 256 entries, 39..28 and 27..16 one of 4096 entries each, 15..4 the bit in a
// 512-byte leaf. Tables are zero-filled when first needed and kept until Clear, so Contains
// needs no lock; Insert, Erase and Clear must be serialised by the owner.
class AllocationPageTable
{
public:
    AllocationPageTable() : m_Roots(nullptr), m_BookKeepingBytes(0) {}
    ~AllocationPageTable() { Clear(); }

    // False when a table could not be allocated (nothing is recorded then).
    bool Insert(const void* ptr);
    void Erase(const void* ptr);
    bool Contains(const void* ptr) const;
    void Clear();

    // Bytes held by the tables.
    size_t GetBookKeepingBytes() const { return m_BookKeepingBytes; }

    AllocationPageTable(const AllocationPageTable&) = delete;
    AllocationPageTable& operator=(const AllocationPageTable&) = delete;

private:
    struct Leaf;
    struct Inner;
    struct Root;

    Root* FindRoot(uint64_t upperKey) const;
    std::atomic<uint64_t>* FindWord(const void* ptr, uint64_t* mask) const;

    std::atomic<Root*> m_Roots;
    size_t m_BookKeepingBytes;
};
