/*
 * Draws small scenes into a 32 x 32 offscreen framebuffer and compares single pixels with values
 * worked out by hand. The fixture creates the context, the framebuffer and then the device, and
 * sets neutral state, so a test changes only what it examines. Geometry goes through the dynamic
 * buffer, immediate mode or a buffered mesh, and the result is read back with glReadPixels. Other
 * tests check the capability values, the log text and how refused uploads and failed reads behave.
 * Capabilities, the texture id map and the default framebuffer are shared by the whole process, so
 * they are reset around each test.
 */
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles11/GLESVBO.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Platform/GL/GLES1Functions.h"
#include "Platform/GL/GLESCallRecorder.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLExtensions.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <gtest/gtest.h>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The fixed-function scenes drawn on a real OpenGL ES 1.1 context; the expected pixels are the
// ones the ES 2.0 device's generated programs give for the same scenes.

using namespace PlatformGL;

namespace
{
    const int kSize = 32;
    const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    const uint8_t kWhite[4] = { 255, 255, 255, 255 };

    struct Pixel { int r, g, b, a; };

    // Position, normal, colour and uv of the default interleaved vertex, two triangles.
    struct ChunkVertex
    {
        // The fields take 12 + 12 + 4 + 8 = 36 bytes with no padding. Draw writes whole
        // ChunkVertex objects into the chunk, so their order and sizes have to match the layout
        // the buffer uses for the same channel mask.
        float position[3];
        float normal[3];
        uint8_t color[4];
        float uv[2];
    };

