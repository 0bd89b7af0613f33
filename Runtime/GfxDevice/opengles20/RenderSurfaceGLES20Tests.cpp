#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDevicePlatformServices.h"
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Platform/GL/GLESCallRecorder.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLESExtensionFunctions.h"
#include "Platform/GL/GLMultisampleShim.h"
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace PlatformGL;

namespace
{
    // The channels are int because a uint8_t would be streamed as a character, making failure
    // messages unreadable.
    struct Pixel { int r, g, b, a; };
    bool operator==(const Pixel& a, const Pixel& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
    // Google Test picks this up to print both pixels when a comparison fails.
    std::ostream& operator<<(std::ostream& out, const Pixel& p)
    {
        return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
    }

    // Rows come bottom-up: (x, y) is counted from the bottom-left corner.
    Pixel ReadPixel(int x, int y)
    {
        // When the read fails GL writes nothing, so the result is (0, 0, 0, 0), which no opaque
        // expected colour matches.
        uint8_t rgba[4] = {};
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        return { rgba[0], rgba[1], rgba[2], rgba[3] };
    }

    // Reads a texture's level 0 through a framebuffer of its own.
    Pixel ReadTexturePixel(GLenum target, GLuint texture, int x, int y)
    {
        // The device remembers which targets are active, so the binding must be the same on
        // return, or that record and GL would disagree.
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        GLuint fb = 0;
        glGenFramebuffers(1, &fb);
        glBindFramebuffer(GL_FRAMEBUFFER, fb);
        // The target may be GL_TEXTURE_2D or a single cube face; attaching it is how ES 2.0, which
        // has no direct texture read, gets at the texels.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, texture, 0);
        Pixel p = ReadPixel(x, y);
        // Rebinding comes before the delete: deleting the bound framebuffer would make GL fall
        // back to framebuffer 0, which is not the display's here.
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        glDeleteFramebuffers(1, &fb);
        return p;
    }

    GLuint NameOf(TextureID id)
    {
        // Starts at 0, which is no texture's name and is what the tests expect for an id whose
        // texture was destroyed.
        uintptr_t name = 0;
        GetTextureIDMap().find(id, name);
        return GLuint(name);
    }

    // The cast is unchecked, so the handle must be one that the ES 2.0 device created.
    RenderSurfaceES2* ES2(RenderSurfaceHandle handle) { return static_cast<RenderSurfaceES2*>(handle); }

    // A real ES 2.0 context and device over a 32 x 32 display framebuffer (RGBA8, depth-stencil).
    class RenderSurfaceTest : public ::testing::Test
    {
    protected:
        // The order matters: the context has to be current before any GL call, and the
        // capabilities are filled in before the device is made.
        void SetUp() override
        {
            context.reset(GLESContext::Create(kGLESAPI2));
            ASSERT_NE(nullptr, context);
            ASSERT_TRUE(context->MakeCurrent());
            // Ids and framebuffer names belong to a context, so entries from an earlier one would
            // point at the wrong objects in this new one.
            ResetTextureIDMap();
            ResetDefaultFramebufferGLES20();
            // Whatever the set-up prints is captured and dropped, which keeps the test output
            // readable.
            testing::internal::CaptureStdout();
            InitGraphicsCapsGLES20();
            device.reset(new GfxDeviceGLES20());
            testing::internal::GetCapturedStdout();
            glGenFramebuffers(1, &display);
            glBindFramebuffer(GL_FRAMEBUFFER, display);
            glGenRenderbuffers(2, displayBuffers);
            glBindRenderbuffer(GL_RENDERBUFFER, displayBuffers[0]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 32, 32);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, displayBuffers[0]);
            glBindRenderbuffer(GL_RENDERBUFFER, displayBuffers[1]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, 32, 32);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, displayBuffers[1]);
            // Naming the framebuffer here means the back buffer does not depend on whatever
            // happens to be bound at first need.
            SetDefaultFramebufferGLES20(display);
            screen.SetScreenSize(32, 32);
            // The global manager now points at a member of this fixture, so TearDown has to clear
            // it before the fixture dies.
            SetScreenManager(&screen);
        }
        // All GL deletions run while the context is still current, so ClearCurrent comes last; the
        // context object itself goes with the fixture.
        void TearDown() override
        {
            SetScreenManager(nullptr);
            // Drops the callbacks that the multisampled display test installs, which would
            // otherwise answer for later tests.
            ResetGfxDevicePlatformServices();
            device.reset();
            glDeleteFramebuffers(1, &display);
            glDeleteRenderbuffers(2, displayBuffers);
            ResetDefaultFramebufferGLES20();
            ResetTextureIDMap();
            // Undoes the capability overrides that individual tests write straight into the global
            // record.
            ResetGraphicsCaps();
            GLESContext::ClearCurrent();
        }

