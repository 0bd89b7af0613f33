/*
 * Sorts signed 32-bit keys by moving indices and leaves the keys untouched. Sort grows the arrays
 * through Reserve when needed, counts all four bytes of the keys in one pass, and then scatters
 * the indices once for each byte that differs between keys. m_Order holds the current order and
 * m_Scratch receives each scatter, after which the two pointers swap.
 */
#include "Runtime/Filters/Mesh/RadixSorter.h"

#include <cstring>
#include <utility>
#include "Runtime/Utilities/MemoryManager.h"

RadixSorter::RadixSorter() : m_Capacity(0), m_Count(0), m_Order(nullptr), m_Scratch(nullptr)
{
}

RadixSorter::~RadixSorter()
{
    FreeWithLabel(m_Order, kMemGeometry);
    FreeWithLabel(m_Scratch, kMemGeometry);
}

// Frees the old arrays before allocating and copies nothing over, so an earlier order is lost. If
// either allocation fails, both are released and the capacity drops to 0.
bool RadixSorter::Reserve(uint32_t count)
{
    FreeWithLabel(m_Order, kMemGeometry);
    FreeWithLabel(m_Scratch, kMemGeometry);
    m_Order = static_cast<uint32_t*>(KESTO_MALLOC(kMemGeometry, size_t(count) * sizeof(uint32_t)));
    m_Scratch = static_cast<uint32_t*>(KESTO_MALLOC(kMemGeometry, size_t(count) * sizeof(uint32_t)));
    if (m_Order == nullptr || m_Scratch == nullptr)
    {
        FreeWithLabel(m_Order, kMemGeometry);
        FreeWithLabel(m_Scratch, kMemGeometry);
        m_Order = m_Scratch = nullptr;
        m_Capacity = 0;
        return false;
    }
    m_Capacity = count;
    return true;
}

bool RadixSorter::Sort(const int32_t* keys, uint32_t count)
{
    if (count > m_Capacity && !Reserve(count))
        return false;
    // A new count starts from the identity order; the same count from the last result.
    if (count != m_Count)
    {
        for (uint32_t i = 0; i < count; ++i)
            m_Order[i] = i;
        m_Count = count;
    }
    if (count == 0)
        return true;

    memset(m_Histogram, 0, sizeof(m_Histogram));
    bool sorted = true;
    // Starting from the first key in order makes the first comparison hold. This read needs the
    // check for a count of 0 above.
    int32_t previous = keys[m_Order[0]];
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t key = keys[m_Order[i]];
        sorted = sorted && key >= previous;
        previous = key;
        const uint32_t bits = uint32_t(key);
        // The counts do not depend on the order of the keys, so the four tables stay valid for the
        // later passes although each pass reorders the indices.
        m_Histogram[0][bits & 0xFF]++;
        m_Histogram[1][(bits >> 8) & 0xFF]++;
        m_Histogram[2][(bits >> 16) & 0xFF]++;
        m_Histogram[3][bits >> 24]++;
    }
    if (sorted)
        return true;

    for (int pass = 0; pass < 4; ++pass)
    {
        const uint32_t* counts = m_Histogram[pass];
        uint32_t first = 0;
        // The loop ends because count is above 0, so at least one entry is not zero.
        while (counts[first] == 0)
            ++first;
        if (counts[first] == count)
            continue; // every key shares this byte
        if (pass == 3)
        {
            // Negative keys (top byte 128-255) come first.
            uint32_t running = 0;
            // For example -1 has the top byte 255 and 1 has 0. Counting from 128 gives -1 the
            // smaller offset.
            for (int b = 128; b < 256; ++b)
            {
                m_Offsets[b] = running;
                running += counts[b];
            }
            for (int b = 0; b < 128; ++b)
            {
                m_Offsets[b] = running;
                running += counts[b];
            }
        }
        else
        {
            uint32_t running = 0;
            for (int b = 0; b < 256; ++b)
            {
                m_Offsets[b] = running;
                running += counts[b];
            }
        }
        const int shift = pass * 8;
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t index = m_Order[i];
            // Reading forwards and advancing the offset after each index keeps equal bytes in
            // their earlier order. The passes depend on this: a later byte must not disturb what
            // the lower bytes have settled.
            m_Scratch[m_Offsets[(uint32_t(keys[index]) >> shift) & 0xFF]++] = index;
        }
        // The result is in m_Order again after each pass. A pointer taken from GetOrder before a
        // sort may therefore name the scratch array afterwards.
        std::swap(m_Order, m_Scratch);
    }
    return true;
}
