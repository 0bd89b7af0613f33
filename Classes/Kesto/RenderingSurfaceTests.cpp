/*
 * Runs the surface builder, the present path and the multisample resolve on real GL contexts and
 * checks the resulting names, formats and pixels. In the fixture, Start makes a context and an
 * empty record, Build sends a request to RebuildSurface, ClearDraw paints the engine's
 * framebuffer, and Present hands the result to a layer whose last frame Pixel reads. Capabilities,
 * installed services and the main surface are shared by the whole process, so TearDown resets them
 * for the next test. One test needs no surface and checks when the multisample emulation is
 * offered.
 */
#include "Classes/Kesto/DisplayManager.h"
#include "Classes/Kesto/GlesHelpers.h"
#include "Classes/Kesto/LowerResBlitTexture.h"
#include "Classes/Kesto/RenderingSurface.h"
#include "Classes/Kesto/ShellGfxServices.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Platform/GL/GLESCallRecorder.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLExtensions.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/GL/GLMultisampleShim.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES3/gl3.h>
#include <gtest/gtest.h>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <string>

using PlatformGL::GLESContext;
using PlatformGL::GLLayer;

namespace
{
    // Gathers what CaptureConsole receives; a test clears it before installing the hook.
    std::string s_Console;
    void CaptureConsole(int, const char* format, va_list args)
    {
        // Text beyond 511 characters is cut by vsnprintf, which keeps the last byte for the
        // terminator.
        char line[512];
        vsnprintf(line, sizeof(line), format, args);
        s_Console += line;
    }

    struct RGBA { int r, g, b, a; };

    unsigned TextureNameOf(const RenderSurfaceES2* surface)
    {
        // The lookup's result is ignored: name starts at 0, the value BuilderBranches expects for
        // a record without a texture.
        unsigned name = 0;
        FindTextureIDMapping(int(surface->textureID), name);
        return name;
    }

    // A surface over a 32 x 48 point layer at scale 2 (64 x 96 pixels) on its own context.
    class SurfaceTest : public ::testing::Test
    {
    protected:
        void Start(int api, GLSurfaceCapabilities caps)
        {
            context.reset(GLESContext::Create(api));
            ASSERT_NE(nullptr, context);
            ASSERT_TRUE(context->MakeCurrent());
            // Extension answers belong to a context, so the cache is emptied once the new one is
            // current.
            ResetGLExtensionCache();
            // Mesa is a software rasteriser: its multisampled storage comes with the device's request.
            PlatformGL::SetMultisampleRequestedByDevice(caps.multisample);
            SetGLSurfaceCapabilities(caps);
            InstallDisplaySurfaceSlots();
            layer.boundsWidth = 32;
            layer.boundsHeight = 48;
            layer.contentsScale = 2;
            // Pixel reads the captured frame. Capturing also makes the layer a reader, without
            // which PreparePresent would skip the resolve.
            layer.SetCapturesFrames(true);
            // Zeroed names mean that nothing is built yet, so the first Build makes the whole set.
            memset(&surface, 0, sizeof(surface));
            surface.layer = &layer;
            surface.context = context.get();
            surface.allowScreenshot = false;
        }
        void StartES2() { Start(PlatformGL::kGLESAPI2, AllCaps()); }
        static GLSurfaceCapabilities AllCaps()
        {
            GLSurfaceCapabilities caps;
            caps.discard = caps.multisample = caps.packedDepthStencil = true;
            return caps;
        }
        // BuilderBranches calls this after each of its cases and the framework calls it once more,
        // so it has to work on a record that is already empty.
        void TearDown() override
        {
            if (context)
            {
                // A test may have left another context current, and the GL objects are deleted in
                // this one.
                context->MakeCurrent();
                DestroyAllRenderingSurfaces(surface);
                GLESContext::ClearCurrent();
            }
            SetGLSurfaceCapabilities(GLSurfaceCapabilities());
            PlatformGL::SetMultisampleRequestedByDevice(false);
            ResetShellGfxServices();
            SetMainRenderingSurface(nullptr);
            while (glGetError() != GL_NO_ERROR) {}
        }

