#pragma once

#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GpuPrograms/GpuProgramParameters.h"
#include "Runtime/Utilities/dynamic_array.h"

class GpuProgram;
struct GpuProgramUsedProperties;

namespace ShaderLang
{
    class ShaderErrors;

    // One compiled variant of a pass stage: the device's program made from its text, the
    // parameter set of each of the program's fog variants and the vertex channels it reads.
    class SubProgram
    {
    public:
        // Makes the GPU program through the device (errors go to the list).
        SubProgram(const char* source, ShaderErrors& errors, GpuProgramUsedProperties* usedProperties = nullptr);
        ~SubProgram();
        SubProgram(const SubProgram&) = delete;
        SubProgram& operator=(const SubProgram&) = delete;

        // One parameter set for all four fog variants, or one set each.
        void SetParameterSetCount(bool four);
        GpuProgramParameters& GetParams(int fogMode) { return *m_Params[fogMode >= 0 && fogMode < 4 ? fogMode : 0]; }
        ChannelAssigns& GetChannels() { return m_Channels; }
        GpuProgram* GetGpuProgram() const { return m_GpuProgram; }

    private:
        dynamic_array<GpuProgramParameters*> m_ParameterSets;
        GpuProgramParameters* m_Params[4];
        ChannelAssigns m_Channels;
        GpuProgram* m_GpuProgram;
    };
}
