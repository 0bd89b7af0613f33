/*
 * Turns a description of a render target (size, formats, samples, dimension) into device surfaces
 * when they are first needed. The description setters refuse to work while surfaces exist; Create
 * checks the description against the device's capabilities, makes the surfaces and adds their size
 * to a shared byte count, and ReleaseSurfaces takes both back. SetActive creates a texture if
 * necessary and passes its surfaces to SetActiveSurfaces, which resolves the old target, switches
 * the device and then sets viewport and projection. A shared list of live textures lets
 * ReleaseAll, and through it SetEnabled, reach every one of them.
 */
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"
#include <algorithm>

namespace
{
    // One half of IsEnabled; the device capability is the other, so turning this on does not by
    // itself make render textures usable.
    bool s_RenderTexturesEnabled = true;
    // Create adds and ReleaseSurfaces subtracts the result of GetRuntimeMemorySize, so the two
    // cancel only if the description stays the same in between. One large multisampled target can
    // exceed 4 GB, hence 64 bits.
    int64_t s_CreatedMemory = 0;
    BackBufferViewportHook s_BackBufferViewport = nullptr;

    // A function-local static is built on first use, so the list exists even for a texture
    // constructed during static initialisation.
    dynamic_array<RenderTexture*>& AllRenderTextures()
    {
        static dynamic_array<RenderTexture*> s_List;
        return s_List;
    }

    // A power of two shares no bit with the number below it: 64 & 63 is 0, while 48 & 47 is 32.
    // Zero and negative values are refused first, because 0 would pass the bit test.
    bool IsPowerOfTwo(int value) { return value > 0 && (value & (value - 1)) == 0; }

    RenderTexture* ActiveTexture() { return HasGfxDevice() ? GetGfxDevice().GetActiveRenderTexture() : nullptr; }

    void SetActiveTexture(RenderTexture* texture)
    {
        if (HasGfxDevice())
            GetGfxDevice().SetActiveRenderTexture(texture);
    }

    // Texture ids can be handed out before a device exists; they then come from a plain counter.
    TextureID NewTextureID()
    {
        return HasGfxDevice() ? GetGfxDevice().CreateTextureID() : AllocateTextureIDFromCounter();
    }
}

void SetBackBufferViewportHook(BackBufferViewportHook hook) { s_BackBufferViewport = hook; }

// Only ids and the list entry are set up here. The device surfaces wait for Create, so the
// description can still be filled in by setters or by loading.
RenderTexture::RenderTexture(MemoryLabel label, ObjectCreationMode mode) : Texture(label, mode)
{
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    m_SecondaryTexID = NewTextureID();
    AllRenderTextures().push_back(this);
    m_Listed = true;
}

