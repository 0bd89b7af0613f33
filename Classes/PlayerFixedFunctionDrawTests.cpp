// Fixed-function draws on the device the player's start-up makes (StartEngine through
// CreateGfxDevice), into a 32 x 32 target, checked by their pixels.
#include "Classes/RecordingPlayer.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/opengles20/GLES2VBO.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Platform/GL/GLESFunctions.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
    // Clip coordinates map to pixels as (c + 1) x 16, so clip 0 falls on the edge between pixels
    // 15 and 16, and pixel 16 has its centre at clip 0.031.
    const int kSize = 32;
    // Reads the same by rows or by columns, so the storage order of the matrix parameters does not
    // matter.
    const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };

    struct Pixel
    {
        int r, g, b, a;
    };

    // Two triangles over the whole target at depth z, with one colour, normal +z and uvs 0..1.
    struct Quad
    {
        float positions[6][3];
        uint8_t colors[6][4];
        float normals[6][3];
        float uvs[6][2];

        // half shrinks only the positions. With 0.1 the quad spans 14.4 to 17.6 in pixels, so it
        // fills pixels 14 to 17 on each axis, and its uvs still run from 0 to 1.
        Quad(float z, const uint8_t color[4], float half = 1.0f)
        {
            // Both triangles run counter-clockwise and share the diagonal from (-1, -1) to (1, 1).
            const float corners[6][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, -1 }, { 1, 1 }, { -1, 1 } };
            for (int i = 0; i < 6; ++i)
            {
                positions[i][0] = corners[i][0] * half;
                positions[i][1] = corners[i][1] * half;
                positions[i][2] = z;
                memcpy(colors[i], color, 4);
                normals[i][0] = normals[i][1] = 0.0f;
                normals[i][2] = 1.0f;
                uvs[i][0] = (corners[i][0] + 1.0f) * 0.5f;
                uvs[i][1] = (corners[i][1] + 1.0f) * 0.5f;
            }
        }
    };

    class PlayerFixedFunctionDraw : public ::testing::Test
    {
    protected:
        // A fatal assertion here makes gtest skip the test body but still run TearDown. The order
        // matters: player, engine, device, render target, and last the device state that the draws
        // rely on.
        void SetUp() override
        {
            RecordingPlayerOptions options;
            options.useRealGfxDevice = true;
            InstallRecordingPlayer(options);
            // Start-up output is captured and dropped. The capture ends before the assertion, so a
            // failure message still reaches the real stdout.
            testing::internal::CaptureStdout();
            const bool started = StartEngine("/b");
            testing::internal::GetCapturedStdout();
            ASSERT_TRUE(started);
            // The cast gives null both for no device and for a device of another class, so one
            // check covers both.
            device = dynamic_cast<GfxDeviceGLES20*>(GetCurrentGfxDevice());
            ASSERT_NE(nullptr, device) << "the start-up path made the ES 2.0 device";
            glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glGenRenderbuffers(1, &color);
            glBindRenderbuffer(GL_RENDERBUFFER, color);
            // Eight bits per channel let the tests compare to within one step. No depth buffer is
            // attached, so draws can never reject each other by depth.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, kSize, kSize);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
            ASSERT_EQ(GLenum(GL_FRAMEBUFFER_COMPLETE), glCheckFramebufferStatus(GL_FRAMEBUFFER));
            // The binds above were raw GL calls that went past the device, so it has to drop what
            // it remembers of the GL state before it is used again.
            device->InvalidateState();
            device->SetViewport(0, 0, kSize, kSize);
            // Alpha is 0 here, so an untouched pixel reads { 0, 0, 0, 0 } and can be told from one
            // that was drawn in opaque black.
            const float black[4] = { 0, 0, 0, 0 };
            device->Clear(1, black, 1.0f, 0);
            // The default blend state with reference 0 lets draws replace the target's colour. The
            // alpha test swaps in its own state.
            device->SetBlendState(device->CreateBlendState(GfxBlendState()), 0.0f);
            GfxRasterState noCulling;
            noCulling.cullMode = kCullOff;
            device->SetRasterState(device->CreateRasterState(noCulling));
            GfxDepthState noDepth;
            // Tests draw several quads at the same z, and each must replace the one before, so the
            // depth comparison always passes and nothing is written.
            noDepth.depthFunc = kFuncAlways;
            noDepth.depthWrite = 0;
            device->SetDepthState(device->CreateDepthState(noDepth));
        }

        // The GL names are deleted while the player is still installed. glDelete calls ignore the
        // name 0, which the members hold until SetUp has filled them.
        void TearDown() override
        {
            for (GLuint texture : textures)
                glDeleteTextures(1, &texture);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &framebuffer);
            glDeleteRenderbuffers(1, &color);
            ResetTextureIDMap();
            UninstallRecordingPlayer();
        }

        // The quad through the device's draw preparation, from client arrays.
        void Draw(const Quad& quad, bool colors, bool normalsAsTexCoord = false)
        {
            // With a buffer bound, the pointers below would be taken as offsets into it and not as
            // client memory.
            glBindBuffer(GL_ARRAY_BUFFER, 0);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, quad.positions);
            if (colors)
            {
                // Normalised bytes reach the shader as value / 255, so 128 becomes 0.502. When
                // colors is false, slot 1 stays disabled and the quad's own colours have no
                // effect.
                glEnableVertexAttribArray(1);
                glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, quad.colors);
            }
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 0, quad.normals);
            glEnableVertexAttribArray(3);
            // Reflection needs the normal as the stage's input, so slot 3 then gets three
            // components per vertex in place of two.
            if (normalsAsTexCoord)
                glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, 0, quad.normals);
            else
                glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 0, quad.uvs);
            // This must precede BeforeDrawCall: whether vertex colours are present is part of the
            // key that selects the program, as the program count in the first test shows.
            device->SetVertexColorsPresent(colors);
            device->BeforeDrawCall(false);
            glDrawArrays(GL_TRIANGLES, 0, 6);
            // Left enabled, the slots would keep pointing into a quad that is gone, and a later
            // draw that sets up its own attributes could read from them.
            for (GLuint attribute = 0; attribute < 4; ++attribute)
                glDisableVertexAttribArray(attribute);
        }

        // Reads from the framebuffer bound at the time, with y counted from the bottom row.
        // glReadPixels waits for earlier draws to finish, so no explicit flush is needed.
        Pixel At(int x, int y)
        {
            uint8_t rgba[4] = {};
            glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
            return Pixel { rgba[0], rgba[1], rgba[2], rgba[3] };
        }

        // A texture of the given target with one RGBA texel per face (or one face), known to the device.
        TextureID MakeTexture(GLenum target, const std::vector<std::array<uint8_t, 4>>& faces)
        {
            GLuint name = 0;
            glGenTextures(1, &name);
            // Recorded at once, so that TearDown deletes the name whatever happens later in the
            // test.
            textures.push_back(name);
            glBindTexture(target, name);
            for (size_t i = 0; i < faces.size(); ++i)
            {
                // The face constants are consecutive in the order +X, -X, +Y, -Y, +Z, -Z, so index
                // 4 is the +Z face.
                const GLenum face = target == GL_TEXTURE_CUBE_MAP ? GLenum(GL_TEXTURE_CUBE_MAP_POSITIVE_X + i) : target;
                glTexImage2D(face, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, faces[i].data());
            }
            const TextureID id = device->CreateTextureID();
            // The device knows textures by its own id, so the id must be tied to the GL name
            // before parameters are set or the texture is bound through it.
            device->RegisterNativeTexture(id, name);
            device->InvalidateState();
            const TextureDimension dim = target == GL_TEXTURE_CUBE_MAP ? kTexDimCUBE : kTexDim2D;
            device->SetTextureParams(id, dim, kTexFilterNearest, kTexWrapClamp, 1, false, 0);
            return id;
        }

        // One combiner stage on unit 0 bound to the texture, with its transform.
        void UseStage(TextureID texture, TextureDimension dim, uint32_t word, TexGenMode texGen)
        {
            ShaderLang::PassTextureStages stage;
            stage.colorCombiner = stage.alphaCombiner = word;
            combiners = device->CreateTextureCombiners(1, &stage);
            ASSERT_TRUE(combiners.IsValid());
            device->SetTextureCombiners(combiners, nullptr);
            device->SetTexture(kShaderFragment, 0, 0, texture, dim, 0.0f);
            device->SetTextureTransform(0, dim, texGen, true, kIdentity);
        }

        GfxDeviceGLES20* device = nullptr;
        GLuint framebuffer = 0, color = 0;
        std::vector<GLuint> textures;
        // TearDown does not release this, so a test that fills it, directly or through UseStage,
        // deletes it at its end.
        TextureCombinersHandle combiners;
    };

    // One step of tolerance absorbs rounding to eight bits: 0.6 x 0.990 x 255 is about 151.5 and
    // may be stored as 151 or 152.
    void ExpectNear(const Pixel& expected, const Pixel& actual, const char* what)
    {
        EXPECT_NEAR(expected.r, actual.r, 1) << what;
        EXPECT_NEAR(expected.g, actual.g, 1) << what;
        EXPECT_NEAR(expected.b, actual.b, 1) << what;
        EXPECT_NEAR(expected.a, actual.a, 1) << what;
    }

    const uint8_t kWhite[4] = { 255, 255, 255, 255 };
}

