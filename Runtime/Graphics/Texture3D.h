#pragma once

#include <cstdint>
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"

// A volume texture of power-of-two sides (up to 1024) with an optional mip chain. The system copy
// is always kept; devices without volume textures never receive it.
class Texture3D : public Texture
{
    KESTO_DECLARE_OBJECT_CLASS(Texture3D, Texture, 117, false)
public:
    Texture3D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture3D() override;

    bool ReleaseDeviceResources() override;
    void AwakeAfterLoad(int mode) override;
    size_t GetRuntimeMemorySize() const override { return size_t(m_DataSize); }

    int GetDimension() const override { return 3; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    // The first slice of level 0, scaled into the image.
    bool ExtractImage(ImageReference& image, int face = 0) const override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override { UploadTexture(true); }

    bool InitTexture(int width, int height, int depth, int format, bool mipMap);
    void UploadTexture(bool dontUseSubImage);
    void UpdateImageData(bool rebuildMipMaps);
    bool GetPixels(ColorRGBA* colors, int mip) const;
    void SetPixels(int count, const ColorRGBA* colors, int mip);

    int GetDepth() const { return m_Depth; }
    int GetFormat() const { return m_Format; }
    int64_t GetDataSize() const { return m_DataSize; }
    const uint8_t* GetData() const { return m_Data; }
    bool IsUploaded() const { return m_TextureUploaded; }

    // Bytes of every level of a volume; -1 for a format without a pixel size.
    static int64_t ComputeDataSize(int width, int height, int depth, int format, bool mipMap);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void FreeData();
    void DeleteGPUTexture();
    // Offset and sides of one level.
    int64_t LevelOffset(int mip, int& width, int& height, int& depth) const;

    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Depth = 0;
    int32_t m_Format = 5;
    uint8_t* m_Data = nullptr;
    int64_t m_DataSize = 0;
    bool m_MipMap = false;
    bool m_TextureUploaded = false;
};

void RegisterClass_Texture3D();