// Surfaces go first, while the object is still listed and its handles are valid. Release also
// clears the device's active pointer if it names this object, which would otherwise dangle.
RenderTexture::~RenderTexture()
{
    Release();
    if (m_Listed)
    {
        dynamic_array<RenderTexture*>& list = AllRenderTextures();
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    if (HasGfxDevice() && m_SecondaryTexID != 0)
        GetGfxDevice().FreeTextureID(m_SecondaryTexID);
}

// The switch and the active target.

bool RenderTexture::IsEnabled()
{
    return GetGraphicsCaps().hasRenderToTexture && s_RenderTexturesEnabled;
}

// Switching off drops the surfaces of all textures. Switching on recreates none; each comes back
// when it is next activated or its surface is asked for.
void RenderTexture::SetEnabled(bool enabled)
{
    if (!enabled)
        ReleaseAll();
    s_RenderTexturesEnabled = enabled;
}

void RenderTexture::ReleaseAll()
{
    // With the back buffer active first, no texture below is the active one, so Release does not
    // log its error for it.
    SetActive(nullptr);
    // Releasing never changes the list; copy anyway so that a destructor run from a callback cannot.
    dynamic_array<RenderTexture*> textures(AllRenderTextures());
    for (RenderTexture* texture : textures)
        texture->Release();
}

RenderTexture* RenderTexture::GetActive() { return ActiveTexture(); }

// Falls back to the back buffer whenever the texture cannot be used: when render textures are
// disabled or when creation fails. The caller gets no return value, so it has to ask GetActive to
// learn which target was really set.
void RenderTexture::SetActive(RenderTexture* texture, int cubeFace, uint32_t flags)
{
    if (texture != nullptr && !IsEnabled())
        texture = nullptr;
    if (texture != nullptr && !texture->IsCreated())
        texture->Create();
    if (texture != nullptr && !texture->IsCreated())
        texture = nullptr;
    // Handles and size are read only after Create, which fills in the handles and may also have
    // reduced the size.
    RenderSurfaceHandle colors[1] = { texture != nullptr ? texture->m_ColorHandle : nullptr };
    RenderSurfaceHandle depth = texture != nullptr ? texture->m_DepthHandle : nullptr;
    const int width = texture != nullptr ? texture->m_Width : 0;
    const int height = texture != nullptr ? texture->m_Height : 0;
    SetActiveSurfaces(1, colors, depth, texture, width, height, cubeFace, flags);
}

// Order matters here: read the old surfaces, resolve the old target, switch the device, and only
// then compare and update the active texture, viewport and projection. Also returns false when
// there is no device.
bool RenderTexture::SetActiveSurfaces(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, RenderTexture* texture,
    int width, int height, int cubeFace, uint32_t flags)
{
    if (!HasGfxDevice())
        return false;
    GfxDevice& device = GetGfxDevice();
    if (!IsEnabled())
    {
        // While disabled, the request becomes one for the back buffer. This writes nulls into the
        // caller's own array.
        for (int i = 0; i < count; ++i)
            colors[i] = nullptr;
        depth = nullptr;
        texture = nullptr;
    }
    // Must be read before the switch below, after which the device would report the new surfaces.
    RenderSurfaceHandle previousColor = device.GetActiveRenderColorSurface(0);
    RenderSurfaceHandle previousDepth = device.GetActiveRenderDepthSurface();
    RenderSurfaceHandle firstColor = count > 0 ? colors[0] : nullptr;

    RenderTexture* previous = ActiveTexture();
    // A multisampled target is copied to its single-sample texture when rendering leaves its
    // colour surface, or on request if it stays. Targets without a separate resolve surface need
    // no copy. The active texture still names the old target here, as it is replaced further down.
    if ((firstColor != previousColor || (flags & kFlagForceResolve) != 0) && previous != nullptr
        && previous->m_AntiAliasing > 1 && previous->m_ResolvedColorHandle != nullptr)
        device.ResolveColorSurface(previous->m_ColorHandle, previous->m_ResolvedColorHandle);

    // Repacks the flags for the device: the resolve request moves to value 8 and bits 2-3 move
    // down to bits 0-1. Flags of 6, resolve plus bit 2, become 8 | 1 = 9.
    const uint32_t deviceFlags = ((flags & kFlagForceResolve) != 0 ? 8u : 0u) | ((flags >> 2) & 3u);
    device.SetRenderTargetsWithFlags(count, colors, depth, cubeFace, deviceFlags);

    // The device call above has already passed on the cube face and hints, so only the remaining
    // state is skipped. Both surfaces must be non-null for this: the back buffer is null and null,
    // and setting it again still refreshes its viewport.
    if (firstColor == previousColor && depth == previousDepth && firstColor != nullptr && depth != nullptr)
        return false;

    SetActiveTexture(texture);
    const bool invert = texture != nullptr && !device.UsesOpenGLTextureCoords();
    if ((flags & kFlagDontSetViewport) == 0)
    {
        if (texture == nullptr)
        {
            int viewport[4] = { 0, 0, 0, 0 };
            if (s_BackBufferViewport != nullptr)
                s_BackBufferViewport(viewport);
            else
            {
                viewport[2] = GetScreenManager().GetWidth();
                viewport[3] = GetScreenManager().GetHeight();
            }
            device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        }
        else
            device.SetViewport(0, 0, width, height);
    }
    device.SetInvertProjectionMatrix(invert);
    return true;
}

bool RenderTexture::SupportsStencil(const RenderTexture* texture)
{
    if (!GetGraphicsCaps().hasStencil)
        return false;
    // The back buffer has no RenderTexture to ask, so the device supplies its depth format. With
    // no device the format counts as none and the answer is false.
    const int depthFormat = texture != nullptr ? texture->m_DepthFormat
        : (HasGfxDevice() ? int(GetGfxDevice().GetFramebufferDepthFormat()) : int(kDepthFormatNone));
    return depthFormat == kDepthFormat24;
}

int64_t RenderTexture::GetCreatedMemory() { return s_CreatedMemory; }

void RenderTexture::SetSRGBWriteForTarget(const RenderTexture* texture)
{
    if (!HasGfxDevice())
        return;
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    GetGfxDevice().SetSRGBWrite(linear && (texture == nullptr || texture->m_SRGB));
}

// Creation.

size_t RenderTexture::GetRuntimeMemorySize() const
{
    // Computed from the description alone, so it also works before Create. The sample count is
    // multiplied in 64 bits, and a result that is not positive is reported as 0.
    const int64_t bytes = GetRenderTextureMemorySize(m_Width, m_Height, m_VolumeDepth, m_ColorFormat, m_DepthFormat,
        m_Dimension, m_MipMap) * int64_t(m_AntiAliasing);
    return bytes > 0 ? size_t(bytes) : 0;
}

// Validates the description step by step and logs one message for the first check that fails.
// Surfaces from an earlier Create are released before validation, so a failure leaves the texture
// without surfaces and its setters usable. When render textures are disabled or there is no
// device, it returns before touching or logging anything.
bool RenderTexture::Create()
{
    if (!IsEnabled() || !HasGfxDevice())
        return false;
    ReleaseSurfaces();
    GfxDevice& device = GetGfxDevice();
    const GraphicsCaps& caps = GetGraphicsCaps();
    const int instance = GetInstanceID();

    if (m_Width < 1 || m_Height < 1)
    {
        ErrorStringWithInstanceID("RenderTexture.Create failed: width & height must be larger than 0", instance);
        return false;
    }
    if (m_Dimension == kTexDimCUBE && (!IsPowerOfTwo(m_Width) || m_Width != m_Height))
    {
        ErrorStringWithInstanceID("RenderTexture.Create failed: cube maps must be power of two and width must match height", instance);
        return false;
    }
    if (!device.IsRenderTargetSizeSupported(m_Width, m_Height))
    {
        if (!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height))
        {
            ErrorStringWithInstanceID("RenderTexture.Create failed: requested size is too large.", instance);
            return false;
        }
        // The halving below never goes under 4 per side, so a device limit of 3 or less could not
        // be met.
        if (caps.maxRenderTextureSize <= 3)
        {
            ErrorStringWithInstanceID("RenderTexture.Create failed: maxRenderTextureSize is too small", instance);
            return false;
        }
        // Only power-of-two sizes get here, and halving keeps them so. With a limit of 2048, 4096
        // x 4096 becomes 2048 x 2048 after one pass. The result is stored in the members, so the
        // getters, memory count, viewport and texel size all follow the real size.
        while (!device.IsRenderTargetSizeSupported(m_Width, m_Height) && (m_Width > 4 || m_Height > 4))
        {
            m_Width = std::max(4, m_Width / 2);
            m_Height = std::max(4, m_Height / 2);
        }
    }
    if (!caps.SupportsRenderTextureFormat(m_ColorFormat))
    {
        ErrorStringWithInstanceID("RenderTexture.Create failed: format unsupported.", instance);
        return false;
    }
    if ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && caps.npotRenderTextureSupport == 0)
    {
        ErrorStringWithInstanceID("RenderTexture.Create failed: non-power-of-two sizes not supported.", instance);
        return false;
    }
    if (m_Dimension == kTexDimCUBE && (!(caps.hasRenderToCubemap && caps.hasCubeMapTextures)
        || m_ColorFormat == kRTFormatDepth || m_ColorFormat == kRTFormatShadowMap))
    {
        ErrorStringWithInstanceID("RenderTexture.Create failed: cubemap not supported.", instance);
        return false;
    }
    if (m_Dimension == kTexDim3D && !(caps.has3DTextures && caps.hasRenderTo3DTexture))
    {
        ErrorStringWithInstanceID("RenderTexture.Create failed: volume texture not supported.", instance);
        return false;
    }

    // Only 2D textures are multisampled; cube and volume textures use one sample whatever was
    // requested.
    int samples = 1;
    if (m_Dimension == kTexDim2D && caps.hasMultiSampleRT)
        samples = std::min(std::max(m_AntiAliasing, 1), 8);
    // Mip levels need a power-of-two size and a single sample. This local value drops them for the
    // surface flags without changing the stored request.
    bool mipmapped = m_MipMap && caps.hasRenderToMipmaps && IsPowerOfTwo(m_Width) && IsPowerOfTwo(m_Height) && samples == 1;
    if (m_Dimension == kTexDimCUBE && caps.noCubemapRenderTextureMipmaps)
        mipmapped = false;
    if (m_Dimension == kTexDim3D && caps.noVolumeRenderTextureMipmaps)
        mipmapped = false;

    // Bits are combined per feature: sRGB with mips gives 4 | 2 = 6, and random write adds 16.
    uint32_t colorFlags = (m_SRGB ? 4u : 0u) | (mipmapped ? 2u : 0u) | (m_EnableRandomWrite ? 16u : 0u);
    const uint32_t depthFlags = (m_ColorFormat == kRTFormatShadowMap ? 8u : 0u) | (m_SampleOnlyDepth ? 32u : 0u);
    const TextureDimension dim = TextureDimension(m_Dimension);
    m_DepthIsTexture = false;
    // For depth and shadow map formats with native support, the depth surface itself sits on the
    // main texture id, and the colour surface gets id 0 because nobody samples it.
    if ((m_ColorFormat == kRTFormatDepth && caps.hasNativeDepthTexture)
        || (m_ColorFormat == kRTFormatShadowMap && caps.hasNativeShadowMap))
    {
        m_ColorHandle = device.CreateRenderColorSurface(0, m_Width, m_Height, samples, dim, m_ColorFormat,
            colorFlags | (samples == 1 ? 64u : 0u));
        m_DepthHandle = device.CreateRenderDepthSurface(m_TexID, m_Width, m_Height, samples, m_DepthFormat, depthFlags);
    }
    else
    {
        // A multisampled colour surface can sit on the texture only where the device has
        // hasMultiSampleRTImg. Otherwise it gets id 0, and a second, single-sample surface on the
        // texture receives the resolved image.
        const bool onTexture = samples == 1 || caps.hasMultiSampleRTImg;
        m_ColorHandle = device.CreateRenderColorSurface(onTexture ? m_TexID : 0, m_Width, m_Height, samples, dim,
            m_ColorFormat, colorFlags);
        if (!onTexture)
            m_ResolvedColorHandle = device.CreateRenderColorSurface(m_TexID, m_Width, m_Height, 1, dim, m_ColorFormat,
                colorFlags);
        // The depth buffer becomes a texture of its own on the secondary id, but only for
        // single-sampled 2D targets that have depth and a device that permits it. ApplySettings
        // reads the flag to know whether that second texture needs sampler settings.
        const bool depthTexture = m_Dimension == kTexDim2D && m_DepthFormat != kDepthFormatNone && samples == 1
            && caps.hasDepthStencilTexture && !caps.noRenderTextureDepthTextures;
        m_DepthIsTexture = depthTexture;
        m_DepthHandle = device.CreateRenderDepthSurface(depthTexture ? m_SecondaryTexID : 0, m_Width, m_Height, samples,
            m_DepthFormat, depthFlags);
    }
    // One surface is enough to count as created, matching IsCreated; only the loss of both is a
    // failure.
    if (m_ColorHandle == nullptr && m_DepthHandle == nullptr)
    {
        ErrorStringWithInstanceID("RenderTexture.Create failed", instance);
        return false;
    }
    // Counted after any halving, so the size added is the one ReleaseSurfaces will later compute.
    s_CreatedMemory += int64_t(GetRuntimeMemorySize());
    if (m_CreatedFromScript)
    {
        // The last argument is 0xFFFFFFFC, every bit except the lowest two.
        device.SetSurfaceFlags(m_ColorHandle, 2, uint32_t(-4));
        device.SetSurfaceFlags(m_DepthHandle, 2, uint32_t(-4));
    }
    // Must precede ApplySettings, which passes this value on with the sampler settings.
    m_ColorSpace = m_SRGB ? 1 : 0;
    ApplySettings();
    UpdateTexelSize();
    return true;
}