TEST_F(PlayerFixedFunctionDraw, UnlitVertexAndUniformColours)
{
    const uint8_t orange[4] = { 255, 128, 64, 255 };
    Draw(Quad(0.5f, orange), true);
    ExpectNear({ 255, 128, 64, 255 }, At(16, 16), "the vertex colour");
    const float blue[4] = { 0.2f, 0.4f, 0.6f, 1.0f };
    // Scaled by 255 this gives 51, 102 and 153. The orange quad drawn next has its colour array
    // off, so its own colour must not show.
    device->SetColor(blue);
    Draw(Quad(0.5f, orange), false);
    ExpectNear({ 51, 102, 153, 255 }, At(3, 29), "the uniform colour without vertex colours");
    int programs = 0, vertexShaders = 0, fragmentShaders = 0;
    device->GetFixedFunctionCacheSizes(programs, vertexShaders, fragmentShaders);
    // One program is for the key with vertex colours and one for the key without. The third draw
    // repeats the second key and must add none.
    EXPECT_EQ(2, programs);
    Draw(Quad(0.5f, orange), false);
    int again = 0;
    device->GetFixedFunctionCacheSizes(again, vertexShaders, fragmentShaders);
    EXPECT_EQ(programs, again) << "the same state draws with the cached program";
    EXPECT_EQ(1, fragmentShaders) << "both keys share the fragment half";
}

