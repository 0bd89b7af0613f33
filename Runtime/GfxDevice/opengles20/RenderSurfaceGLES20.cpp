/*
 * Manages the render targets of the ES 2.0 device: it creates surfaces backed by a texture or a
 * renderbuffer, pairs them into cached framebuffer objects and switches GL between those and the
 * back buffer. Two static records carry the state: what is known of the back buffer, and the
 * active targets, against which a switch is compared so that a repeated one costs nothing. A
 * switch discards from the outgoing targets, attaches the incoming ones, rebuilds the old colour
 * texture's mipmaps and runs pending clears, in that order. Code that binds a framebuffer by hand
 * must restore the binding afterwards.
 */
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Platform/GL/GLESExtensionFunctions.h"
#include "Platform/GL/GLESFunctions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDevicePlatformServices.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <GLES2/gl2ext.h>
#include <map>
#include <utility>

namespace
{
    const GLenum kReadFramebufferAPPLE = 0x8CA8;
    const GLenum kDrawFramebufferAPPLE = 0x8CA9;
    const GLenum kCompareRToTexture = 0x884E;
    const GLenum kRGBA8 = 0x8058;
    const GLenum kRGB565 = 0x8D62;
    // Sizes the active target arrays; SetRenderTargetsGLES20 clamps its count to it before it
    // touches them.
    enum { kMaxColorTargets = 4 };

    // What is known of the back buffer. The framebuffer name and the formats have separate flags,
    // because a caller can supply the name long before the formats are read from GL.
    struct BackBuffer
    {
        // A flag is needed because 0 is a valid framebuffer name and cannot mean "unknown".
        bool framebufferKnown = false;
        // Falls back to false when another framebuffer becomes the back buffer, so the channel
        // bits are read again on the next query.
        bool formatsRead = false;
        unsigned framebuffer = 0;
        int colorFormat = kRTFormatARGB32;
        DepthBufferFormat depthFormat = kDepthFormatNone;
    };
    BackBuffer s_BackBuffer;

    // The targets of the last switch. The default value, with null surfaces and face -1, stands
    // for the back buffer. The surfaces are not owned: DestroyRenderSurfaceGLES20 switches away
    // from an active one before it frees it.
    struct ActiveTargets
    {
        // Takes part in the comparison for a repeated switch, so "no colours" and "one null
        // colour" count as different although both lead to the back buffer.
        int colorCount = 0;
        RenderSurfaceES2* colors[kMaxColorTargets] = {};
        RenderSurfaceES2* depth = nullptr;
        // The cube map face being drawn. For a cube map, AttachColor treats -1 as face 0.
        int face = -1;
    };
    ActiveTargets s_Active;

    // The key of the colour surface first, then that of the depth surface, both from SurfaceKey.
    typedef std::pair<unsigned, unsigned> FramebufferKey;
    // The map is a function-local static, so it is built on first use and does not depend on the
    // order in which static objects are initialised.
    std::map<FramebufferKey, GLuint>& FramebufferCache()
    {
        static std::map<FramebufferKey, GLuint> s_Cache;
        return s_Cache;
    }