void RenderTexture::ReleaseSurfaces()
{
    if (!IsCreated() && m_ResolvedColorHandle == nullptr)
        return;
    // The size comes from the description, not the handles, so it equals what Create added as long
    // as the setters have refused changes.
    s_CreatedMemory -= int64_t(GetRuntimeMemorySize());
    if (HasGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        device.DestroyRenderSurface(m_ColorHandle);
        device.DestroyRenderSurface(m_ResolvedColorHandle);
        device.DestroyRenderSurface(m_DepthHandle);
    }
    // Cleared even when there is no device left to destroy them, so IsCreated turns false and the
    // setters work again.
    m_ColorHandle = m_ResolvedColorHandle = m_DepthHandle = nullptr;
}

void RenderTexture::Release()
{
    // SetActiveSurfaces reads the samples and handles of the active texture when it switches
    // targets, so that pointer must not outlive the surfaces or the object.
    if (ActiveTexture() == this)
    {
        ErrorStringWithInstanceID("Releasing render texture that is set to be RenderTexture.active!", GetInstanceID());
        SetActiveTexture(nullptr);
    }
    ReleaseSurfaces();
}

// Still returns null when creation fails, so callers must check.
RenderSurfaceHandle RenderTexture::GetColorSurface()
{
    if (!IsCreated())
        Create();
    return m_ColorHandle;
}