        void ClearTo(float r, float g, float b, float a = 1.0f)
        {
            const float color[4] = { r, g, b, a };
            device->Clear(7, color, 1.0f, 0);
        }
        // Works because glClear obeys the scissor rectangle. The origin is the bottom-left corner,
        // alpha is 1, and the scissor test is left off afterwards, so later clears cover the whole
        // target again.
        void ClearRect(int x, int y, int w, int h, float r, float g, float b)
        {
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, w, h);
            ClearTo(r, g, b);
            glDisable(GL_SCISSOR_TEST);
        }
        // Two null handles select the back buffer. The face matters for cube surfaces only; -1
        // means no face.
        void Bind(RenderSurfaceHandle color, RenderSurfaceHandle depth, int face = -1)
        {
            RenderSurfaceHandle colors[1] = { color };
            device->SetRenderTargets(1, colors, depth, face);
        }

        // Declared first and therefore destroyed last, after the members that rely on it.
        std::unique_ptr<GLESContext> context;
        std::unique_ptr<GfxDeviceGLES20> device;
        // Zero until SetUp generates the names; GL ignores name 0 in its delete calls.
        GLuint display = 0;
        GLuint displayBuffers[2] = {};
        ScreenManager screen;
    };

    // Draws the texture over the whole viewport with a program of its own.
    void DrawTexture(GLuint texture)
    {
        // Maps positions -1..1 to texture coordinates 0..1, so p = (-1, -1) samples (0, 0): the
        // texture's bottom-left lands on the viewport's bottom-left without a flip.
        const char* vs = "attribute vec2 p; varying vec2 uv; void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0.0, 1.0); }";
        const char* fs = "precision mediump float; varying vec2 uv; uniform sampler2D t; void main() { gl_FragColor = texture2D(t, uv); }";
        GLuint program = glCreateProgram();
        for (GLenum type : { GLenum(GL_VERTEX_SHADER), GLenum(GL_FRAGMENT_SHADER) })
        {
            GLuint shader = glCreateShader(type);
            const char* text = type == GL_VERTEX_SHADER ? vs : fs;
            glShaderSource(shader, 1, &text, nullptr);
            glCompileShader(shader);
            glAttachShader(program, shader);
            // An attached shader is only marked for deletion here; it is freed together with the
            // program at the end.
            glDeleteShader(shader);
        }
        // Attribute locations take effect at link time, so this must precede glLinkProgram.
        glBindAttribLocation(program, 0, "p");
        glLinkProgram(program);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        // glUniform1i writes to the program in use, hence glUseProgram comes earlier.
        glUniform1i(glGetUniformLocation(program, "t"), 0);
        const float quad[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
        // With a buffer bound, GL would read the quad pointer as an offset into that buffer rather
        // than as client memory.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
        glEnableVertexAttribArray(0);
        // The quad must show whatever depth values an earlier clear or draw left in the target.
        glDisable(GL_DEPTH_TEST);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        glDisableVertexAttribArray(0);
        glUseProgram(0);
        glDeleteProgram(program);
    }
}