    class GfxDeviceGLESDraw : public ::testing::Test
    {
    protected:
        // The order matters: GL calls need the current context, and the device is created only
        // once the framebuffer is complete. A failed ASSERT here keeps the test body from running.
        void SetUp() override
        {
            context.reset(GLESContext::Create(kGLESAPI1));
            ASSERT_NE(nullptr, context);
            ASSERT_TRUE(context->MakeCurrent());
            // Drops what an earlier test's context left in the process-wide caches before the new
            // device is created.
            ResetGraphicsCaps();
            ResetGLExtensionCache();
            ResetDefaultFramebufferGLES();
            g_GLES1.GenFramebuffersOES(1, &framebuffer);
            g_GLES1.BindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
            g_GLES1.GenRenderbuffersOES(1, &color);
            g_GLES1.BindRenderbufferOES(GL_RENDERBUFFER_OES, color);
            g_GLES1.RenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_RGBA8_OES, kSize, kSize);
            g_GLES1.FramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, color);
            ASSERT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE_OES), g_GLES1.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES));
            // The creation messages are kept in log, where the capability test looks for them.
            testing::internal::CaptureStdout();
            device.reset(static_cast<GfxDeviceGLES*>(CreateGfxDeviceGLES()));
            log = testing::internal::GetCapturedStdout();
            EXPECT_EQ(GLenum(GL_NO_ERROR), g_GLES2.GetError()) << "creation leaves no GL error";
            // Makes the offscreen framebuffer the one the device treats as its default. The render
            // texture test relies on this when it sets a null colour surface and then reads its
            // pixels from here.
            SetDefaultFramebufferGLES(framebuffer);
            device->SetViewport(0, 0, kSize, kSize);
            // Alpha is 0 as well, so a pixel that nothing touched differs from one drawn in opaque
            // black.
            const float black[4] = { 0, 0, 0, 0 };
            device->Clear(1, black, 1.0f, 0);
            device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
            // With culling off and the depth test always passing, neither the winding nor the
            // depth of a quad inside the clip volume can hide it, so a wrong pixel points to the
            // shading under test.
            GfxRasterState noCulling;
            noCulling.cullMode = kCullOff;
            device->SetRasterState(device->CreateRasterState(noCulling));
            GfxDepthState noDepth;
            noDepth.depthFunc = kFuncAlways;
            noDepth.depthWrite = 0;
            device->SetDepthState(device->CreateDepthState(noDepth));
            // With identity matrices the positions are already clip coordinates: a quad from -1 to
            // 1 covers all 32 x 32 pixels.
            device->SetViewMatrix(kIdentity);
            device->SetProjectionMatrix(kIdentity);
        }

        // Tears down in reverse: the combiners need the device, and deleting GL objects needs the
        // context, which therefore goes last.
        void TearDown() override
        {
            if (combiners.IsValid())
                device->DeleteTextureCombiners(combiners);
            device.reset();
            g_GLES1.DeleteFramebuffersOES(1, &framebuffer);
            g_GLES1.DeleteRenderbuffersOES(1, &color);
            ResetTextureIDMap();
            ResetDefaultFramebufferGLES();
            ResetGraphicsCaps();
            context.reset();
        }

        // A quad of half-size half at depth z through the dynamic buffer.
        void Draw(float z, const uint8_t rgba[4], bool colors = true, float half = 1.0f)
        {
            const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) |
                (1u << kShaderChannelColor) | (1u << kShaderChannelTexCoord0);
            DynamicVBO& dynamic = device->GetDynamicVBO();
            void* vertices = nullptr;
            void* indices = nullptr;
            // In a helper, a failed ASSERT leaves only Draw itself. The test goes on and its pixel
            // checks then run against what was there before.
            ASSERT_TRUE(dynamic.AcquireChunk(mask, 4, 6, DynamicVBO::kDrawIndexedTriangles, &vertices, &indices));
            ChunkVertex* v = static_cast<ChunkVertex*>(vertices);
            const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
            for (int i = 0; i < 4; ++i)
            {
                // The uv comes from the unscaled corner, -1 giving 0 and 1 giving 1, so the
                // texture spans the quad whatever half is.
                v[i] = ChunkVertex { { corners[i][0] * half, corners[i][1] * half, z }, { 0, 0, 1 },
                    { rgba[0], rgba[1], rgba[2], rgba[3] }, { (corners[i][0] + 1) * 0.5f, (corners[i][1] + 1) * 0.5f } };
            }
            // Two triangles that share the diagonal from corner 0 to corner 2.
            const uint16_t quad[6] = { 0, 1, 2, 0, 2, 3 };
            memcpy(indices, quad, sizeof(quad));
            // The counts match those passed to AcquireChunk. The vertices and indices have to be
            // written before this call, and the chunk is drawn only after it.
            dynamic.SubmitChunk(4, 6);
            ChannelAssigns channels;
            channels.Bind(kShaderChannelVertex, kVertexCompVertex);
            channels.Bind(kShaderChannelNormal, kVertexCompNormal);
            if (colors)
                channels.Bind(kShaderChannelColor, kVertexCompColor);
            channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);
            dynamic.DrawChunk(channels);
        }

        // Reads one pixel of the framebuffer bound at the moment, counting y from the bottom as GL
        // does. The buffer starts at zero, so a read that fails gives 0, 0, 0, 0.
        Pixel At(int x, int y)
        {
            uint8_t rgba[4] = {};
            g_GLES2.ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return Pixel { rgba[0], rgba[1], rgba[2], rgba[3] };
        }

        // Makes a 1 x 1 texture, so any uv returns the same texel and the expected colour does not
        // depend on filtering or interpolation.
        TextureID MakeTexture(const uint8_t rgba[4])
        {
            const TextureID id = device->CreateTextureID();
            device->UploadTexture2D(id, kTexDim2D, rgba, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
            device->SetTextureParams(id, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
            return id;
        }

        // Sets up one texture stage with the same combiner word for colour and alpha, puts the
        // texture on unit 0 and passes the mesh's uv through unchanged. The fixture holds a single
        // handle and TearDown deletes just that one, so a test should call this no more than once.
        void UseStage(TextureID texture, uint32_t word)
        {
            stage.colorCombiner = stage.alphaCombiner = word;
            combiners = device->CreateTextureCombiners(1, &stage);
            ASSERT_TRUE(combiners.IsValid());
            device->SetTextureCombiners(combiners, nullptr);
            device->SetTexture(kShaderFragment, 0, 0, texture, kTexDim2D, 0.0f);
            device->SetTextureTransform(0, kTexDim2D, kTexGenDisabled, true, kIdentity);
        }

        // The device comes from the labelled allocator, so it goes back there.
        struct DeleteDevice
        {
            void operator()(GfxDeviceGLES* device) const { KestoDeleteWithLabel(device, kMemGfxDevice); }
        };
        // Members are destroyed in reverse order, so the device, declared after the context, also
        // goes first when TearDown has not released them.
        std::unique_ptr<GLESContext> context;
        std::unique_ptr<GfxDeviceGLES, DeleteDevice> device;
        std::string log;
        GLuint framebuffer = 0, color = 0;
        ShaderLang::PassTextureStages stage;
        TextureCombinersHandle combiners;
    };

    // Allows a difference of one step per channel, since half-way values such as 127.5 may be
    // rounded either way. The text names the scene when a check fails.
    void ExpectNear(const Pixel& expected, const Pixel& actual, const char* what)
    {
        EXPECT_NEAR(expected.r, actual.r, 1) << what;
        EXPECT_NEAR(expected.g, actual.g, 1) << what;
        EXPECT_NEAR(expected.b, actual.b, 1) << what;
        EXPECT_NEAR(expected.a, actual.a, 1) << what;
    }
}

