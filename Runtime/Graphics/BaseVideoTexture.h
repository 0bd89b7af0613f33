#pragma once

#include <cstdint>
#include "Runtime/Graphics/Texture.h"

// The common part of textures fed frame by frame from a video source: a system-memory frame
// buffer of 32-bit pixels, a GPU texture rounded up to powers of two where the device needs it,
// and the play state. Subclasses decode a frame into the buffer and call UploadTextureData; all
// video textures are kept in one list so the player can update, pause and stop them together.
class BaseVideoTexture : public Texture
{
public:
    BaseVideoTexture(MemoryLabel label, ObjectCreationMode mode);
    ~BaseVideoTexture() override;

    // Texture
    int GetDimension() const override { return 2; }
    bool ExtractImage(ImageReference& image, int face = 0) const override;
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    int GetGLWidth() const override { return m_TextureWidth; }
    int GetGLHeight() const override { return m_TextureHeight; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void UnloadFromGfxDevice(bool) override {}
    void UploadToGfxDevice() override {}
    size_t GetRuntimeMemorySize() const override { return size_t(m_TextureWidth) * size_t(m_TextureHeight) * 4; }

    // Decodes and uploads a frame.
    virtual void Update() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    virtual int GetBufferTextureFormat() const { return 5; }
    // The base accepts only switching readability on.
    virtual bool CanSetReadable(bool readable) const { return readable; }

    // Sizes the texture for a frame of the size, allocates the frame buffer (readable textures)
    // and gives the device texture its size and sampler settings.
    void InitVideoMemory(int width, int height);
    void ReleaseVideoMemory();
    // Repeats the last video column and row into the padding and uploads the buffer.
    void UploadTextureData();
    void SetReadable(bool readable);
    bool IsReadable() const { return m_IsReadable; }
    bool DidUpdateThisFrame() const { return m_DidUpdateThisFrame; }

    // Padded width x padded height pixels, bottom row first; null until sized (or unreadable).
    uint32_t* GetImageBuffer() const { return m_ImageBuffer; }
    int GetPaddedWidth() const { return m_PaddedWidth; }
    int GetPaddedHeight() const { return m_PaddedHeight; }

    // The player's steps: each frame before rendering, when a scene starts loading, at quit.
    static void UpdateVideoTextures();
    static void PauseVideoTextures();
    static void StopVideoTextures();

    // The conversion tables shared with the platform's frame converters, indexed by a byte.
    static const int* GetRedFromVTable();
    static const int* GetGreenFromVTable();
    static const int* GetGreenFromUTable();
    static const int* GetBlueFromUTable();
    static const int* GetLumaTable();
    // 1024 bytes: index with value + 384; values below 0 give 0, above 255 give 255.
    static const uint8_t* GetClampTable();

protected:
    bool m_IsPlaying = false;
    bool m_DidUpdateThisFrame = false;
    bool m_IsReadable = true;

private:
    uint32_t* m_ImageBuffer = nullptr;
    void* m_ImageBlock = nullptr;
    int m_VideoWidth = 16;
    int m_VideoHeight = 16;
    int m_TextureWidth = 16;
    int m_TextureHeight = 16;
    int m_PaddedWidth = 0;
    int m_PaddedHeight = 0;
};
