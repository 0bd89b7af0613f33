// Render surfaces of the OpenGL ES 1.1 device: one OES framebuffer for every render texture.
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles20/GfxDevicePlatformServices.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Platform/GL/GLES1Functions.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    // Creates colour and depth surfaces, directs drawing into them and copies the screen into
    // them. Creation fills a record and allocates storage, but attaches nothing. That happens in
    // SwitchRenderTargets, which runs for SetRenderTargets and also when DestroyRenderSurface
    // removes an active surface. The surfaces take turns in one shared framebuffer object, so a
    // switch replaces attachments instead of choosing another object. m_CurrentColor and
    // m_CurrentDepth hold the pair last asked for and drive the change test, the late mipmap
    // generation and the default format.
    const GLenum kHalfFloatOES = 0x8D61;

    struct ColorFormatGLES
    {
        GLenum format;
        GLenum type;
    };

    // Returns false and leaves out untouched for depth formats and formats not listed, so read out
    // only after true.
    bool ColorFormatFor(int format, ColorFormatGLES& out)
    {
        switch (format)
        {
        case kRTFormatARGB32: out = { GL_RGBA, GL_UNSIGNED_BYTE }; return true;
        case kRTFormatARGBHalf: out = { GL_RGBA, kHalfFloatOES }; return true;
        case kRTFormatRGB565: out = { GL_RGB, GL_UNSIGNED_SHORT_5_6_5 }; return true;
        case kRTFormatARGB4444: out = { GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4 }; return true;
        case kRTFormatARGB1555: out = { GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1 }; return true;
        case kRTFormatARGBFloat: out = { GL_RGBA, GL_FLOAT }; return true;
        default: return false;
        }
    }

    // Looks a name up without creating one. ID 0 and an unmapped ID both give 0, which detaches
    // when passed to a framebuffer attachment call.
    unsigned TextureName(TextureID id)
    {
        uintptr_t name = 0;
        return id != 0 && GetTextureIDMap().find(id, name) ? unsigned(name) : 0;
    }

    // Starts with renderbuffer 0, meaning none is owned; CreateRenderDepthSurface may fill it in
    // later. The record lives until DestroyRenderSurface frees it under the same memory label.
    RenderSurfaceGLES* NewSurface(TextureID texture, int width, int height, bool color, int format, int dimension,
        uint32_t flags)
    {
        RenderSurfaceGLES* surface = KESTO_NEW(RenderSurfaceGLES, kMemGfxDevice)();
        surface->textureID = texture;
        surface->width = width;
        surface->height = height;
        surface->isColor = color;
        surface->renderbuffer = 0;
        surface->format = format;
        surface->dimension = dimension;
        surface->flags = flags;
        return surface;
    }
}

// Spots a colour surface with a depth format. Its texture cannot be a colour attachment, so
// SwitchRenderTargets and GrabIntoRenderTexture use name 0 for it. Null counts as not depth.
bool IsDepthSurfaceFormatGLES(const RenderSurfaceGLES* surface)
{
    return surface != nullptr && (surface->format == kRTFormatDepth || surface->format == kRTFormatShadowMap);
}

RenderSurfaceHandle GfxDeviceGLES::CreateRenderColorSurface(TextureID texture, int width, int height, int,
    TextureDimension dim, int format, uint32_t createFlags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || !caps.SupportsRenderTextureFormat(format) || width < 1 || height < 1)
        return nullptr;
    RenderSurfaceGLES* surface = NewSurface(texture, width, height, true, format, dim, createFlags);
    if (texture != 0)
        GetOrCreateGLTextureName(texture);
    if (format == kRTFormatDepth || format == kRTFormatShadowMap)
        return surface;
    ColorFormatGLES gl;
    if (texture == 0 || !ColorFormatFor(format, gl))
        return surface;
    BindTextureOnUnit0(texture);
    // GL's default minification filter expects mipmaps, so a texture with only level 0 would be
    // incomplete. These calls act on the texture just bound to unit 0.
    g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // OpenGL ES wants the internal format to equal the pixel format, so gl.format goes in twice:
    // kRTFormatRGB565 gives GL_RGB both times. The null pointer reserves storage with undefined
    // contents.
    g_GLES2.TexImage2D(GL_TEXTURE_2D, 0, GLint(gl.format), width, height, 0, gl.format, gl.type, nullptr);
    if ((createFlags & 2) != 0)
        g_GLES1.GenerateMipmapOES(GL_TEXTURE_2D);
    return surface;
}