TEST_F(GfxDeviceGLESDraw, CapabilitiesOfMesasContext)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    EXPECT_NE(std::string::npos, log.find("Creating OpenGLES1.x graphics device\n"));
    EXPECT_NE(std::string::npos, log.find("Version:  OpenGL ES-CM 1.1"));
    EXPECT_EQ(6, caps.shaderCaps);
    EXPECT_EQ(8, caps.maxLights);
    // Coordinate sets and texture units are separate limits: two sets here, but eight units.
    EXPECT_EQ(2, caps.maxTexCoords);
    EXPECT_EQ(8, caps.maxTexUnits);
    EXPECT_TRUE(caps.hasRenderToTexture);
    EXPECT_FALSE(caps.hasVertexArrayObject) << "listed, but every call fails";
    EXPECT_FALSE(caps.textureFormatSupported[kTexFormatDXT1]) << "listed, but its upload is refused";
    EXPECT_TRUE(caps.textureFormatSupported[kTexFormatETC_RGB4]);
    EXPECT_TRUE(caps.textureFormatSupported[kTexFormatBGRA32]);
    EXPECT_FALSE(caps.textureFormatSupported[kTexFormatARGB32]);
    EXPECT_TRUE(caps.renderTextureFormatSupported[kRTFormatARGB32]);
    EXPECT_TRUE(caps.renderTextureFormatSupported[kRTFormatRGB565]);
    EXPECT_FALSE(caps.renderTextureFormatSupported[kRTFormatDepth]);
    EXPECT_EQ(16.0f, caps.videoMemoryMB) << "unreadable physical memory keeps the default";
}

// Runs the capability set-up again on faked GL answers. The unit count has to end up within 1..8:
// 10 becomes 8, 0 becomes 1 and 4 stays. TearDown resets the capabilities this leaves behind.
TEST_F(GfxDeviceGLESDraw, CapabilityRulesUnderFakedAnswers)
{
    const struct { int units; int expected; } cases[] = { { 10, 8 }, { 0, 1 }, { 4, 4 } };
    for (const auto& c : cases)
    {
        GLESCallRecorder recorder;
        recorder.FakeInteger(GL_MAX_TEXTURE_UNITS, c.units);
        recorder.FakeString(GL_VERSION, "OpenGL ES-CM 1.1 IMGSGX535-58.6");
        recorder.FakeString(GL_RENDERER, "PowerVR SGX 535");
        testing::internal::CaptureStdout();
        InitGraphicsCapsGLES();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.expected, GetGraphicsCaps().maxTexUnits) << c.units;
        // The driver version is what follows "OpenGL ES-CM 1.1 " in the faked version string.
        EXPECT_EQ("IMGSGX535-58.6", std::string(GetGraphicsCaps().driverVersionString.c_str()));
        EXPECT_TRUE(GetGraphicsCaps().isPowerVR);
    }
}

TEST_F(GfxDeviceGLESDraw, UnlitVertexAndUniformColours)
{
    const uint8_t orange[4] = { 255, 128, 64, 255 };
    Draw(0.5f, orange);
    ExpectNear({ 255, 128, 64, 255 }, At(16, 16), "the vertex colour");
    const float blue[4] = { 0.2f, 0.4f, 0.6f, 1.0f };
    // 0.2, 0.4 and 0.6 times 255 give 51, 102 and 153. Draw is still handed orange, so a vertex
    // colour that leaked through would show at once.
    device->SetColor(blue);
    Draw(0.5f, orange, false);
    ExpectNear({ 51, 102, 153, 255 }, At(3, 29), "the uniform colour without vertex colours");
}