    // Needs the framebuffer name to be known already; EnsureDefaultFramebufferGLES20 sees to that.
    void ReadFormats()
    {
        GLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0;
        GLint bound = 0;
        // The bit queries answer for the framebuffer that is bound. The back buffer is therefore
        // bound for a moment, and the caller's binding is put back below.
        g_GLES2.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        if ((unsigned)bound != s_BackBuffer.framebuffer)
            g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, s_BackBuffer.framebuffer);
        g_GLES2.GetIntegerv(GL_RED_BITS, &red);
        g_GLES2.GetIntegerv(GL_GREEN_BITS, &green);
        g_GLES2.GetIntegerv(GL_BLUE_BITS, &blue);
        g_GLES2.GetIntegerv(GL_ALPHA_BITS, &alpha);
        g_GLES2.GetIntegerv(GL_DEPTH_BITS, &depth);
        if ((unsigned)bound != s_BackBuffer.framebuffer)
            g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, (GLuint)bound);
        s_BackBuffer.colorFormat = RenderTextureFormatFromChannelBits(red, green, blue, alpha);
        // No depth bits give no depth format, 1 to 16 bits give the 16-bit one, and more, such as
        // 24 or 32, give the 24-bit one.
        s_BackBuffer.depthFormat = depth <= 0 ? kDepthFormatNone : depth <= 16 ? kDepthFormat16 : kDepthFormat24;
        s_BackBuffer.formatsRead = true;
    }

    // Identifies a surface in the framebuffer cache: the engine's texture ID if it has one, else
    // the GL renderbuffer name. A null surface gives 0.
    unsigned SurfaceKey(const RenderSurfaceES2* surface)
    {
        if (surface == nullptr)
            return 0;
        return surface->textureID != 0 ? surface->textureID : surface->renderbuffer;
    }

    // Only looks the name up and never creates one. It returns 0 for an unknown ID, which the
    // attach functions take as "use the renderbuffer".
    GLuint GLTextureName(TextureID texture)
    {
        uintptr_t name = 0;
        if (texture == 0 || !GetTextureIDMap().find(texture, name))
            return 0;
        return GLuint(name);
    }

    // Binds a texture on unit 0 and tells the device its texture cache no longer holds.
    void BindOnUnit0(GfxDeviceGLES20& device, GLenum target, GLuint name)
    {
        g_GLES2.ActiveTexture(GL_TEXTURE0);
        g_GLES2.BindTexture(target, name);
        device.ForgetTextureUnit(0);
    }

    // Allocates storage for the bound renderbuffer. The APPLE extension goes first and the IMG one
    // is used only where the caller allows it, which is for depth. Without either, a multisample
    // request ends as single-sample storage.
    void RenderbufferStorage(GLenum internalFormat, int samples, int width, int height, bool allowIMG)
    {
        const GraphicsCaps& caps = GetGraphicsCaps();
        if (samples > 1 && caps.hasAppleMSAA && g_GLESExtensions.RenderbufferStorageMultisampleAPPLE != nullptr)
            g_GLESExtensions.RenderbufferStorageMultisampleAPPLE(GL_RENDERBUFFER, samples, internalFormat, width, height);
        else if (samples > 1 && allowIMG && caps.hasImgMSAA && g_GLESExtensions.RenderbufferStorageMultisampleIMG != nullptr)
            g_GLESExtensions.RenderbufferStorageMultisampleIMG(GL_RENDERBUFFER, samples, internalFormat, width, height);
        else
            g_GLES2.RenderbufferStorage(GL_RENDERBUFFER, internalFormat, width, height);
    }

    // Allocates the record only; the callers make the GL objects. The surface is released through
    // DestroyRenderSurfaceGLES20.
    RenderSurfaceES2* NewSurface(TextureID texture, int width, int height, int samples, int format, uint32_t flags, bool color)
    {
        RenderSurfaceES2* surface = KESTO_NEW(RenderSurfaceES2, kMemGfxDevice)();
        surface->textureID = texture;
        surface->width = width;
        surface->height = height;
        // The sample count is capped at the device's limit: 4 requested with a limit of 2 gives 2,
        // and with a limit of 0 gives 0, which later counts as single-sampled.
        const int maxSamples = GetGraphicsCaps().maxAASamples;
        surface->samples = samples < maxSamples ? samples : maxSamples;
        surface->flags = int(flags);
        surface->isColor = color;
        surface->format = format;
        return surface;
    }

    // Pending discards of the outgoing first colour and depth surface.
    void RunPendingDiscards()
    {
        // Has to run while the outgoing framebuffer is still bound, because the discard acts on
        // the current binding.
        RenderSurfaceES2* color = s_Active.colors[0];
        RenderSurfaceES2* depth = s_Active.depth;
        if (color == nullptr && depth == nullptr)
            return;
        const bool discardColor = color != nullptr && color->discardPending;
        const bool discardDepth = depth != nullptr && depth->discardPending;
        // The flags are dropped even where the extension is missing, so an old request cannot hit
        // contents drawn later.
        if (color != nullptr)
            color->discardPending = false;
        if (depth != nullptr)
            depth->discardPending = false;
        if (!(discardColor || discardDepth) || !GetGraphicsCaps().hasDiscardFramebuffer
            || g_GLESExtensions.DiscardFramebufferEXT == nullptr)
            return;
        GLenum attachments[3];
        int count = 0;
        if (discardColor)
            attachments[count++] = GL_COLOR_ATTACHMENT0;
        if (discardDepth)
        {
            // Depth and stencil go together, which with the colour makes the three slots of the
            // array.
            attachments[count++] = GL_DEPTH_ATTACHMENT;
            attachments[count++] = GL_STENCIL_ATTACHMENT;
        }
        g_GLESExtensions.DiscardFramebufferEXT(GL_FRAMEBUFFER, count, attachments);
    }

    // Pending clears of the incoming first colour and depth surface.
    void RunPendingClears(GfxDeviceGLES20& device)
    {
        // Reads the incoming surfaces from s_Active, so it must run after the switch has stored
        // them and bound their framebuffer.
        RenderSurfaceES2* color = s_Active.colors[0];
        RenderSurfaceES2* depth = s_Active.depth;
        if (color == nullptr && depth == nullptr)
            return;
        const bool clearColor = color != nullptr && color->clearPending;
        const bool clearDepth = depth != nullptr && depth->clearPending;
        if (color != nullptr)
            color->clearPending = false;
        if (depth != nullptr)
            depth->clearPending = false;
        if ((clearColor || clearDepth) && GetGraphicsCaps().clearAtFrameStart)
            ClearSurfacesOnBindGLES20(device, clearColor, clearDepth);
    }

    // Attaches one colour surface to the bound framebuffer and records in drawBuffers whether this
    // slot can be drawn to.
    void AttachColor(int index, const RenderSurfaceES2* color, int face, GLenum* drawBuffers)
    {
        const GLenum attachment = GL_COLOR_ATTACHMENT0 + GLenum(index);
        drawBuffers[index] = attachment;
        const GLuint texture = GLTextureName(color->textureID);
        if (IsDepthRTFormat(color->format) || texture == 0)
        {
            // The framebuffer comes from the cache and may still hold an older attachment;
            // attaching name 0 removes it.
            g_GLES2.FramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, color->renderbuffer);
            // 0 is GL_NONE, so the shader output for this slot goes nowhere.
            if (color->renderbuffer == 0)
                drawBuffers[index] = 0;
        }
        else if (color->dimension == kTexDimCUBE)
            g_GLES2.FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face < 0 ? 0 : face), texture, 0);
        else if (color->samples > 1 && GetGraphicsCaps().hasImgMSAA && g_GLESExtensions.FramebufferTexture2DMultisampleIMG != nullptr)
            g_GLESExtensions.FramebufferTexture2DMultisampleIMG(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0, color->samples);
        else
            g_GLES2.FramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
    }

    void AttachDepth(const RenderSurfaceES2* depth)
    {
        const GLuint texture = GLTextureName(depth->textureID);
        if (texture != 0)
        {
            g_GLES2.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            const bool stencil = depth->hasStencil && GetGraphicsCaps().hasStencilInDepthTexture;
            // Attaching texture 0 clears a stencil attachment that the cached framebuffer may
            // still have from an earlier use.
            g_GLES2.FramebufferTexture2D(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, stencil ? texture : 0, 0);
        }
        else
        {
            g_GLES2.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->renderbuffer);
            // A packed depth and stencil format keeps both in one renderbuffer, so the same name
            // goes to both attachment points.
            g_GLES2.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                depth->hasStencil ? depth->renderbuffer : 0);
        }
    }

    // Also works while no global device exists; the ID then comes from the shared counter.
    TextureID NewTextureID()
    {
        return HasGfxDevice() ? GetGfxDevice().CreateTextureID() : AllocateTextureIDFromCounter();
    }

    // Describes a buffer made elsewhere as a surface. If a surface is passed in, the object and
    // its texture ID are kept and only the GL names and sizes behind them change, so pointers and
    // IDs held by others stay valid.
    RenderSurfaceES2* WrapDisplayBuffer(RenderSurfaceES2* surface, bool color, unsigned texture, unsigned renderbuffer,
        int width, int height, int format)
    {
        // The ID is read first, because the surface is reset to its defaults further down and
        // would lose it.
        TextureID id = surface != nullptr ? surface->textureID : 0;
        if (id == 0)
            id = NewTextureID();
        if (surface == nullptr)
            surface = KESTO_NEW(RenderSurfaceES2, kMemGfxDevice)();
        *surface = RenderSurfaceES2();
        // Points the ID at the given GL texture. The GL object itself stays with whoever made it.
        GetTextureIDMap().insert(id, texture);
        surface->textureID = id;
        surface->isColor = color;
        surface->renderbuffer = renderbuffer;
        surface->width = width;
        surface->height = height;
        surface->dimension = color ? kTexDim2D : kTexDimNone;
        surface->format = format;
        surface->samples = 1;
        return surface;
    }
}