TEST_F(RenderSurfaceTest, RenderIntoATextureAndSampleIt)
{
    const TextureID id = device->CreateTextureID();
    RenderSurfaceHandle color = device->CreateRenderColorSurface(id, 16, 16, 1, kTexDim2D, kRTFormatARGB32, 0);
    // Texture id 0 asks for a renderbuffer: this depth is only rendered against, never sampled.
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 16, 16, 1, kDepthFormat24, 0);
    ASSERT_NE(nullptr, color);
    ASSERT_NE(nullptr, depth);
    EXPECT_TRUE(ES2(depth)->hasStencil) << "packed depth-stencil on this driver";
    Bind(color, depth);
    EXPECT_EQ(color, device->GetActiveRenderColorSurface(0));
    device->SetViewport(0, 0, 16, 16);
    ClearTo(0, 0, 1);
    // Overwrites the left half, so columns 0 to 7 are red and 8 to 15 stay blue.
    ClearRect(0, 0, 8, 16, 1, 0, 0);
    EXPECT_EQ((GLenum)GL_FRAMEBUFFER_COMPLETE, glCheckFramebufferStatus(GL_FRAMEBUFFER));

    Bind(nullptr, nullptr);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLint(display), bound) << "no render texture binds the display's framebuffer";
    // The quad fills the viewport, so it has to grow from the texture's 16 x 16 to the display's
    // 32 x 32 before drawing.
    device->SetViewport(0, 0, 32, 32);
    ClearTo(0, 0, 0);
    DrawTexture(NameOf(id));
    // The texture is shown at twice its size, so pixel x samples texel (x + 0.5) / 2 with point
    // sampling: column 15 gives 7.75, texel 7, red, and column 17 gives 8.75, texel 8, blue. The
    // two columns sit on either side of the colour edge.
    EXPECT_EQ((Pixel { 255, 0, 0, 255 }), ReadPixel(2, 2));
    EXPECT_EQ((Pixel { 255, 0, 0, 255 }), ReadPixel(15, 30));
    EXPECT_EQ((Pixel { 0, 0, 255, 255 }), ReadPixel(17, 2));
    EXPECT_EQ((Pixel { 0, 0, 255, 255 }), ReadPixel(30, 30));

    // The handle is passed by reference and comes back null. The targets were unbound first, so
    // nothing active is destroyed.
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    EXPECT_EQ(nullptr, color);
    EXPECT_EQ(0u, NameOf(id)) << "destroying deletes the texture";
    EXPECT_EQ(0, GetFramebufferCacheSizeGLES20()) << "and the framebuffers made for it";
}

TEST_F(RenderSurfaceTest, EachCubeFaceIsItsOwnTarget)
{
    const TextureID id = device->CreateTextureID();
    RenderSurfaceHandle cube = device->CreateRenderColorSurface(id, 16, 16, 1, kTexDimCUBE, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 16, 16, 1, kDepthFormat16, 0);
    ASSERT_NE(nullptr, cube);
    device->SetViewport(0, 0, 16, 16);
    for (int face = 0; face < 6; ++face)
    {
        Bind(cube, depth, face);
        // Gives every face its own colour: red rises by 0.2 per face while green falls, and blue
        // is set for face 3 only. A face written to the wrong place therefore shows up in the
        // read-back.
        ClearTo(face * 0.2f, 1.0f - face * 0.2f, face == 3 ? 1.0f : 0.0f);
    }
    // The face is not part of the cache key; binding another face only changes the attachment of
    // the same framebuffer.
    EXPECT_EQ(1, GetFramebufferCacheSizeGLES20()) << "one framebuffer for the pair, every face";
    Bind(nullptr, nullptr);
    for (int face = 0; face < 6; ++face)
    {
        // The six cube face enums are consecutive, so adding the index selects the face.
        Pixel p = ReadTexturePixel(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, NameOf(id), 5, 9);
        // The expected byte is the rounded one: face 2 has red 0.4 and green 0.6, giving 102 and
        // 153.
        EXPECT_EQ(int(face * 0.2f * 255 + 0.5f), p.r) << face;
        EXPECT_EQ(int((1.0f - face * 0.2f) * 255 + 0.5f), p.g) << face;
        EXPECT_EQ(face == 3 ? 255 : 0, p.b) << face;
    }
    device->DestroyRenderSurface(cube);
    device->DestroyRenderSurface(depth);
}