TEST_F(PlayerFixedFunctionDraw, DirectionalAndSpotLights)
{
    const float white[4] = { 1, 1, 1, 1 };
    const float black[4] = { 0, 0, 0, 1 };
    device->SetFFLighting(true, false, kColorMatDisabled);
    // White leaves the ambient and light colours unscaled, and black adds nothing, so the expected
    // values follow from the lights alone.
    device->SetMaterial(white, white, black, black, 0.0f);
    const float ambient[4] = { 0.2f, 0.2f, 0.2f, 1.0f };
    device->SetAmbient(ambient);
    device->SetViewMatrix(kIdentity);

    GfxVertexLight directional;
    directional.type = kLightDirectional;
    directional.position[2] = -1.0f;   // shines along -z, towards the quad's normal
    directional.color[0] = directional.color[1] = directional.color[2] = 0.6f;
    directional.color[3] = 1.0f;
    device->SetLight(0, directional);
    // Lights from index 1 upwards go off and light 0 stays on.
    device->DisableLights(1);
    Draw(Quad(0.0f, kWhite), true);
    ExpectNear({ 204, 204, 204, 255 }, At(2, 2), "ambient 0.2 plus N.L 1 x 0.6, the same everywhere");
    ExpectNear({ 204, 204, 204, 255 }, At(30, 17), "directional light");

    const float none[4] = { 0, 0, 0, 1 };
    // Ambient goes to zero so that the spot light is the only source of brightness below.
    device->SetAmbient(none);
    GfxVertexLight spot;
    spot.type = kLightSpot;
    spot.position[2] = 1.0f;
    spot.spotDirection[2] = -1.0f;   // pointing down -z at the quad
    // This is the full opening angle, so the cone ends 45 degrees from its axis.
    spot.spotAngle = 90.0f;
    spot.range = 10.0f;
    spot.color[0] = spot.color[1] = spot.color[2] = 0.6f;
    spot.color[3] = 1.0f;
    device->SetLight(0, spot);
    device->DisableLights(1);
    const float clearColor[4] = { 0, 0, 0, 0 };
    // The earlier quad left opaque grey everywhere. Without this clear, the corner pixel checked
    // below would not read as untouched.
    device->Clear(1, clearColor, 1.0f, 0);
    // Lighting is per vertex: a small quad whose corners lie inside the cone, 0.1 off the axis.
    Draw(Quad(0.0f, kWhite, 0.1f), true);
    // The cone is fully on there (rho 0.990 against cos 45); N.L = 0.990 of 0.6.
    ExpectNear({ 151, 151, 151, 255 }, At(16, 16), "spot light inside its cone");
    ExpectNear({ 0, 0, 0, 0 }, At(0, 0), "not drawn");
    device->Clear(1, clearColor, 1.0f, 0);
    // Each corner is seen from the light at cos 1 / sqrt(3) = 0.577, about 54.7 degrees off the
    // axis and below cos 45 = 0.707. All the vertices are black, so the centre is too, although it
    // lies on the axis. Alpha 255 proves that the quad was drawn.
    Draw(Quad(0.0f, kWhite), true);
    ExpectNear({ 0, 0, 0, 255 }, At(16, 16), "corners outside the 45-degree half-angle get nothing");
}

