/*
 * Checks the ES 2.0 device's state caching, shared state objects, texture names, back-buffer
 * choice and context reload. The state tests run over a call recorder and compare the recorded
 * calls as text, so a redundant, absent or reordered call fails a case. The back-buffer and reload
 * tests need a real GLES context, because they read pixels and ask GL whether a texture still
 * exists. Caps, extension pointers, default framebuffer and texture id map are global, so tests
 * that change them put them back before they end.
 */
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDevicePlatformServices.h"
#include "Runtime/GfxDevice/opengles20/LostContextScope.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Platform/GL/GLESCallRecorder.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLESExtensionFunctions.h"
#include "Platform/GL/GLExtensions.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace PlatformGL;

namespace
{
    // Builds expected text with the same DescribeGLCall that formats recorded calls, so both sides
    // agree on number formatting. Descriptions are simply joined, in the order the calls should
    // happen.
    std::string Call(const char* name, std::initializer_list<double> args)
    {
        RecordedGLCall call;
        call.name = name;
        call.args = args;
        return DescribeGLCall(call);
    }

    // A device over a recorder that answers every call itself: exactly the calls the device makes.
    struct RecordedDevice
    {
        // Must outlive the device, whose destructor may still make GL calls; members are destroyed
        // in reverse order of declaration.
        GLESCallRecorder recorder { false };
        std::unique_ptr<GfxDeviceGLES20> device;

        // Caps and framebuffer are reset before the device is built, so that it starts from
        // defaults and not from what the previous test left. Clearing the recorder last removes
        // the start-up calls from what a test sees.
        RecordedDevice()
        {
            ResetGraphicsCaps();
            ResetDefaultFramebufferGLES20();
            testing::internal::CaptureStdout();
            device.reset(new GfxDeviceGLES20());
            testing::internal::GetCapturedStdout();
            recorder.Clear();
        }
        // Leaves the caps as the test set them, so a test that changes them has to call
        // ResetGraphicsCaps itself.
        ~RecordedDevice() { ResetDefaultFramebufferGLES20(); }
    };

    // One row of the state table: bring a new device into a known state, act on it, and compare
    // the calls. The set-up may be null when a new device is already the right starting point.
    struct StateCase
    {
        const char* name;
        std::function<void(GfxDeviceGLES20&, GraphicsCaps&)> setUp;   // calls made here are not checked
        std::function<void(GfxDeviceGLES20&)> act;
        std::string expected;
    };

    // Gives colour and alpha the same factors, so the expected glBlendFuncSeparate repeats its
    // pair. The blend operation stays at its default, which is add.
    GfxBlendState AlphaBlend()
    {
        GfxBlendState state;
        state.srcBlend = state.srcBlendAlpha = kBlendSrcAlpha;
        state.dstBlend = state.dstBlendAlpha = kBlendOneMinusSrcAlpha;
        return state;
    }

    // Changes the pass operation of the front face only. The back keeps its default, which is why
    // the two-sided case expects GL_REPLACE for the front and GL_KEEP for the back.
    GfxStencilState StencilOn()
    {
        GfxStencilState state;
        state.stencilEnable = 1;
        state.stencilPassOpFront = kStencilOpReplace;
        return state;
    }
}

