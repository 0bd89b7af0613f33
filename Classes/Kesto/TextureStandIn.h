#pragma once

// The part of the engine's texture that the shell's blit texture uses: a texture id, the texel
// size, hide flags, and the virtual operations in the order of the engine's texture. Stands in
// for the engine's Texture until the graphics subsystem provides it.
class TextureStandIn
{
public:
    TextureStandIn();
    virtual ~TextureStandIn();
    TextureStandIn(const TextureStandIn&) = delete;
    TextureStandIn& operator=(const TextureStandIn&) = delete;

    virtual void AwakeFromLoad(int awakeMode) { m_AwakeMode = awakeMode; }
    virtual void SetHideFlags(int flags) { m_HideFlags = flags; }
    int GetHideFlags() const { return m_HideFlags; }
    int GetAwakeMode() const { return m_AwakeMode; }

    virtual int GetDimension() const = 0;
    virtual bool ExtractImage() const = 0;
    virtual int GetUnscaledTextureID() const = 0;
    virtual int GetDataWidth() const = 0;
    virtual int GetDataHeight() const = 0;
    virtual int GetGLWidth() const = 0;
    virtual int GetGLHeight() const = 0;
    virtual bool HasMipMap() const = 0;
    virtual int CountMipmaps() const = 0;
    virtual void ApplySettings() = 0;
    virtual void UnloadFromGfxDevice(bool forceUnloadAll) = 0;
    virtual void UploadToGfxDevice() = 0;

    int GetTextureID() const { return m_TextureID; }
    void SetTexelSize(float x, float y) { m_TexelSizeX = x; m_TexelSizeY = y; }
    float GetTexelSizeX() const { return m_TexelSizeX; }
    float GetTexelSizeY() const { return m_TexelSizeY; }

private:
    int m_TextureID;
    int m_HideFlags = 0;
    int m_AwakeMode = -1;
    float m_TexelSizeX = 1.0f;
    float m_TexelSizeY = 1.0f;
};
