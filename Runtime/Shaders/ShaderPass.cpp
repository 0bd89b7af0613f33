#include "Runtime/Shaders/ShaderPass.h"

#include "External/shaderlang/Library/ShaderTags.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderLang
{
    int FindLightMode(const char* name)
    {
        static const char* const kNames[kLightModeCount] = { "ALWAYS", "VERTEX", "VERTEXLM", "VERTEXLMRGBM", "FORWARDBASE",
            "FORWARDADD", "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR" };
        for (int i = 0; i < kLightModeCount; ++i)
            if (StrICmp(name, kNames[i]) == 0)
                return i;
        return -1;
    }

    Pass::Pass(int kind)
        : m_Kind(kind), m_FeatureFlags(0), m_TexStages(kMemShader), m_GrabTextureName(-1), m_CombinersTried(false)
    {
    }

    Pass::~Pass()
    {
        if (m_Combiners.IsValid() && HasGfxDevice())
            GetGfxDevice().DeleteTextureCombiners(m_Combiners);
    }

    int Pass::GetLightMode() const
    {
        ShaderTagMap::const_iterator it = m_Tags.find(GetTagID("LIGHTMODE"));
        if (it == m_Tags.end())
            return m_State.lighting ? kLightModeVertex : kLightModeAlways;
        const EngineString& name = GetTagName(it->second);
        const int mode = FindLightMode(name.c_str());
        if (mode >= 0)
            return mode;
        const EngineString message = "Invalid lightMode: " + name;
        LogMessage(message.c_str(), 0, "", 0, kLogModeError, 0, 0);
        return kLightModeAlways;
    }

    bool Pass::IsSupported(const PropertySheet* sheet)
    {
        if (m_Kind == kUse)
            return false;
        if (m_Kind == kGrab)
            return GetGraphicsCaps().hasRenderToTexture;
        const bool programs = m_State.programs[1] != nullptr && m_State.programs[2] != nullptr;
        if (!GetGraphicsCaps().hasFixedFunction && !programs)
            return false;
        if (!m_State.IsSupportedByDevice())
            return false;
        if (m_TexStages.empty() || programs)
            return true;
        if (!m_CombinersTried && HasGfxDevice())
        {
            m_CombinersTried = true;
            m_Combiners = GetGfxDevice().CreateTextureCombiners(int(m_TexStages.size()), m_TexStages.data());
        }
        return m_Combiners.IsValid();
    }

    int Pass::GetUsageFlags(const PropertySheet* sheet) const
    {
        return int(m_Channels.GetSourceMap()) | m_FeatureFlags;
    }
}