// The state rules, each case as the GL calls it must make after its set-up.
TEST(GfxDeviceGLES20State, SettersIssueOnlyTheCallsTheirCachesNeed)
{
    // A default description means less-than with depth writes on. The lambdas below capture it by
    // reference, so it has to stay alive until the loop over the cases is done.
    const GfxDepthState depthLess;
    const std::vector<StateCase> cases = {
        { "the same depth object twice issues its calls once", nullptr,
            [&](GfxDeviceGLES20& d) { const DeviceDepthState* s = d.CreateDepthState(depthLess); d.SetDepthState(s); d.SetDepthState(s); },
            Call("glDepthFunc", { GL_LESS }) + Call("glEnable", { GL_DEPTH_TEST }) + Call("glDepthMask", { 1 }) },
        { "a depth clear makes the same object apply again",
            [&](GfxDeviceGLES20& d, GraphicsCaps&) { d.SetDepthState(d.CreateDepthState(depthLess)); },
            [&](GfxDeviceGLES20& d) { const float c[4] = {}; d.Clear(2, c, 1.0f, 0); d.SetDepthState(d.CreateDepthState(depthLess)); },
            Call("glDepthMask", { 1 }) + Call("glClearDepthf", { 1 }) + Call("glClear", { GL_DEPTH_BUFFER_BIT }) },
        { "after InvalidateState the last depth object issues nothing",
            [&](GfxDeviceGLES20& d, GraphicsCaps&) { d.SetDepthState(d.CreateDepthState(depthLess)); d.InvalidateState(); },
            [&](GfxDeviceGLES20& d) { d.SetDepthState(d.CreateDepthState(depthLess)); }, "" },
        { "after InvalidateState the last stencil object and reference apply again",
            [&](GfxDeviceGLES20& d, GraphicsCaps&) { d.SetStencilState(d.CreateStencilState(StencilOn()), 3); d.InvalidateState(); },
            [&](GfxDeviceGLES20& d) { d.SetStencilState(d.CreateStencilState(StencilOn()), 3); },
            Call("glEnable", { GL_STENCIL_TEST }) + Call("glStencilFunc", { GL_ALWAYS, 3, 255 }) +
                Call("glStencilOp", { GL_KEEP, GL_KEEP, GL_REPLACE }) + Call("glStencilMask", { 255 }) },
        { "two-sided stencil sets the front and then the back",
            [&](GfxDeviceGLES20&, GraphicsCaps& caps) { caps.hasTwoSidedStencil = true; },
            [&](GfxDeviceGLES20& d) { d.SetStencilState(d.CreateStencilState(StencilOn()), 1); d.SetStencilState(d.CreateStencilState(StencilOn()), 1); },
            Call("glEnable", { GL_STENCIL_TEST }) + Call("glStencilFuncSeparate", { GL_FRONT, GL_ALWAYS, 1, 255 }) +
                Call("glStencilOpSeparate", { GL_FRONT, GL_KEEP, GL_KEEP, GL_REPLACE }) +
                Call("glStencilFuncSeparate", { GL_BACK, GL_ALWAYS, 1, 255 }) +
                Call("glStencilOpSeparate", { GL_BACK, GL_KEEP, GL_KEEP, GL_KEEP }) + Call("glStencilMask", { 255 }) },
        { "the DisableDepthTest of the shell's blit makes the last depth object enable the test again",
            [&](GfxDeviceGLES20& d, GraphicsCaps&) { d.SetDepthState(d.CreateDepthState(depthLess)); },
            [&](GfxDeviceGLES20& d) { d.DisableDepthTest(); d.SetDepthState(d.CreateDepthState(depthLess)); },
            Call("glDisable", { GL_DEPTH_TEST }) + Call("glDepthFunc", { GL_LESS }) + Call("glEnable", { GL_DEPTH_TEST }) },
        { "depth function never (or disabled) turns the test off", nullptr,
            [&](GfxDeviceGLES20& d) { GfxDepthState s; s.depthFunc = kFuncNever; s.depthWrite = 0; d.SetDepthState(d.CreateDepthState(s)); },
            Call("glDisable", { GL_DEPTH_TEST }) + Call("glDepthMask", { 0 }) },
        { "blending one, zero, one, zero disables GL_BLEND once and sets no function", nullptr,
            [&](GfxDeviceGLES20& d) { d.SetBlendState(d.CreateBlendState(GfxBlendState()), 0.0f); d.SetBlendState(d.CreateBlendState(GfxBlendState()), 0.0f); },
            Call("glColorMask", { 1, 1, 1, 1 }) + Call("glDisable", { GL_BLEND }) },
        { "alpha blending sets its factors, equations and enables blending", nullptr,
            [&](GfxDeviceGLES20& d) { d.SetBlendState(d.CreateBlendState(AlphaBlend()), 0.0f); },
            Call("glColorMask", { 1, 1, 1, 1 }) + Call("glBlendFuncSeparate", { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA }) +
                Call("glBlendEquationSeparate", { GL_FUNC_ADD, GL_FUNC_ADD }) + Call("glEnable", { GL_BLEND }) },
        { "a min equation without the extension leaves GL's equation but is cached",
            [&](GfxDeviceGLES20& d, GraphicsCaps& caps) { caps.hasBlendMinMax = false; },
            [&](GfxDeviceGLES20& d) {
                // Two states are needed to show the caching. The first asks for min, which cannot
                // be issued, yet is remembered. The second differs only in its write mask, so a
                // lone glColorMask must follow; a cache that had not stored min would go through
                // the equation again.
                GfxBlendState s = AlphaBlend();
                s.blendOp = kBlendOpMin;
                d.SetBlendState(d.CreateBlendState(s), 0.0f);
                GfxBlendState t = s;
                // Bit 8 of the mask is red. 7 therefore leaves red off and the other three on,
                // giving glColorMask(0, 1, 1, 1).
                t.renderTargetWriteMask = 7;
                d.SetBlendState(d.CreateBlendState(t), 0.0f);
            },
            Call("glColorMask", { 1, 1, 1, 1 }) + Call("glBlendFuncSeparate", { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA }) +
                Call("glEnable", { GL_BLEND }) + Call("glColorMask", { 0, 1, 1, 1 }) },
        { "a min equation with the extension is issued",
            [&](GfxDeviceGLES20& d, GraphicsCaps& caps) { caps.hasBlendMinMax = true; d.SetBlendState(d.CreateBlendState(AlphaBlend()), 0.0f); },
            [&](GfxDeviceGLES20& d) { GfxBlendState s = AlphaBlend(); s.blendOp = kBlendOpMin; d.SetBlendState(d.CreateBlendState(s), 0.0f); },
            Call("glBlendEquationSeparate", { GL_MIN_EXT, GL_FUNC_ADD }) },
        { "the vendor alpha test counts greater-than 0.005 as off on a tile GPU",
            [&](GfxDeviceGLES20& d, GraphicsCaps& caps) {
                // Both caps are needed: the first selects the vendor's alpha test, the second the
                // tile GPU rule under which greater-than 0.005 is treated as no test at all. The
                // expected text therefore disables the test and names no alpha function.
                caps.hasQCOMAlphaTest = true;
                caps.useTileGPUAlphaRule = true;
                // An empty function keeps the extension pointer from being null. The pointer lives
                // in a global table, which is reset after the loop.
                static auto alphaFunc = [](GLenum, GLclampf) {};
                g_GLESExtensions.AlphaFuncQCOM = alphaFunc;
            },
            [&](GfxDeviceGLES20& d) { GfxBlendState s; s.alphaTest = kFuncGreater; d.SetBlendState(d.CreateBlendState(s), 0.005f); },
            Call("glColorMask", { 1, 1, 1, 1 }) + Call("glDisable", { GL_BLEND }) + Call("glDisable", { 0x0BC0 }) },
        { "DisableScissor right after InvalidateState disables the test",
            [&](GfxDeviceGLES20& d, GraphicsCaps&) { d.InvalidateState(); },
            [&](GfxDeviceGLES20& d) { d.DisableScissor(); d.DisableScissor(); }, Call("glDisable", { GL_SCISSOR_TEST }) },
        { "a scissor rectangle enables the test once; the viewport is always set", nullptr,
            [&](GfxDeviceGLES20& d) { d.SetScissorRect(1, 2, 3, 4); d.SetScissorRect(1, 2, 3, 4); d.SetViewport(0, 0, 8, 8); d.SetViewport(0, 0, 8, 8); },
            Call("glEnable", { GL_SCISSOR_TEST }) + Call("glScissor", { 1, 2, 3, 4 }) + Call("glScissor", { 1, 2, 3, 4 }) +
                Call("glViewport", { 0, 0, 8, 8 }) + Call("glViewport", { 0, 0, 8, 8 }) },
        { "reverted backfacing with a mirrored world matrix winds clockwise", nullptr,
            [&](GfxDeviceGLES20& d) { d.SetNormalizationMode(kNormalizationScale, true); d.SetRevertBackfacing(true); d.SetRevertBackfacing(true); },
            Call("glFrontFace", { GL_CCW }) + Call("glFrontFace", { GL_CW }) },
        { "culling and depth bias", nullptr,
            [&](GfxDeviceGLES20& d) {
                // The default state culls back faces and has no bias. Its first use still issues
                // everything, including a zero offset and the disable, because a new device's
                // cache matches no real value.
                GfxRasterState s;
                d.SetRasterState(d.CreateRasterState(s));
                s.cullMode = kCullOff;
                // glPolygonOffset takes the slope factor first and the constant units second, so a
                // bias of 2 with a slope of 1 is expected as (1, 2).
                s.depthBias = 2.0f;
                s.slopeScaledDepthBias = 1.0f;
                d.SetRasterState(d.CreateRasterState(s));
            },
            Call("glCullFace", { GL_BACK }) + Call("glEnable", { GL_CULL_FACE }) + Call("glPolygonOffset", { 0, 0 }) +
                Call("glDisable", { GL_POLYGON_OFFSET_FILL }) + Call("glDisable", { GL_CULL_FACE }) +
                Call("glPolygonOffset", { 1, 2 }) + Call("glEnable", { GL_POLYGON_OFFSET_FILL }) },
        { "a colour clear under a partial mask opens the mask and forgets the blend object",
            [&](GfxDeviceGLES20& d, GraphicsCaps&) { GfxBlendState s; s.renderTargetWriteMask = 8; d.SetBlendState(d.CreateBlendState(s), 0.0f); },
            [&](GfxDeviceGLES20& d) {
                const float c[4] = { 0.25f, 0.5f, 0.75f, 1.0f };
                // glClear obeys the colour mask, so with only red writable the clear has to open
                // all four channels first.
                d.Clear(1, c, 1.0f, 0);
                // The same description gives the same object as in the set-up. It is applied again
                // only because the clear dropped the remembered object, and just the mask is
                // reissued, since the blend switch in the cache is still right.
                GfxBlendState s;
                s.renderTargetWriteMask = 8;
                d.SetBlendState(d.CreateBlendState(s), 0.0f);
            },
            Call("glColorMask", { 1, 1, 1, 1 }) + Call("glClearColor", { 0.25, 0.5, 0.75, 1 }) + Call("glClear", { GL_COLOR_BUFFER_BIT }) +
                Call("glColorMask", { 1, 0, 0, 0 }) },
        { "a stencil clear", nullptr, [&](GfxDeviceGLES20& d) { const float c[4] = {}; d.Clear(4, c, 1.0f, 5); },
            Call("glClearStencil", { 5 }) + Call("glClear", { GL_STENCIL_BUFFER_BIT }) },
        { "UseGLProgram binds only a program other than the current one", nullptr,
            [&](GfxDeviceGLES20& d) { d.UseGLProgram(3); d.UseGLProgram(3); d.UseGLProgram(0); },
            Call("glUseProgram", { 3 }) + Call("glUseProgram", { 0 }) },
    };
    for (const StateCase& c : cases)
    {
        // A new device for each case, so that no cached state leaks from one row to the next.
        RecordedDevice rd;
        // Has to come after the fixture, whose constructor resets the default framebuffer.
        SetDefaultFramebufferGLES20(1);
        GraphicsCaps& caps = GetGraphicsCaps();
        if (c.setUp)
            c.setUp(*rd.device, caps);
        // Drops the set-up's calls, so that the expected text covers the act alone.
        rd.recorder.Clear();
        c.act(*rd.device);
        // The back-buffer look-ups of a first clear are not what these cases are about.
        std::string calls;
        for (const RecordedGLCall& call : rd.recorder.Calls())
            if (call.name != "glGetIntegerv" && call.name != "glBindFramebuffer")
                calls += DescribeGLCall(call);
        // Compares the whole text, so an extra call fails a case just as an absent one does. The
        // case name is printed to tell the rows apart.
        EXPECT_EQ(c.expected, calls) << c.name;
    }
    // The vendor alpha case filled a pointer in this global table. An empty table keeps it from
    // reaching later tests.
    g_GLESExtensions = GLESExtensionFunctions();
    ResetGraphicsCaps();
}