RenderSurfaceHandle RenderTexture::GetDepthSurface()
{
    if (!IsCreated())
        Create();
    return m_DepthHandle;
}

void RenderTexture::SetGlobalShaderProperty(const char* name)
{
    if (GetGfxDeviceServices().setGlobalTexture != nullptr)
        GetGfxDeviceServices().setGlobalTexture(name, this);
}

void RenderTexture::GrabPixels(int x, int y, int width, int height)
{
    if (!IsCreated())
        Create();
    RenderSurfaceHandle source = m_AntiAliasing > 1 ? m_ResolvedColorHandle : m_ColorHandle;
    if (source == nullptr || !HasGfxDevice())
        return;
    // A negative origin moves to 0 and the size shrinks by the part cut off: x = -4 with width 40
    // becomes x = 0 with width 36, which the limit below reduces to 16 on a 16-pixel-wide texture.
    if (x < 0)
    {
        width += x;
        x = 0;
    }
    if (y < 0)
    {
        height += y;
        y = 0;
    }
    width = std::min(width, m_Width);
    height = std::min(height, m_Height);
    // A rectangle lying wholly left of or above the origin ends up with no size and is dropped.
    if (width <= 0 || height <= 0)
        return;
    GetGfxDevice().GrabIntoRenderTexture(source, m_DepthHandle, x, y, width, height);
}

