#pragma once

#include <cstdint>
#include "External/shaderlang/Library/ShaderLangContainers.h"
#include "External/shaderlang/Library/ShaderState.h"
#include "External/shaderlang/Library/ShaderValues.h"
#include "External/shaderlang/Library/ThreadSharedObject.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderPropertyUsage.h"
#include "Runtime/Utilities/dynamic_array.h"

class Texture;

namespace ShaderLang
{
    class PropertySheet;

    // One fixed-function texture stage of a pass, as the device's combiners read it.
    struct PassTextureStages
    {
        int textureName = -1;
        int matrixName = -1;
        uint32_t colorCombiner = 0x01010000u;
        uint32_t alphaCombiner = 0x01050104u;
        VectorVal constantColor;
        bool hasConstantColor = false;
    };

    enum LightMode
    {
        kLightModeAlways = 0, kLightModeVertex, kLightModeVertexLM, kLightModeVertexLMRGBM, kLightModeForwardBase,
        kLightModeForwardAdd, kLightModePrePassBase, kLightModePrePassFinal, kLightModeShadowCaster,
        kLightModeShadowCollector, kLightModeCount
    };
    // The light mode of a LIGHTMODE tag value (case ignored), or -1.
    int FindLightMode(const char* name);

    class TexEnv;

    // The camera being rendered, as a grab pass sees it.
    struct GrabPassCamera
    {
        int targetWidth = 0, targetHeight = 0;    // the active render texture's, or the screen viewport's
        int pixelX = 0, pixelY = 0, pixelWidth = 0, pixelHeight = 0;
        bool hdr = false;
        Matrix4x4f projection;
        // The device inverts the projection or stores render targets the way up textures are.
        bool flippedTarget = false;
    };

    // What grab passes take from the cameras and render textures; entries may be null.
    struct GrabPassServices
    {
        // False when no camera is rendering.
        bool (*getCurrentCamera)(GrabPassCamera& out);
        Texture* (*getTempTexture)(int width, int height, int depthFormat, int colorFormat);
        void (*releaseTempTexture)(Texture* texture);
        // Copies that rectangle of the current target into the texture.
        void (*grabPixels)(Texture* texture, int x, int y, int width, int height);
        void (*correctVerticalTexelSize)(Texture* texture, bool flag);
        void (*setFilterMode)(Texture* texture, int mode);
        // Binds the texture as a global texture property; its environment.
        TexEnv* (*setGlobalShaderProperty)(Texture* texture, int propertyID);
    };
    void SetGrabPassServices(const GrabPassServices* services);

    // At the end of camera rendering: every grab texture goes back to the pool.
    void ReleaseGrabTextures();
    // The pool is being cleared: the grab textures are forgotten without releasing them.
    void ForgetGrabTextures();

    // One pass of a subshader, shared by reference count between subshaders.
    class Pass : public ThreadSharedObject
    {
    public:
        enum Kind { kNormal = 0, kUse = 1, kGrab = 2 };

        explicit Pass(int kind);
        ~Pass() override;

        void Retain() { AddRef(); }

        int GetKind() const { return m_Kind; }
        ShaderState& GetState() { return m_State; }
        const ShaderState& GetState() const { return m_State; }
        ChannelAssigns& GetChannels() { return m_Channels; }
        int GetFeatureFlags() const { return m_FeatureFlags; }
        void AddFeatureFlags(int flags) { m_FeatureFlags |= flags; }
        const EngineString& GetName() const { return m_Name; }
        void SetName(const EngineString& name) { m_Name = name; }
        ShaderTagMap& GetTags() { return m_Tags; }
        const ShaderTagMap& GetTags() const { return m_Tags; }
        dynamic_array<PassTextureStages>& GetTextureStages() { return m_TexStages; }
        int GetGrabTextureName() const { return m_GrabTextureName; }
        void SetGrabTextureName(int name) { m_GrabTextureName = name; }
        PassPropertyUsage& GetUsage() { return m_Usage; }

        void ReleaseDeviceResources();

        // The light mode of its LIGHTMODE tag, or always / vertex by its lighting flag; an unknown
        // name logs "Invalid lightMode: " and gives always. Stores it with the option bits
        // (soft vegetation: bit 0) as mode << 16 | options.
        int ParseLightModeAndOptions();
        int GetLightModeAndOptions() const { return m_LightModeAndOptions; }
        bool IsSupported(const PropertySheet* sheet);
        // The source channels the pass reads, with its feature flags. A fixed-function pass makes
        // its channel assignment on the first call: position, normal and colour as its state
        // uses them, and per texture stage the channel its coordinate generation needs.
        int GetChannels(const PropertySheet* sheet);
        // Sets the pass up for drawing; the channels to draw with, null for a grab pass.
        const ChannelAssigns* ApplyPass(const PropertySheet* sheet);
        // A hash of the pass, the keywords and the values its matching programs read now.
        uint32_t ComputeStateHash(const ShaderKeywordSet& keywords, const PropertySheet* sheet);

    private:
        int m_Kind;
        ShaderState m_State;
        ChannelAssigns m_Channels;
        int m_FeatureFlags;
        EngineString m_Name;
        ShaderTagMap m_Tags;
        dynamic_array<PassTextureStages> m_TexStages;
        int m_GrabTextureName;
        PassPropertyUsage m_Usage;
        TextureCombinersHandle m_Combiners;
        bool m_CombinersTried;
        int m_LightModeAndOptions;

        void ApplyGrabPass();
        void MakeFixedFunctionChannels(const PropertySheet* sheet);
    };
}