// After a reset the cache must hold values no real setting can equal, so that the next setter
// always sees a difference and issues its call. Zero would not do, since it can be a valid
// setting.
TEST(GfxDeviceGLES20State, ResetGLStateCacheValues)
{
    RecordedDevice rd;
    GfxDeviceGLES20& d = *rd.device;
    // Program, scissor and viewport are changed first, so the checks below prove a reset and not
    // merely the values a new device starts with.
    d.UseGLProgram(4);
    d.SetScissorRect(1, 1, 2, 2);
    d.SetViewport(0, 0, 5, 5);
    rd.recorder.Clear();
    d.InvalidateState();
    const GLES20StateCache& s = d.GetStateCache();
    EXPECT_EQ(-1, s.depthFunc);
    EXPECT_EQ(-1, s.blending);
    EXPECT_EQ(-1.0f, s.alphaValue);
    // Polygon offsets can be negative, so the unknown value lies far outside the usual range
    // instead of at -1.
    EXPECT_EQ(-1000.0f, s.offsetFactor);
    EXPECT_EQ(-1, s.colorWriteMask);
    EXPECT_EQ(-1, s.scissor);
    EXPECT_EQ(-1, s.activeGLProgram);
    EXPECT_EQ(-1, s.textures[7].textureName);
    // Vertex colours are not given an unknown value: they are assumed present until a draw says
    // otherwise.
    EXPECT_TRUE(s.vertexColorsPresent);
    EXPECT_EQ(0, s.viewport[2]);
    EXPECT_EQ(nullptr, d.GetActiveUserProgram());
    // The front face is the one thing set in GL at once rather than marked unknown. The comparison
    // is exact, so the reset may make no other call.
    EXPECT_EQ(Call("glFrontFace", { GL_CW }), rd.recorder.Describe());
    EXPECT_EQ(kFogUnknown, d.GetFogParams().mode);
}