void RenderTexture::DiscardContents(bool color, bool depth)
{
    if (!HasGfxDevice())
        return;
    if (color)
        GetGfxDevice().DiscardContents(m_ColorHandle);
    if (depth)
        GetGfxDevice().DiscardContents(m_DepthHandle);
}

void RenderTexture::MarkRestoreExpected()
{
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    device.MarkSurfaceRestoreExpected(m_ColorHandle);
    device.MarkSurfaceRestoreExpected(m_ResolvedColorHandle);
    device.MarkSurfaceRestoreExpected(m_DepthHandle);
}

void RenderTexture::CorrectVerticalTexelSize(bool positive)
{
    if (HasGfxDevice() && !GetGfxDevice().UsesOpenGLTextureCoords())
        return;
    // Works from the magnitude, so repeating a call changes nothing: with height 64 the value is
    // -1/64 or 1/64 however often it is requested.
    const float size = GetTexelSizeY() < 0.0f ? -GetTexelSizeY() : GetTexelSizeY();
    SetTexelSize(GetTexelSizeX(), positive ? size : -size);
}

void RenderTexture::ApplySettings()
{
    // Anisotropy is switched off in the stored settings, not in a copy, so an earlier value does
    // not return by itself.
    if (m_ColorFormat == kRTFormatDepth || m_ColorFormat == kRTFormatShadowMap || m_DepthIsTexture)
        m_TextureSettings.m_Aniso = 0;
    ApplyGLTextureSettings(m_TextureSettings, m_TexID, m_Dimension, m_MipMap, GetDeviceColorSpace(m_ColorSpace));
    // The depth texture has no mip levels and takes colour space 0, whatever the main texture
    // uses.
    if (m_DepthIsTexture)
        ApplyGLTextureSettings(m_TextureSettings, m_SecondaryTexID, m_Dimension, false, 0);
    NotifyMipBiasChanged();
}

