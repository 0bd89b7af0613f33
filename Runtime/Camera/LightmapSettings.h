#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Utilities/dynamic_array.h"

class LightProbes;
class Texture2D;

// One lightmap: the main map, the indirect (second) map and a third map nothing stores.
struct LightmapData
{
    PPtr<Texture2D> m_Lightmap;
    PPtr<Texture2D> m_IndirectLightmap;
    PPtr<Texture2D> m_ThirdLightmap;

    static const char* GetTypeString() { return "LightmapData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Lightmap, "m_Lightmap");
        transfer.Transfer(m_IndirectLightmap, "m_IndirectLightmap");
    }
};

enum LightmapsMode
{
    kSingleLightmapsMode = 0,
    kDualLightmapsMode = 1,
    kDirectionalLightmapsMode = 2,
    kRNMMode = 3,
};

// The scene's lightmaps (renderers name them by index), how they are used and the scene's
// light probes.
class LightmapSettings : public LevelGameManager
{
    KESTO_DECLARE_OBJECT_CLASS(LightmapSettings, LevelGameManager, 157, false)
public:
    // Renderers keep 255 for no lightmap; appending stops one short of it.
    enum { kMaxLightmaps = 254 };

    LightmapSettings(MemoryLabel label, ObjectCreationMode mode);
    ~LightmapSettings() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;

    LightProbes* GetLightProbes() const;
    void SetLightProbes(LightProbes* probes);

    const dynamic_array<LightmapData>& GetLightmaps() const { return m_Lightmaps; }
    void SetLightmaps(const dynamic_array<LightmapData>& lightmaps);
    // Appends within the limit of 254 lightmaps; the rest is dropped with an error.
    void AppendLightmaps(const dynamic_array<LightmapData>& lightmaps);

    int GetLightmapsMode() const { return m_LightmapsMode; }
    void SetLightmapsMode(int mode) { m_LightmapsMode = mode; }
    int GetBakedColorSpace() const { return m_BakedColorSpace; }
    void SetBakedColorSpace(int space) { m_BakedColorSpace = space; }
    void SetUseDualLightmapsInForward(bool use) { m_UseDualLightmapsInForward = use; }
    // The flag counts only in dual mode.
    bool GetUseDualLightmapsInForward() const;

    // Binds the lightmap of a renderer and its tiling and offset before it is drawn, with the
    // lightmap keywords; the no-lightmap keywords (and false) for an index without a main map.
    bool SetupLightmap(int lightmapIndex, const Vector4f& tilingOffset, bool setMatrix) const;

    // The device texture ids of entry i's three maps (0 where a reference does not resolve).
    const TextureID* GetCachedTextureIDs(int index) const;
    int GetCachedLightmapCount() const { return m_CachedCount; }

private:
    void RebuildTextureIDCache();

    TextureID* m_TextureIDCache;
    int m_CachedCount;
    PPtr<LightProbes> m_LightProbes;
    dynamic_array<LightmapData> m_Lightmaps;
    int m_LightmapsMode;
    int m_BakedColorSpace;
    bool m_UseDualLightmapsInForward;
};

template<class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LightProbes, "m_LightProbes");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Transfer(m_BakedColorSpace, "m_BakedColorSpace");
    transfer.Transfer(m_UseDualLightmapsInForward, "m_UseDualLightmapsInForward");
    transfer.Align();
}

// Marks where probes were placed; holds nothing in the running game.
class LightProbeGroup : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(LightProbeGroup, Behaviour, 220, false)
public:
    LightProbeGroup(MemoryLabel label, ObjectCreationMode mode);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    void AddToManager() override {}
    void RemoveFromManager() override {}
};

// The manager at index 20, or null.
LightmapSettings* GetLightmapSettings();
// The scene's light probes through the lightmap settings, or null.
LightProbes* GetLightProbes();

void RegisterClass_LightmapSettings();
void RegisterClass_LightProbeGroup();
