/*
 * Builds, binds, presents and tears down the framebuffers behind one display. The engine draws
 * into a multisampled framebuffer, a scaled target or the system framebuffer, and at present time
 * the image moves down that chain: resolve, scaling blit, then the renderbuffer the layer shows.
 * RebuildSurface compares a request with the record, stores it, then runs the create functions in
 * the order system, rendering, depth, engine records, since later steps read names and formats set
 * by earlier ones. A GL name of 0 in the record means the object doesn't exist. The single create
 * and destroy functions work in the current context; RebuildSurface and
 * DestroyAllRenderingSurfaces switch to the surface's own first.
 */
#include "Classes/Kesto/RenderingSurface.h"
#include "Classes/Kesto/GlesHelpers.h"
#include "Classes/Kesto/LowerResBlitTexture.h"
#include "Classes/Kesto/ShellGfxServices.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLLayer.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cmath>
#include <cstring>

namespace
{
    // Separate binding points let a resolve read one framebuffer while it writes another.
    const GLenum kReadFramebuffer = 0x8CA8;  // GL_READ_FRAMEBUFFER_APPLE
    const GLenum kDrawFramebuffer = 0x8CA9;  // GL_DRAW_FRAMEBUFFER_APPLE

    // Borrowed: nothing here frees it, and it is null until a surface is set.
    KestoRenderingSurface* s_MainSurface = nullptr;

    int SurfaceAPI(const KestoRenderingSurface& surface)
    {
        // A surface without a context counts as ES 2.0, so its multisampling then depends on the
        // capabilities alone.
        return surface.context != nullptr ? surface.context->GetAPI() : PlatformGL::kGLESAPI2;
    }

    bool HasMultisample(const KestoRenderingSurface& surface)
    {
        return GetGLSurfaceCapabilities().multisample && SurfaceAPI(surface) != PlatformGL::kGLESAPI1;
    }

    // Viewport of a rectangle: x and y to the nearest integer (floor for negatives), the size rounded.
    void ApplyViewport(const ShellWindowRect& rect)
    {
        // For example x = -0.4 gives -1, where rounding would give 0, and x = 10.5 gives 11.
        int x = rect.x < 0 ? (int)std::floor(rect.x) : (int)std::lround(rect.x);
        int y = rect.y < 0 ? (int)std::floor(rect.y) : (int)std::lround(rect.y);
        GLES_CHK(glViewport(x, y, (int)std::lround(rect.width), (int)std::lround(rect.height)));
    }
}

uint32_t GetDrawFramebuffer(const KestoRenderingSurface& s)
{
    return s.msaaFB != 0 ? s.msaaFB : s.targetFB != 0 ? s.targetFB : s.systemFB;
}

// Compares the request with the record and changes neither, so it has to run before RebuildSurface
// stores the request. A zeroed record asked for 64 x 96 has a changed size and gets all three
// flags.
SurfaceRebuildPlan PlanSurfaceRebuild(const KestoRenderingSurface& s, uint32_t screenW, uint32_t screenH,
    bool c32, bool d24, int samples, int renderW, int renderH)
{
    SurfaceRebuildPlan plan;
    bool sizeChanged = screenW != s.systemW || screenH != s.systemH;
    // Without the capability the stored count is 0 whatever was asked for, so a repeated request
    // for 4 would otherwise look like a change.
    bool msaaChanged = samples != s.msaaSamples && GetGLSurfaceCapabilities().multisample;
    // A render size of 0 or less means native size. With a record of system 64 and target 32, a
    // request of -1 compares 32 with 64 and rebuilds the target; a request of 32 leaves it.
    bool widthDiffers = renderW > 0 ? s.targetW != (uint32_t)renderW : s.targetW != s.systemW;
    bool heightDiffers = renderH > 0 ? s.targetH != (uint32_t)renderH : s.targetH != s.systemH;
    bool targetChanged = widthDiffers || heightDiffers;
    plan.recreateSystem = s.systemFB == 0 || sizeChanged || c32 != s.use32bitColor;
    plan.recreateRendering = sizeChanged || targetChanged || msaaChanged || c32 != s.use32bitColor;
    // A colour change is absent from this test although it can replace the framebuffer the depth
    // buffer hangs on; RebuildSurface catches that case itself.
    plan.recreateDepth = sizeChanged || targetChanged || msaaChanged || d24 != s.use24bitDepth;
    return plan;
}