TEST_F(RenderSurfaceTest, AMultisampledTargetResolvesIntoATexture)
{
    // A reference to the global record, so it shows the new values after the capabilities are read
    // again further down.
    GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_FALSE(caps.hasAppleMSAA) << "a software rasteriser has no multisampled storage of its own";
    EXPECT_EQ(0, caps.maxAASamples);
    RenderSurfaceHandle single = device->CreateRenderColorSurface(0, 16, 16, 8, kTexDim2D, kRTFormatARGB32, 0);
    ASSERT_NE(nullptr, single);
    EXPECT_EQ(0, ES2(single)->samples) << "without the extension a target asking for 8 samples has none";
    device->DestroyRenderSurface(single);

    // The simulated device asks for multisampled framebuffers: the shell's pair over ES 3.
    ScopedMultisampleRequest request(true);
    testing::internal::CaptureStdout();
    // The request only takes effect when the capabilities are detected, so they are read a second
    // time.
    InitGraphicsCapsGLES20();
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(caps.hasAppleMSAA) << "the shell's emulation of the multisample pair";
    ASSERT_EQ(4, caps.maxAASamples);
    RenderSurfaceHandle msaa = device->CreateRenderColorSurface(0, 16, 16, 8, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceHandle msaaDepth = device->CreateRenderDepthSurface(0, 16, 16, 8, kDepthFormat24, 0);
    ASSERT_NE(nullptr, msaa);
    EXPECT_EQ(4, ES2(msaa)->samples) << "clamped to the maximum";
    ASSERT_NE(0u, ES2(msaa)->renderbuffer);
    GLint samples = 0;
    // Asks GL itself, since the surface's own sample count could be right while the storage was
    // made without samples.
    glBindRenderbuffer(GL_RENDERBUFFER, ES2(msaa)->renderbuffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, 0x8CAB /* GL_RENDERBUFFER_SAMPLES */, &samples);
    EXPECT_EQ(4, samples);

    const TextureID id = device->CreateTextureID();
    RenderSurfaceHandle resolved = device->CreateRenderColorSurface(id, 16, 16, 1, kTexDim2D, kRTFormatARGB32, 0);
    Bind(msaa, msaaDepth);
    device->SetViewport(0, 0, 16, 16);
    ClearTo(0, 1, 0);
    // Turns the upper right quarter yellow over green; sampling both (2, 2) and (12, 12) later
    // shows that the resolve keeps the orientation.
    ClearRect(8, 8, 8, 8, 1, 1, 0);
    EXPECT_EQ((GLenum)GL_FRAMEBUFFER_COMPLETE, glCheckFramebufferStatus(GL_FRAMEBUFFER));
    device->ResolveColorSurface(msaa, resolved);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // The cache returns the same framebuffer for the same pair, so this is the one that Bind
    // selected before the resolve.
    EXPECT_EQ(GLint(GetFramebufferForPairGLES20(ES2(msaa), ES2(msaaDepth))), bound) << "the binding comes back";
    EXPECT_EQ((Pixel { 0, 255, 0, 255 }), ReadTexturePixel(GL_TEXTURE_2D, NameOf(id), 2, 2));
    EXPECT_EQ((Pixel { 255, 255, 0, 255 }), ReadTexturePixel(GL_TEXTURE_2D, NameOf(id), 12, 12));

    LogCapture log;
    // A depth surface as the source is refused as non-colour; the swapped pair, whose destination
    // is a renderbuffer without a texture, is refused as NULL buffers. Each logs one message.
    device->ResolveColorSurface(msaaDepth, resolved);
    device->ResolveColorSurface(resolved, msaa);
    EXPECT_EQ(1, log.Count("RenderTexture: Resolving non-color surfaces."));
    EXPECT_EQ(1, log.Count("RenderTexture: Resolving NULL buffers."));

    Bind(nullptr, nullptr);
    // Loops over pointers to the handles because destroying sets the caller's own variable to
    // null.
    for (RenderSurfaceHandle* s : { &msaa, &msaaDepth, &resolved })
        device->DestroyRenderSurface(*s);
}

TEST_F(RenderSurfaceTest, GrabCopiesAPartOfTheScreen)
{
    device->SetViewport(0, 0, 32, 32);
    BindDefaultFramebufferGLES20();
    ClearTo(0, 0, 1);
    // Covers screen columns 4 to 7 and rows 6 to 9.
    ClearRect(4, 6, 4, 4, 1, 0, 0);
    const TextureID id = device->CreateTextureID();
    RenderSurfaceHandle color = device->CreateRenderColorSurface(id, 16, 16, 1, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 16, 16, 1, kDepthFormat16, 0);
    // Screen (4, 6) becomes texel (0, 0). Texel (3, 3) then comes from screen (7, 9), the last red
    // pixel, and texel (4, 4) from (8, 10), which is blue.
    device->GrabIntoRenderTexture(color, depth, 4, 6, 8, 8);
    EXPECT_EQ((Pixel { 255, 0, 0, 255 }), ReadTexturePixel(GL_TEXTURE_2D, NameOf(id), 0, 0));
    EXPECT_EQ((Pixel { 255, 0, 0, 255 }), ReadTexturePixel(GL_TEXTURE_2D, NameOf(id), 3, 3));
    EXPECT_EQ((Pixel { 0, 0, 255, 255 }), ReadTexturePixel(GL_TEXTURE_2D, NameOf(id), 4, 4));
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

TEST_F(RenderSurfaceTest, TargetsSwitchOnlyOnAChangeAndDestroyingTheActiveOneFallsBack)
{
    const TextureID id = device->CreateTextureID();
    RenderSurfaceHandle color = device->CreateRenderColorSurface(id, 16, 16, 1, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 16, 16, 1, kDepthFormat16, 0);
    RenderSurfaceES2* colors[1] = { ES2(color) };
    // Called directly instead of through Bind, which drops the return value.
    EXPECT_EQ(1, SetRenderTargetsGLES20(*device, 1, colors, ES2(depth), -1));
    {
        // Records GL calls while it is in scope. Repeating the active pair must return 0 without a
        // single call, state queries included.
        GLESCallRecorder recorder;
        EXPECT_EQ(0, SetRenderTargetsGLES20(*device, 1, colors, ES2(depth), -1));
        EXPECT_TRUE(recorder.Calls().empty()) << recorder.Describe();
    }

    // A colour without a depth surface is the back buffer.
    EXPECT_EQ(1, SetRenderTargetsGLES20(*device, 1, colors, nullptr, -1));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLint(display), bound);

    EXPECT_EQ(1, SetRenderTargetsGLES20(*device, 1, colors, ES2(depth), -1));
    LogCapture log;
    // The surface is still the active colour, so destroying it has to warn, forget both targets
    // and bind the display, or GL would keep rendering into a deleted texture.
    device->DestroyRenderSurface(color);
    EXPECT_EQ(1, log.Count("RenderTexture warning: Destroying active render texture. Switching to main context."));
    EXPECT_EQ(nullptr, device->GetActiveRenderColorSurface(0));
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(GLint(display), bound);
    device->DestroyRenderSurface(depth);
    // The shorter text also matches the first warning, so a count still at 1 means the second
    // destroy logged nothing.
    EXPECT_EQ(1, log.Count("Destroying active render texture")) << "the depth surface was no longer active";
}

TEST_F(RenderSurfaceTest, SurfacesWithEqualKeysShareAFramebufferAndBringTheirOwnAttachments)
{
    const TextureID id = device->CreateTextureID();
    RenderSurfaceHandle textured = device->CreateRenderColorSurface(id, 16, 16, 1, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 16, 16, 1, kDepthFormat16, 0);
    RenderSurfaceHandle buffered = device->CreateRenderColorSurface(0, 16, 16, 1, kTexDim2D, kRTFormatARGB32, 0);
    // Give the renderbuffer surface the texture's id as its key.
    glDeleteRenderbuffers(1, &ES2(buffered)->renderbuffer);
    GLuint forced = 0;
    // Draws names until GL hands out one equal to the texture id. The names on the way are not
    // released, so each call yields a new one, and the assertion ends the loop if the sequence
    // runs past the id.
    while (forced != id)
    {
        glGenRenderbuffers(1, &forced);
        ASSERT_LE(forced, id) << "renderbuffer names passed the texture id";
    }
    ES2(buffered)->renderbuffer = forced;
    // A generated name becomes a renderbuffer only on its first bind, and it needs storage before
    // it can be attached.
    glBindRenderbuffer(GL_RENDERBUFFER, forced);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 16, 16);

    // Texture names and renderbuffer names are separate in GL, so both colours can carry the same
    // number and meet in one cache entry.
    EXPECT_EQ(GetFramebufferForPairGLES20(ES2(textured), ES2(depth)), GetFramebufferForPairGLES20(ES2(buffered), ES2(depth)));
    Bind(textured, depth);
    GLint type = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    EXPECT_EQ(GL_TEXTURE, type);
    // The shared framebuffer still holds the texture, so binding has to attach the renderbuffer
    // afresh; skipping that on a cache hit would render into the other surface.
    Bind(buffered, depth);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    EXPECT_EQ(GL_RENDERBUFFER, type);
    EXPECT_EQ(1, GetFramebufferCacheSizeGLES20());
    Bind(nullptr, nullptr);
    for (RenderSurfaceHandle* s : { &textured, &depth, &buffered })
        device->DestroyRenderSurface(*s);
}