TEST_F(PlayerFixedFunctionDraw, OneCombinerStageWithScaleTwo)
{
    // With a single texel, uvs and filtering cannot change the sampled value.
    const TextureID texture = MakeTexture(GL_TEXTURE_2D, { { 128, 64, 32, 255 } });
    // texture x previous x 2
    UseStage(texture, kTexDim2D, 0x02010100u, kTexGenDisabled);
    // Blue is full, so the third channel shows the texture value merely doubled. Alpha would be 1
    // x 1 x 2 and is clamped to 1.
    const uint8_t half[4] = { 128, 128, 255, 255 };
    Draw(Quad(0.5f, half), true);
    // 128/255 x 128/255 x 2 = 0.504; 64/255 x 0.502 x 2 = 0.252; 32/255 x 1 x 2 = 0.251
    ExpectNear({ 129, 64, 64, 255 }, At(16, 16), "modulate times two");
    device->DeleteTextureCombiners(combiners);
}

TEST_F(PlayerFixedFunctionDraw, LinearFogAndItsBuiltins)
{
    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.start = 0.0f;
    fog.end = 1.0f;
    fog.color[2] = fog.color[3] = 1.0f;
    device->EnableFog(fog);
    Draw(Quad(0.5f, kWhite), true);
    // clip z 0.5: fog factor -0.5 + 1 = 0.5 of white, the rest the blue fog colour.
    ExpectNear({ 128, 128, 255, 255 }, At(16, 16), "linear fog");

    // This is a reference and not a copy, so each check below sees the values as they stand after
    // the latest EnableFog and BeforeDrawCall.
    const BuiltinShaderVector& params = device->GetBuiltinParamValues().GetVector(117);
    fog.start = 10.0f;
    fog.end = 20.0f;
    device->EnableFog(fog);
    device->BeforeDrawCall(false);
    // For linear fog z is -1 / (end - start) = -1 / 10 and w is end / (end - start) = 20 / 10. The
    // factor z x distance + w is then 1 at distance 10 and 0 at 20.
    EXPECT_NEAR(-0.1f, params.z, 1e-6f);
    EXPECT_NEAR(2.0f, params.w, 1e-6f);
    // An empty range would divide by zero, so both parameters are expected to be exactly 0.
    fog.start = fog.end;
    device->EnableFog(fog);
    device->BeforeDrawCall(false);
    EXPECT_EQ(0.0f, params.z);
    EXPECT_EQ(0.0f, params.w);
    fog.mode = kFogExp;
    fog.density = 0.5f;
    device->EnableFog(fog);
    device->BeforeDrawCall(false);
    // x is density / sqrt(ln 2) = 0.5 / 0.83255 and y is density / ln 2 = 0.5 / 0.69315. These
    // turn base-e falloff into powers of two, x for the squared form and y for the plain one.
    EXPECT_NEAR(0.6005612f, params.x, 1e-6f);
    EXPECT_NEAR(0.7213475f, params.y, 1e-6f);
    device->DisableFog();
    device->BeforeDrawCall(false);
    EXPECT_NEAR(0.6005612f, params.x, 1e-6f) << "without fog the parameters keep their values";
}

