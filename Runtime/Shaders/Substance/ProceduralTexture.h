/*
 * Declares a texture that tracks its owner, its output identifier and what the device currently
 * holds. The owner is kept twice: as a serialised reference and as a raw pointer for direct use,
 * and the two are set separately. The m_Current fields describe the last real upload and decide
 * whether the next result can reuse its storage, whereas m_BakedData and m_BakedParameters
 * describe bytes on the CPU side.
 */
#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Utilities/dynamic_array.h"

class ProceduralMaterial;
struct SubstanceTexture;

// Layout of baked pixels.
struct TextureParameters
{
    // Zero marks the absence of baked pixels; the upload code tests this field before anything
    // else.
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 0;
    int32_t textureFormat = 48;

    static const char* GetTypeString() { return "TextureParameters"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(width, "width");
        transfer.Transfer(height, "height");
        transfer.Transfer(mipLevels, "mipLevels");
        transfer.Transfer(textureFormat, "textureFormat");
    }
};

// One output of a procedural material: baked pixels or a one-pixel placeholder until the
// system computes it, then the computed pixels uploaded on the main thread.
class ProceduralTexture : public Texture
{
    KESTO_DECLARE_OBJECT_CLASS(ProceduralTexture, Texture, 186, false)
public:
    // A texture goes from nothing to placeholder or baked and then to generated; Unload returns it
    // to nothing. The values are compared by name in the code.
    enum State { kNothingUploaded = 0, kPlaceholder = 1, kBaked = 3, kGenerated = 4 };
    // Bits of m_DeviceFlags. kRebindMaterial is set on a clone and cleared after its first result
    // has been put into the material.
    enum { kDeviceTextureExists = 0x2, kRebindMaterial = 0x4 };
    enum { kFormatCompressed = 0, kFormatRaw = 1 };

    ProceduralTexture(MemoryLabel label, ObjectCreationMode mode);
    ~ProceduralTexture() override;

    void AwakeAfterLoad(int mode) override;
    void AwakeOnLoadingThread() override;
    bool IsKeptOutOfDependencyWalk() const override { return false; }

    int GetDimension() const override { return 2; }
    // Reports failure without touching the image; readable pixels are available through
    // GetPixels32 instead.
    bool ExtractImage(ImageReference&, int = 0) const override { return false; }
    // Sizes come from the last baked or computed upload, so they are 0 while only the first
    // placeholder has been shown.
    int GetDataWidth() const override { return m_CurrentWidth; }
    int GetDataHeight() const override { return m_CurrentHeight; }
    bool HasMipMap() const override { return m_CurrentMipCount != 1; }
    int CountMipmaps() const override { return m_CurrentMipCount; }
    void UnloadFromGfxDevice(bool) override { Unload(); }
    void UploadToGfxDevice() override;

    void Unload();
    void UploadBakedData();
    void UploadPlaceholder();
    // Main thread: shows a computed output (its mip count filled in when 0).
    void UploadResult(SubstanceTexture& result);
    void RebindMaterialTextures();
    // Clipped to the readable copy; false when nothing of the block is in it.
    bool GetPixels32(int x, int y, int blockWidth, int blockHeight, ColorRGBA32* out, int outCount) const;
    ProceduralTexture* Clone(ProceduralMaterial& material);

    ProceduralMaterial* GetSubstanceMaterial() const { return m_Material; }
    const PPtr<ProceduralMaterial>& GetSubstanceMaterialPPtr() const { return m_SubstanceMaterial; }
    void SetSubstanceMaterial(ProceduralMaterial* material);
    // The owning material is going away.
    void ForgetMaterial(ProceduralMaterial* material) { if (m_Material == material) m_Material = nullptr; }
    // Changes the serialised reference only; m_Material keeps its value.
    void SetSubstanceMaterialPPtr(const PPtr<ProceduralMaterial>& material) { m_SubstanceMaterial = material; }
    // The output identifier is the low half of the 64-bit value and the package identifier the
    // high half. Package 7 with output 10 is 0x000000070000000A, and SetOutputUID(11) turns it
    // into 0x000000070000000B.
    uint32_t GetOutputUID() const { return uint32_t(m_SubstanceTextureUID); }
    uint32_t GetPackageUID() const { return uint32_t(m_SubstanceTextureUID >> 32); }
    void SetOutputUID(uint32_t uid) { m_SubstanceTextureUID = (m_SubstanceTextureUID & ~uint64_t(0xffffffffu)) | uid; }
    void SetSubstanceTextureUID(uint64_t uid) { m_SubstanceTextureUID = uid; }
    uint32_t GetSelectionUID() const { return m_SelectionUID; }
    void SetSelectionUID(uint32_t uid) { m_SelectionUID = uid; }
    void ResetCurrentParameters();

    int GetType() const { return m_Type; }
    void SetType(int type) { m_Type = type; }
    int GetAlphaSource() const { return m_AlphaSource; }
    void SetAlphaSource(int source) { m_AlphaSource = source; }
    int GetFormat() const { return m_Format; }
    // Values above 1 fall back to compressed, so 3 gives format 0 and device format 33, while 1
    // gives device format 4. Existing device storage is untouched until the next result finds that
    // the format differs.
    void SetFormat(int format) { m_Format = format > 1 ? 0 : format; m_DeviceFormat = m_Format == kFormatRaw ? 4 : 33; }
    int GetDeviceFormat() const { return m_DeviceFormat; }
    int GetState() const { return m_State; }
    bool HasBeenGenerated() const { return m_State == kGenerated; }
    int GetDeviceFlags() const { return m_DeviceFlags; }
    int GetCurrentFormat() const { return m_CurrentFormat; }
    const dynamic_array<uint8_t>& GetBakedData() const { return m_BakedData; }
    const TextureParameters& GetBakedParameters() const { return m_BakedParameters; }
    // Replaces the CPU copy without uploading it; a size of 0 leaves an empty copy.
    void SetBakedData(const uint8_t* data, size_t size, const TextureParameters& parameters);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void ApplySamplerSettings(bool mipmaps);

    PPtr<ProceduralMaterial> m_SubstanceMaterial;
    // Not owned. It may be null while m_SubstanceMaterial is set, and ForgetMaterial clears it
    // when the material goes away.
    ProceduralMaterial* m_Material = nullptr;
    uint64_t m_SubstanceTextureUID = 0;
    uint32_t m_SelectionUID = 0;
    int32_t m_Type = 0;
    int32_t m_AlphaSource = 0;
    int m_DeviceFlags = 0;
    int m_State = kNothingUploaded;
    int32_t m_Format = kFormatCompressed;
    // Derived from m_Format and must change with it: 4 for raw, 33 for compressed.
    int m_DeviceFormat = 33;
    int m_CurrentWidth = 0;
    int m_CurrentHeight = 0;
    int m_CurrentMipCount = 0;
    // Starts at the same value as an undescribed TextureParameters, and ResetCurrentParameters
    // restores it.
    int m_CurrentFormat = 48;
    dynamic_array<uint8_t> m_BakedData;
    TextureParameters m_BakedParameters;
    // Used only by clones: the device texture of the source, searched for in the material's slots.
    TextureID m_ReplacedTextureID = 0;
    // The baked pixels were uploaded and dropped: a device reset reads them from disk again.
    bool m_BakedDataDropped = false;
};

void RegisterClass_ProceduralTexture();