// Equal descriptions must return the same pointer, because the setters recognise a repeated state
// by its object. A single differing field, here the write mask, must give another one.
TEST(GfxDeviceGLES20State, StateObjectsAreSharedPerDescriptionBytes)
{
    RecordedDevice rd;
    GfxDeviceGLES20& d = *rd.device;
    GfxBlendState a = AlphaBlend();
    GfxBlendState b = AlphaBlend();
    EXPECT_EQ(d.CreateBlendState(a), d.CreateBlendState(b));
    b.renderTargetWriteMask = 1;
    EXPECT_NE(d.CreateBlendState(a), d.CreateBlendState(b));
    GfxStencilState s;
    s.stencilFuncFront = 200;   // out of range: never read past the table
    // The cast reaches the GL values worked out at creation. A function index of 200 has no entry
    // in the conversion table, and falls back to GL_NEVER.
    const DeviceStencilStateGLES20* st = static_cast<const DeviceStencilStateGLES20*>(d.CreateStencilState(s));
    EXPECT_EQ(unsigned(GL_NEVER), st->glFuncFront);
    EXPECT_EQ(0u, rd.recorder.Calls().size()) << "creating objects touches no GL state";
}

// Covers the choice of render texture format from the framebuffer's bits and the caps, then the
// life of a GL texture name: made on first request, reused, deleted once.
TEST(GfxDeviceGLES20State, DefaultRenderTextureFormatsAndTextureNames)
{
    RecordedDevice rd;
    GfxDeviceGLES20& d = *rd.device;
    // Eight bits in each of the four channels is what leads the device to ARGB32, which must also
    // be marked as supported below.
    rd.recorder.FakeInteger(GL_RED_BITS, 8);
    rd.recorder.FakeInteger(GL_GREEN_BITS, 8);
    rd.recorder.FakeInteger(GL_BLUE_BITS, 8);
    rd.recorder.FakeInteger(GL_ALPHA_BITS, 8);
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.renderTextureFormatSupported[kRTFormatARGBHalf] = false;
    caps.renderTextureFormatSupported[kRTFormatARGB32] = true;
    EXPECT_EQ(kRTFormatARGB32, d.GetDefaultRTFormat());
    EXPECT_EQ(kRTFormatARGB32, d.GetDefaultHDRRTFormat()) << "no half-float targets: the default format";
    // With half-float targets available, the HDR format moves away from the default one without a
    // new device being made.
    caps.renderTextureFormatSupported[kRTFormatARGBHalf] = true;
    EXPECT_EQ(kRTFormatARGBHalf, d.GetDefaultHDRRTFormat());

    ResetTextureIDMap();
    rd.recorder.Clear();
    const unsigned name = d.GetOrCreateGLTextureName(TextureID(11));
    // The second request must find the first name in the id map. A new name would leave the
    // texture's contents behind under the old one.
    EXPECT_EQ(name, d.GetOrCreateGLTextureName(TextureID(11)));
    EXPECT_EQ(1, rd.recorder.Count("glGenTextures")) << "one name per texture id";
    d.DeleteTexture(TextureID(11));
    // The first delete also removes the id from the map, so the second finds no name and makes no
    // GL call. Asking for the native pointer afterwards gives 0 and does not create a name.
    d.DeleteTexture(TextureID(11));
    EXPECT_EQ(1, rd.recorder.Count("glDeleteTextures")) << "an id without a name is ignored";
    EXPECT_EQ(0u, d.GetNativeTexturePointer(TextureID(11)));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    // A 3D upload is refused with a message, so the null data is of no concern. Both streams are
    // captured because either may carry it.
    d.UploadTexture3D(TextureID(12), nullptr, 0, 1, 1, 1, 4, 1, 0);
    const std::string out = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, out.find("3D textures are not supported by OpenGLES!")) << out;
    ResetTextureIDMap();
    ResetGraphicsCaps();
}