TEST_F(RenderSurfaceTest, UnsupportedRequestsMakeNoSurface)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_EQ(nullptr, device->CreateRenderColorSurface(0, 16, 16, 1, kTexDim2D, 20, 0)) << "no such format here";
    caps.hasRenderToTexture = false;
    EXPECT_EQ(nullptr, device->CreateRenderColorSurface(0, 16, 16, 1, kTexDim2D, kRTFormatARGB32, 0));
    EXPECT_EQ(nullptr, device->CreateRenderDepthSurface(0, 16, 16, 1, kDepthFormat16, 0));
    // Put back because the surfaces created below need it.
    caps.hasRenderToTexture = true;

    // Without multisampling the samples become 0 and the storage is plain.
    caps.maxAASamples = 0;
    RenderSurfaceHandle plain = device->CreateRenderColorSurface(0, 16, 16, 4, kTexDim2D, kRTFormatRGB565, 0);
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(0, ES2(plain)->samples);
    // Starts at -1 so that the 0 expected below can only have come from GL.
    GLint samples = -1, format = 0;
    glBindRenderbuffer(GL_RENDERBUFFER, ES2(plain)->renderbuffer);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, 0x8CAB, &samples);
    glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
    EXPECT_EQ(0, samples);
    EXPECT_EQ(GL_RGB565, format);
    device->DestroyRenderSurface(plain);

    // A depth format 0 without texture has no storage.
    RenderSurfaceHandle none = device->CreateRenderDepthSurface(0, 16, 16, 1, kDepthFormatNone, 0);
    // The caller still gets a surface record, not null; there is just no renderbuffer behind it.
    ASSERT_NE(nullptr, none);
    EXPECT_EQ(0u, ES2(none)->renderbuffer);
    device->DestroyRenderSurface(none);
}

