/*
 * Makes, holds and frees one compiled shader variant. The constructor prepares the parameter sets
 * and then asks the current device for the GPU program; without a device the program stays null
 * and IsUsable answers false.
 */
#include "Runtime/Shaders/SubProgram.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace ShaderLang
{
namespace
{
    uint64_t ShadowKeywordMask()
    {
        uint64_t mask = 0;
        for (const char* name : { "SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE" })
        {
            const int index = GetShaderKeywordIndex(name);
            // An index at or past kMaxShaderKeywords has no bit in the mask, so that keyword is
            // left out.
            if (index < kMaxShaderKeywords)
                mask |= uint64_t(1) << index;
        }
        return mask;
    }
}

SubProgram::SubProgram(const char* source, ShaderErrors& errors, GpuProgramUsedProperties* usedProperties)
    : m_ParameterSets(kMemShader), m_GpuProgram(nullptr), m_Usable(true), m_FeatureFlags(0), m_KeywordMask(0)
{
    // The sets must exist first, because the device is handed this object while it makes the
    // program.
    SetParameterSetCount(false);
    if (GfxDevice* device = GetCurrentGfxDevice())
        m_GpuProgram = device->CreateGpuProgram(*this, source != nullptr ? source : "", errors, usedProperties);
}

SubProgram::~SubProgram()
{
    // The device forgets the program if it is the active one, then deletes it.
    if (m_GpuProgram != nullptr)
    {
        if (GfxDevice* device = GetCurrentGfxDevice())
            device->DestroySubProgram(m_GpuProgram);
        else
            KESTO_DELETE(m_GpuProgram, kMemShader);
    }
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
    // With one set, all four entries share it, so GetParams needs no special case. They are
    // refilled after each resize because the old pointers may have been deleted.
    for (int i = 0; i < 4; ++i)
        m_Params[i] = m_ParameterSets[four ? size_t(i) : 0];
}

bool SubProgram::IsUsable() const
{
    return m_GpuProgram != nullptr && m_GpuProgram->IsSupported() && m_Usable;
}

bool SubProgram::HasShadowVariant() const
{
    return (m_KeywordMask & ShadowKeywordMask()) != 0;
}
}