// Only exact matches count, so 5/6/5 with any alpha bits is not RGB565. Everything else, such as
// 8/8/8/0, is reported as ARGB32.
int RenderTextureFormatFromChannelBits(int red, int green, int blue, int alpha)
{
    if (red == 4 && green == 4 && blue == 4 && alpha == 4)
        return kRTFormatARGB4444;
    if (red == 5 && green == 6 && blue == 5 && alpha == 0)
        return kRTFormatRGB565;
    if (red == 5 && green == 5 && blue == 5 && alpha == 1)
        return kRTFormatARGB1555;
    return kRTFormatARGB32;
}

// Back buffer.

void SetDefaultFramebufferGLES20(unsigned framebuffer)
{
    // A different name makes the formats stale, while the same name again keeps them. Nothing is
    // bound or queried here.
    if (s_BackBuffer.framebufferKnown && s_BackBuffer.framebuffer != framebuffer)
        s_BackBuffer.formatsRead = false;
    s_BackBuffer.framebuffer = framebuffer;
    s_BackBuffer.framebufferKnown = true;
}

// If no name was set, the framebuffer bound at the first call is taken as the back buffer. That
// call must therefore come before any render target is bound, and SetRenderTargetsGLES20 makes it
// ahead of its own bind.
void EnsureDefaultFramebufferGLES20()
{
    if (!s_BackBuffer.framebufferKnown)
    {
        GLint bound = 0;
        g_GLES2.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        s_BackBuffer.framebuffer = (unsigned)bound;
        s_BackBuffer.framebufferKnown = true;
    }
    if (!s_BackBuffer.formatsRead)
        ReadFormats();
}

