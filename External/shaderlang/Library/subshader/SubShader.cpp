/*
 * Keeps a subshader's list of reference-counted passes and derives from it what the renderer asks
 * for. Passes enter through the append and insert methods, RemoveUnsupportedPasses thins the list
 * for the current graphics caps, and ComputeFlags reads the passes and tags to set lighting paths,
 * shadow passes and render queue. These results are snapshots, so they have to be computed again
 * when passes or tags change. The tag ids for the shadow and lightmap tests are looked up once and
 * shared by all instances.
 */
#include "External/shaderlang/Library/subshader/SubShader.h"

#include "External/shaderlang/Library/ShaderTags.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderLang
{
    namespace
    {
        struct TagCache
        {
            bool ready = false;
            int lightMode, shadowCaster, shadowCollector, vertexLMRGBM;
        };
        TagCache s_Tags;

        // Fills the cache on first use and again on the first call after ResetSubShaderTagCache;
        // ready is set last, once all four ids are in.
        const TagCache& Tags()
        {
            if (!s_Tags.ready)
            {
                s_Tags.lightMode = GetTagID("LIGHTMODE");
                s_Tags.shadowCaster = GetTagID("SHADOWCASTER");
                s_Tags.shadowCollector = GetTagID("SHADOWCOLLECTOR");
                s_Tags.vertexLMRGBM = GetTagID("VertexLMRGBM");
                s_Tags.ready = true;
            }
            return s_Tags;
        }

        int LightModeTag(const Pass& pass)
        {
            ShaderTagMap::const_iterator it = pass.GetTags().find(Tags().lightMode);
            return it != pass.GetTags().end() ? it->second : -1;
        }

        // A pass without a LIGHTMODE tag gives -1 and is never a shadow pass, whatever the cached
        // ids hold.
        bool IsShadowPass(const Pass& pass)
        {
            const int tag = LightModeTag(pass);
            return tag != -1 && (tag == Tags().shadowCaster || tag == Tags().shadowCollector);
        }
    }

    void ResetSubShaderTagCache()
    {
        s_Tags.ready = false;
    }

    SubShader::SubShader()
        : m_PassCount(0), m_UsageFlags(0), m_PropertyIDs(kMemDynamicArray), m_LOD(0), m_LightingPathFlags(0),
          m_HasForwardAdd(false), m_ForwardAddHasShadowVariants(false), m_OnlyShadowPasses(false), m_CastsShadows(true),
          m_ShadowCaster(nullptr), m_ShadowCollector(nullptr), m_RenderQueue(-1)
    {
    }

    // Every shared pass is retained because both destructors release it. Lighting flags and the
    // cached shadow passes are not copied, so the copy needs its own ComputeFlags call before they
    // are read.
    SubShader::SubShader(const SubShader& other) : SubShader()
    {
        m_Passes = other.m_Passes;
        for (Pass* pass : m_Passes)
            pass->Retain();
        m_PassCount = int(m_Passes.size());
        m_Tags = other.m_Tags;
        m_UsageFlags = other.m_UsageFlags;
        m_LOD = other.m_LOD;
        m_CastsShadows = other.m_CastsShadows;
    }

    SubShader::~SubShader()
    {
        for (Pass* pass : m_Passes)
            pass->Release();
    }

    void SubShader::AppendPass(Pass* pass)
    {
        m_Passes.push_back(pass);
        ++m_PassCount;
    }

    void SubShader::InsertPassFirst(Pass* pass)
    {
        pass->Retain();
        m_Passes.insert(m_Passes.begin(), pass);
        ++m_PassCount;
    }

    void SubShader::AppendPassesByName(const EngineString& name, SubShader& target) const
    {
        for (Pass* pass : m_Passes)
            if (pass->GetName() == name)
            {
                pass->Retain();
                target.m_Passes.push_back(pass);
            }
    }

    void SubShader::ComputeUsageFlags(const PropertySheet* sheet)
    {
        // Starts from zero so that bits of passes since removed disappear; passes needing 1 and 4
        // give 5.
        m_UsageFlags = 0;
        for (Pass* pass : m_Passes)
            m_UsageFlags |= pass->GetChannels(sheet);
    }

    void SubShader::ReleasePrograms()
    {
        for (Pass* pass : m_Passes)
            pass->GetState().ReleasePrograms();
    }

    // Returns false when the missing passes rule the subshader out. Passes already dropped by then
    // are not put back, so the list can be shorter even after a failure.
    bool SubShader::RemoveUnsupportedPasses(const PropertySheet* sheet)
    {
        const bool fixedFunction = GetGraphicsCaps().hasFixedFunction;
        bool lostPass = false;
        for (size_t i = 0; i < m_Passes.size();)
        {
            Pass* pass = m_Passes[i];
            if (pass->IsSupported(sheet))
            {
                ++i;
                continue;
            }
            if (IsShadowPass(*pass))
            {
                --m_PassCount;
                ++i;
                continue;
            }
            // Shadow passes were dealt with above. With fixed function, only an unsupported
            // VertexLMRGBM pass may still be dropped; any other fails the whole subshader.
            const bool rgbm = LightModeTag(*pass) == Tags().vertexLMRGBM;
            if (fixedFunction && !rgbm)
                return false;
            pass->Release();
            // i stays where it is, since the erase moves the next pass into this slot.
            m_Passes.erase(m_Passes.begin() + i);
            --m_PassCount;
            if (!fixedFunction)
                lostPass = true;
        }
        if (!lostPass)
            return true;
        if (m_Passes.empty())
            return false;
        // Reached only without fixed function and after a loss. A lost ordinary pass beside one
        // ShadowCaster pass succeeds with m_OnlyShadowPasses set, while one remaining ordinary
        // pass makes the result false.
        for (Pass* pass : m_Passes)
            if (!IsShadowPass(*pass))
                return false;
        m_OnlyShadowPasses = true;
        return true;
    }

    void SubShader::ComputeFlags()
    {
        m_LightingPathFlags = 0;
        m_ForwardAddHasShadowVariants = false;
        bool sawAlways = false;
        for (Pass* pass : m_Passes)
        {
            switch (pass->ParseLightModeAndOptions())
            {
                case kLightModeVertex: m_LightingPathFlags |= kPathVertexLit; break;
                case kLightModeVertexLM: case kLightModeVertexLMRGBM: m_LightingPathFlags |= kPathLightmappedVertex; break;
                case kLightModeForwardBase: m_LightingPathFlags |= kPathForwardBase; break;
                case kLightModePrePassBase: case kLightModePrePassFinal: m_LightingPathFlags |= kPathDeferred; break;
                case kLightModeForwardAdd:
                    m_HasForwardAdd = true;
                    if (pass->GetState().HasShadowVariants())
                        m_ForwardAddHasShadowVariants = true;
                    break;
                case kLightModeAlways: sawAlways = true; break;
                default: break;
            }
        }
        // Always passes count only when no pass named a path: alone they give 1 | 4 = 5, but next
        // to a deferred pass the value stays 8.
        if (m_LightingPathFlags == 0 && sawAlways)
            m_LightingPathFlags = kPathVertexLit | kPathForwardBase;
        m_ShadowCaster = FindPassByLightMode(kLightModeShadowCaster);
        m_ShadowCollector = FindPassByLightMode(kLightModeShadowCollector);

        ShaderTagMap::const_iterator noShadows = m_Tags.find(GetTagID("ForceNoShadowCasting"));
        if (noShadows != m_Tags.end() && noShadows->second == GetTagID("true"))
            m_CastsShadows = false;

        m_RenderQueue = -1;
        ShaderTagMap::const_iterator queue = m_Tags.find(GetTagID("QUEUE"));
        if (queue != m_Tags.end())
        {
            // Tag values are ids, so the name is fetched back for parsing. Text that cannot be
            // parsed is logged and leaves the queue at -1.
            const EngineString& text = GetTagName(queue->second);
            int value = -1;
            if (ParseRenderQueue(text, value))
                m_RenderQueue = value;
            else
            {
                const EngineString message = "Undefined Queue: '" + text + "'";
                LogMessage(message.c_str(), 0, "", 0, kLogModeError, 0, 0);
            }
        }
    }

    Pass* SubShader::FindPassByLightMode(int lightMode) const
    {
        // SetPassCount can set a count larger than the list, so the smaller of the two bounds the
        // loop.
        const int count = m_PassCount < int(m_Passes.size()) ? m_PassCount : int(m_Passes.size());
        for (int i = 0; i < count; ++i)
        {
            const int tag = LightModeTag(*m_Passes[i]);
            if (tag != -1 && FindLightMode(GetTagName(tag).c_str()) == lightMode)
                return m_Passes[i];
        }
        return nullptr;
    }
}
