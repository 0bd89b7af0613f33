#include "Runtime/Shaders/ShaderProgram.h"

#include <bit>
#include "Runtime/GfxDevice/GfxDevice.h"

namespace ShaderLang
{
    Program::Program(int capacity)
        : m_Failed(false), m_HasShadowVariants(false), m_CachedKeywords(~uint64_t(0)), m_CachedSubProgram(nullptr)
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
        const bool keepFailing = HasGfxDevice() && int(GetGfxDevice().GetRenderer()) == 4;
        if (subProgram == nullptr || (!subProgram->IsUsable() && !keepFailing))
        {
            m_Failed = true;
            delete subProgram;
            return;
        }
        subProgram->SetKeywordMask(keywordMask);
        m_SubPrograms.push_back(Variant { subProgram, keywordMask });
        if (subProgram->HasShadowVariant())
            m_HasShadowVariants = true;
        m_CachedKeywords = ~uint64_t(0);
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
        if (wanted == m_CachedKeywords)
            return m_CachedSubProgram;
        SubProgram* best = nullptr;
        int bestScore = 0;
        for (const Variant& variant : m_SubPrograms)
        {
            const int matched = std::popcount(variant.mask & wanted);
            const int extra = std::popcount(variant.mask & ~wanted);
            const int score = matched - 16 * extra;
            if (best == nullptr || score > bestScore)
            {
                best = variant.subProgram;
                bestScore = score;
            }
        }
        m_CachedKeywords = wanted;
        m_CachedSubProgram = best;
        return best;
    }
}