TEST_F(RenderSurfaceTest, TheBackBufferFormatFollowsItsChannelSizes)
{
    GLuint fb = 0, rb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGB565, 8, 8);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    // Naming another framebuffer must also drop the formats read for the previous one: the answer
    // becomes RGB565 here and ARGB32 again once the display is named.
    SetDefaultFramebufferGLES20(fb);
    GetGraphicsCaps().renderTextureFormatSupported[kRTFormatRGB565] = true;
    EXPECT_EQ(kRTFormatRGB565, GetBackBufferColorFormatGLES20());
    EXPECT_EQ(kRTFormatRGB565, device->GetDefaultRTFormat());
    // The back buffer is pointed at the display before the temporary framebuffer is deleted, so it
    // does not name a deleted object.
    SetDefaultFramebufferGLES20(display);
    EXPECT_EQ(kRTFormatARGB32, GetBackBufferColorFormatGLES20());
    glDeleteFramebuffers(1, &fb);
    glDeleteRenderbuffers(1, &rb);
}

TEST_F(RenderSurfaceTest, WrappedDisplayBuffersAreSurfacesOverTheDisplaysObjects)
{
    // Passing null makes a new record; the last argument picks the format, ARGB32 for true and
    // RGB565 for false, as the reuse below shows.
    RenderSurfaceES2* color = WrapDisplayColorBuffer(nullptr, 0, displayBuffers[0], 32, 32, true);
    RenderSurfaceES2* depth = WrapDisplayDepthBuffer(nullptr, 0, displayBuffers[1], 32, 32, true);
    EXPECT_TRUE(color->isColor);
    EXPECT_EQ(kRTFormatARGB32, color->format);
    EXPECT_EQ(kTexDim2D, color->dimension);
    EXPECT_EQ(1, color->samples);
    EXPECT_EQ(kDepthFormat24, depth->format);
    // The surface gets a texture id although only a renderbuffer was passed in.
    EXPECT_NE(0u, color->textureID);
    const TextureID id = color->textureID;
    EXPECT_EQ(color, WrapDisplayColorBuffer(color, 0, displayBuffers[0], 16, 8, false)) << "the record is reused";
    EXPECT_EQ(id, color->textureID) << "with its texture id";
    EXPECT_EQ(kRTFormatRGB565, color->format);
    EXPECT_EQ(16, color->width);
    // Releases the records alone; the renderbuffers belong to the display and are deleted in
    // TearDown.
    FreeDisplaySurface(color);
    FreeDisplaySurface(depth);
    EXPECT_EQ(GL_TRUE, glIsRenderbuffer(displayBuffers[0])) << "the display keeps its buffers";
}