void RenderTexture::UpdateTexelSize()
{
    // Both values come out positive, so a negative sign set through CorrectVerticalTexelSize is
    // lost after a resize or Create and has to be requested again. A zero side is skipped to avoid
    // dividing by it.
    SetUVScale(1.0f, 1.0f);
    if (m_Width != 0 && m_Height != 0)
        SetTexelSize(1.0f / float(m_Width), 1.0f / float(m_Height));
}

// Setters.

bool RenderTexture::RefusedWhenCreated(const char* message) const
{
    // Surfaces are made from the description and their memory is counted from it, so it must not
    // change underneath them. Setters that compare with the stored value first stay silent on a
    // repeat; those that call this first, such as SetWidth, log even for the same value.
    if (!IsCreated())
        return false;
    ErrorStringWithInstanceID(message, GetInstanceID());
    return true;
}

void RenderTexture::SetWidth(int width)
{
    if (RefusedWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    // No range check here: a size below 1 is stored and Create rejects it later.
    m_Width = width;
    UpdateTexelSize();
}

void RenderTexture::SetHeight(int height)
{
    if (RefusedWhenCreated("Resizing of render texture that is loaded not supported!"))
        return;
    m_Height = height;
    UpdateTexelSize();
}

void RenderTexture::SetDepthFormat(int depthFormat)
{
    if (RefusedWhenCreated("Setting depth of render texture that is loaded not supported!"))
        return;
    m_DepthFormat = depthFormat;
}

void RenderTexture::SetColorFormat(int format)
{
    if (RefusedWhenCreated("Changing format of render texture that is loaded not supported!"))
        return;
    // The default is resolved when it is set, so the stored format is concrete and does not follow
    // a later change of device.
    if (format == kRTFormatDefault)
        format = HasGfxDevice() ? GetGfxDevice().GetDefaultRTFormat() : kRTFormatARGB32;
    m_ColorFormat = format;
    if (IsDepthRTFormat(format))
        m_TextureSettings.m_Aniso = 0;
}

void RenderTexture::SetDimension(int dimension)
{
    if (dimension == m_Dimension)
        return;
    if (RefusedWhenCreated("Setting dimension of already created render texture is not supported!"))
        return;
    m_Dimension = dimension;
}

void RenderTexture::SetVolumeDepth(int depth)
{
    if (depth == m_VolumeDepth)
        return;
    if (RefusedWhenCreated("Setting volume depth of already created render texture is not supported!"))
        return;
    m_VolumeDepth = depth;
}

void RenderTexture::SetAntiAliasing(int samples)
{
    // An invalid count is reported even on a created texture, before the checks for an unchanged
    // value and for existing surfaces.
    if (samples != 1 && samples != 2 && samples != 4 && samples != 8)
    {
        ErrorStringWithInstanceID("Invalid antiAliasing value (must be 1, 2, 4 or 8)", GetInstanceID());
        return;
    }
    if (samples == m_AntiAliasing)
        return;
    if (RefusedWhenCreated("Setting anti-aliasing of already created render texture is not supported!"))
        return;
    m_AntiAliasing = samples;
}

void RenderTexture::SetMipMap(bool mipMap)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    // The request is reduced to what the device can do before it is compared, so asking for mips
    // on such a cube or volume texture that has none is silently accepted, even after creation.
    if ((m_Dimension == kTexDimCUBE && caps.noCubemapRenderTextureMipmaps)
        || (m_Dimension == kTexDim3D && caps.noVolumeRenderTextureMipmaps))
        mipMap = false;
    if (mipMap == m_MipMap)
        return;
    if (RefusedWhenCreated("Setting mipmap mode of render texture that is loaded not supported!"))
        return;
    m_MipMap = mipMap;
}

