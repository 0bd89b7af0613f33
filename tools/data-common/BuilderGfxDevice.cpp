#include "tools/data-common/BuilderGfxDevice.h"

#include "Runtime/GfxDevice/GpuProgram.h"

namespace
{
    // A program text the player's device compiles when it loads the shader.
    class KeptGpuProgram : public GpuProgramGL
    {
    public:
        explicit KeptGpuProgram(const char* source)
        {
            m_Source = source != nullptr ? source : "";
            m_Kind = kGpuProgramGLSLES;
        }
        void ApplyGpuProgram() override {}
    };
}

GpuProgram* BuilderGfxDevice::CreateGpuProgram(ShaderLang::SubProgram&, const char* source, ShaderLang::ShaderErrors&,
    GpuProgramUsedProperties*)
{
    return KESTO_NEW(KeptGpuProgram, kMemShader)(source);
}