TEST_F(PlayerFixedFunctionDraw, AlphaTestDiscardsAtOrBelowTheReference)
{
    GfxBlendState test;
    // Greater fails on equality, so an alpha equal to the reference is dropped as well.
    test.alphaTest = kFuncGreater;
    device->SetBlendState(device->CreateBlendState(test), 0.5f);
    const uint8_t faint[4] = { 255, 0, 0, 64 };
    // 64 / 255 is 0.251, below 0.5, so the pixel keeps the clear value. This draw has to come
    // first, as the passing one would cover the evidence.
    Draw(Quad(0.5f, faint), true);
    ExpectNear({ 0, 0, 0, 0 }, At(16, 16), "alpha 0.25 is discarded");
    const uint8_t strong[4] = { 0, 255, 0, 192 };
    Draw(Quad(0.5f, strong), true);
    ExpectNear({ 0, 255, 0, 192 }, At(16, 16), "alpha 0.75 passes");
    // The reference given to SetBlendState arrives in the w component.
    EXPECT_EQ(0.5f, device->GetBuiltinParamValues().GetVector(115).w) << "_glesAlphaTestReference";
}

TEST_F(PlayerFixedFunctionDraw, CubeMapStageWithReflection)
{
    // +X, -X, +Y, -Y, +Z, -Z
    const TextureID cube = MakeTexture(GL_TEXTURE_CUBE_MAP,
        { { 255, 0, 0, 255 }, { 0, 255, 0, 255 }, { 0, 0, 255, 255 }, { 255, 255, 0, 255 }, { 255, 0, 255, 255 },
            { 0, 255, 255, 255 } });
    // replace with the texture
    UseStage(cube, kTexDimCUBE, 0x01010000u, kTexGenCubeReflect);
    // With an identity view the eye sits at the origin and looks down -z, so a vertex position is
    // also the ray from the eye to it.
    device->SetViewMatrix(kIdentity);
    // The quad at z -0.5 facing +z: the eye ray reflects towards +z in the middle and towards
    // -x near the left edge. The normal feeds the stage's coordinates.
    Draw(Quad(-0.5f, kWhite), true, true);
    // The pixel centre is at x = y = 0.031, so the ray (0.031, 0.031, -0.5) reflects to (0.031,
    // 0.031, 0.5), where z is the largest component.
    ExpectNear({ 255, 0, 255, 255 }, At(16, 16), "the +z face");
    // Here x is -0.969, so the reflected ray is (-0.969, 0.031, 0.5). Its largest component is -x,
    // which selects the second face.
    ExpectNear({ 0, 255, 0, 255 }, At(0, 16), "the -x face");
    device->DeleteTextureCombiners(combiners);
}