unsigned GetDefaultFramebufferGLES20()
{
    EnsureDefaultFramebufferGLES20();
    return s_BackBuffer.framebuffer;
}

void BindDefaultFramebufferGLES20()
{
    // The active targets are simply forgotten: unlike a switch through SetRenderTargetsGLES20, no
    // pending discard, mipmap update or clear runs.
    s_Active = ActiveTargets();
    g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, GetDefaultFramebufferGLES20());
}

int GetBackBufferColorFormatGLES20()
{
    EnsureDefaultFramebufferGLES20();
    return s_BackBuffer.colorFormat;
}

// With no colour surface active, drawing goes to the back buffer, so its format is the answer.
int ActiveColorFormatGLES20()
{
    if (s_Active.colors[0] != nullptr)
        return s_Active.colors[0]->format;
    return GetBackBufferColorFormatGLES20();
}

DepthBufferFormat GetBackBufferDepthFormatGLES20()
{
    EnsureDefaultFramebufferGLES20();
    return s_BackBuffer.depthFormat;
}

// The back buffer, shown by a null first colour, counts as a colour target.
bool ActiveColorTargetIsNotDepthGLES20()
{
    return s_Active.colors[0] == nullptr || !IsDepthRTFormat(s_Active.colors[0]->format);
}

void ResetDefaultFramebufferGLES20()
{
    s_BackBuffer = BackBuffer();
    s_Active = ActiveTargets();
    // The framebuffer names are dropped without a delete call, so this works for a context that no
    // longer exists.
    ClearFramebufferCacheGLES20(false);
}

// Formats.

GLColorFormatES2 GetColorFormatGLES20(int format, bool sRGB)
{
    // Each entry holds internal format, format and type. ES 2.0 wants the first two to be equal
    // for a texture upload, so they repeat. The sRGB request changes ARGB32 alone, and an unknown
    // format gives all zeros.
    switch (format)
    {
    case kRTFormatARGB32:
    {
        const GLenum internal = sRGB ? GL_SRGB_ALPHA_EXT : GL_RGBA;
        return { internal, internal, GL_UNSIGNED_BYTE };
    }
    case kRTFormatARGBHalf: return { GL_RGBA, GL_RGBA, GL_HALF_FLOAT_OES };
    case kRTFormatRGB565: return { GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5 };
    case kRTFormatARGB4444: return { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4 };
    case kRTFormatARGB1555: return { GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1 };
    case kRTFormatARGBFloat: return { GL_RGBA, GL_RGBA, GL_FLOAT };
    case kRTFormatRGFloat: return { GL_RG_EXT, GL_RG_EXT, GL_FLOAT };
    case kRTFormatRGHalf: return { GL_RG_EXT, GL_RG_EXT, GL_HALF_FLOAT_OES };
    case kRTFormatRFloat: return { GL_RED_EXT, GL_RED_EXT, GL_FLOAT };
    case kRTFormatRHalf: return { GL_RED_EXT, GL_RED_EXT, GL_HALF_FLOAT_OES };
    case kRTFormatR8: return { GL_RED_EXT, GL_RED_EXT, GL_UNSIGNED_BYTE };
    default: return { 0, 0, 0 };
    }
}

// Renderbuffers need a sized format, unlike the unsized ones used for textures. Two formats have
// one here; the others give 0.
unsigned GetMultisampleColorFormatGLES20(int format)
{
    return format == kRTFormatARGB32 ? kRGBA8 : format == kRTFormatRGB565 ? kRGB565 : 0;
}

// Picks the renderbuffer format, the texture format, the type and whether stencil comes along. A
// 24-bit request steps down by what the device offers: packed depth and stencil, then plain 24-bit
// depth, then 16-bit depth.
GLDepthFormatES2 GetDepthFormatGLES20(int depthFormat)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (depthFormat == kDepthFormat16)
    {
        // The nonlinear variant affects renderbuffer storage only; a 16-bit depth texture looks
        // the same either way.
        const GLenum storage = caps.hasNVDepthNonlinear ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;
        return { storage, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false };
    }
    if (depthFormat == kDepthFormat24)
    {
        if (caps.hasStencil)
            return { GL_DEPTH24_STENCIL8_OES, GL_DEPTH_STENCIL_OES, GL_UNSIGNED_INT_24_8_OES, true };
        if (caps.hasDepth24)
            return { GL_DEPTH_COMPONENT24_OES, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false };
        return { GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false };
    }
    return { 0, 0, 0, false };
}

