#include "Runtime/Shaders/SubProgram.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace ShaderLang
{
SubProgram::SubProgram(const char* source, ShaderErrors& errors, GpuProgramUsedProperties* usedProperties)
    : m_ParameterSets(kMemShader), m_GpuProgram(nullptr)
{
    SetParameterSetCount(false);
    if (GfxDevice* device = GetCurrentGfxDevice())
        m_GpuProgram = device->CreateGpuProgram(*this, source != nullptr ? source : "", errors, usedProperties);
}

SubProgram::~SubProgram()
{
    KESTO_DELETE(m_GpuProgram, kMemShader);
    for (GpuProgramParameters*& params : m_ParameterSets)
        KESTO_DELETE(params, kMemShader);
}

void SubProgram::SetParameterSetCount(bool four)
{
    const size_t count = four ? 4 : 1;
    while (m_ParameterSets.size() > count)
    {
        KESTO_DELETE(m_ParameterSets.back(), kMemShader);
        m_ParameterSets.pop_back();
    }
    while (m_ParameterSets.size() < count)
        m_ParameterSets.push_back(KESTO_NEW(GpuProgramParameters, kMemShader)());
    for (int i = 0; i < 4; ++i)
        m_Params[i] = m_ParameterSets[four ? size_t(i) : 0];
}
}
