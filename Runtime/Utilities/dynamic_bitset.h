#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A resizable set of bits. Bits beyond the size read as clear.
class dynamic_bitset
{
public:
    dynamic_bitset() {}
    explicit dynamic_bitset(size_t bits) { resize(bits); }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    void resize(size_t bits, bool value = false);
    void clear() { m_Words.clear(); m_Size = 0; }

    bool test(size_t bit) const { return bit < m_Size && (m_Words[bit / 64] >> (bit % 64)) & 1u; }
    void set(size_t bit, bool value = true);
    void reset(size_t bit) { set(bit, false); }
    // Index of the lowest clear bit, or size() when every bit is set.
    size_t find_first_clear() const;

private:
    std::vector<uint64_t> m_Words;
    size_t m_Size = 0;
};