// The three ways geometry reaches the fixed-function path: immediate mode, a mesh's vertex
// buffer (quads, through its VAO the second time) and a dynamic chunk.
TEST_F(PlayerFixedFunctionDraw, ImmediateMeshAndDynamicGeometry)
{
    const float clearColor[4] = { 0, 0, 0, 0 };
    device->ImmediateBegin(kPrimitiveQuads);
    // Set once before the vertices, the colour applies to all four of them.
    device->ImmediateColor(1.0f, 0.0f, 0.0f, 1.0f);
    for (const float* corner : { (const float[2]) { -1, -1 }, (const float[2]) { 0, -1 }, (const float[2]) { 0, 1 }, (const float[2]) { -1, 1 } })
        device->ImmediateVertex(corner[0], corner[1], 0.5f);
    device->ImmediateEnd();
    ExpectNear({ 255, 0, 0, 255 }, At(8, 16), "the immediate quad covers the left half");
    ExpectNear({ 0, 0, 0, 0 }, At(24, 16), "and only that");

    // The position takes 12 bytes and the colour 4. The channel offsets 0 and 12, the stride of 16
    // and the cast of the chunk memory further down all depend on this layout.
    struct Vertex { float position[3]; uint8_t color[4]; };
    const Vertex vertices[4] = { { { -1, -1, 0.5f }, { 0, 255, 0, 255 } }, { { 1, -1, 0.5f }, { 0, 255, 0, 255 } },
        { { 1, 1, 0.5f }, { 0, 255, 0, 255 } }, { { -1, 1, 0.5f }, { 0, 255, 0, 255 } } };
    const uint16_t quad[4] = { 0, 1, 2, 3 };
    VertexUploadInfo data = {};
    data.channels[kShaderChannelVertex] = ChannelInfo { 0, 0, kChannelFormatFloat, 3 };
    data.channels[kShaderChannelColor] = ChannelInfo { 0, 12, kChannelFormatColor, 1 };
    data.streams[0].channelMask = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    data.streams[0].stride = sizeof(Vertex);
    // The buffer field is not const, hence the cast. The array must stay alive until SetVertexData
    // has been called.
    data.buffer = const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(vertices));
    data.vertexCount = 4;
    VBO* vbo = device->CreateVBO();
    ASSERT_NE(nullptr, vbo);
    vbo->SetVertexData(data);
    // The last field is a mask of the topologies that the indices are used with. OpenGL ES 2.0 has
    // no quad primitive, so the buffer has to know that these four indices form a quad.
    vbo->SetIndexData(IndexUploadInfo { quad, 4, 1u << kPrimitiveQuads });
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    channels.Bind(kShaderChannelColor, kVertexCompColor);
    for (int pass = 0; pass < 2; ++pass)
    {
        // Clearing in each pass keeps the second check from succeeding on pixels left by the
        // first.
        device->Clear(1, clearColor, 1.0f, 0);
        vbo->DrawRange(channels, 0, 4, kPrimitiveQuads, 0, 4);
        ExpectNear({ 0, 255, 0, 255 }, At(24, 8), pass == 0 ? "the mesh's quad" : "the mesh's quad through its VAO");
    }
    device->DeleteVBO(vbo);

    device->Clear(1, clearColor, 1.0f, 0);
    DynamicVBO& dynamic = device->GetDynamicVBO();
    void* chunkVertices = nullptr;
    void* chunkIndices = nullptr;
    // The mask is the one used for the mesh, so the chunk has the layout of Vertex. Four vertices
    // and no indices are requested, as the quad mode needs none from the caller.
    ASSERT_TRUE(dynamic.AcquireChunk(data.streams[0].channelMask, 4, 0, DynamicVBO::kDrawQuads, &chunkVertices, &chunkIndices));
    Vertex* out = static_cast<Vertex*>(chunkVertices);
    for (int i = 0; i < 4; ++i)
    {
        out[i] = vertices[i];
        // Green becomes magenta while alpha stays 255, so the result cannot be mistaken for the
        // mesh's quad.
        out[i].color[0] = 255;
        out[i].color[1] = 0;
        out[i].color[2] = 255;
    }
    // The counts actually written are handed over before DrawChunk, which draws the submitted
    // chunk.
    dynamic.SubmitChunk(4, 0);
    dynamic.DrawChunk(channels);
    ExpectNear({ 255, 0, 255, 255 }, At(5, 27), "the dynamic chunk");
}

