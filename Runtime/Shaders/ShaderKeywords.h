#pragma once

#include <cstdint>

// Keyword names map to indices 0 ... 63; the 19 built-in keywords come first. Past 64 names
// every new name gets 64, which maps to no bit.
int GetShaderKeywordIndex(const char* name);
// Deletes the keyword table; the next look-up builds it again with the built-in keywords.
void CleanupShaderKeywords();

enum { kMaxShaderKeywords = 64 };

// A set of keyword indices; indices of 64 and above are never in it.
class ShaderKeywordSet
{
public:
    ShaderKeywordSet() : m_Mask(0) {}
    explicit ShaderKeywordSet(uint64_t mask) : m_Mask(mask) {}

    void Enable(int index) { if (IsValidIndex(index)) m_Mask |= uint64_t(1) << index; }
    void Disable(int index) { if (IsValidIndex(index)) m_Mask &= ~(uint64_t(1) << index); }
    bool IsEnabled(int index) const { return IsValidIndex(index) && (m_Mask & (uint64_t(1) << index)) != 0; }
    void Reset() { m_Mask = 0; }
    uint64_t GetMask() const { return m_Mask; }
    void SetMask(uint64_t mask) { m_Mask = mask; }

    bool operator==(const ShaderKeywordSet& other) const { return m_Mask == other.m_Mask; }
    bool operator!=(const ShaderKeywordSet& other) const { return m_Mask != other.m_Mask; }

private:
    static bool IsValidIndex(int index) { return index >= 0 && index < kMaxShaderKeywords; }
    uint64_t m_Mask;
};

// The keywords in force for the next draw.
extern ShaderKeywordSet g_ShaderKeywords;
inline ShaderKeywordSet& GlobalShaderKeywords() { return g_ShaderKeywords; }
