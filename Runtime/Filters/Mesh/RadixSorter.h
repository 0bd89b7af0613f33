#pragma once

#include <cstddef>
#include <cstdint>

// Sorts 32-bit signed keys by their bytes, least significant first, keeping the result as an
// order array (indices into the keys). Each sort is stable and starts from the order the
// previous sort of the same count left, so successive sorts by several keys give a
// lexicographic order with the last key first.
class RadixSorter
{
public:
    RadixSorter();
    ~RadixSorter();
    RadixSorter(const RadixSorter&) = delete;
    RadixSorter& operator=(const RadixSorter&) = delete;

    // False when the order arrays could not be allocated.
    bool Sort(const int32_t* keys, uint32_t count);
    const uint32_t* GetOrder() const { return m_Order; }

private:
    bool Reserve(uint32_t count);

    uint32_t m_Histogram[4][256];
    uint32_t m_Offsets[256];
    uint32_t m_Capacity;
    uint32_t m_Count;
    uint32_t* m_Order;
    uint32_t* m_Scratch;
};