// Creation and destruction.

RenderSurfaceES2* CreateRenderColorSurfaceGLES20(GfxDeviceGLES20& device, TextureID texture, int width, int height,
    int samples, TextureDimension dim, int format, uint32_t flags)
{
    // An unsupported format gives null, which callers have to expect.
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (!caps.hasRenderToTexture || !caps.SupportsRenderTextureFormat(format))
        return nullptr;
    RenderSurfaceES2* surface = NewSurface(texture, width, height, samples, format, flags, true);
    surface->dimension = dim;
    // Creates the GL name now, because GLTextureName further down only finds names that already
    // exist.
    if (texture != 0)
        device.GetOrCreateGLTextureName(texture);
    // A depth format in the colour slot gets no colour storage; AttachColor sends such a surface
    // down its renderbuffer path.
    if (IsDepthRTFormat(format))
        return surface;

    const GLColorFormatES2 gl = GetColorFormatGLES20(format, (flags & 4) != 0);
    if (dim == kTexDimCUBE)
    {
        BindOnUnit0(device, GL_TEXTURE_CUBE_MAP, GLTextureName(texture));
        // A cube map is complete only when all six faces have the same size and format, so each
        // one is allocated here.
        for (int face = 0; face < 6; ++face)
            g_GLES2.TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + GLenum(face), 0, GLint(gl.internalFormat), width, height, 0,
                gl.format, gl.type, nullptr);
    }
    else if (texture != 0)
    {
        BindOnUnit0(device, GL_TEXTURE_2D, GLTextureName(texture));
        // GL's default minification filter expects mipmaps, and a texture without them would
        // sample as incomplete. ES 2.0 also asks for clamping when the size is not a power of two.
        g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        g_GLES2.TexImage2D(GL_TEXTURE_2D, 0, GLint(gl.internalFormat), width, height, 0, gl.format, gl.type, nullptr);
        // Bit 2 asks for a mipmap chain. This call allocates the levels; SetRenderTargetsGLES20
        // fills them again each time the surface stops being the first colour target.
        if ((flags & 2) != 0)
        {
            PrintConsole("WARNING: Render target created with mip-map chain - potential performance penalty!\n");
            g_GLES2.GenerateMipmap(GL_TEXTURE_2D);
        }
    }
    else
    {
        // Without a texture the colour lives in a renderbuffer. IMG storage is not allowed here,
        // since that extension multisamples colour when the texture is attached.
        g_GLES2.GenRenderbuffers(1, &surface->renderbuffer);
        g_GLES2.BindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
        RenderbufferStorage(GetMultisampleColorFormatGLES20(format), surface->samples, width, height, false);
    }
    return surface;
}

// Makes a depth texture if an ID is given, else a renderbuffer. With neither an ID nor a depth
// format the surface has no storage but is still returned, so a colour surface can be paired with
// it.
RenderSurfaceES2* CreateRenderDepthSurfaceGLES20(GfxDeviceGLES20& device, TextureID texture, int width, int height,
    int samples, int depthFormat, uint32_t flags)
{
    if (!GetGraphicsCaps().hasRenderToTexture)
        return nullptr;
    RenderSurfaceES2* surface = NewSurface(texture, width, height, samples, depthFormat, flags, false);
    const GLuint name = texture != 0 ? device.GetOrCreateGLTextureName(texture) : 0;
    const GLDepthFormatES2 gl = GetDepthFormatGLES20(depthFormat);
    // Depends on what the device offered, not on the request: 24-bit depth without packed stencil
    // support gives false.
    surface->hasStencil = gl.hasStencil;
    if (name != 0)
    {
        BindOnUnit0(device, GL_TEXTURE_2D, name);
        g_GLES2.TexImage2D(GL_TEXTURE_2D, 0, GLint(gl.textureFormat), width, height, 0, gl.textureFormat, gl.type, nullptr);
        g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Bit 8 makes the texture a shadow map: sampling compares the reference depth with the
        // stored one and yields the result of "less or equal" in place of the depth.
        if ((flags & 8) != 0)
        {
            g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE_EXT, kCompareRToTexture);
            g_GLES2.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC_EXT, GL_LEQUAL);
        }
    }
    else if (depthFormat != kDepthFormatNone)
    {
        g_GLES2.GenRenderbuffers(1, &surface->renderbuffer);
        g_GLES2.BindRenderbuffer(GL_RENDERBUFFER, surface->renderbuffer);
        // Counts below 2 mean no multisampling and are passed as 0. Depth may use the IMG storage
        // as well.
        RenderbufferStorage(gl.renderbufferFormat, surface->samples < 2 ? 0 : surface->samples, width, height, true);
    }
    return surface;
}