TEST_F(GfxDeviceGLESDraw, OneCombinerStageWithScaleTwo)
{
    const uint8_t texel[4] = { 128, 64, 32, 255 };
    UseStage(MakeTexture(texel), 0x02010100u);
    const uint8_t half[4] = { 128, 128, 255, 255 };
    // Red is 128 x 128 / 255 x 2 = 128.5, green 64 x 128 / 255 x 2 = 64.3 and blue 32 x 255 / 255
    // x 2 = 64. Alpha would reach 510 and is clamped to 255.
    Draw(0.5f, half);
    ExpectNear({ 129, 64, 64, 255 }, At(16, 16), "modulate times two");
}

TEST_F(GfxDeviceGLESDraw, DirectionalAndSpotLights)
{
    const float white[4] = { 1, 1, 1, 1 };
    const float black[4] = { 0, 0, 0, 1 };
    device->SetFFLighting(true, false, kColorMatDisabled);
    // White material colours let the ambient and light values reach the pixel unscaled.
    device->SetMaterial(white, white, black, black, 0.0f);
    const float ambient[4] = { 0.2f, 0.2f, 0.2f, 1.0f };
    device->SetAmbient(ambient);
    GfxVertexLight directional;
    directional.type = kLightDirectional;
    directional.position[2] = -1.0f;
    directional.color[0] = directional.color[1] = directional.color[2] = 0.6f;
    directional.color[3] = 1.0f;
    directional.spotAngle = -1.0f;
    device->SetLight(0, directional);
    device->DisableLights(1);
    float sent[4] = {};
    // Reads the light back from GL itself, so the check covers what was really sent. A fourth
    // component of 0 is how GL marks a light as directional.
    glGetLightfv(GL_LIGHT0, GL_POSITION, sent);
    EXPECT_EQ(1.0f, sent[2]) << "a directional light's direction goes to GL negated";
    EXPECT_EQ(0.0f, sent[3]);
    // The normal and the direction to the light are both +z, so N.L is 1 at each corner and the
    // quad is evenly lit: (0.2 + 0.6) x 255 = 204.
    Draw(0.0f, kWhite);
    ExpectNear({ 204, 204, 204, 255 }, At(2, 2), "ambient 0.2 plus N.L 1 x 0.6");
    ExpectNear({ 204, 204, 204, 255 }, At(30, 17), "directional light");

    const float none[4] = { 0, 0, 0, 1 };
    // Takes the ambient light away, so what remains comes from the spot light alone.
    device->SetAmbient(none);
    GfxVertexLight spot;
    spot.type = kLightSpot;
    spot.position[2] = 1.0f;
    spot.position[3] = 1.0f;
    spot.spotDirection[2] = -1.0f;
    spot.spotAngle = 90.0f;
    spot.color[0] = spot.color[1] = spot.color[2] = 0.6f;
    spot.color[3] = 1.0f;
    device->SetLight(0, spot);
    const float clearColor[4] = { 0, 0, 0, 0 };
    device->Clear(1, clearColor, 1.0f, 0);
    // The corners lie at 0.1 in x and y, one unit below the light. All four have the same angle to
    // the axis, so the interpolated centre equals the corner value, 0.6 x 0.990^10 x 255 = 139.
    // The quad covers about 14.4 to 17.6 in pixels, which includes the one read.
    Draw(0.0f, kWhite, true, 0.1f);
    // Per vertex, 0.1 off the axis: rho = N.L = 0.990 and GL's spot exponent 18 - 0.1 x 90 = 9,
    // so 0.6 x 0.990 x 0.990^9 (the ES 2.0 programs' smooth cone gives 151 here).
    ExpectNear({ 139, 139, 139, 255 }, At(16, 16), "spot light inside its cone");
    device->Clear(1, clearColor, 1.0f, 0);
    // Lighting is worked out per vertex. The corners are about 54.7 degrees off the axis, outside
    // the cone, so the centre is black although it lies right under the light. Alpha 255 shows
    // that the quad was drawn and not just cleared away.
    Draw(0.0f, kWhite);
    ExpectNear({ 0, 0, 0, 255 }, At(16, 16), "corners outside the 45-degree half-angle get nothing");
}

