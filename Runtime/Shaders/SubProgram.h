#pragma once

#include <cstdint>
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Shaders/GpuPrograms/GpuProgramParameters.h"
#include "Runtime/Utilities/dynamic_array.h"

class GpuProgram;

namespace ShaderLang
{
    class ShaderErrors;

    // One compiled variant of a pass stage: the device's program made from its text, the
    // parameter set of each of the program's fog variants, the vertex channels it reads and the
    // keyword mask it was compiled for.
    class SubProgram
    {
    public:
        // Makes the GPU program through the device (errors go to the list, the properties the
        // program reads to the used-property record when given).
        SubProgram(const char* source, ShaderErrors& errors, GpuProgramUsedProperties* usedProperties = nullptr);
        ~SubProgram();
        SubProgram(const SubProgram&) = delete;
        SubProgram& operator=(const SubProgram&) = delete;

        // One parameter set for all four fog variants, or one set each.
        void SetParameterSetCount(bool four);
        int GetParameterSetCount() const { return int(m_ParameterSets.size()); }
        GpuProgramParameters& GetParams(int fogMode) { return *m_Params[fogMode >= 0 && fogMode < 4 ? fogMode : 0]; }
        ChannelAssigns& GetChannels() { return m_Channels; }
        const ChannelAssigns& GetChannels() const { return m_Channels; }
        GpuProgram* GetGpuProgram() const { return m_GpuProgram; }

        // A GPU program exists, the device runs it, and nothing marked it unusable since.
        bool IsUsable() const;
        void SetUnusable() { m_Usable = false; }
        int GetFeatureFlags() const { return m_FeatureFlags; }
        uint64_t GetKeywordMask() const { return m_KeywordMask; }
        void SetKeywordMask(uint64_t mask) { m_KeywordMask = mask; }
        // The mask holds SHADOWS_DEPTH, SHADOWS_SCREEN or SHADOWS_CUBE.
        bool HasShadowVariant() const;

    private:
        dynamic_array<GpuProgramParameters*> m_ParameterSets;
        GpuProgramParameters* m_Params[4];
        ChannelAssigns m_Channels;
        GpuProgram* m_GpuProgram;
        bool m_Usable;
        int m_FeatureFlags;
        uint64_t m_KeywordMask;
    };
}