// A grab of the whole multisampled screen is the shell's resolve, without a copy.
TEST_F(RenderSurfaceTest, AFullScreenGrabOfAMultisampledDisplayResolves)
{
    // Static because lambdas without captures, which are what converts to plain function pointers,
    // can reach only static storage. It is set to 0 separately since the initial value applies
    // once per process, not per run of the test.
    static int s_Resolves;
    s_Resolves = 0;
    GfxDevicePlatformServices platform = {};
    platform.isNonMainMultisampleFramebuffer = [](unsigned) { return true; };
    // Resolves nothing; it counts the call and reports success, so this test checks the path taken
    // and not the pixels.
    platform.resolveMainSurfaceToTarget = [](unsigned, unsigned, unsigned, unsigned, unsigned) { ++s_Resolves; return true; };
    SetGfxDevicePlatformServices(platform);
    const TextureID id = device->CreateTextureID();
    RenderSurfaceHandle color = device->CreateRenderColorSurface(id, 32, 32, 1, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 32, 32, 1, kDepthFormat16, 0);
    {
        GLESCallRecorder recorder;
        // The area starts at the origin and matches both the screen and the target, so the resolve
        // can write straight into the target.
        device->GrabIntoRenderTexture(color, depth, 0, 0, 32, 32);
        EXPECT_EQ(0, recorder.Count("glCopyTexSubImage2D"));
    }
    EXPECT_EQ(1, s_Resolves);
    {
        GLESCallRecorder recorder;
        device->GrabIntoRenderTexture(color, depth, 4, 4, 8, 8);
        EXPECT_EQ(1, recorder.Count("glCopyTexSubImage2D")) << "a part resolves into temporaries, then copies";
    }
    // The partial grab adds one resolve of its own, bringing the total to 2.
    EXPECT_EQ(2, s_Resolves);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
}

// Branches this driver never takes, under capability overrides with recorded extension calls.
namespace
{
    // Keeps the calls in order, so a test can compare the whole sequence and not only the counts.
    std::vector<std::string> s_ExtensionCalls;
    void GL_APIENTRY RecordDiscard(GLenum, GLsizei count, const GLenum*)
    {
        // Only the number of attachments is noted; nothing is passed on to GL.
        s_ExtensionCalls.push_back("discard " + std::to_string(count));
    }
    void GL_APIENTRY RecordDrawBuffers(GLsizei count, const GLenum* buffers)
    {
        std::string text = "drawBuffers";
        for (int i = 0; i < count; ++i)
            text += " " + std::to_string(buffers[i]);
        s_ExtensionCalls.push_back(text);
    }
    // Attaches nothing, so a framebuffer set up through it has no real colour attachment. The test
    // below therefore looks at calls and flags and reads no pixels.
    void GL_APIENTRY RecordTextureIMG(GLenum, GLenum, GLenum, GLuint, GLint, GLsizei samples)
    {
        s_ExtensionCalls.push_back("textureIMG " + std::to_string(samples));
    }
    void GL_APIENTRY RecordStorageIMG(GLenum, GLsizei samples, GLenum, GLsizei, GLsizei)
    {
        s_ExtensionCalls.push_back("storageIMG " + std::to_string(samples));
    }
}

