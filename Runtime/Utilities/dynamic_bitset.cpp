#include "Runtime/Utilities/dynamic_bitset.h"

void dynamic_bitset::resize(size_t bits, bool value)
{
    const size_t old = m_Size;
    m_Words.resize((bits + 63) / 64, 0);
    m_Size = bits;
    for (size_t bit = old; bit < bits; ++bit)
        set(bit, value);
    if (bits % 64 != 0 && !m_Words.empty())
        m_Words.back() &= (uint64_t(1) << (bits % 64)) - 1;
}

void dynamic_bitset::set(size_t bit, bool value)
{
    if (bit >= m_Size)
        return;
    const uint64_t mask = uint64_t(1) << (bit % 64);
    if (value)
        m_Words[bit / 64] |= mask;
    else
        m_Words[bit / 64] &= ~mask;
}

size_t dynamic_bitset::find_first_clear() const
{
    for (size_t word = 0; word < m_Words.size(); ++word)
        if (m_Words[word] != ~uint64_t(0))
            for (size_t bit = word * 64; bit < m_Size && bit < word * 64 + 64; ++bit)
                if (!test(bit))
                    return bit;
    return m_Size;
}