// The device is made before the shell binds its display framebuffer; the shell's framebuffer
// then receives the clears, even after the device had looked at the binding itself.
TEST(GfxDeviceGLES20BackBuffer, TheShellsFramebufferWinsAndReceivesTheClear)
{
    // A real context is needed from here on, since the test reads back pixels.
    std::unique_ptr<GLESContext> context(GLESContext::Create(kGLESAPI2));
    ASSERT_NE(nullptr, context);
    ASSERT_TRUE(context->MakeCurrent());
    ResetDefaultFramebufferGLES20();
    testing::internal::CaptureStdout();
    std::unique_ptr<GfxDeviceGLES20> device(new GfxDeviceGLES20());
    testing::internal::GetCapturedStdout();
    const float grey[4] = { 0.5f, 0.5f, 0.5f, 1.0f };
    device->Clear(1, grey, 1.0f, 0);   // reads the binding: nothing is bound yet

    // Builds the framebuffer a shell would provide: 4 x 4 pixels of RGBA8 colour and a packed
    // depth-stencil buffer, of which only the depth part is attached.
    GLuint fb = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 4, 4);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, 4, 4);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    ASSERT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
    // The shell names its framebuffer explicitly, and the binding is then put back to 0. The
    // device can therefore learn of it only from this call and not by asking GL what is bound.
    SetDefaultFramebufferFromShell(fb);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    device->BeginFrame();
    BindDefaultFramebufferGLES20();
    const float red[4] = { 1.0f, 0.0f, 0.0f, 1.0f };
    device->SetViewport(0, 0, 4, 4);
    // The flags add up: 1 for colour, 2 for depth and 4 for stencil, so 7 clears all three.
    device->Clear(7, red, 1.0f, 0);
    EXPECT_EQ(fb, GetDefaultFramebufferGLES20());
    EXPECT_EQ(kDepthFormat24, GetBackBufferDepthFormatGLES20()) << "the display's 24-bit depth";
    // Four bytes per pixel for 16 pixels, 64 in all. Starting from zero means the 255 values must
    // come from the capture itself.
    uint8_t pixels[4 * 4 * 4] = {};
    ASSERT_TRUE(device->CaptureScreenshot(0, 0, 4, 4, pixels));
    EXPECT_EQ(255, pixels[0]);
    EXPECT_EQ(0, pixels[1]);
    EXPECT_EQ(0, pixels[2]);
    // Byte 60 is the red channel of the last pixel. Together with the first pixel it shows that
    // the clear covered the whole surface.
    EXPECT_EQ(255, pixels[4 * 4 * 4 - 4]);

    // The device goes first, while the context is still current, because releasing it makes GL
    // calls. The framebuffer and its renderbuffers belong to the test and are deleted by hand.
    device.reset();
    glDeleteFramebuffers(1, &fb);
    GLuint buffers[2] = { color, depth };
    glDeleteRenderbuffers(2, buffers);
    ResetDefaultFramebufferGLES20();
    GLESContext::ClearCurrent();
}