TEST_F(GfxDeviceGLESDraw, LinearFogAndAlphaTest)
{
    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.start = 0.0f;
    fog.end = 1.0f;
    fog.color[2] = fog.color[3] = 1.0f;
    device->EnableFog(fog);
    // Under the identity view, z = -0.5 lies 0.5 in front of the eye, so the fog factor is (1 -
    // 0.5) / (1 - 0) = 0.5. Half white and half blue give 0.5, 0.5, 1.
    Draw(-0.5f, kWhite);
    ExpectNear({ 128, 128, 255, 255 }, At(16, 16), "linear fog half way");
    // Switched off so that the alpha test draws below keep their own colours.
    device->DisableFog();

    const float clearColor[4] = { 0, 0, 0, 0 };
    device->Clear(1, clearColor, 1.0f, 0);
    GfxBlendState test;
    test.alphaTest = kFuncGreater;
    device->SetBlendState(device->CreateBlendState(test), 0.5f);
    const uint8_t faint[4] = { 255, 0, 0, 64 };
    // 64 / 255 is 0.251, below the reference of 0.5, so the pixel must still hold the clear, its
    // alpha of 0 included. The second quad has 192 / 255 = 0.753 and passes.
    Draw(0.5f, faint);
    ExpectNear({ 0, 0, 0, 0 }, At(16, 16), "alpha 0.25 is discarded");
    const uint8_t strong[4] = { 0, 255, 0, 192 };
    Draw(0.5f, strong);
    ExpectNear({ 0, 255, 0, 192 }, At(16, 16), "alpha 0.75 passes");
}

// Clears an 8 x 8 render texture to green, checks it by reading it back, then returns to the
// default framebuffer and draws the texture on an immediate-mode quad.
TEST_F(GfxDeviceGLESDraw, ImmediateQuadsAndARenderTexture)
{
    const TextureID target = device->CreateTextureID();
    RenderSurfaceHandle colorSurface = device->CreateRenderColorSurface(target, 8, 8, 1, kTexDim2D, kRTFormatARGB32, 0);
    RenderSurfaceHandle depthSurface = device->CreateRenderDepthSurface(0, 8, 8, 1, kDepthFormat16, 0);
    ASSERT_NE(nullptr, colorSurface);
    device->SetRenderTargets(1, &colorSurface, depthSurface, 0);
    device->SetViewport(0, 0, 8, 8);
    const float green[4] = { 0, 1, 0, 1 };
    device->Clear(3, green, 1.0f, 0);
    Image readBack(8, 8, kTexFormatRGBA32);
    ASSERT_TRUE(device->ReadbackImage(readBack, 0, 0, 8, 8, 0, 0));
    // Byte 1 is the green channel of the first RGBA pixel.
    EXPECT_EQ(255, readBack.GetImageData()[1]) << "the render texture holds the clear";
    RenderSurfaceHandle none = nullptr;
    // The texture has to stop being the render target before it is sampled. The viewport is set
    // back as well, because it was shrunk to 8 x 8.
    device->SetRenderTargets(1, &none, nullptr, 0);
    device->SetViewport(0, 0, kSize, kSize);

    // The render texture on a quad drawn in immediate mode, replacing the vertex colour.
    UseStage(target, 0x00010000u);
    device->ImmediateBegin(kPrimitiveQuads);
    const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
    for (const auto& c : corners)
    {
        // The vertices are red, so a stage that did not replace the vertex colour would show red
        // in place of green. Colour and coordinates come before ImmediateVertex, which copies
        // them.
        device->ImmediateColor(1, 0, 0, 1);
        device->ImmediateTexCoordAll((c[0] + 1) * 0.5f, (c[1] + 1) * 0.5f, 0);
        device->ImmediateVertex(c[0], c[1], 0);
    }
    device->ImmediateEnd();
    ExpectNear({ 0, 255, 0, 255 }, At(10, 20), "the render texture's green");
    // The surfaces are kept until the quad is drawn, because it samples the texture behind the
    // colour surface.
    device->DestroyRenderSurface(colorSurface);
    device->DestroyRenderSurface(depthSurface);
}

