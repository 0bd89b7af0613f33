#pragma once

#include <cstdint>
#include "External/shaderlang/Library/ThreadSharedObject.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/SubProgram.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace ShaderLang
{
    // The variants of one program slot, chosen by the keywords in force.
    class Program : public ThreadSharedObject
    {
    public:
        explicit Program(int capacity);
        ~Program() override;

        // Keeps a sub-program with a usable GPU program (any on renderer 4); otherwise the program
        // fails and the sub-program is destroyed.
        void AddSubProgram(SubProgram* subProgram, uint64_t keywordMask);
        // Some variant was offered and none failed.
        bool IsSupported() const { return m_Added && !m_Failed; }
        int GetFeatureFlags() const;
        bool HasShadowVariants() const { return m_HasShadowVariants; }
        int GetSubProgramCount() const { return int(m_SubPrograms.size()); }
        SubProgram* GetSubProgram(int index) const { return m_SubPrograms[index].subProgram; }
        uint64_t GetSubProgramKeywordMask(int index) const { return m_SubPrograms[index].mask; }
        // The variant with the most keywords of the set, less 16 for every keyword it has beyond
        // it; the first best wins. The last choice is kept for an unchanged set.
        SubProgram* GetMatchingSubProgram(const ShaderKeywordSet& keywords);

    private:
        struct Variant { SubProgram* subProgram; uint64_t mask; };
        dynamic_array<Variant> m_SubPrograms;
        bool m_Added;
        bool m_Failed;
        bool m_HasShadowVariants;
        uint64_t m_CachedKeywords;
        int m_CachedIndex;
    };
}