void RenderTexture::SetSRGBReadWrite(bool sRGB)
{
    if (RefusedWhenCreated("Changing srgb mode of render texture that is loaded not supported!"))
        return;
    m_SRGB = sRGB;
}

void RenderTexture::SetEnableRandomWrite(bool randomWrite)
{
    if (randomWrite == m_EnableRandomWrite)
        return;
    if (RefusedWhenCreated("Can't change random write mode of already created render texture!"))
        return;
    m_EnableRandomWrite = randomWrite;
}

// Loading.

void RenderTexture::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Loaded values bypass the setters, so they are forced into range here: a width of -5 becomes
    // 1 and 99 samples become 8. No surfaces are made; that waits for first use.
    m_Width = std::max(1, m_Width);
    m_Height = std::max(1, m_Height);
    m_VolumeDepth = std::max(1, m_VolumeDepth);
    m_AntiAliasing = std::min(std::max(m_AntiAliasing, 1), 8);
    // Stored values outside the known formats become the defaults.
    if (m_ColorFormat < 0 || m_ColorFormat >= GraphicsCaps::kRenderTextureFormatCount)
        m_ColorFormat = kRTFormatARGB32;
    if (m_DepthFormat < kDepthFormatNone || m_DepthFormat > kDepthFormat24)
        m_DepthFormat = kDepthFormat24;
    if (m_Dimension != kTexDim2D && m_Dimension != kTexDim3D && m_Dimension != kTexDimCUBE)
        m_Dimension = kTexDim2D;
    if (IsDepthRTFormat(m_ColorFormat))
    {
        m_MipMap = false;
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    }
    // Done after the width was clamped, so the copied side is at least 1 and the faces are square,
    // as Create demands.
    if (m_Dimension == kTexDimCUBE)
        m_Height = m_Width;
    if ((!IsPowerOfTwo(m_Width) || !IsPowerOfTwo(m_Height)) && m_TextureSettings.m_WrapMode == kTexWrapRepeat)
        m_TextureSettings.m_WrapMode = kTexWrapClamp;
    // Linear filtering would not work for these formats on this device, so the sampler drops to
    // nearest.
    if (IsUnfilterableRTFormat(m_ColorFormat) && !GetGraphicsCaps().hasHalfFloatLinear)
        m_TextureSettings.m_FilterMode = kTexFilterNearest;
    // Comes last because the steps above may have changed both sides.
    UpdateTexelSize();
}

// The order of these calls is the order of the fields in binary data, so moving, adding or
// removing one breaks data already stored.
template<class TransferFunction>
void RenderTexture::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A remap pass only concerns object references, and the fields below hold none.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_AntiAliasing, "m_AntiAliasing");
    transfer.Transfer(m_DepthFormat, "m_DepthFormat");
    transfer.Transfer(m_ColorFormat, "m_ColorFormat");
    transfer.Transfer(m_MipMap, "m_MipMap");
    transfer.Transfer(m_SRGB, "m_SRGB");
    // The two flags before this take one byte each, so the settings that follow start on a
    // four-byte boundary again.
    transfer.Align();
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
}

KESTO_IMPLEMENT_OBJECT_CLASS(RenderTexture)
KESTO_IMPLEMENT_CLASS_REGISTRATION(RenderTexture, nullptr, nullptr, nullptr)

void RenderTexture::ResetTextureSettings(int wrapMode)
{
    m_TextureSettings = GLTextureSettings();
    m_TextureSettings.m_WrapMode = wrapMode;
    // Without surfaces nothing is sent now; Create calls ApplySettings itself and will pick up the
    // new values.
    if (IsCreated())
        ApplySettings();
}