        // 64 x 96 is the layer's 32 x 48 points at scale 2. The default of -1 for w and h asks for
        // native size.
        void Build(bool c32, bool d24, int samples, int w = -1, int h = -1)
        {
            RebuildSurface(surface, 64, 96, c32, d24, samples, w, h);
        }

        // Clears the engine's framebuffer (or a scissored part of it).
        void ClearDraw(float r, float g, float b, int x = -1, int width = 0)
        {
            BindDisplayFramebuffer(surface);
            glViewport(0, 0, surface.targetW, surface.targetH);
            if (x >= 0)
            {
                // glClear ignores the viewport but obeys the scissor, so a clear of part of the
                // framebuffer needs this test.
                glEnable(GL_SCISSOR_TEST);
                glScissor(x, 0, width, surface.targetH);
            }
            glClearColor(r, g, b, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            glDisable(GL_SCISSOR_TEST);
        }

        void Present()
        {
            PreparePresent(surface, context.get());
            // PresentRenderbuffer takes no name, so the system colour buffer is bound for it
            // first.
            GetGLSurfaceFunctions().bindRenderbuffer(GL_RENDERBUFFER, surface.systemColorRB);
            ASSERT_TRUE(layer.PresentRenderbuffer());
        }

        RGBA Pixel(int x, int y) const  // y from the top
        {
            const std::vector<unsigned char>& f = layer.GetLastFrame();
            // Four bytes a pixel, rows from the top: in a frame 64 wide, pixel (4, 40) starts at
            // (40 * 64 + 4) * 4 = 10256.
            size_t i = ((size_t)y * layer.GetLastFrameWidth() + x) * 4;
            return RGBA { f[i], f[i + 1], f[i + 2], f[i + 3] };
        }

        GLenum DrawStatus()
        {
            // The status is that of the bound framebuffer, so this leaves the engine's one bound.
            GetGLSurfaceFunctions().bindFramebuffer(GL_FRAMEBUFFER, GetDrawFramebuffer(surface));
            return glCheckFramebufferStatus(GL_FRAMEBUFFER);
        }
        GLint DepthAttachment()
        {
            GetGLSurfaceFunctions().bindFramebuffer(GL_FRAMEBUFFER, GetDrawFramebuffer(surface));
            // Comparing this name with depthRB shows that the depth buffer is really attached, not
            // just created.
            GLint name = 0;
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
            return name;
        }

        // Declared before the layer so that it is destroyed after it: members go in reverse order.
        std::unique_ptr<GLESContext> context;
        GLLayer layer;
        KestoRenderingSurface surface;
    };
}

// The pair exists on ES 3 where the driver offers multisampled storage and renders on a GPU, or
// where the simulated device asks for it; Mesa's renderer here is a software rasteriser.
TEST(GLMultisampleShim, EmulatesTheAppleExtensionOnES3WhereTheDeviceStoresSamples)
{
    std::unique_ptr<GLESContext> es2(GLESContext::Create(PlatformGL::kGLESAPI2));
    std::unique_ptr<GLESContext> es1(GLESContext::Create(PlatformGL::kGLESAPI1));
    ASSERT_TRUE(es2 && es1);
    struct Case
    {
        const char* name;
        int api;
        bool requested;
        const char* renderer;  // null: the driver's own
        int maxSamples;        // 0: the driver's own (4)
        bool available;
    };
    const Case cases[] = {
        { "this machine's software rasteriser", 2, false, nullptr, 0, false },
        { "the device asks for it", 2, true, nullptr, 0, true },
        { "a GPU", 2, false, "Mali-G78", 0, true },
        { "a GPU that offers no multisampled storage", 2, false, "Mali-G78", 1, false },
        { "another software rasteriser", 2, false, "softpipe", 0, false },
        { "ES 1.1, even when asked", 1, true, nullptr, 0, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The queries below ask the current context, so the case's context comes first and the
        // faked answers after it.
        ASSERT_TRUE((c.api == 2 ? es2 : es1)->MakeCurrent());
        PlatformGL::GLESCallRecorder recorder;
        if (c.renderer != nullptr)
            recorder.FakeString(GL_RENDERER, c.renderer);
        if (c.maxSamples != 0)
            recorder.FakeInteger(GL_MAX_SAMPLES, c.maxSamples);
        PlatformGL::ScopedMultisampleRequest request(c.requested);
        EXPECT_EQ(c.available, PlatformGL::HasEmulatedMultisampleAPPLE());
        EXPECT_EQ(c.available, PlatformGL::IsEmulatedGLExtension("GL_APPLE_framebuffer_multisample"));
        // An unrelated Apple extension must stay unreported even where the emulation is on.
        EXPECT_FALSE(PlatformGL::IsEmulatedGLExtension("GL_APPLE_texture_max_level"));
        EXPECT_EQ(c.available, HasSurfaceGLExtension("GL_APPLE_framebuffer_multisample"));
    }
    EXPECT_FALSE(PlatformGL::IsMultisampleRequestedByDevice()) << "each scope restores the request before it";

    // One of the hardware names contains LLVM too, so matching that word alone would fail here. A
    // null name counts as software, an empty one doesn't.
    const struct { const char* renderer; bool software; } names[] = {
        { "llvmpipe (LLVM 15.0.6, 256 bits)", true }, { "softpipe", true }, { "Software Rasterizer", true },
        { "SwiftShader Device (LLVM 10.0.0)", true }, { nullptr, true }, { "Mali-G78", false },
        { "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false }, { "", false },
    };
    for (const auto& n : names)
        EXPECT_EQ(n.software, PlatformGL::IsSoftwareRendererName(n.renderer)) << (n.renderer ? n.renderer : "null");
    GLESContext::ClearCurrent();
}

// Every branch of the builder: which framebuffers exist, where the engine draws, the formats.
TEST_F(SurfaceTest, BuilderBranches)
{
    struct Case
    {
        const char* name;
        int api;
        bool multisample, packed;
        bool c32, d24;
        int samples, renderW, renderH;
        bool target, msaa;
        unsigned colorFormat, depthFormat;
    };
    // In "msaa native 565" the size -1 gives a target of 64 x 96, equal to the system size, so no
    // targetFB is made, while 4 samples make msaaFB in 0x8D62. In "no multisample extension" the
    // same 4 samples are asked for and none may appear.
    const Case cases[] = {
        { "native", 2, true, true, true, true, 0, -1, -1, false, false, 0x8058, 0x88F0 },
        { "reduced", 2, true, true, true, false, 0, 32, 48, true, false, 0x8058, 0x81A5 },
        { "msaa reduced", 2, true, true, true, true, 4, 32, 48, true, true, 0x8058, 0x88F0 },
        { "msaa native 565", 2, true, true, false, true, 4, -1, -1, false, true, 0x8D62, 0x88F0 },
        { "no multisample extension", 2, false, true, true, true, 4, -1, -1, false, false, 0x8058, 0x88F0 },
        { "no packed depth-stencil", 2, true, false, true, true, 0, -1, -1, false, false, 0x8058, 0x81A6 },
        { "es1 native", 1, false, true, true, true, 0, -1, -1, false, false, 0x8058, 0x88F0 },
        { "es1 reduced 565", 1, false, true, false, false, 0, 32, 48, true, false, 0x8D62, 0x81A5 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GLSurfaceCapabilities caps = AllCaps();
        caps.multisample = c.multisample;
        caps.packedDepthStencil = c.packed;
        // Each case gets a fresh context and a zeroed record, so no object of the case before can
        // satisfy the checks.
        Start(c.api, caps);
        Build(c.c32, c.d24, c.samples, c.renderW, c.renderH);
        EXPECT_NE(0u, surface.systemFB);
        EXPECT_NE(0u, surface.depthRB);
        EXPECT_EQ(c.target, surface.targetFB != 0);
        EXPECT_EQ(c.target, surface.targetColorRT != 0);
        EXPECT_EQ(c.msaa, surface.msaaFB != 0);
        // The stored count is what was granted: a request for 4 without the capability reads back
        // as 0.
        EXPECT_EQ(c.msaa ? 4 : 0, surface.msaaSamples);
        EXPECT_EQ(c.colorFormat, surface.colorFormat);
        EXPECT_EQ(c.depthFormat, surface.depthFormat);
        EXPECT_EQ(64u, surface.systemW);
        EXPECT_EQ(96u, surface.systemH);
        EXPECT_EQ(c.target ? 32u : 64u, surface.targetW);
        // Worked out from the table's flags, so that GetDrawFramebuffer is checked against
        // something other than itself.
        uint32_t expectedDraw = c.msaa ? surface.msaaFB : c.target ? surface.targetFB : surface.systemFB;
        EXPECT_EQ(expectedDraw, GetDrawFramebuffer(surface));
        EXPECT_EQ((GLenum)GL_FRAMEBUFFER_COMPLETE, DrawStatus());
        EXPECT_EQ((GLint)surface.depthRB, DepthAttachment());
        ASSERT_NE(nullptr, surface.kestoColorBuffer);
        ASSERT_NE(nullptr, surface.kestoDepthBuffer);
        // The colour record names what the engine draws into. In "msaa reduced" a target texture
        // exists, but it only receives the resolve, so the record must hold msaaColorRB and no
        // texture.
        EXPECT_EQ(c.msaa ? surface.msaaColorRB : c.target ? 0u : surface.systemColorRB, surface.kestoColorBuffer->renderbuffer);
        EXPECT_EQ(c.msaa ? 0u : surface.targetColorRT, TextureNameOf(surface.kestoColorBuffer));
        EXPECT_EQ(surface.depthRB, surface.kestoDepthBuffer->renderbuffer);
        EXPECT_EQ(surface.targetW, unsigned(surface.kestoColorBuffer->width));
        EXPECT_EQ(c.colorFormat == 0x8058u ? 0 : 4, surface.kestoColorBuffer->format);
        EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
        // Ends the case by hand so that the next Start begins clean.
        TearDown();
    }
}

TEST_F(SurfaceTest, ColourOnlyChangeKeepsADepthBufferOnTheNewDrawFramebuffer)
{
    StartES2();
    Build(true, true, 0);
    // The plan names system and rendering here but not depth. Deleting the native system
    // framebuffer takes the depth buffer with it, so this passes only because RebuildSurface
    // notices the new draw framebuffer.
    Build(false, true, 0);
    EXPECT_EQ(0x8D62u, surface.colorFormat);
    EXPECT_NE(0u, surface.depthRB);
    EXPECT_EQ((GLenum)GL_FRAMEBUFFER_COMPLETE, DrawStatus());
    EXPECT_EQ((GLint)surface.depthRB, DepthAttachment()) << "the recreated system framebuffer draws with depth";
    EXPECT_EQ(surface.depthRB, surface.kestoDepthBuffer->renderbuffer);
    EXPECT_EQ(surface.systemColorRB, surface.kestoColorBuffer->renderbuffer);

    // The same with multisampling: the multisampled framebuffer is made anew as well.
    Build(false, true, 4);
    // Here the depth buffer hangs on msaaFB, which the colour change replaces, so it has to be
    // attached to the new one.
    Build(true, true, 4);
    EXPECT_EQ((GLenum)GL_FRAMEBUFFER_COMPLETE, DrawStatus());
    EXPECT_EQ((GLint)surface.depthRB, DepthAttachment());
}

TEST_F(SurfaceTest, DepthOnlyChangeRebuildsDepthAndRecordsButKeepsTheFramebuffers)
{
    StartES2();
    Build(true, true, 0, 32, 48);
    // Kept for comparison: a depth-only change must leave all three names as they are.
    uint32_t system = surface.systemFB, target = surface.targetFB, texture = surface.targetColorRT;
    RenderSurfaceES2* color = surface.kestoColorBuffer;
    // Asked before Build, which would store the request and leave no difference to plan for.
    SurfaceRebuildPlan plan = PlanSurfaceRebuild(surface, 64, 96, true, false, 0, 32, 48);
    EXPECT_FALSE(plan.recreateSystem);
    EXPECT_FALSE(plan.recreateRendering);
    EXPECT_TRUE(plan.recreateDepth);
    Build(true, false, 0, 32, 48);
    EXPECT_EQ(system, surface.systemFB);
    EXPECT_EQ(target, surface.targetFB);
    EXPECT_EQ(texture, surface.targetColorRT);
    EXPECT_EQ(0x81A5u, surface.depthFormat);
    EXPECT_EQ(color, surface.kestoColorBuffer) << "the records are reused";
    EXPECT_EQ((GLint)surface.depthRB, DepthAttachment());
    EXPECT_EQ(1, surface.kestoDepthBuffer->format) << "16-bit depth";

    // The request just carried out, asked for again, must come out as no work.
    SurfaceRebuildPlan same = PlanSurfaceRebuild(surface, 64, 96, true, false, 0, 32, 48);
    EXPECT_FALSE(same.recreateSystem || same.recreateRendering || same.recreateDepth);
    // Width and height swapped, as when a display is turned: a changed size rebuilds everything.
    SurfaceRebuildPlan resized = PlanSurfaceRebuild(surface, 96, 64, true, false, 0, 32, 48);
    EXPECT_TRUE(resized.recreateSystem && resized.recreateRendering && resized.recreateDepth);
}

TEST_F(SurfaceTest, ScaledBlitFillsTheScreenWithLinearFiltering)
{
    StartES2();
    Build(true, true, 0, 32, 48);
    ClearDraw(1, 0, 0);
    // Paints columns 16 to 31 of the 32-wide target blue over the red, so after doubling the seam
    // lies at x = 32 on the screen.
    ClearDraw(0, 0, 1, 16, 16);
    Present();
    ASSERT_EQ(64, layer.GetLastFrameWidth());
    // Screen pixel 32 has its centre at 32.5, which is 15.75 in target pixels counted from their
    // centres: a quarter red from column 15 and three quarters blue from column 16. Nearest
    // filtering would give pure blue and fail the check on red.
    RGBA left = Pixel(4, 40), right = Pixel(60, 40), seam = Pixel(32, 40);
    EXPECT_EQ(255, left.r);
    EXPECT_EQ(0, left.b);
    EXPECT_EQ(255, right.b);
    EXPECT_EQ(0, right.r);
    EXPECT_GT(seam.r, 0) << "linear filtering mixes the two halves at the seam";
    EXPECT_GT(seam.b, 0);
    EXPECT_EQ(surface.systemFB, GetDefaultFramebufferGLES()) << "the blit draws into the system framebuffer";
    LowerResBlitTexture& blit = GetLowerResBlitTexture();
    EXPECT_EQ(13, blit.GetHideFlags());
    EXPECT_EQ(32, blit.GetDataWidth());
    EXPECT_FLOAT_EQ(1.0f / 48.0f, blit.GetTexelSizeY());
    unsigned name = 0;
    // The engine's texture ID leads to the target texture itself, so the blit samples the drawn
    // image and not a copy.
    EXPECT_TRUE(FindTextureIDMapping(blit.GetTextureID(), name));
    EXPECT_EQ(surface.targetColorRT, name);
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}

TEST_F(SurfaceTest, ES1ScaledBlitUsesTheFixedFunction)
{
    GLSurfaceCapabilities caps = AllCaps();
    // ES 1.1 has no multisampled path in the builder, so the capability is off and the scaled
    // target is drawn into directly.
    caps.multisample = false;
    Start(PlatformGL::kGLESAPI1, caps);
    Build(true, true, 0, 32, 48);
    ClearDraw(0, 1, 0);
    Present();
    // The centre of the 64 x 96 frame, which lies outside the 32 x 48 corner an unscaled copy
    // would fill.
    EXPECT_EQ(255, Pixel(32, 48).g);
    EXPECT_EQ(0, Pixel(32, 48).r);
}

TEST_F(SurfaceTest, MultisampledImageIsResolvedThenScaled)
{
    StartES2();
    // The longest path: drawn in msaaFB, resolved into targetFB, then scaled into systemFB.
    Build(true, true, 4, 32, 48);
    ClearDraw(0, 1, 0);
    Present();
    EXPECT_EQ(255, Pixel(10, 10).g);
    EXPECT_EQ(0, Pixel(10, 10).r);

    // At native size the resolve goes straight into systemFB with no blit after it.
    Build(true, true, 4);
    ClearDraw(1, 1, 0);
    Present();
    // The last pixel of the last row shows that the resolve covers the whole frame.
    RGBA p = Pixel(63, 95);
    EXPECT_EQ(255, p.r);
    EXPECT_EQ(255, p.g);
    EXPECT_EQ(0, p.b);
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError()) << "discarding the read framebuffer is valid with the shim";
}

// A frame nothing reads (a headless layer: no capture, no window, no screenshot) keeps the last
// resolved image; the next frame that is read is resolved from the frame drawn just before it.
TEST_F(SurfaceTest, OnlyAFrameSomethingReadsIsResolved)
{
    StartES2();
    // Native size matters here: with a scaled target the blit would read each frame and the
    // resolve could not be skipped.
    Build(true, true, 4);
    ClearDraw(0, 1, 0);
    Present();
    EXPECT_EQ(255, Pixel(10, 10).g);

    // Reads the system framebuffer directly, because the layer is about to stop capturing frames
    // and Pixel would show an old one.
    auto systemPixel = [this]() {
        GetGLSurfaceFunctions().bindFramebuffer(GL_FRAMEBUFFER, surface.systemFB);
        unsigned char rgba[4] = {};
        glReadPixels(10, 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return RGBA { rgba[0], rgba[1], rgba[2], rgba[3] };
    };
    layer.SetCapturesFrames(false);
    EXPECT_FALSE(IsPresentedFrameRead(surface, false));
    ClearDraw(1, 0, 0);
    Present();
    // The red frame was drawn into msaaFB only, so systemFB still holds the green one resolved
    // before it.
    EXPECT_EQ(255, systemPixel().g) << "an unread frame is not resolved";
    EXPECT_EQ(0, systemPixel().r);

    // The receiver does nothing with the pixels: having one is enough to count as a reader.
    layer.SetFrameReceiver([](const unsigned char*, int, int) {});
    EXPECT_TRUE(IsPresentedFrameRead(surface, false)) << "a window reads every frame";
    ClearDraw(0, 0, 1);
    Present();
    // Blue shows that the resolve took the newest drawing and not the red frame that was skipped.
    EXPECT_EQ(255, Pixel(10, 10).b);
    EXPECT_EQ(0, Pixel(10, 10).g);

    layer.SetFrameReceiver(nullptr);
    EXPECT_TRUE(IsPresentedFrameRead(surface, true)) << "a pending screenshot reads the frame";
    // A copy, so the changes below don't reach the record that TearDown destroys.
    KestoRenderingSurface bare = surface;
    bare.layer = nullptr;
    EXPECT_TRUE(IsPresentedFrameRead(bare, false)) << "without a layer the frame is taken as read";
    bare.layer = &layer;
    // The value is only compared with 0 here, so a nonzero name of another kind will do.
    bare.targetColorRT = surface.systemColorRB;
    EXPECT_TRUE(IsPresentedFrameRead(bare, false)) << "the scaling blit reads the resolved image";
    EXPECT_EQ((GLenum)GL_NO_ERROR, glGetError());
}

TEST_F(SurfaceTest, ResolveMainMSAAIntoAnotherFramebuffer)
{
    StartES2();
    Build(true, true, 4);
    SetMainRenderingSurface(&surface);
    ClearDraw(0, 0, 1);
    GLuint texture = 0, fb = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 64, 96, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The framebuffer gets no attachments here: ResolveMainMSAAInto has to attach the texture
    // itself.
    glGenFramebuffers(1, &fb);
    // The multisampled source and the system framebuffer are both refused as destinations.
    EXPECT_FALSE(ResolveMainMSAAInto(surface.msaaFB, texture, 0, 0, 0));
    EXPECT_FALSE(ResolveMainMSAAInto(surface.systemFB, texture, 0, 0, 0));
    EXPECT_TRUE(IsMSAAResolveTarget(fb));
    // Something other than fb and msaaFB, the two framebuffers the resolve binds, so a missing
    // restore would show.
    glBindFramebuffer(GL_FRAMEBUFFER, surface.systemFB);
    EXPECT_TRUE(ResolveMainMSAAInto(fb, texture, 0, 0, 0));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ((GLint)surface.systemFB, bound) << "the previous binding is restored";
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    // Starts at zero, so the 255 in blue can only come from the resolved image.
    unsigned char pixel[4] = { 0, 0, 0, 0 };
    glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(255, pixel[2]);
    EXPECT_EQ(0, pixel[0]);
    glDeleteFramebuffers(1, &fb);
    glDeleteTextures(1, &texture);

    Build(true, true, 0);
    // The framebuffer is deleted by now, but its name is only compared, and the call below returns
    // before binding it.
    EXPECT_FALSE(IsMSAAResolveTarget(fb)) << "no multisampling, nothing to resolve";
    EXPECT_FALSE(ResolveMainMSAAInto(fb, texture, 0, 0, 0));
}

TEST_F(SurfaceTest, GLErrorsArePrintedAndWorkGoesOn)
{
    StartES2();
    s_Console.clear();
    ConsoleOutputHook previous = GetConsoleOutputHook();
    SetConsoleOutputHook(CaptureConsole);
    // Not a capability GL knows, so it raises GL_INVALID_ENUM, which is 0x0500.
    glEnable(0x7FFF);
    CheckGLError("Surface.cpp", 12);
    // The check before this one has already fetched the error, and fetching clears it, so this
    // call must print nothing.
    CheckGLError("Surface.cpp", 13);
    // A framebuffer size beyond the limits fails inside the builder, which still completes.
    Build(true, true, 0, 100000, 48);
    // Put back before the checks, so that later console output isn't added to the captured text.
    SetConsoleOutputHook(previous);
    // Position 0 also shows that nothing was printed before this message.
    EXPECT_EQ(0u, s_Console.find("OpenGLES error 0x0500 in Surface.cpp:12\n")) << s_Console;
    EXPECT_EQ(std::string::npos, s_Console.find("Surface.cpp:13"));
    // The failed allocation is reported under the builder's own file name, because its GL calls
    // are checked where they are made.
    EXPECT_NE(std::string::npos, s_Console.find("RenderingSurface.cpp")) << s_Console;
    EXPECT_NE(0u, surface.systemFB);
}

TEST_F(SurfaceTest, ContextGuardRestoresTheCurrentContext)
{
    StartES2();
    std::unique_ptr<GLESContext> other(GLESContext::Create(PlatformGL::kGLESAPI2, context.get()));
    ASSERT_TRUE(other && other->MakeCurrent());
    // Another context is current, so RebuildSurface has to switch to the surface's own and back
    // again.
    Build(true, true, 0);
    EXPECT_EQ(other.get(), GLESContext::GetCurrent());
    // The same check for the switch inside BindDisplayFramebuffer.
    ClearDraw(1, 1, 1);
    EXPECT_EQ(other.get(), GLESContext::GetCurrent());
    // Makes the fixture's context current first, so that the other one isn't destroyed while in
    // use.
    context->MakeCurrent();
    other.reset();
}