// After the context was replaced, the numbers the engine holds name new objects of the new
// context (it hands out the same ones again). Inside the reload's scope they are forgotten, not
// deleted: the new context's texture of that number survives, and the texture id gets a name of
// its own. Deleting works again once the scope ends.
TEST(GfxDeviceGLES20Reload, NamesOfALostContextAreForgottenNotDeleted)
{
    std::unique_ptr<GLESContext> old(GLESContext::Create(kGLESAPI2));
    ASSERT_NE(nullptr, old);
    ASSERT_TRUE(old->MakeCurrent());
    ResetDefaultFramebufferGLES20();
    ResetTextureIDMap();
    testing::internal::CaptureStdout();
    std::unique_ptr<GfxDeviceGLES20> device(new GfxDeviceGLES20());
    testing::internal::GetCapturedStdout();
    const unsigned oldName = device->GetOrCreateGLTextureName(TextureID(21));
    // A generated name becomes a texture object only once it is bound.
    glBindTexture(GL_TEXTURE_2D, oldName);

    std::unique_ptr<GLESContext> fresh(GLESContext::Create(kGLESAPI2));
    ASSERT_NE(nullptr, fresh);
    // The new context is current before the old one is destroyed, so there is one to receive GL
    // calls at every point.
    ASSERT_TRUE(fresh->MakeCurrent());
    old.reset();
    GLuint mine = 0;
    std::vector<GLuint> before;
    // Takes names until the new context reaches the number the old one had used, at most 64 of
    // them. Each is bound so that glIsTexture will recognise it, and kept so that it can be
    // deleted at the end.
    for (int i = 0; i < 64 && mine < oldName; ++i)
    {
        glGenTextures(1, &mine);
        glBindTexture(GL_TEXTURE_2D, mine);
        before.push_back(mine);
    }
    ASSERT_EQ(oldName, mine) << "the new context hands out the old number";
    {
        // While this object lives, deletes sent through the engine's function table do not reach
        // GL. Its destructor at the end of the block makes them work again.
        LostContextScope lost;
        EXPECT_TRUE(LostContextScope::IsActive());
        // Forgets the id's old name in the map. If this reached GL, it would destroy the new
        // context's texture of the same number.
        device->DeleteTexture(TextureID(21));
        GLuint stale = oldName;
        // The same rule must hold for code that calls the function table directly and not through
        // the device.
        g_GLES2.DeleteTextures(1, &stale);
        // Asks GL itself rather than the engine's table, so the answer reflects what the new
        // context really holds.
        EXPECT_TRUE(glIsTexture(mine));
        // The id has no name any more, so a new one is generated. It must differ from the test's
        // texture, which still occupies the old number.
        const unsigned again = device->GetOrCreateGLTextureName(TextureID(21));
        EXPECT_NE(mine, again);
    }
    EXPECT_FALSE(LostContextScope::IsActive());
    // Uses the same table entry that was held back inside the scope. The texture being gone
    // afterwards shows that deletes get through again.
    g_GLES2.DeleteTextures(GLsizei(before.size()), before.data());
    EXPECT_FALSE(glIsTexture(mine));

    // The new context is still current here, as the device needs one while it releases its
    // objects; it is let go last.
    device.reset();
    ResetTextureIDMap();
    ResetDefaultFramebufferGLES20();
    GLESContext::ClearCurrent();
}
