#pragma once

#include <cstdint>
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Utilities/dynamic_array.h"

struct ImageReference;

// A two-dimensional image (or several, for cube maps) with an optional mip chain, kept in system
// memory while readable and uploaded to the device. A size the device cannot take as it is gets
// two GPU textures: a rescaled one under the texture ID and a padded one under the unscaled ID.
class Texture2D : public Texture
{
    KESTO_DECLARE_OBJECT_CLASS(Texture2D, Texture, 28, false)
public:
    enum { kMaxTextureSize = 10000, kFormatARGB32 = 5 };
    // Creation flags: bit 0 mip chain, bit 2 keep the old data, bit 3 passed on to the upload.
    enum InitFlags { kMipmapMask = 1, kNoDeleteOldDataMask = 4, kOSDrawingCompatibleMask = 8 };

    Texture2D(MemoryLabel label, ObjectCreationMode mode);
    ~Texture2D() override;

    bool ReleaseDeviceResources() override;
    void AwakeAfterLoad(int mode) override;
    void AwakeOnLoadingThread() override;
    void Reset() override;
    size_t GetRuntimeMemorySize() const override { return sizeof(Texture2D); }

    // Texture
    int GetDimension() const override { return m_TextureDimension == 1 ? 2 : m_TextureDimension; }
    bool ExtractImage(ImageReference& image, int face = 0) const override;
    TextureID GetUnscaledTextureID() const override { return m_UnscaledTextureUploaded ? m_UnscaledTexID : m_TexID; }
    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    int GetGLWidth() const override { return m_GLWidth; }
    int GetGLHeight() const override { return m_GLHeight; }
    bool HasMipMap() const override { return m_MipMap; }
    int CountMipmaps() const override;
    void ApplySettings() override;
    void UnloadFromGfxDevice(bool forceUnloadAll) override;
    void UploadToGfxDevice() override;

    virtual void UploadTexture(bool dontUseSubImage);
    // Sizes above 10000 (or negative) and invalid formats are refused with a logged error.
    virtual bool InitTexture(int width, int height, int format, int flags, int imageCount, intptr_t nativeTexture);
    virtual void UpdateImageData();
    virtual void UpdateImageDataDontTouchMipmap();
    virtual void RebuildMipMap();

    int GetTextureFormat() const { return m_TextureFormat; }
    int GetImageCount() const { return m_ImageCount; }
    bool IsReadable() const { return m_IsReadable; }
    void SetIsReadable(bool readable) { m_IsReadable = readable; }
    bool IsUnreloadable() const { return m_IsUnreloadable; }
    void SetIsUnreloadable(bool unreloadable) { m_IsUnreloadable = unreloadable; }
    // An unreloadable texture whose owner writes its pixels again after a lost context (a
    // dynamic font's glyph texture): no restore copy is kept and none is missed.
    bool IsRebuiltByOwner() const { return m_RebuiltByOwner; }
    void SetRebuiltByOwner(bool rebuilt) { m_RebuiltByOwner = rebuilt; }
    // The bytes kept in system memory only to restore an unreloadable texture's GPU copy.
    int GetRestoreCopySize() const { return m_RestoreCopy != nullptr ? m_RestoreCopySize : 0; }
    // After the GL context was lost (the device's reload): every unreloadable texture gets its
    // pixels back from its restore copy; one rebuilt by its owner waits for the owner; any other
    // is reported with one warning and stays without pixels.
    static void RestoreLostTextures();
    // Owners of textures rebuilt by their owner, called at the end of RestoreLostTextures.
    static void AddLostTextureOwner(void (*rebuild)());
    // The same for this texture; false when its pixels are gone.
    bool RestoreLostPixels();
    bool GetReadAllowed() const { return m_ReadAllowed; }
    void SetReadAllowed(bool allowed) { m_ReadAllowed = allowed; }
    bool IsUploaded() const { return m_TextureUploaded; }
    bool IsUnscaledUploaded() const { return m_UnscaledTextureUploaded; }
    bool IsPowerOfTwo() const { return m_PowerOfTwo; }
    TextureID GetUnscaledTextureIDRaw() const { return m_UnscaledTexID; }
    // The full chain of the image size when mipmapped, else 1.
    int CountDataMipmaps() const;
    uint8_t* GetRawImageData() { return m_ImageData; }
    const uint8_t* GetRawImageData() const { return m_ImageData; }
    int GetCompleteImageSize() const { return m_CompleteImageSize; }
    int GetImageDataSize() const { return m_CompleteImageSize * m_ImageCount; }