void RebuildSurface(KestoRenderingSurface& s, uint32_t screenW, uint32_t screenH,
    bool c32, bool d24, int samples, int renderW, int renderH)
{
    SurfaceRebuildPlan plan = PlanSurfaceRebuild(s, screenW, screenH, c32, d24, samples, renderW, renderH);
    GLContextSwitchGuard guard(s.context);
    // Taken before any object is replaced, to notice a move from one framebuffer to another, such
    // as from systemFB to a new msaaFB.
    uint32_t drawBefore = GetDrawFramebuffer(s);

    // The create functions take their sizes, formats and sample count from the record, so the
    // request is stored before they run.
    s.use32bitColor = c32;
    s.use24bitDepth = d24;
    s.systemW = screenW;
    s.systemH = screenH;
    // The native fallback reads the system size, which must already be the new one.
    s.targetW = renderW > 0 ? (uint32_t)renderW : s.systemW;
    s.targetH = renderH > 0 ? (uint32_t)renderH : s.systemH;
    // Stored as 0 where multisampling can't be used, so a request for 4 on ES 1.1 gives
    // single-sampled depth storage too.
    s.msaaSamples = HasMultisample(s) ? samples : 0;

    if (plan.recreateSystem)
        CreateSystemRenderingSurface(s);
    if (plan.recreateRendering)
        CreateRenderingSurface(s);

    // The engine's framebuffer made anew has no depth attachment yet (and a system rebuild
    // without target or multisample buffers deletes the depth buffer).
    bool drawIsIntermediate = s.msaaFB != 0 || s.targetFB != 0;
    // Comparing names isn't enough, because GL may give a new framebuffer the name of the deleted
    // one. For a native surface that goes from 32-bit to 565 colour, recreateDepth is false, but
    // recreateSystem with no intermediate framebuffer makes this true.
    bool drawRecreated = (plan.recreateSystem && !drawIsIntermediate) || (plan.recreateRendering && drawIsIntermediate)
        || GetDrawFramebuffer(s) != drawBefore;
    if (plan.recreateDepth || drawRecreated)
    {
        // The engine's depth record is given depthRB, so the renderbuffer has to be made first.
        CreateSharedDepthbuffer(s);
        CreateKestoRenderBuffers(s);
    }
    else if (plan.recreateSystem || plan.recreateRendering)
        CreateKestoRenderBuffers(s);
}

void DestroySystemRenderingSurface(KestoRenderingSurface& s)
{
    const GLSurfaceFunctions& gl = GetGLSurfaceFunctions();
    GLES_CHK(gl.bindRenderbuffer(GL_RENDERBUFFER, 0));
    GLES_CHK(gl.bindFramebuffer(GL_FRAMEBUFFER, 0));
    if (s.systemColorRB != 0)
    {
        GLES_CHK(gl.bindRenderbuffer(GL_RENDERBUFFER, s.systemColorRB));
        // The layer lets go of its storage while the renderbuffer's name still exists.
        if (s.layer != nullptr)
            s.layer->DetachStorage(s.systemColorRB);
        GLES_CHK(gl.deleteRenderbuffers(1, &s.systemColorRB));
        s.systemColorRB = 0;
    }
    // The depth buffer belongs to systemFB only when the engine draws straight into it. With a
    // target or multisampled framebuffer it is attached there, and has to outlive a rebuild of the
    // system part.
    if (s.depthRB != 0 && s.targetFB == 0 && s.msaaFB == 0)
    {
        GLES_CHK(gl.deleteRenderbuffers(1, &s.depthRB));
        s.depthRB = 0;
    }
    if (s.systemFB != 0)
    {
        GLES_CHK(gl.deleteFramebuffers(1, &s.systemFB));
        s.systemFB = 0;
    }
}

