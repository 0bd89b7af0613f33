#pragma once

#include "Classes/Kesto/TextureStandIn.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include <vector>

// The engine's video texture base as far as the shell's video textures need it: the texture
// size, a pixel buffer of 32-bit BGRA rows (format 37) and its upload, and the video operations.
class BaseVideoTexture : public TextureStandIn
{
public:
    BaseVideoTexture() {}
    ~BaseVideoTexture() override;

    virtual void Update() = 0;
    virtual void Play() { m_IsPlaying = true; }
    virtual void Pause() { m_IsPlaying = false; }
    virtual void Stop() { m_IsPlaying = false; }
    virtual bool IsPlaying() const { return m_IsPlaying; }
    virtual int GetVideoRotationAngle() const { return 0; }
    virtual bool IsVideoVerticallyMirrored() const { return false; }
    virtual int GetBufferTextureFormat() const { return 37; }
    virtual bool CanSetReadable(bool readable) const { (void)readable; return true; }

    bool SetReadable(bool readable);
    bool GetReadable() const { return m_IsReadable; }

    // Sizes the texture for the frame (next powers of two without non-power-of-two support) and
    // allocates the pixel buffer: the frame plus one column and one row where the texture is larger.
    void InitVideoMemory(int width, int height);
    void ReleaseVideoMemory();
    // Fills the extra column and row from the frame's last ones and uploads the buffer.
    void UploadFrame();

    unsigned char* GetImageBuffer() { return m_ImageBuffer.empty() ? nullptr : m_ImageBuffer.data(); }
    int GetBufferWidth() const { return m_BufferWidth; }
    int GetBufferHeight() const { return m_BufferHeight; }
    int GetVideoWidth() const { return m_VideoWidth; }
    int GetVideoHeight() const { return m_VideoHeight; }
    int GetUploadCount() const { return m_Uploads; }

    // TextureStandIn
    int GetDimension() const override { return 2; }
    bool ExtractImage() const override { return false; }
    int GetUnscaledTextureID() const override { return GetTextureID(); }
    int GetDataWidth() const override { return m_VideoWidth; }
    int GetDataHeight() const override { return m_VideoHeight; }
    int GetGLWidth() const override { return m_TextureWidth; }
    int GetGLHeight() const override { return m_TextureHeight; }
    bool HasMipMap() const override { return false; }
    int CountMipmaps() const override { return 1; }
    void ApplySettings() override {}
    void UnloadFromGfxDevice(bool) override;
    void UploadToGfxDevice() override {}

protected:
    bool m_IsPlaying = false;
    bool m_IsReadable = true;

private:
    std::vector<unsigned char> m_ImageBuffer;
    int m_VideoWidth = 0, m_VideoHeight = 0;
    int m_BufferWidth = 0, m_BufferHeight = 0;
    int m_TextureWidth = 0, m_TextureHeight = 0;
    unsigned m_GLName = 0;
    int m_AllocatedWidth = 0, m_AllocatedHeight = 0;
    int m_Uploads = 0;
};

// Non-power-of-two texture support of the device: 0 none, 1 restricted, 2 full.
void SetVideoTextureNPOTSupport(int level);
int GetVideoTextureNPOTSupport();

// Graphics-device shims: bind the texture of an engine id on a unit, and set its parameters.
void SetTexture(int unit, int dimension, int textureID, float bias);
void SetTextureParams(int textureID, int dimension, int filterMode, int wrapMode, int anisoLevel, bool hasMipMap);
// The device's filter and wrap modes (GfxDeviceTypes); point sampling is its nearest filter.
enum { kTexFilterPoint = kTexFilterNearest };