    // A view of one level of one image; false without data or for a non-image format.
    bool GetImageReference(ImageReference* image, int face = 0, int mip = 0) const;
    bool GetWriteImageReference(ImageReference* image, int face = 0, int mip = 0);

    // Pixel access for scripts; failures log and return their failure value.
    ColorRGBA GetPixel(int image, int x, int y) const;
    ColorRGBA GetPixelBilinear(int image, float u, float v) const;
    void SetPixel(int image, int x, int y, const ColorRGBA& color);
    bool GetPixels(int x, int y, int width, int height, int mip, ColorRGBA* colors, int face = 0) const;
    bool SetPixels(int x, int y, int width, int height, int colorCount, const ColorRGBA* colors, int mip, int face = 0);
    bool GetPixels32(int mip, ColorRGBA32* colors) const;
    void SetPixels32(int mip, const ColorRGBA32* colors, int count);
    void ReadPixels(int image, int x, int y, int width, int height, int destX, int destY, bool flip,
        bool recalculateMipMaps);
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    bool Resize(int width, int height, int format, bool mipmap);
    void Compress(bool highQuality);
    bool EncodeToPNG(dynamic_array<uint8_t>& bytes);

    // Uploads the textures the loading thread queued, in one batch (main thread, once per frame).
    static void ProcessUploadQueue();
    // Whether the last batch held the queue lock while uploading (tests).
    static bool LastUploadBatchHeldTheQueue();
    // Reads an object again from its serialized file; installed by the loading layer.
    typedef bool ReloadFromDiskFunction(Object* object);
    static void SetReloadFromDiskFunction(ReloadFromDiskFunction* function);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    bool CheckReadable() const;
    void DeleteGPUTextures();
    void FreeImageData();
    // After an upload: a texture that is not readable lets its pixels go (into the restore copy
    // when nothing else could give them back).
    void DropImageAfterUpload();
    bool AllocateImageData(int64_t bytes);
    void ComputeGLSizeAndPowerOfTwo();
    int64_t LevelOffset(int mip) const;
    // Blits the chosen source level of one image into the destination (filtered when blitMode 2).
    bool ExtractLevelImage(ImageReference& destination, int face, int blitMode) const;

    uint8_t* m_ImageData = nullptr;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_TextureFormat = kFormatARGB32;
    int32_t m_CompleteImageSize = 0;
    TextureID m_UnscaledTexID = 0;
    int32_t m_ImageCount = 1;
    int32_t m_TextureDimension = 2;
    int32_t m_GLWidth = 0;
    int32_t m_GLHeight = 0;
    int32_t m_InitFlags = 0;
    bool m_MipMap = false;
    bool m_PowerOfTwo = true;
    bool m_TextureUploaded = false;
    bool m_UnscaledTextureUploaded = false;
    bool m_IsReadable = true;
    bool m_ReadAllowed = true;
    bool m_IsUnreloadable = false;
    bool m_RebuiltByOwner = false;
    // A texture that cannot be read again keeps the pixels it dropped at upload here, for the
    // device to restore after a lost context; never readable through the pixel operations.
    uint8_t* m_RestoreCopy = nullptr;
    int32_t m_RestoreCopySize = 0;
};

void RegisterClass_Texture2D();

// What ReadPixels asks of the render-texture and render-manager layers above.
struct Texture2DReadPixelsHooks
{
    bool (*isRenderTextureActive)();
    // The origin of the current window rectangle.
    void (*getWindowOrigin)(float* x, float* y);
};
void SetTexture2DReadPixelsHooks(const Texture2DReadPixelsHooks& hooks);
