#pragma once

#include <cstdint>
#include "External/shaderlang/Library/ThreadSharedObject.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyUsage.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class GpuProgram;

namespace ShaderLang
{
    class ShaderErrors;
    struct ParserSubProgram;

    // One compiled variant: its GPU program, its channel assignments and the parameters it reads.
    class SubProgram
    {
    public:
        struct Parameter { EngineString name; int index; int size; int propertyID; };

        SubProgram(const ParserSubProgram& parsed, ShaderErrors& errors, PassPropertyUsage& usage);
        ~SubProgram();
        SubProgram(const SubProgram&) = delete;
        SubProgram& operator=(const SubProgram&) = delete;

        GpuProgram* GetGpuProgram() const { return m_GpuProgram; }
        bool IsUsable() const { return m_GpuProgram != nullptr && m_Usable; }
        void SetUnusable() { m_Usable = false; }
        ChannelAssigns& GetChannels() { return m_Channels; }
        const ChannelAssigns& GetChannels() const { return m_Channels; }
        int GetFeatureFlags() const { return m_FeatureFlags; }
        uint64_t GetKeywordMask() const { return m_KeywordMask; }
        void SetKeywordMask(uint64_t mask) { m_KeywordMask = mask; }
        bool HasShadowVariant() const;

        dynamic_array<Parameter>& GetVectorParams() { return m_VectorParams; }
        dynamic_array<Parameter>& GetMatrixParams() { return m_MatrixParams; }
        dynamic_array<Parameter>& GetTextureParams() { return m_TextureParams; }
        dynamic_array<Parameter>& GetBufferParams() { return m_BufferParams; }

    private:
        GpuProgram* m_GpuProgram;
        bool m_Usable;
        ChannelAssigns m_Channels;
        int m_FeatureFlags;
        uint64_t m_KeywordMask;
        dynamic_array<Parameter> m_VectorParams;
        dynamic_array<Parameter> m_MatrixParams;
        dynamic_array<Parameter> m_TextureParams;
        dynamic_array<Parameter> m_BufferParams;
    };

    // The variants of one program slot, chosen by the keywords in force.
    class Program : public ThreadSharedObject
    {
    public:
        explicit Program(int capacity);
        ~Program() override;

        // Keeps a sub-program with a usable GPU program (any on renderer 4); otherwise the program
        // fails and the sub-program is destroyed.
        void AddSubProgram(SubProgram* subProgram, uint64_t keywordMask);
        bool IsSupported() const { return !m_SubPrograms.empty() && !m_Failed; }
        int GetFeatureFlags() const;
        bool HasShadowVariants() const { return m_HasShadowVariants; }
        int GetSubProgramCount() const { return int(m_SubPrograms.size()); }
        SubProgram* GetSubProgram(int index) const { return m_SubPrograms[index].subProgram; }
        // The variant with the most keywords of the set, less 16 for every keyword it has beyond
        // it; the first best wins.
        SubProgram* GetMatchingSubProgram(const ShaderKeywordSet& keywords);

    private:
        struct Variant { SubProgram* subProgram; uint64_t mask; };
        dynamic_array<Variant> m_SubPrograms;
        bool m_Failed;
        bool m_HasShadowVariants;
        uint64_t m_CachedKeywords;
        SubProgram* m_CachedSubProgram;
    };
}
