/*
 * Readies a shader pass for drawing: tells whether the device can run it, which mesh channels feed
 * it, applies its state and hashes that state. A normal pass applies m_State and, without a
 * fragment program, the texture combiners that IsSupported creates, so IsSupported has to run
 * before ApplyPass. A grab pass copies the screen into a texture through the installed services
 * and publishes it as a shader property. Grab textures are shared by all passes, and a named one
 * is reused until ReleaseGrabTextures or ForgetGrabTextures empties the list.
 */
#include "Runtime/Shaders/ShaderPass.h"

#include <cstdlib>
#include <cstring>
#include "External/shaderlang/Library/PropertyLookups.h"
#include "External/shaderlang/Library/ShaderTags.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/SubProgram.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MurmurHash.h"
#include "Runtime/Utilities/Word.h"

namespace ShaderLang
{
    // The position in the table is the returned light mode, so the names must stay in the order of
    // the light mode constants. Gives -1 for an unknown name.
    int FindLightMode(const char* name)
    {
        static const char* const kNames[kLightModeCount] = { "ALWAYS", "VERTEX", "VERTEXLM", "VERTEXLMRGBM", "FORWARDBASE",
            "FORWARDADD", "PREPASSBASE", "PREPASSFINAL", "SHADOWCASTER", "SHADOWCOLLECTOR" };
        for (int i = 0; i < kLightModeCount; ++i)
            if (StrICmp(name, kNames[i]) == 0)
                return i;
        return -1;
    }

    namespace
    {
        // Only the pointer is kept, so the table must outlive its use here.
        const GrabPassServices* s_GrabServices = nullptr;
        Texture* s_DefaultGrabTexture = nullptr;
        // The name is a property id. The texture is null when it could not be made.
        struct NamedGrab { int name; Texture* texture; };
        dynamic_array<NamedGrab> s_NamedGrabs(kMemDynamicArray);

        void ReleaseGrabTexture(Texture* texture)
        {
            if (texture != nullptr && s_GrabServices != nullptr && s_GrabServices->releaseTempTexture != nullptr)
                s_GrabServices->releaseTempTexture(texture);
        }

        // Needs installed services; ApplyGrabPass checks that before it calls this.
        Texture* TakeGrabTexture(const GrabPassCamera& camera)
        {
            if (s_GrabServices->getTempTexture == nullptr)
                return nullptr;
            const int width = int(float(camera.targetWidth) + 0.5f);
            const int height = int(float(camera.targetHeight) + 0.5f);
            return s_GrabServices->getTempTexture(width, height, 2, camera.hdr ? 9 : 7);
        }

        // Each hook is optional: without grabPixels the texture is still published, but nothing is
        // copied into it.
        void Grab(Texture* texture, const GrabPassCamera& camera)
        {
            if (texture == nullptr)
                return;
            if (s_GrabServices->grabPixels != nullptr)
                s_GrabServices->grabPixels(texture, camera.pixelX, camera.pixelY, camera.pixelWidth, camera.pixelHeight);
            if (s_GrabServices->correctVerticalTexelSize != nullptr)
                s_GrabServices->correctVerticalTexelSize(texture, false);
        }
    }

    namespace
    {
        void ListGrabPassServicesAtDefault(dynamic_array<const char*>& out)
        {
            const GrabPassServices defaults = {};
            // With no table installed the empty defaults stand in, so each hook is compared with
            // its own default.
            const GrabPassServices& table = s_GrabServices != nullptr ? *s_GrabServices : defaults;
            KESTO_HOOK_AT_DEFAULT(out, table, defaults, getCurrentCamera);
            KESTO_HOOK_AT_DEFAULT(out, table, defaults, getTempTexture);
            KESTO_HOOK_AT_DEFAULT(out, table, defaults, releaseTempTexture);
            KESTO_HOOK_AT_DEFAULT(out, table, defaults, grabPixels);
            KESTO_HOOK_AT_DEFAULT(out, table, defaults, correctVerticalTexelSize);
            KESTO_HOOK_AT_DEFAULT(out, table, defaults, setFilterMode);
            KESTO_HOOK_AT_DEFAULT(out, table, defaults, setGlobalShaderProperty);
        }
        KESTO_REGISTER_HOOK_TABLE(GrabPassServices, ListGrabPassServicesAtDefault);
    }

