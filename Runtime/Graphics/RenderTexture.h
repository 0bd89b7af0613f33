#pragma once

#include <cstdint>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Texture.h"

// A texture that cameras, image effects and scripts render into. Its description can change only
// while it has no device surfaces; Create makes a colour surface, a resolve surface for
// multisampling and a depth surface on the device.
class RenderTexture : public Texture
{
    KESTO_DECLARE_OBJECT_CLASS(RenderTexture, Texture, 84, false)
public:
    // SetActive flags: bit 0 keep viewport and projection, bit 1 resolve even when the colour
    // surface stays, bits 2-3 the device's load and store hints.
    enum { kFlagDontSetViewport = 1, kFlagForceResolve = 2 };

    RenderTexture(MemoryLabel label, ObjectCreationMode mode);
    ~RenderTexture() override;

    void AwakeAfterLoad(int mode) override;
    size_t GetRuntimeMemorySize() const override;

    // Render textures are usable when the device renders to textures and the switch is on.
    static bool IsEnabled();
    // Off releases every render texture and makes the back buffer active.
    static void SetEnabled(bool enabled);
    // The back buffer becomes active and every render texture is released (device resets).
    static void ReleaseAll();
    // Null for the back buffer.
    static void SetActive(RenderTexture* texture, int cubeFace = -1, uint32_t flags = 0);
    static RenderTexture* GetActive();
    // False when the surfaces were already active (nothing else changed).
    static bool SetActiveSurfaces(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, RenderTexture* texture,
        int width, int height, int cubeFace, uint32_t flags);
    // The back buffer (texture null) or a 24-bit depth texture on a device with stencil.
    static bool SupportsStencil(const RenderTexture* texture);
    // sRGB writes in linear rendering into the back buffer (null) or an sRGB render texture.
    static void SetSRGBWriteForTarget(const RenderTexture* texture);
    // Bytes of every created render texture.
    static int64_t GetCreatedMemory();

    bool Create();
    void Release();
    bool IsCreated() const { return m_ColorHandle != nullptr || m_DepthHandle != nullptr; }
    void GrabPixels(int x, int y, int width, int height);
    void DiscardContents(bool color, bool depth);
    // A device hint on all three surfaces.
    void MarkRestoreExpected();
    // Makes the vertical texel size positive or negative on devices that store targets upright.
    void CorrectVerticalTexelSize(bool positive);
    // Binds this texture to the named global shader texture property.
    void SetGlobalShaderProperty(const char* name);

    void SetWidth(int width);
    void SetHeight(int height);
    void SetDepthFormat(int depthFormat);
    void SetColorFormat(int format);
    void SetDimension(int dimension);
    void SetVolumeDepth(int depth);
    void SetAntiAliasing(int samples);
    void SetMipMap(bool mipMap);
    void SetSRGBReadWrite(bool sRGB);
    void SetEnableRandomWrite(bool randomWrite);
    void SetCreatedFromScript(bool fromScript) { m_CreatedFromScript = fromScript; }
    void SetSampleOnlyDepth(bool sampleOnlyDepth) { m_SampleOnlyDepth = sampleOnlyDepth; }
    bool GetCreatedFromScript() const { return m_CreatedFromScript; }
    bool GetSampleOnlyDepth() const { return m_SampleOnlyDepth; }
    // Sampler settings back to the defaults with the given wrap mode, applied at once.
    void ResetTextureSettings(int wrapMode);

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetDepthFormat() const { return m_DepthFormat; }
    int GetColorFormat() const { return m_ColorFormat; }
    int GetDimension() const override { return m_Dimension; }
    int GetVolumeDepth() const { return m_VolumeDepth; }
    int GetAntiAliasing() const { return m_AntiAliasing; }
    bool GetMipMap() const { return m_MipMap; }
    bool GetSRGBReadWrite() const { return m_SRGB; }
    bool GetEnableRandomWrite() const { return m_EnableRandomWrite; }
    // Scripts see the depth as bits: 0, 16 or 24.
    int GetDepthBits() const { return m_DepthFormat == 0 ? 0 : m_DepthFormat == 1 ? 16 : 24; }
    void SetDepthBits(int bits) { SetDepthFormat(bits <= 0 ? 0 : bits <= 16 ? 1 : 2); }

    int GetDataWidth() const override { return m_Width; }
    int GetDataHeight() const override { return m_Height; }
    bool HasMipMap() const override { return m_MipMap; }
    TextureID GetSecondaryTextureID() const { return m_SecondaryTexID; }
    // True when the depth surface was made on the secondary texture, so shaders can sample it.
    bool IsDepthTexture() const { return m_DepthIsTexture; }
    RenderSurfaceHandle GetColorSurfaceHandle() const { return m_ColorHandle; }
    RenderSurfaceHandle GetResolveSurfaceHandle() const { return m_ResolvedColorHandle; }
    RenderSurfaceHandle GetDepthSurfaceHandle() const { return m_DepthHandle; }
    // Created first when needed.
    RenderSurfaceHandle GetColorSurface();
    RenderSurfaceHandle GetDepthSurface();

    void ApplySettings() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    void ReleaseSurfaces();
    void UpdateTexelSize();
    bool RefusedWhenCreated(const char* message) const;

    int32_t m_Width = 256;
    int32_t m_Height = 256;
    int32_t m_AntiAliasing = 1;
    int32_t m_VolumeDepth = 1;
    int32_t m_ColorFormat = kRTFormatARGB32;
    int32_t m_DepthFormat = kDepthFormat24;
    int32_t m_Dimension = kTexDim2D;
    bool m_MipMap = false;
    bool m_SRGB = false;
    bool m_EnableRandomWrite = false;
    bool m_CreatedFromScript = false;
    bool m_SampleOnlyDepth = false;
    TextureID m_SecondaryTexID = 0;
    RenderSurfaceHandle m_ColorHandle = nullptr;
    RenderSurfaceHandle m_ResolvedColorHandle = nullptr;
    RenderSurfaceHandle m_DepthHandle = nullptr;
    bool m_DepthIsTexture = false;
    bool m_Listed = false;
};

void RegisterClass_RenderTexture();

// The back buffer's viewport (x, y, width, height): the render manager's window rectangle in
// device coordinates. Null restores the default, the screen manager's whole size.
typedef void (*BackBufferViewportHook)(int viewport[4]);
void SetBackBufferViewportHook(BackBufferViewportHook hook);