void CreateSystemRenderingSurface(KestoRenderingSurface& s)
{
    DestroySystemRenderingSurface(s);
    const GLSurfaceFunctions& gl = GetGLSurfaceFunctions();
    if (s.layer != nullptr)
    {
        // Set before the layer is asked for storage below, so that its colour depth agrees with
        // colorFormat.
        s.layer->opaque = true;
        s.layer->retainedBacking = false;
        s.layer->colorFormatRGBA8 = s.use32bitColor;
    }
    // CreateRenderingSurface uses this format for the multisampled colour buffer as well, so that
    // the resolve finds the same format on both sides.
    s.colorFormat = s.use32bitColor ? kGLColorFormatRGBA8 : kGLColorFormatRGB565;

    GLES_CHK(gl.genRenderbuffers(1, &s.systemColorRB));
    GLES_CHK(gl.bindRenderbuffer(GL_RENDERBUFFER, s.systemColorRB));
    if (s.layer != nullptr)
        s.layer->RenderbufferStorage(s.systemColorRB);
    CheckGLError(__FILE__, __LINE__);
    GLES_CHK(gl.genFramebuffers(1, &s.systemFB));
    GLES_CHK(gl.bindFramebuffer(GL_FRAMEBUFFER, s.systemFB));
    GLES_CHK(gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.systemColorRB));
}

// Names are set back to 0 as their objects go, so a second call finds nothing to delete.
void DestroyRenderingSurface(KestoRenderingSurface& s)
{
    const GLSurfaceFunctions& gl = GetGLSurfaceFunctions();
    if (s.targetColorRT != 0)
    {
        GLES_CHK(glDeleteTextures(1, &s.targetColorRT));
        s.targetColorRT = 0;
    }
    if (s.targetFB != 0)
    {
        GLES_CHK(gl.deleteFramebuffers(1, &s.targetFB));
        s.targetFB = 0;
    }
    if (s.msaaColorRB != 0)
    {
        GLES_CHK(gl.deleteRenderbuffers(1, &s.msaaColorRB));
        s.msaaColorRB = 0;
    }
    if (s.msaaFB != 0)
    {
        GLES_CHK(gl.deleteFramebuffers(1, &s.msaaFB));
        s.msaaFB = 0;
    }
}

// Makes no framebuffer, one or two. A 64 x 96 screen with a 32 x 48 render size and 4 samples gets
// both; at native size without multisampling it makes none and GetDrawFramebuffer falls back to
// systemFB.
void CreateRenderingSurface(KestoRenderingSurface& s)
{
    DestroyRenderingSurface(s);
    const GLSurfaceFunctions& gl = GetGLSurfaceFunctions();
    if (s.targetW != s.systemW || s.targetH != s.systemH)
    {
        GLES_CHK(glGenTextures(1, &s.targetColorRT));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, s.targetColorRT));
        // The texture has one level, and the default minifying filter wants mipmaps, which would
        // leave it incomplete. ES 2.0 also needs clamping for sizes that aren't powers of two.
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE));
        GLES_CHK(glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE));
        if (s.use32bitColor)
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, s.targetW, s.targetH, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr));
        else
            GLES_CHK(glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, s.targetW, s.targetH, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr));
        GLES_CHK(gl.genFramebuffers(1, &s.targetFB));
        GLES_CHK(gl.bindFramebuffer(GL_FRAMEBUFFER, s.targetFB));
        GLES_CHK(gl.framebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.targetColorRT, 0));
        GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
    }
    if (HasMultisample(s) && s.msaaSamples > 1)
    {
        GLES_CHK(gl.genRenderbuffers(1, &s.msaaColorRB));
        GLES_CHK(gl.bindRenderbuffer(GL_RENDERBUFFER, s.msaaColorRB));
        // The target's size, not the screen's: the resolve copies pixel for pixel, and scaling is
        // left to the blit.
        GLES_CHK(gl.renderbufferStorageMultisample(GL_RENDERBUFFER, s.msaaSamples, s.colorFormat, s.targetW, s.targetH));
        GLES_CHK(gl.genFramebuffers(1, &s.msaaFB));
        GLES_CHK(gl.bindFramebuffer(GL_FRAMEBUFFER, s.msaaFB));
        GLES_CHK(gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.msaaColorRB));
    }
}