// Only a surface without a texture gets a renderbuffer. With kDepthFormatNone it stays 0, and
// SwitchRenderTargets then leaves the depth attachment empty.
RenderSurfaceHandle GfxDeviceGLES::CreateRenderDepthSurface(TextureID texture, int width, int height, int,
    int depthFormat, uint32_t createFlags)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || width < 1 || height < 1)
        return nullptr;
    RenderSurfaceGLES* surface = NewSurface(texture, width, height, false, depthFormat, kTexDimNone, createFlags);
    if (texture == 0 && depthFormat != kDepthFormatNone)
    {
        g_GLES1.GenRenderbuffersOES(1, &surface->renderbuffer);
        g_GLES1.BindRenderbufferOES(GL_RENDERBUFFER_OES, surface->renderbuffer);
        // 24 bits need both the request and the capability; every other combination gets 16 bits.
        const GLenum internal = depthFormat == kDepthFormat24 && caps.hasDepth24 ? GL_DEPTH_COMPONENT24_OES
                                                                                 : GL_DEPTH_COMPONENT16_OES;
        g_GLES1.RenderbufferStorageOES(GL_RENDERBUFFER_OES, internal, width, height);
    }
    return surface;
}

void GfxDeviceGLES::DestroyRenderSurface(RenderSurfaceHandle& handle)
{
    RenderSurfaceGLES* surface = static_cast<RenderSurfaceGLES*>(handle);
    if (surface == nullptr)
        return;
    if (surface->textureID != 0)
        DeleteTexture(surface->textureID);
    // Losing either half of the pair resets both. The switch must come before the delete below, or
    // m_CurrentColor or m_CurrentDepth would point at freed memory.
    if (surface == m_CurrentColor || surface == m_CurrentDepth)
    {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        SwitchRenderTargets(nullptr, nullptr, -1);
    }
    if (surface->renderbuffer != 0)
        g_GLES1.DeleteRenderbuffersOES(1, &surface->renderbuffer);
    KESTO_DELETE(surface, kMemGfxDevice);
    handle = nullptr;
    InvalidateState();
}

unsigned GfxDeviceGLES::GetRenderTextureFramebuffer()
{
    if (m_RenderTextureFramebuffer == 0 && GetGraphicsCaps().hasRenderToTexture)
        g_GLES1.GenFramebuffersOES(1, &m_RenderTextureFramebuffer);
    return m_RenderTextureFramebuffer;
}

// Returns false when the request matches the current state, which tells SetRenderTargets to keep
// its blend state. One null surface is enough to select the default framebuffer.
bool GfxDeviceGLES::SwitchRenderTargets(RenderSurfaceGLES* color, RenderSurfaceGLES* depth, int mipLevel)
{
    if (color == m_CurrentColor && depth == m_CurrentDepth && mipLevel == m_CurrentMipLevel)
        return false;
    // Asked for before any bind here: unless the shell has set a framebuffer, the first call takes
    // the binding of that moment, which must not be the render texture framebuffer.
    const unsigned defaultFramebuffer = GetDefaultFramebuffer();
    ++m_Stats.counters.renderTargetChanges;
    if (color == nullptr || depth == nullptr)
    {
        GLint bound = 0;
        g_GLES2.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
        // Detaching acts on the bound framebuffer, so it has to come before the bind below. The
        // test keeps the default framebuffer's own attachments untouched.
        if (unsigned(bound) != defaultFramebuffer)
        {
            GLint type = GL_NONE;
            g_GLES1.GetFramebufferAttachmentParameterivOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES,
                GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_OES, &type);
            if (type == GL_RENDERBUFFER_OES)
                g_GLES1.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, 0);
            else
                g_GLES1.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
            g_GLES1.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, 0);
        }
        g_GLES1.BindFramebufferOES(GL_FRAMEBUFFER_OES, defaultFramebuffer);
    }
    else
    {
        g_GLES1.BindFramebufferOES(GL_FRAMEBUFFER_OES, GetRenderTextureFramebuffer());
        if (color->textureID != 0)
            g_GLES1.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D,
                IsDepthSurfaceFormatGLES(color) ? 0 : TextureName(color->textureID), 0);
        else if (color->renderbuffer != 0)
            g_GLES1.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                color->renderbuffer);
        // Both branches also run for name 0, which clears the depth attachment that the previous
        // pair left in the shared framebuffer.
        if (depth->textureID != 0)
            g_GLES1.FramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_TEXTURE_2D,
                TextureName(depth->textureID), 0);
        else
            g_GLES1.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                depth->renderbuffer);
    }
    // Mipmaps are built from level 0 once drawing into it has ended, so this follows the
    // framebuffer change. It must precede the assignments below, because m_CurrentColor still
    // names the surface being left.
    RenderSurfaceGLES* left = m_CurrentColor;
    if (left != nullptr && (left->flags & 2) != 0 && left->textureID != 0)
    {
        BindTextureOnUnit0(left->textureID);
        g_GLES1.GenerateMipmapOES(GL_TEXTURE_2D);
    }
    m_CurrentColor = color;
    m_CurrentDepth = depth;
    m_CurrentMipLevel = mipLevel;
    return true;
}