TEST_F(RenderSurfaceTest, TileGPUAndVendorBranchesUnderCapabilityOverrides)
{
    // A copy of the whole table, restored at the end because the fixture does not reset it. Use
    // EXPECT in this test: a failing ASSERT would return early and leave the recording functions
    // installed.
    const GLESExtensionFunctions saved = g_GLESExtensions;
    g_GLESExtensions.DiscardFramebufferEXT = RecordDiscard;
    g_GLESExtensions.DrawBuffersNV = RecordDrawBuffers;
    g_GLESExtensions.FramebufferTexture2DMultisampleIMG = RecordTextureIMG;
    g_GLESExtensions.RenderbufferStorageMultisampleIMG = RecordStorageIMG;
    GraphicsCaps& caps = GetGraphicsCaps();
    // With the other multisample extension off and this one on, the IMG functions are the ones
    // chosen.
    caps.hasAppleMSAA = false;
    caps.hasImgMSAA = true;
    caps.maxAASamples = 4;
    caps.hasNVDrawBuffers = true;
    caps.hasDiscardFramebuffer = true;
    caps.clearAtFrameStart = true;
    s_ExtensionCalls.clear();

    const TextureID id = device->CreateTextureID();
    RenderSurfaceHandle color = device->CreateRenderColorSurface(id, 16, 16, 4, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(0, 16, 16, 4, kDepthFormat16, 0);
    // Only the depth renderbuffer appears: the colour is a texture, whose sample count is passed
    // when it is attached, as the next bind shows.
    EXPECT_EQ((std::vector<std::string> { "storageIMG 4" }), s_ExtensionCalls) << "IMG multisampled depth storage";
    s_ExtensionCalls.clear();
    Bind(color, depth);
    EXPECT_EQ((std::vector<std::string> { "textureIMG 4", "drawBuffers " + std::to_string(GL_COLOR_ATTACHMENT0) }),
        s_ExtensionCalls);

    // The active colour is discarded on leaving and cleared on the next bind; a surface that is not
    // the active first colour only schedules the clear.
    s_ExtensionCalls.clear();
    // Discarding only sets flags; no extension call is made until the targets change.
    device->DiscardContents(color);
    device->DiscardContents(depth);
    EXPECT_TRUE(ES2(color)->discardPending);
    EXPECT_TRUE(ES2(depth)->clearPending);
    EXPECT_FALSE(ES2(depth)->discardPending) << "not the active first colour";
    {
        GLESCallRecorder recorder;
        Bind(nullptr, nullptr);
        EXPECT_EQ(0, recorder.Count("glClear")) << "the back buffer has nothing pending";
    }
    // The single entry is the colour's discard, sent while leaving the pair; the depth surface
    // adds none.
    EXPECT_EQ((std::vector<std::string> { "discard 1" }), s_ExtensionCalls);
    {
        GLESCallRecorder recorder;
        Bind(color, depth);
        // One glClear serves both surfaces, whose pending flags are then reset.
        EXPECT_EQ(1, recorder.Count("glClear"));
        EXPECT_EQ(1, recorder.Count("glClearColor"));
    }
    EXPECT_FALSE(ES2(color)->clearPending);
    EXPECT_FALSE(ES2(depth)->clearPending);
    {
        GLESCallRecorder recorder;
        Bind(nullptr, nullptr);
        // Without a new discard, a second round of leaving and returning must keep the contents.
        Bind(color, depth);
        EXPECT_EQ(0, recorder.Count("glClear")) << "the flags were consumed";
    }
    Bind(nullptr, nullptr);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    g_GLESExtensions = saved;
}