void DestroySharedDepthbuffer(KestoRenderingSurface& s)
{
    if (s.depthRB != 0)
    {
        GLES_CHK(GetGLSurfaceFunctions().deleteRenderbuffers(1, &s.depthRB));
        s.depthRB = 0;
    }
}

// Makes one depth buffer in the size and sample count of the framebuffer the engine draws into,
// and attaches it there. It has to follow CreateRenderingSurface, which decides what that
// framebuffer is.
void CreateSharedDepthbuffer(KestoRenderingSurface& s)
{
    DestroySharedDepthbuffer(s);
    const GLSurfaceFunctions& gl = GetGLSurfaceFunctions();
    bool packed = GetGLSurfaceCapabilities().packedDepthStencil;
    s.depthFormat = s.use24bitDepth ? kGLDepthFormat24 : kGLDepthFormat16;
    // Stencil comes only with 24-bit depth and the packed format. A 24-bit request without packing
    // stays at kGLDepthFormat24, and a 16-bit one has no stencil in either case.
    if (s.use24bitDepth && packed)
        s.depthFormat = kGLDepthFormat24Stencil8;

    GLES_CHK(gl.genRenderbuffers(1, &s.depthRB));
    GLES_CHK(gl.bindRenderbuffer(GL_RENDERBUFFER, s.depthRB));
    // Colour and depth must have equal sample counts or the framebuffer is incomplete. Below 2
    // matches the test for more than 1 sample in CreateRenderingSurface.
    if (s.msaaSamples < 2)
        GLES_CHK(gl.renderbufferStorage(GL_RENDERBUFFER, s.depthFormat, s.targetW, s.targetH));
    else
        GLES_CHK(gl.renderbufferStorageMultisample(GL_RENDERBUFFER, s.msaaSamples, s.depthFormat, s.targetW, s.targetH));

    GLES_CHK(gl.bindFramebuffer(GL_FRAMEBUFFER, GetDrawFramebuffer(s)));
    GLES_CHK(gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.depthRB));
    // A packed buffer serves both attachment points, but GL wants it attached to each of them
    // separately.
    if (packed && s.use24bitDepth)
        GLES_CHK(gl.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, s.depthRB));
}

// Describes the draw framebuffer's attachments to the engine. The colour record gets either a
// texture name (the scaled target) or a renderbuffer name (multisampled or system), with the other
// left at 0. The old records are passed in, so the service can reuse them.
void CreateKestoRenderBuffers(KestoRenderingSurface& s)
{
    ShellGfxServices& gfx = GetShellGfxServices();
    int api = SurfaceAPI(s);
    unsigned texture = 0, colorRB = 0;
    if (s.msaaFB != 0)
        colorRB = s.msaaColorRB;
    else if (s.targetFB != 0)
        texture = s.targetColorRT;
    else
        colorRB = s.systemColorRB;
    s.kestoColorBuffer = gfx.createColorSurface(api, s.kestoColorBuffer, texture, colorRB, s.targetW, s.targetH, s.use32bitColor);
    s.kestoDepthBuffer = gfx.createDepthSurface(api, s.kestoDepthBuffer, 0, s.depthRB, s.targetW, s.targetH, s.use24bitDepth);
}

void DestroyKestoRenderBuffers(KestoRenderingSurface& s)
{
    ShellGfxServices& gfx = GetShellGfxServices();
    if (s.kestoColorBuffer != nullptr)
        gfx.destroySurface(s.kestoColorBuffer);
    if (s.kestoDepthBuffer != nullptr)
        gfx.destroySurface(s.kestoDepthBuffer);
    // The pointers are handed back to the service by the next CreateKestoRenderBuffers, so they
    // must not outlive the records.
    s.kestoColorBuffer = nullptr;
    s.kestoDepthBuffer = nullptr;
}