    void SetGrabPassServices(const GrabPassServices* services)
    {
        s_GrabServices = services;
    }

    // Textures go back through the installed services, so call this before the services are taken
    // away.
    void ReleaseGrabTextures()
    {
        ReleaseGrabTexture(s_DefaultGrabTexture);
        s_DefaultGrabTexture = nullptr;
        for (NamedGrab& grab : s_NamedGrabs)
            ReleaseGrabTexture(grab.texture);
        s_NamedGrabs.clear();
    }

    // Drops the references without giving the textures back, unlike ReleaseGrabTextures.
    void ForgetGrabTextures()
    {
        s_DefaultGrabTexture = nullptr;
        s_NamedGrabs.clear();
    }

    Pass::Pass(int kind)
        : m_Kind(kind), m_FeatureFlags(0), m_TexStages(kMemShader), m_GrabTextureName(-1), m_CombinersTried(false),
          m_LightModeAndOptions(0)
    {
    }

    Pass::~Pass()
    {
        ReleaseDeviceResources();
    }

    // Clearing m_CombinersTried lets the next IsSupported create the combiners again; otherwise a
    // pass with texture stages and no programs would stay unsupported after a device reset.
    void Pass::ReleaseDeviceResources()
    {
        // Without a device there is nothing to delete from, so the handle is just forgotten.
        if (m_Combiners.IsValid() && HasGfxDevice())
            GetGfxDevice().DeleteTextureCombiners(m_Combiners);
        m_Combiners = TextureCombinersHandle();
        m_CombinersTried = false;
    }

    // Reads the tags and the lighting state, so both must be filled in first. The mode goes into
    // the upper 16 bits and the options into the lower: FORWARDBASE (4) with SOFTVEGETATION is
    // stored as 0x40001. Only the mode is returned.
    int Pass::ParseLightModeAndOptions()
    {
        // Without a LIGHTMODE tag the lighting state decides. An unknown tag value is logged and
        // becomes kLightModeAlways, whatever the lighting state.
        int mode = m_State.lighting ? kLightModeVertex : kLightModeAlways;
        ShaderTagMap::const_iterator it = m_Tags.find(GetTagID("LIGHTMODE"));
        if (it != m_Tags.end())
        {
            const EngineString& name = GetTagName(it->second);
            mode = FindLightMode(name.c_str());
            if (mode < 0)
            {
                const EngineString message = "Invalid lightMode: " + name;
                LogMessage(message.c_str(), 0, "", 0, kLogModeError, 0, 0);
                mode = kLightModeAlways;
            }
        }
        int options = 0;
        ShaderTagMap::const_iterator required = m_Tags.find(GetTagID("REQUIREOPTIONS"));
        // A substring search, so the option is found among others in the same tag value.
        if (required != m_Tags.end() && ToUpper(GetTagName(required->second)).find("SOFTVEGETATION") != EngineString::npos)
            options |= 1;
        m_LightModeAndOptions = mode << 16 | options;
        return mode;
    }