void GfxDeviceGLES::SetRenderTargets(int count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth, int)
{
    RenderSurfaceGLES* color = count > 0 && colors != nullptr ? static_cast<RenderSurfaceGLES*>(colors[0]) : nullptr;
    if (SwitchRenderTargets(color, static_cast<RenderSurfaceGLES*>(depth), 0))
        m_CurrBlendState = nullptr;
}

RenderSurfaceHandle GfxDeviceGLES::GetActiveRenderColorSurface(int index) { return index == 0 ? m_CurrentColor : nullptr; }
RenderSurfaceHandle GfxDeviceGLES::GetActiveRenderDepthSurface() { return m_CurrentDepth; }

// A null handle leaves both outputs unwritten, so callers should set them beforehand. Either
// pointer may be null.
void GfxDeviceGLES::GetRenderSurfaceSize(RenderSurfaceHandle handle, int* width, int* height)
{
    const RenderSurfaceGLES* surface = static_cast<const RenderSurfaceGLES*>(handle);
    if (surface == nullptr)
        return;
    if (width != nullptr)
        *width = surface->width;
    if (height != nullptr)
        *height = surface->height;
}

// Lets the platform resolve the main surface first; a true result means the work is done.
// Otherwise the rectangle at x, y of the bound framebuffer is copied to the texture's corner at 0,
// 0, which needs a colour texture.
void GfxDeviceGLES::GrabIntoRenderTexture(RenderSurfaceHandle colorHandle, RenderSurfaceHandle depthHandle, int x,
    int y, int width, int height)
{
    RenderSurfaceGLES* color = static_cast<RenderSurfaceGLES*>(colorHandle);
    RenderSurfaceGLES* depth = static_cast<RenderSurfaceGLES*>(depthHandle);
    if (color == nullptr)
        return;
    const unsigned colorTexture = TextureName(color->textureID);
    const unsigned depthTexture = depth != nullptr ? TextureName(depth->textureID) : 0;
    const GfxDevicePlatformServices& platform = GetGfxDevicePlatformServices();
    if (platform.resolveMainSurfaceToTarget(GetRenderTextureFramebuffer(), IsDepthSurfaceFormatGLES(color) ? 0 : colorTexture,
            color->renderbuffer, depthTexture, depth != nullptr ? depth->renderbuffer : 0))
        return;
    if (color->textureID == 0)
        return;
    BindTextureOnUnit0(color->textureID);
    g_GLES2.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g_GLES2.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}

// Without a current colour surface the format is worked out from the channel bits of the bound
// framebuffer. A format the device cannot render to, from either path, becomes kRTFormatARGB32.
int GfxDeviceGLES::GetDefaultRTFormat() const
{
    int format = kRTFormatARGB32;
    if (m_CurrentColor != nullptr)
        format = m_CurrentColor->format;
    else
    {
        GLint r = 0, g = 0, b = 0, a = 0;
        g_GLES2.GetIntegerv(GL_RED_BITS, &r);
        g_GLES2.GetIntegerv(GL_GREEN_BITS, &g);
        g_GLES2.GetIntegerv(GL_BLUE_BITS, &b);
        g_GLES2.GetIntegerv(GL_ALPHA_BITS, &a);
        format = RenderTextureFormatFromChannelBits(r, g, b, a);
    }
    return GetGraphicsCaps().SupportsRenderTextureFormat(format) ? format : kRTFormatARGB32;
}