void DestroyAllRenderingSurfaces(KestoRenderingSurface& s)
{
    GLContextSwitchGuard guard(s.context);
    // Without a context there are no GL objects to reach, but the engine's records are still
    // destroyed.
    if (s.context != nullptr)
    {
        DestroySystemRenderingSurface(s);
        DestroyRenderingSurface(s);
        DestroySharedDepthbuffer(s);
    }
    DestroyKestoRenderBuffers(s);
    PlatformGL::GLLayer* layer = s.layer;
    PlatformGL::GLESContext* context = s.context;
    // This clears the sizes, so the next RebuildSurface makes everything again, and
    // allowScreenshot, which has to be set again by whoever wants it. The layer and context are
    // not freed here.
    memset(&s, 0, sizeof(s));
    s.layer = layer;
    s.context = context;
}

void BindDisplayFramebuffer(KestoRenderingSurface& s)
{
    GLContextSwitchGuard guard(s.context);
    uint32_t fb = GetDrawFramebuffer(s);
    GLES_CHK(GetGLSurfaceFunctions().bindFramebuffer(GL_FRAMEBUFFER, fb));
    GetShellGfxServices().setDefaultFramebuffer(fb);
}

bool IsPresentedFrameRead(const KestoRenderingSurface& s, bool screenshotPending)
{
    return screenshotPending || s.targetColorRT != 0 || s.layer == nullptr || s.layer->ReadsPresentedFrames();
}

// The order matters: the resolve fills the single-sampled image, the screenshot reads it at render
// size, the blit scales it to the screen, and attachments are discarded only after their last
// reader.
void PreparePresent(KestoRenderingSurface& s, PlatformGL::GLESContext* mainContext)
{
    GLContextSwitchGuard guard(s.context);
    const GLSurfaceFunctions& gl = GetGLSurfaceFunctions();
    const GLSurfaceCapabilities& caps = GetGLSurfaceCapabilities();
    // Where the single-sampled image ends up: the target if there is a scaling step, otherwise the
    // system framebuffer.
    uint32_t resolved = s.targetFB != 0 ? s.targetFB : s.systemFB;
    ShellPlayer& player = GetShellPlayer();
    const bool screenshot = s.allowScreenshot && player.isScreenshotPending();

    if (s.msaaSamples > 1 && HasMultisample(s))
    {
        GLES_CHK(gl.bindFramebuffer(kReadFramebuffer, s.msaaFB));
        GLES_CHK(gl.bindFramebuffer(kDrawFramebuffer, resolved));
        if (IsPresentedFrameRead(s, screenshot))
            GLES_CHK(gl.resolveMultisampleFramebuffer());
    }

    if (screenshot)
    {
        // Pixels can't be read straight from a multisampled framebuffer, so the capture is given
        // the resolved one.
        GLES_CHK(gl.bindFramebuffer(GL_FRAMEBUFFER, resolved));
        player.capturePendingScreenshot();
    }

    if (s.targetColorRT != 0)
    {
        // Framebuffer objects are not shared between contexts: the blit runs where systemFB lives.
        (void)mainContext;
        GLES_CHK(gl.bindFramebuffer(GL_FRAMEBUFFER, s.systemFB));
        // The engine's blit has to land in the system framebuffer. It stays the default until
        // BindDisplayFramebuffer names the drawing one again for the next frame.
        GetShellGfxServices().setDefaultFramebuffer(s.systemFB);
        BlitToScreen(s.targetColorRT, s.targetW, s.targetH, s.systemW, s.systemH);
    }

    if (caps.discard)
    {
        const GLenum all[] = { GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT };
        if (s.msaaFB != 0)
            GLES_CHK(gl.discardFramebuffer(kReadFramebuffer, 3, all));
        if (s.targetFB != 0)
        {
            GLES_CHK(gl.bindFramebuffer(GL_FRAMEBUFFER, s.targetFB));
            GLES_CHK(gl.discardFramebuffer(GL_FRAMEBUFFER, 3, all));
        }
        GLES_CHK(gl.bindFramebuffer(GL_FRAMEBUFFER, s.systemFB));
        // Skips the first entry, so depth and stencil go while the colour about to be presented is
        // kept.
        GLES_CHK(gl.discardFramebuffer(GL_FRAMEBUFFER, 2, all + 1));
    }
}