    // Not a pure query: for a normal pass with texture stages and without both programs it creates
    // the combiners that ApplyPass later sets.
    bool Pass::IsSupported(const PropertySheet* sheet)
    {
        if (m_Kind == kUse)
            return false;
        if (m_Kind == kGrab)
            return RenderTexture::IsEnabled() && GetGraphicsCaps().maxRenderTextureSize > 0 && GetGraphicsCaps().hasRenderToTexture;
        // Both slots must be filled for the pass to do without fixed function; one program alone
        // still needs it.
        const bool programs = m_State.programs[1] != nullptr && m_State.programs[2] != nullptr;
        if (!GetGraphicsCaps().hasFixedFunction && !programs)
            return false;
        if (!m_State.IsSupportedByDevice())
            return false;
        if (m_TexStages.empty() || programs)
            return true;
        // One attempt until the device resources are released, so a failed creation isn't repeated
        // at each call. Without a device the attempt isn't used up, and a later call can still
        // make it.
        if (!m_CombinersTried && HasGfxDevice())
        {
            m_CombinersTried = true;
            m_Combiners = GetGfxDevice().CreateTextureCombiners(int(m_TexStages.size()), m_TexStages.data());
        }
        return m_Combiners.IsValid();
    }

    namespace
    {
        // Normal-based generation reads normals, object-space generation positions only; anything
        // else reads the first texture coordinates into that stage.
        void BindForTexGen(ChannelAssigns& channels, int texGen, int stage)
        {
            // The stage picks the target: stage 2 binds to kVertexCompTexCoord0 + 2. Stages past
            // the last vertex component are left unbound.
            if (texGen == kTexGenSphereMap || texGen == kTexGenCubeReflect || texGen == kTexGenCubeNormal)
                channels.Bind(kShaderChannelNormal, kVertexCompNormal);
            else if (texGen != kTexGenObject && stage >= 0 && kVertexCompTexCoord0 + stage < kVertexCompCount)
                channels.Bind(kShaderChannelTexCoord0, VertexComponent(kVertexCompTexCoord0 + stage));
        }
    }

    // Works out the channels of a pass that binds none: positions in any case, normals for
    // lighting, colours for colour material, and per texture whatever its coordinate generation
    // reads.
    void Pass::MakeFixedFunctionChannels(const PropertySheet* sheet)
    {
        m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
        if (m_State.lighting)
            m_Channels.Bind(kShaderChannelNormal, kVertexCompNormal);
        if (m_State.colorMaterial != 0)
            m_Channels.Bind(kShaderChannelColor, kVertexCompColor);
        for (size_t i = 0; i < m_TexStages.size(); ++i)
        {
            int dimension = -1, texGen = -1;
            GetTexEnvDimensionAndTexGen(sheet, FastPropertyName(m_TexStages[i].textureName), &dimension, &texGen);
            BindForTexGen(m_Channels, texGen, int(i));
        }
        Program* fragment = m_State.programs[kShaderFragment];
        // Without a vertex program, fixed function makes the coordinates that the fragment
        // program's textures read. The textures of each variant are added, since the variant is
        // chosen later, by keywords.
        if (fragment != nullptr && m_State.programs[kShaderVertex] == nullptr)
            for (int v = 0; v < fragment->GetSubProgramCount(); ++v)
            {
                const dynamic_array<GpuProgramParameters::TextureParameter>& textures = fragment->GetSubProgram(v)->GetParams(0).GetTextureParams();
                for (size_t i = 0; i < textures.size(); ++i)
                {
                    int dimension = -1, texGen = -1;
                    GetTexEnvDimensionAndTexGen(sheet, FastPropertyName(textures[i].name), &dimension, &texGen);
                    BindForTexGen(m_Channels, texGen, int(i));
                }
            }
        m_Channels.RecalculateIsDirectlyWired();
    }

