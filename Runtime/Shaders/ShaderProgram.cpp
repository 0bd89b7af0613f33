/*
 * Holds the variants of a program and picks the one that best fits a keyword set. Adding a variant
 * takes ownership, records failure and shadow use, and drops the remembered choice; matching
 * scores the variants and remembers the winner by index.
 */
#include "Runtime/Shaders/ShaderProgram.h"

#include <bit>
#include <climits>
#include "Runtime/GfxDevice/GfxDevice.h"

namespace ShaderLang
{
    Program::Program(int capacity)
        : m_Added(false), m_Failed(false), m_HasShadowVariants(false), m_CachedKeywords(0), m_CachedIndex(-1)
    {
        m_SubPrograms.reserve(capacity > 0 ? size_t(capacity) : 1);
    }

    Program::~Program()
    {
        for (Variant& variant : m_SubPrograms)
            delete variant.subProgram;
    }

    void Program::AddSubProgram(SubProgram* subProgram, uint64_t keywordMask)
    {
        if (subProgram == nullptr)
            return;
        m_Added = true;
        // Asks for a device first, since a program may be filled when there is none; failing
        // variants are then rejected.
        const bool keepFailing = HasGfxDevice() && int(GetGfxDevice().GetRenderer()) == 4;
        if (!subProgram->IsUsable() && !keepFailing)
        {
            m_Failed = true;
            delete subProgram;
            return;
        }
        // Must precede the shadow query below, whose answer depends on the keywords.
        subProgram->SetKeywordMask(keywordMask);
        m_SubPrograms.push_back(Variant { subProgram, keywordMask });
        if (subProgram->HasShadowVariant())
            m_HasShadowVariants = true;
        // The new variant may beat the remembered one for the same keywords.
        m_CachedIndex = -1;
    }

    int Program::GetFeatureFlags() const
    {
        int flags = 0;
        for (const Variant& variant : m_SubPrograms)
            flags |= variant.subProgram->GetFeatureFlags();
        return flags;
    }

    SubProgram* Program::GetMatchingSubProgram(const ShaderKeywordSet& keywords)
    {
        const uint64_t wanted = keywords.GetMask();
        if (m_CachedIndex >= 0 && wanted == m_CachedKeywords)
            return m_SubPrograms[size_t(m_CachedIndex)].subProgram;
        int best = -1;
        // Lower than any real score, so even a poor sole variant is chosen.
        int bestScore = INT_MIN;
        for (size_t i = 0; i < m_SubPrograms.size(); ++i)
        {
            const uint64_t mask = m_SubPrograms[i].mask;
            const int matched = std::popcount(uint32_t(mask & wanted)) + std::popcount(uint32_t((mask & wanted) >> 32));
            const int extra = std::popcount(uint32_t(mask & ~wanted)) + std::popcount(uint32_t((mask & ~wanted) >> 32));
            // With A and B in the mask and only A wanted, this gives 1 - 16 = -15, which loses to
            // a variant without keywords at 0.
            const int score = matched - 16 * extra;
            if (score > bestScore)
            {
                best = int(i);
                bestScore = score;
            }
        }
        m_CachedKeywords = wanted;
        m_CachedIndex = best;
        return best >= 0 ? m_SubPrograms[size_t(best)].subProgram : nullptr;
    }
}