// Wraps the GL texture in the shared blit texture and lets the engine draw it over the screen. The
// engine's window rectangle and GL's viewport are changed together, and both are put back at the
// end.
void BlitToScreen(uint32_t texture, int width, int height, int screenWidth, int screenHeight)
{
    ShellGfxServices& gfx = GetShellGfxServices();
    ShellWindowRect saved = gfx.getWindowRect();
    ShellWindowRect screen;
    screen.width = (float)screenWidth;
    screen.height = (float)screenHeight;
    gfx.setWindowRect(screen);
    ApplyViewport(screen);

    LowerResBlitTexture& blit = GetLowerResBlitTexture();
    blit.SetGLTexture(texture, width, height);

    GLES_CHK(glClearColor(0.0f, 0.0f, 0.0f, 0.0f));
    GLES_CHK(glClear(GL_COLOR_BUFFER_BIT));
    gfx.disableDepthTest();
    gfx.blit(blit);

    gfx.setWindowRect(saved);
    ApplyViewport(saved);
}

KestoRenderingSurface* GetMainRenderingSurface() { return s_MainSurface; }
void SetMainRenderingSurface(KestoRenderingSurface* surface) { s_MainSurface = surface; }

bool IsMSAAResolveTarget(uint32_t framebuffer)
{
    KestoRenderingSurface* main = s_MainSurface;
    return main != nullptr && main->msaaSamples > 1 && HasMultisample(*main)
        && framebuffer != main->msaaFB && framebuffer != main->systemFB;
}

// Attaches the caller's colour and depth to fb, resolves the main multisampled image into it and
// restores the framebuffer binding. A texture takes precedence over a renderbuffer. False means
// that nothing was touched.
bool ResolveMainMSAAInto(uint32_t fb, uint32_t colorTexture, uint32_t colorRB, uint32_t depthTexture, uint32_t depthRB)
{
    if (!IsMSAAResolveTarget(fb))
        return false;
    KestoRenderingSurface& main = *s_MainSurface;
    const GLSurfaceFunctions& gl = GetGLSurfaceFunctions();
    GLint previous = 0;
    GLES_CHK(glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous));
    GLES_CHK(gl.bindFramebuffer(kDrawFramebuffer, fb));
    if (colorTexture != 0)
        GLES_CHK(gl.framebufferTexture2D(kDrawFramebuffer, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0));
    else
        GLES_CHK(gl.framebufferRenderbuffer(kDrawFramebuffer, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRB));
    // With both depth names 0 the second branch attaches renderbuffer 0, which detaches depth from
    // fb.
    if (depthTexture != 0)
        GLES_CHK(gl.framebufferTexture2D(kDrawFramebuffer, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0));
    else
        GLES_CHK(gl.framebufferRenderbuffer(kDrawFramebuffer, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRB));
    // Renderbuffer 0 detaches, so a stencil buffer from an earlier use doesn't stay on fb.
    if (GetGLSurfaceCapabilities().packedDepthStencil)
        GLES_CHK(gl.framebufferRenderbuffer(kDrawFramebuffer, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0));
    GLES_CHK(gl.bindFramebuffer(kReadFramebuffer, main.msaaFB));
    GLES_CHK(gl.resolveMultisampleFramebuffer());
    GLES_CHK(gl.bindFramebuffer(GL_FRAMEBUFFER, (GLuint)previous));
    return true;
}

// A missing surface or context gives false here, unlike SurfaceAPI, which takes a missing context
// for ES 2.0.
bool IsMainContextGLES2()
{
    return s_MainSurface != nullptr && s_MainSurface->context != nullptr && s_MainSurface->context->GetAPI() == PlatformGL::kGLESAPI2;
}