    // Completes m_Channels in place and returns its source map joined with the feature flags.
    // Calling it again is harmless: the channels are no longer empty and the kVertexCompUnused
    // binding is already gone.
    int Pass::GetChannels(const PropertySheet* sheet)
    {
        if (m_Channels.IsEmpty())
            MakeFixedFunctionChannels(sheet);
        else if (m_State.programs[kShaderVertex] != nullptr)
            m_Channels.Unbind(kVertexCompUnused);
        else
        {
            // A source bound to kVertexCompUnused is meant for all texture stages. It is copied to
            // the stages whose coordinate generation is disabled, then removed. With three stages
            // of which the second uses a reflection, it goes to texture coordinates 0 and 2.
            const ShaderChannel allStages = m_Channels.GetSourceForTarget(kVertexCompUnused);
            if (allStages != kShaderChannelNone)
            {
                for (size_t i = 0; i < m_TexStages.size(); ++i)
                {
                    int dimension = -1, texGen = -1;
                    GetTexEnvDimensionAndTexGen(sheet, FastPropertyName(m_TexStages[i].textureName), &dimension, &texGen);
                    if (texGen == kTexGenDisabled && kVertexCompTexCoord0 + int(i) < kVertexCompCount)
                        m_Channels.Bind(allStages, VertexComponent(kVertexCompTexCoord0 + int(i)));
                }
                m_Channels.Unbind(kVertexCompUnused);
            }
            // Positions are bound even when the shader's own bindings leave them out.
            m_Channels.Bind(kShaderChannelVertex, kVertexCompVertex);
            m_Channels.RecalculateIsDirectlyWired();
        }
        return int(m_Channels.GetSourceMap()) | m_FeatureFlags;
    }

    // The returned pointer may refer to this pass's own m_Channels, so it is good only while the
    // pass lives.
    const ChannelAssigns* Pass::ApplyPass(const PropertySheet* sheet)
    {
        if (m_Kind == kGrab)
        {
            ApplyGrabPass();
            return nullptr;
        }
        if (m_Kind != kNormal)
            return nullptr;
        const ChannelAssigns* chosen = m_State.ApplyShaderState(sheet);
        // A fixed-function pass without texture stages turns off the units an earlier pass used.
        if (HasGfxDevice() && !GetGfxDevice().IsShaderActive(kShaderFragment) && (m_Combiners.IsValid() || m_TexStages.empty()))
            GetGfxDevice().SetTextureCombiners(m_Combiners, sheet);
        // The channels chosen by the state win; when it gives none, or an empty set, the pass's
        // own are used.
        return chosen != nullptr && !chosen->IsEmpty() ? chosen : &m_Channels;
    }

    void Pass::ApplyGrabPass()
    {
        GrabPassCamera camera;
        // Without services or a current camera the pass does nothing, and the property keeps its
        // earlier value.
        if (s_GrabServices == nullptr || s_GrabServices->getCurrentCamera == nullptr || !s_GrabServices->getCurrentCamera(camera))
            return;
        Texture* texture = nullptr;
        if (m_GrabTextureName == -1)
        {
            // An unnamed grab gives back the previous texture and copies the screen anew, so two
            // unnamed passes copy twice, each seeing what was drawn before it. Two passes sharing
            // a name copy once.
            ReleaseGrabTexture(s_DefaultGrabTexture);
            s_DefaultGrabTexture = texture = TakeGrabTexture(camera);
            Grab(texture, camera);
        }
        else
        {
            NamedGrab* entry = nullptr;
            // The entry points into the array, and push_back may move the elements; it is called
            // only when no entry was found.
            for (NamedGrab& grab : s_NamedGrabs)
                if (grab.name == m_GrabTextureName)
                    entry = &grab;
            if (entry != nullptr && entry->texture != nullptr)
                texture = entry->texture;   // grabbed once per frame for every pass of that name
            else
            {
                texture = TakeGrabTexture(camera);
                // An entry whose texture could not be made is retried in place.
                if (entry != nullptr)
                    entry->texture = texture;
                else
                    s_NamedGrabs.push_back(NamedGrab { m_GrabTextureName, texture });
                Grab(texture, camera);
            }
        }
        if (texture == nullptr)
            return;
        if (s_GrabServices->setFilterMode != nullptr)
            s_GrabServices->setFilterMode(texture, 1);
        // Not cached: the name table may have been cleaned up since.
        const int name = m_GrabTextureName != -1 ? m_GrabTextureName : ShaderPropertyID("_GrabTexture").index;
        // Done for a reused texture as well, because the matrix below depends on the current
        // camera.
        TexEnv* env = s_GrabServices->setGlobalShaderProperty != nullptr ? s_GrabServices->setGlobalShaderProperty(texture, name) : nullptr;
        if (env == nullptr)
            return;
        // Clip space to texture space.
        Matrix4x4f clipToTexture;
        clipToTexture.SetIdentity();
        float* m = clipToTexture.GetPtr();
        // Halving and adding 0.5 maps -1 ... 1 to 0 ... 1. With the negative y scale, clip y 1
        // becomes 0 and -1 becomes 1; a flipped target keeps the direction, so 1 stays 1.
        m[0] = 0.5f;
        m[5] = camera.flippedTarget ? 0.5f : -0.5f;
        m[10] = 0.5f;
        m[12] = m[13] = m[14] = 0.5f;
        // The projection applies first, then the mapping to texture space. Eye-linear generation
        // supplies eye-space positions, which is the input this product expects.
        const Matrix4x4f matrix = clipToTexture * camera.projection;
        env->SetTextureMatrix(matrix.GetPtr());
        env->SetTexGen(kTexGenEyeLinear);
    }

