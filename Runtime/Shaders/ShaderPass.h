#pragma once

#include <cstdint>
#include "External/shaderlang/Library/ShaderLangContainers.h"
#include "External/shaderlang/Library/ShaderState.h"
#include "External/shaderlang/Library/ShaderValues.h"
#include "External/shaderlang/Library/ThreadSharedObject.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderPropertyUsage.h"
#include "Runtime/Utilities/dynamic_array.h"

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

        // The light mode of its LIGHTMODE tag, or always / vertex by its lighting flag; an unknown
        // name logs "Invalid lightMode: " and gives always.
        int GetLightMode() const;
        bool IsSupported(const PropertySheet* sheet);
        // Vertex channels read and feature flags.
        int GetUsageFlags(const PropertySheet* sheet) const;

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
    };
}