// Accepts null. All references to the surface go first, from the active targets and from the
// framebuffer cache, and the record is freed last.
void DestroyRenderSurfaceGLES20(GfxDeviceGLES20& device, RenderSurfaceES2*& surface)
{
    if (surface == nullptr)
        return;
    if (surface->textureID != 0)
        device.DeleteTexture(surface->textureID);

    // The surface may sit in any colour slot, not only the first, so all of them are checked.
    bool active = surface == s_Active.depth;
    for (int i = 0; i < kMaxColorTargets; ++i)
        active = active || surface == s_Active.colors[i];
    if (active)
    {
        ErrorString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        // One null colour and no depth select the back buffer. Without this switch s_Active would
        // keep pointers to freed memory.
        RenderSurfaceES2* none[1] = { nullptr };
        SetRenderTargetsGLES20(device, 1, none, nullptr, -1);
    }

    // Framebuffers built for this surface must leave the cache. Its ID or renderbuffer name can be
    // handed out again, and the new surface would then find a framebuffer made for the old one.
    const unsigned key = SurfaceKey(surface);
    std::map<FramebufferKey, GLuint>& cache = FramebufferCache();
    for (auto it = cache.begin(); it != cache.end();)
    {
        if (it->first.first == key || it->first.second == key)
        {
            g_GLES2.DeleteFramebuffers(1, &it->second);
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            it = cache.erase(it);
        }
        else
            ++it;
    }
    if (surface->renderbuffer != 0)
        g_GLES2.DeleteRenderbuffers(1, &surface->renderbuffer);
    KESTO_DELETE(surface, kMemGfxDevice);
}

// Framebuffers and targets.

unsigned GetFramebufferForPairGLES20(const RenderSurfaceES2* color, const RenderSurfaceES2* depth)
{
    // Colour texture 7 with depth renderbuffer 3 gives the key (7, 3). A new framebuffer comes
    // back without attachments and unbound; the caller has to bind it and attach the surfaces.
    const FramebufferKey key(SurfaceKey(color), SurfaceKey(depth));
    std::map<FramebufferKey, GLuint>& cache = FramebufferCache();
    auto found = cache.find(key);
    if (found != cache.end())
        return found->second;
    GLuint framebuffer = 0;
    g_GLES2.GenFramebuffers(1, &framebuffer);
    cache[key] = framebuffer;
    return framebuffer;
}

int GetFramebufferCacheSizeGLES20() { return int(FramebufferCache().size()); }

// With deleteObjects false the names are only forgotten, for a context in which they no longer
// mean anything.
void ClearFramebufferCacheGLES20(bool deleteObjects)
{
    std::map<FramebufferKey, GLuint>& cache = FramebufferCache();
    if (deleteObjects)
        for (auto& entry : cache)
            g_GLES2.DeleteFramebuffers(1, &entry.second);
    cache.clear();
}

// Returns 1 after a switch and 0 when the targets were already active. Both the first colour and a
// depth surface are needed for an offscreen target; if either is null, the back buffer is bound.
int SetRenderTargetsGLES20(GfxDeviceGLES20& device, int count, RenderSurfaceES2* const* colors, RenderSurfaceES2* depth,
    int face)
{
    if (count > kMaxColorTargets)
        count = kMaxColorTargets;
    if (count < 0)
        count = 0;
    // Compares pointers, count and face. A pending clear on a surface that is already active
    // therefore waits until a real switch.
    bool same = count == s_Active.colorCount && depth == s_Active.depth && face == s_Active.face;
    for (int i = 0; same && i < count; ++i)
        same = colors[i] == s_Active.colors[i];
    if (same)
        return 0;

    // Comes before any bind, since an unknown back buffer is taken from the current binding.
    EnsureDefaultFramebufferGLES20();
    RunPendingDiscards();
    ++device.GetFrameStats().counters.renderTargetChanges;

    RenderSurfaceES2* first = count > 0 ? colors[0] : nullptr;
    if (first != nullptr && depth != nullptr)
    {
        g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, GetFramebufferForPairGLES20(first, depth));
        // Slots with a null surface keep 0, which is GL_NONE.
        GLenum drawBuffers[kMaxColorTargets] = {};
        // Attachments are set on each switch, even for a cached framebuffer: its key covers only
        // the first colour and the depth, while the other colours and the cube face may have
        // changed.
        for (int i = 0; i < count; ++i)
            if (colors[i] != nullptr)
                AttachColor(i, colors[i], face, drawBuffers);
        if (GetGraphicsCaps().hasNVDrawBuffers && g_GLESExtensions.DrawBuffersNV != nullptr)
            g_GLESExtensions.DrawBuffersNV(count, drawBuffers);
        // An incomplete framebuffer is not reported: drawing into it fails in GL.
        AttachDepth(depth);
    }
    else
    {
        GLint bound = 0;
        g_GLES2.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        // The outgoing framebuffer lets go of its attachments before the back buffer is bound. The
        // back buffer itself must be left alone: GL refuses attachment changes on framebuffer 0,
        // and another name would lose its own storage.
        if (GLuint(bound) != s_BackBuffer.framebuffer)
        {
            g_GLES2.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            g_GLES2.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            g_GLES2.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        }
        g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, s_BackBuffer.framebuffer);
    }

    // The mipmaps are rebuilt once the texture is no longer being drawn to, because only then is
    // level 0 final.
    RenderSurfaceES2* previous = s_Active.colors[0];
    if (previous != nullptr && (previous->flags & 2) != 0)
    {
        BindOnUnit0(device, GL_TEXTURE_2D, GLTextureName(previous->textureID));
        g_GLES2.GenerateMipmap(GL_TEXTURE_2D);
    }

    // Starts from the defaults so that slots beyond the new count are null. The caller's array
    // must not be s_Active.colors itself, as this line would clear it before it is read.
    s_Active = ActiveTargets();
    s_Active.colorCount = count;
    for (int i = 0; i < count; ++i)
        s_Active.colors[i] = colors[i];
    s_Active.depth = depth;
    s_Active.face = face;
    // Comes last, because the clear acts on the bound framebuffer and reads the surfaces just
    // stored.
    RunPendingClears(device);
    return 1;
}