TEST_F(GfxDeviceGLESDraw, UploadsDecompressAndConvertWhatTheDeviceLacks)
{
    // DXT1 is decompressed: one 4x4 block of white (colour 0 = 0xFFFF, indices 0).
    const uint8_t block[8] = { 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0 };
    const TextureID dxt = device->CreateTextureID();
    // Reading the error also clears it, so the check after the upload reports only what the upload
    // itself caused.
    EXPECT_EQ(GLenum(GL_NO_ERROR), g_GLES2.GetError()) << "before the upload";
    testing::internal::CaptureStdout();
    device->UploadTexture2D(dxt, kTexDim2D, block, 8, 4, 4, kTexFormatDXT1, 1, 0, 0, 0, 0);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("WARNING: DXT texture format is not supported"));
    EXPECT_EQ(GLenum(GL_NO_ERROR), g_GLES2.GetError());
    // ARGB32 is converted: alpha first in the source.
    const uint8_t argb[4] = { 255, 10, 200, 30 };
    const TextureID converted = device->CreateTextureID();
    device->UploadTexture2D(converted, kTexDim2D, argb, 4, 1, 1, kTexFormatARGB32, 1, 0, 0, 0, 0);
    device->SetTextureParams(converted, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
    UseStage(converted, 0x00010000u);
    Draw(0.5f, kWhite);
    ExpectNear({ 10, 200, 30, 255 }, At(16, 16), "the ARGB texel as RGBA");
    // BGRA32 through the extension's own internal format keeps red and blue in place.
    const uint8_t bgra[4] = { 30, 200, 10, 255 };
    const TextureID swapped = device->CreateTextureID();
    device->UploadTexture2D(swapped, kTexDim2D, bgra, 4, 1, 1, kTexFormatBGRA32, 1, 0, 0, 0, 0);
    device->SetTextureParams(swapped, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
    // Only the texture changes. The combiner stage and the uv transform that UseStage set are
    // still in force.
    device->SetTexture(kShaderFragment, 0, 0, swapped, kTexDim2D, 0.0f);
    Draw(0.5f, kWhite);
    ExpectNear({ 10, 200, 30, 255 }, At(16, 16), "the BGRA texel");
    // A dimension other than 2D is refused.
    testing::internal::CaptureStdout();
    device->UploadTexture2D(converted, kTexDimCUBE, argb, 4, 1, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    device->UploadTextureCube(converted, argb, 4, 4, 1, kTexFormatRGBA32, 1, 0, 0);
    // One capture covers both refused calls, so each message is looked for separately in the same
    // text.
    const std::string errors = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, errors.find("Incorrect texture dimension! (dimension = 4)"));
    EXPECT_NE(std::string::npos, errors.find("Cube textures are not supported by OpenGLES!"));
    device->DeleteTexture(dxt);
    // Once the texture is deleted, its id no longer maps to a GL name, and the lookup gives 0.
    EXPECT_EQ(0u, device->GetNativeTexturePointer(dxt));
}

TEST_F(GfxDeviceGLESDraw, ObjectLinearCoordinatesOfABufferedMeshComeFromItsPositions)
{
    // A red and a green texel side by side; object-linear generation maps x -1..1 to u 0..1. The
    // mesh keeps its vertices in a GL buffer (the positions at byte offset 0), and its own uv all
    // point at the green texel: a generation that skipped the positions shows green everywhere.
    const uint8_t texels[8] = { 255, 0, 0, 255, 0, 255, 0, 255 };
    const TextureID texture = device->CreateTextureID();
    device->UploadTexture2D(texture, kTexDim2D, texels, 8, 2, 1, kTexFormatRGBA32, 1, 0, 0, 0, 0);
    device->SetTextureParams(texture, kTexDim2D, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
    UseStage(texture, 0x00010000u);
    // The matrix is stored by columns with the translation in elements 12 and 13, so u = 0.5x +
    // 0.5: x = -1 gives 0 and x = 1 gives 1.
    const float objectToUV[16] = { 0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0.5f, 0.5f, 0, 1 };

    struct Vertex { float position[3]; float uv[2]; };
    static Vertex vertices[4] = { { { -1, -1, 0 }, { 0.75f, 0.5f } }, { { 1, -1, 0 }, { 0.75f, 0.5f } },
        { { 1, 1, 0 }, { 0.75f, 0.5f } }, { { -1, 1, 0 }, { 0.75f, 0.5f } } };
    static uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
    GLESVBO* vbo = static_cast<GLESVBO*>(device->CreateVBO());
    VertexUploadInfo data = {};
    data.channels[kShaderChannelVertex] = ChannelInfo { 0, 0, kChannelFormatFloat, 3 };
    data.channels[kShaderChannelTexCoord0] = ChannelInfo { 0, 12, kChannelFormatFloat, 2 };
    // One stream holds both channels, with 20 bytes per vertex: 12 of position, then 8 of uv,
    // which is why the uv channel starts at offset 12.
    data.streams[0] = StreamInfo { (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0), 0, 0, 20, 0 };
    data.buffer = reinterpret_cast<uint8_t*>(vertices);
    data.bufferSize = sizeof(vertices);
    data.vertexCount = 4;
    vbo->SetVertexData(data);
    vbo->SetIndexData(IndexUploadInfo { indices, 6, 1u << kPrimitiveTriangles });
    // The scene is only meaningful for a mesh kept in a GL buffer, where the pointers handed to
    // SetupClientArrays are byte offsets. Otherwise the test stops here.
    ASSERT_TRUE(vbo->ShouldKeepGLBuffer());
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    // The mesh's own uv is bound on purpose: SetupClientArrays first points unit 0 at it, and
    // generation then has to override that pointer.
    channels.Bind(kShaderChannelTexCoord0, kVertexCompTexCoord0);

    for (const TexGenMode mode : { kTexGenObject, kTexGenEyeLinear })
    {
        SCOPED_TRACE(mode == kTexGenObject ? "object linear" : "eye linear (view and world are the identity)");
        const float black[4] = { 0, 0, 0, 0 };
        // Without this clear, the second mode could pass on the pixels left by the first.
        device->Clear(1, black, 1.0f, 0);
        device->SetTextureTransform(0, kTexDim2D, mode, false, objectToUV);
        vbo->DrawRange(channels, 0, 6, kPrimitiveTriangles, 0, 4);
        // The pixel centres are at 8.5 / 32 = 0.27 and 24.5 / 32 = 0.77 in u, well away from the
        // border between the two texels at 0.5.
        ExpectNear({ 255, 0, 0, 255 }, At(8, 16), "the left half samples u < 0.5");
        ExpectNear({ 0, 255, 0, 255 }, At(24, 16), "the right half samples u > 0.5");
    }
    // Turns generation off again, so unit 0 is back on plain uv before the mesh is deleted.
    device->SetTextureTransform(0, kTexDim2D, kTexGenDisabled, true, kIdentity);
    device->DeleteVBO(vbo);
}

TEST_F(GfxDeviceGLESDraw, ReadsOfAnIncompleteFramebufferFailAndWriteNothing)
{
    GLuint empty = 0;
    g_GLES1.GenFramebuffersOES(1, &empty);
    // A framebuffer with nothing attached is incomplete, which makes reads from it fail.
    g_GLES1.BindFramebufferOES(GL_FRAMEBUFFER_OES, empty);
    ASSERT_NE(GLenum(GL_FRAMEBUFFER_COMPLETE_OES), g_GLES1.CheckFramebufferStatusOES(GL_FRAMEBUFFER_OES));
    Image readBack(4, 4, kTexFormatRGBA32);
    // Fills the 4 x 4 x 4 = 64 bytes with a pattern, so that a read which wrote anything else,
    // even zeros, is noticed below.
    memset(readBack.GetImageData(), 0xAB, 4 * 4 * 4);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(device->ReadbackImage(readBack, 0, 0, 4, 4, 0, 0));
    std::vector<uint8_t> frame(4 * 4 * 4, 0xAB);
    EXPECT_FALSE(device->CaptureScreenshot(0, 0, 4, 4, frame.data()));
    const std::string errors = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, errors.find("Reading pixels from the frame buffer failed")) << errors;
    for (int i = 0; i < 4 * 4 * 4; ++i)
        ASSERT_EQ(0xAB, readBack.GetImageData()[i]) << "the image keeps what it held, byte " << i;
    // The fixture's framebuffer is bound again before the empty one is deleted, as deleting the
    // bound one would leave the binding at 0.
    g_GLES1.BindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
    g_GLES1.DeleteFramebuffersOES(1, &empty);
    // Neither the refused reads nor the clean-up may leave a GL error behind for later calls to
    // pick up.
    EXPECT_EQ(GLenum(GL_NO_ERROR), g_GLES2.GetError());
}