TEST_F(PlayerFixedFunctionDraw, AMeshsSubMeshesDrawThroughItsDeviceBuffer)
{
    // Left half: two triangles in sub-mesh 0, blue; right half: a strip in sub-mesh 1, yellow.
    Mesh* mesh = KESTO_NEW(Mesh, kMemBaseObject)(kMemBaseObject, kRegisterNow);
    Object::AllocateInstanceID(mesh);
    const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelColor);
    mesh->ResizeVerticesWithDefaultLayouts(8, channels);
    // The iterators point into the mesh's vertex storage, so they are taken only after the resize
    // has set its size and layout.
    StrideIterator<Vector3f> position = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<ColorRGBA32> vertexColor = mesh->GetVertexData().MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    // Vertices 0 to 3 go round the left half, and 4 to 7 zigzag over the right half as a strip
    // needs. The edge at x = 0 is stored twice because its two sides have different colours.
    const float xs[8] = { -1, 0, 0, -1, 0, 1, 0, 1 };
    const float ys[8] = { -1, -1, 1, 1, -1, -1, 1, 1 };
    for (int v = 0; v < 8; ++v)
    {
        position[v] = Vector3f(xs[v], ys[v], 0.5f);
        vertexColor[v] = v < 4 ? ColorRGBA32(0, 0, 255, 255) : ColorRGBA32(255, 255, 0, 255);
    }
    const uint16_t indices[10] = { 0, 1, 2, 0, 2, 3, 4, 5, 6, 7 };
    // The index buffer is sized in bytes: 10 indices of 2 bytes make 20.
    mesh->GetIndexBuffer().resize_uninitialized(sizeof(indices));
    memcpy(mesh->GetIndexBuffer().data(), indices, sizeof(indices));
    // The mesh already has sub-mesh 0. Only its counts are set, and its other fields keep their
    // defaults, a triangle list from the start of the buffer.
    mesh->GetSubMeshes()[0].indexCount = 6;
    mesh->GetSubMeshes()[0].vertexCount = 4;
    SubMesh strip;
    // The strip begins after the six triangle indices, 6 x 2 = 12 bytes in. Its indices 4 to 7
    // count from the start of the vertex buffer, not from firstVertex.
    strip.firstByte = 12;
    strip.indexCount = 4;
    strip.topology = kPrimitiveTriangleStrip;
    strip.firstVertex = 4;
    strip.vertexCount = 4;
    mesh->GetSubMeshes().push_back(strip);
    // This comes after the vertices, indices and sub-meshes are complete, because it builds the
    // device buffer from them.
    mesh->AwakeAfterLoad(4);

    VBO* vbo = mesh->GetDrawBuffer(channels);
    ASSERT_NE(nullptr, dynamic_cast<GLES2VBO*>(vbo)) << "the awake made the device's own buffer";
    ChannelAssigns assigns;
    assigns.Bind(kShaderChannelVertex, kVertexCompVertex);
    assigns.Bind(kShaderChannelColor, kVertexCompColor);
    // These draws bypass the fixture's Draw, so the test itself must say that vertex colours are
    // present.
    device->SetVertexColorsPresent(true);
    for (const SubMesh& sub : mesh->GetSubMeshes())
        vbo->DrawRange(assigns, sub.firstByte, sub.indexCount, GfxPrimitiveType(sub.topology), sub.firstVertex, sub.vertexCount);

    ExpectNear({ 0, 0, 255, 255 }, At(5, 16), "the triangle sub-mesh covers the left half");
    ExpectNear({ 255, 255, 0, 255 }, At(26, 16), "the strip sub-mesh covers the right half");

    // The buffer came from the mesh, so it is not deleted here with DeleteVBO, and the mesh goes
    // only after the last draw from it.
    DestroySingleObject(mesh);
}

// The shader language's default shader: its one pass combines the constant magenta.
TEST_F(PlayerFixedFunctionDraw, TheDefaultShadersPassDrawsMagenta)
{
    ShaderLang::IntShader* shader = Shader::GetDefaultParsedShader();
    // These checks guard the accesses to sub-shader 0 and pass 0 that follow.
    ASSERT_NE(nullptr, shader);
    ASSERT_FALSE(shader->GetSubShaders().empty());
    ASSERT_FALSE(shader->GetSubShader(0).GetPasses().empty());
    ShaderLang::Pass& pass = *shader->GetSubShader(0).GetPasses()[0];
    ASSERT_TRUE(pass.IsSupported(nullptr));
    dynamic_array<ShaderLang::PassTextureStages>& stages = pass.GetTextureStages();
    combiners = device->CreateTextureCombiners(int(stages.size()), stages.data());
    ASSERT_TRUE(combiners.IsValid());
    // The pass's own state is applied after the fixture's set-up and before the draw, so the quad
    // is drawn as the pass asks.
    pass.GetState().ApplyShaderState(nullptr);
    device->SetTextureCombiners(combiners, nullptr);
    // The vertices are white and no texture is set, so magenta can come only from the constant in
    // the pass's combiner.
    Draw(Quad(0.5f, kWhite), true);
    ExpectNear({ 255, 0, 255, 255 }, At(16, 16), "magenta");
    device->DeleteTextureCombiners(combiners);
}