RenderSurfaceES2* GetActiveRenderColorSurfaceGLES20() { return s_Active.colors[0]; }
RenderSurfaceES2* GetActiveRenderDepthSurfaceGLES20() { return s_Active.depth; }
int GetActiveRenderTargetFaceGLES20() { return s_Active.face; }

void ClearSurfacesOnBindGLES20(GfxDeviceGLES20& device, bool color, bool depthAndStencil)
{
    const float black[4] = { 0, 0, 0, 0 };
    // Colour adds 1, and depth with stencil adds 6, so both together give 7. With neither there is
    // no clear call.
    const uint32_t flags = (color ? 1u : 0u) | (depthAndStencil ? 6u : 0u);
    if (flags != 0)
        device.Clear(flags, black, 1.0f, 0);
}

// Resolve, discard and grab.

void ResolveColorSurfaceGLES20(RenderSurfaceES2* source, RenderSurfaceES2* destination, unsigned drawFramebuffer,
    unsigned readFramebuffer)
{
    // The source has to be a colour renderbuffer and the destination a colour texture; other input
    // only logs a warning.
    if (source == nullptr || destination == nullptr || !source->isColor || !destination->isColor)
    {
        WarningString("RenderTexture: Resolving non-color surfaces.");
        return;
    }
    const GLuint texture = GLTextureName(destination->textureID);
    if (texture == 0 || source->renderbuffer == 0)
    {
        WarningString("RenderTexture: Resolving NULL buffers.");
        return;
    }
    if (!GetGraphicsCaps().hasAppleMSAA || g_GLESExtensions.ResolveMultisampleFramebufferAPPLE == nullptr)
        return;
    // The extension uses separate draw and read bindings. The caller lends a framebuffer for each,
    // and the last bind to GL_FRAMEBUFFER sets both back to what was bound.
    GLint bound = 0;
    g_GLES2.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    g_GLES2.BindFramebuffer(kDrawFramebufferAPPLE, drawFramebuffer);
    g_GLES2.FramebufferTexture2D(kDrawFramebufferAPPLE, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    g_GLES2.BindFramebuffer(kReadFramebufferAPPLE, readFramebuffer);
    g_GLES2.FramebufferRenderbuffer(kReadFramebufferAPPLE, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, source->renderbuffer);
    g_GLESExtensions.ResolveMultisampleFramebufferAPPLE();
    // Detached so that the borrowed read framebuffer does not hold on to the source renderbuffer.
    g_GLES2.FramebufferRenderbuffer(kReadFramebufferAPPLE, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
}

void DiscardContentsGLES20(RenderSurfaceES2* surface)
{
    if (surface == nullptr)
        return;
    const GraphicsCaps& caps = GetGraphicsCaps();
    // Only marks the surface. The discard runs at the next switch, while its framebuffer is still
    // bound, and so makes sense just for the active colour.
    if (caps.hasDiscardFramebuffer && surface == s_Active.colors[0])
        surface->discardPending = true;
    // This clear runs when the surface is next bound as the first colour or the depth target, on
    // devices that prefer a clear to loading old contents.
    if (caps.clearAtFrameStart)
        surface->clearPending = true;
}

// Copies a rectangle of the screen into the colour texture. The platform decides the path: a
// direct copy, a resolve of the whole screen, or a resolve into temporaries followed by a copy.
void GrabIntoRenderTextureGLES20(GfxDeviceGLES20& device, RenderSurfaceES2* color, RenderSurfaceES2* depth, int x, int y,
    int width, int height)
{
    if (color == nullptr)
        return;
    const GLuint framebuffer = GetFramebufferForPairGLES20(color, depth);
    GfxDevicePlatformServices& platform = GetGfxDevicePlatformServices();
    const GLuint colorTexture = IsDepthRTFormat(color->format) ? 0 : GLTextureName(color->textureID);
    // The simple case: the rectangle is read from the framebuffer that is currently bound.
    if (!platform.isNonMainMultisampleFramebuffer(framebuffer))
    {
        BindOnUnit0(device, GL_TEXTURE_2D, colorTexture);
        g_GLES2.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
        g_GLES2.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
        return;
    }
    const int screenWidth = GetScreenManager().GetWidth();
    const int screenHeight = GetScreenManager().GetHeight();
    // The whole screen is wanted, so the platform can resolve straight into the target and no copy
    // is needed.
    if (x == 0 && y == 0 && width == screenWidth && height == screenHeight)
    {
        platform.resolveMainSurfaceToTarget(framebuffer, colorTexture, color->renderbuffer,
            depth != nullptr ? GLTextureName(depth->textureID) : 0, depth != nullptr ? depth->renderbuffer : 0);
        return;
    }

    // A part of a multisampled screen: resolve the whole screen into a temporary pair, copy the part.
    const TextureID tempColorID = NewTextureID();
    const TextureID tempDepthID = NewTextureID();
    // The temporaries have the size of the screen, so x and y mean the same in them, and one
    // sample, so they can be copied from.
    RenderSurfaceES2* tempColor = CreateRenderColorSurfaceGLES20(device, tempColorID, screenWidth, screenHeight, 1,
        kTexDim2D, color->format, 0);
    RenderSurfaceES2* tempDepth = CreateRenderDepthSurfaceGLES20(device, tempDepthID, screenWidth, screenHeight, 1,
        depth != nullptr ? depth->format : kDepthFormatNone, 0);
    // One of the two may exist; destroying accepts null for the other.
    if (tempColor == nullptr || tempDepth == nullptr)
    {
        DestroyRenderSurfaceGLES20(device, tempColor);
        DestroyRenderSurfaceGLES20(device, tempDepth);
        return;
    }
    platform.resolveMainSurfaceToTarget(framebuffer, GLTextureName(tempColorID), 0, GLTextureName(tempDepthID), 0);
    GLint bound = 0;
    g_GLES2.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // A real copy, since the next switch resets s_Active and the saved colours are needed to
    // switch back.
    const ActiveTargets saved = s_Active;
    g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    RenderSurfaceES2* tempColors[1] = { tempColor };
    // Makes the resolved temporaries the source that the copy below reads from.
    SetRenderTargetsGLES20(device, 1, tempColors, tempDepth, -1);
    BindOnUnit0(device, GL_TEXTURE_2D, colorTexture);
    g_GLES2.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g_GLES2.CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
    g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    // A saved count of 0 becomes 1 with a null colour, which also selects the back buffer. The
    // temporaries have to be inactive before they are destroyed, or the destroy would warn and
    // switch targets itself.
    SetRenderTargetsGLES20(device, saved.colorCount > 0 ? saved.colorCount : 1, saved.colors, saved.depth, saved.face);
    // The switch binds a framebuffer of its own choice, so the binding found at the start is put
    // back once more.
    g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
    // Destroying deletes both GL textures and their map entries.
    DestroyRenderSurfaceGLES20(device, tempColor);
    DestroyRenderSurfaceGLES20(device, tempDepth);
    // The IDs are given back last, when nothing is mapped to them any more.
    device.FreeTextureID(tempColorID);
    device.FreeTextureID(tempDepthID);
}

// Display buffers.

RenderSurfaceES2* WrapDisplayColorBuffer(RenderSurfaceES2* surface, unsigned texture, unsigned renderbuffer, int width,
    int height, bool is32Bit)
{
    return WrapDisplayBuffer(surface, true, texture, renderbuffer, width, height, is32Bit ? kRTFormatARGB32 : kRTFormatRGB565);
}

RenderSurfaceES2* WrapDisplayDepthBuffer(RenderSurfaceES2* surface, unsigned texture, unsigned renderbuffer, int width,
    int height, bool is24Bit)
{
    return WrapDisplayBuffer(surface, false, texture, renderbuffer, width, height, is24Bit ? kDepthFormat24 : kDepthFormat16);
}

// Removes the map entry and the record but deletes no GL object, because the wrapped buffers were
// made elsewhere.
void FreeDisplaySurface(RenderSurfaceES2* surface)
{
    if (surface == nullptr)
        return;
    if (surface->textureID != 0)
        GetTextureIDMap().erase(surface->textureID);
    KESTO_DELETE(surface, kMemGfxDevice);
}