    // Hashes the pass's address, the keyword mask and the parameter values of the matching
    // programs. The address makes the hash meaningful only within this run, and at 32 bits
    // different states can share one.
    uint32_t Pass::ComputeStateHash(const ShaderKeywordSet& keywords, const PropertySheet* sheet)
    {
        SubProgram* matching[kShaderStateProgramSlots] = {};
        // A first round over the slots measures, a second one writes. With 8-byte pointers the
        // fixed part is 16 bytes.
        size_t length = sizeof(Pass*) + 2 * sizeof(uint32_t);
        for (int slot = 0; slot < kShaderStateProgramSlots; ++slot)
            if (Program* program = m_State.programs[slot])
                if ((matching[slot] = program->GetMatchingSubProgram(GlobalShaderKeywords())) != nullptr)
                {
                    // Must come before the size is asked for, since that size decides how large
                    // the buffer is.
                    matching[slot]->GetParams(0).MakeReady();
                    length += size_t(matching[slot]->GetParams(0).GetValuesSize());
                }

        alignas(16) uint8_t stackBuffer[2000];
        uint8_t* heap = nullptr;
        uint8_t* buffer = stackBuffer;
        // A length of 1984 still fits the stack buffer (1999 is below 2000); 1985 goes to the
        // heap.
        if (length + 15 >= sizeof(stackBuffer))
            buffer = heap = static_cast<uint8_t*>(AllocateWithLabel(length, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
        // Bytes that PrepareValues leaves unwritten are hashed too; unless zeroed, leftover memory
        // would give equal states different hashes.
        memset(buffer, 0, length);
        const Pass* self = this;
        const uint64_t mask = keywords.GetMask();
        const uint32_t words[2] = { uint32_t(mask), uint32_t(mask >> 32) };
        uint8_t* out = buffer;
        memcpy(out, &self, sizeof(self));
        out += sizeof(self);
        memcpy(out, words, sizeof(words));
        out += sizeof(words);
        for (SubProgram* sub : matching)
            if (sub != nullptr)
            {
                GpuProgramParameters& params = sub->GetParams(0);
                uint8_t* end = params.PrepareValues(sheet, out, buffer, nullptr, nullptr);
                // The returned end is used only if it moved forward and lies inside the buffer.
                // Otherwise the position advances by the measured size, so the next program still
                // starts within the counted length.
                out = end > out && end <= buffer + length ? end : out + params.GetValuesSize();
            }
        const uint32_t hash = MurmurHash2(buffer, int(length), 0x9747b28c);
        if (heap != nullptr)
            FreeWithLabel(heap, kMemTempAlloc);
        return hash;
    }
}
