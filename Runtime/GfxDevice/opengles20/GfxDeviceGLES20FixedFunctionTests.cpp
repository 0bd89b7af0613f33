/*
 * Drives the ES 2.0 device through its fixed-function setters and reads the results back from the
 * built-in shader values, the state cache and the fixed-function key. No GL context is needed: a
 * recorder takes the calls, so a test can also assert that a setter made none. Every test builds
 * its own RecordedDevice, but the graphics caps, the default framebuffer and the texture id map
 * are process-wide, so the fixture resets the first two and the texture tests reset the map
 * themselves. Within a test the steps build on each other, because later expectations rely on the
 * matrices, lights or texture units set earlier.
 */
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Platform/GL/GLESCallRecorder.h"
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

using namespace PlatformGL;

namespace
{
    // A device over a recorder that answers every call itself.
    struct RecordedDevice
    {
        // Declared before the device so that it is constructed first and destroyed last; the
        // device makes GL calls both when it is built and when it goes.
        GLESCallRecorder recorder { false };
        std::unique_ptr<GfxDeviceGLES20> device;

        // The caps are reset and then given known limits before the device is constructed, so the
        // expectations do not depend on the machine or on an earlier test. Start-up output is
        // captured and dropped, and the last step clears the calls made by construction, so a test
        // counts only its own.
        RecordedDevice()
        {
            ResetGraphicsCaps();
            ResetDefaultFramebufferGLES20();
            GetGraphicsCaps().maxLights = 8;
            GetGraphicsCaps().maxTexImageUnits = 8;
            GetGraphicsCaps().maxVertexAttribs = 16;
            testing::internal::CaptureStdout();
            device.reset(new GfxDeviceGLES20());
            testing::internal::GetCapturedStdout();
            recorder.Clear();
        }
        ~RecordedDevice()
        {
            // Released by hand so that the device is gone before the global framebuffer and caps
            // state it was made under is reset.
            device.reset();
            ResetDefaultFramebufferGLES20();
            ResetGraphicsCaps();
        }
        // Returns a reference into the device's live values, so each call after a setter sees the
        // new numbers without another look-up step.
        const BuiltinShaderVector& Vector(int index) { return device->GetBuiltinParamValues().GetVector(index); }
    };

    // Matrices here are sixteen floats with the translation in elements 12 to 14, which is why the
    // tests read index 12 for x and 14 for z.
    const float kIdentity[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 };
    // First vector index of each per-light group. Light i is found at base + i, so the attenuation
    // of light 1 is vector 25.
    const int kLightColor0 = 0, kLightPosition0 = 8, kSpotDirection0 = 16, kLightAtten0 = 24;
}

// Pins down the dirty bits: setting the world matrix raises bit 1, the projection bit 4, and the
// view both low bits because it also resets the world. Reading the model-view matrix is what
// clears the low two.
TEST(GfxDeviceGLES20FixedFunction, MatricesKeepDirtyBitsAndTheViewResetsTheWorld)
{
    RecordedDevice rd;
    GfxDeviceGLES20& d = *rd.device;
    float modelView[16];
    // Called for its side effect: it brings the combined matrix up to date and so clears the low
    // two bits, giving the later checks a clean start.
    d.GetModelViewMatrix(modelView);
    EXPECT_EQ(0, d.GetMatrixDirtyBits() & 3);
    const float translate[16] = { 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1 };
    const float scale[16] = { 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1 };
    d.SetWorldMatrix(translate);
    EXPECT_EQ(1, d.GetMatrixDirtyBits() & 1);
    d.SetProjectionMatrix(scale);
    EXPECT_EQ(4, d.GetMatrixDirtyBits() & 4);
    EXPECT_EQ(2.0f, d.GetBuiltinParamValues().GetMatrix(1).m[0]) << "glstate_matrix_projection";
    d.SetViewMatrix(translate);
    EXPECT_EQ(3, d.GetMatrixDirtyBits() & 3);
    EXPECT_EQ(0.0f, d.GetWorldMatrix()[12]) << "the view resets the world matrix";
    EXPECT_EQ(5.0f, d.GetViewMatrix()[12]);
    // The projection scales by 2 and the view moves x by 5, so the product holds 2 x 5 = 10. The
    // other order would leave 5 here.
    EXPECT_EQ(10.0f, d.GetBuiltinParamValues().GetMatrix(2).m[12]) << "view-projection = projection x view";
    // The view change put the world back to identity, so it has to be set again. Both matrices now
    // translate by (5, 6, 7), which gives 5 + 5 = 10 in x and 7 + 7 = 14 in z.
    d.SetWorldMatrix(translate);
    d.GetModelViewMatrix(modelView);
    EXPECT_EQ(10.0f, modelView[12]);
    EXPECT_EQ(14.0f, modelView[14]);
    EXPECT_EQ(0, d.GetMatrixDirtyBits() & 3);
    EXPECT_EQ(d.GetProjectionMatrix(), d.GetDeviceProjectionMatrix());
    EXPECT_EQ(0u, rd.recorder.Calls().size()) << "matrices reach GL only at draw time";
}

// Checks how inputs are converted before they are stored: clamping, forced alpha, negated
// directions and precomputed spot terms. The lights set in the middle are the ones the
// DisableLights checks look at afterwards.
TEST(GfxDeviceGLES20FixedFunction, MaterialLightsAndFogValues)
{
    RecordedDevice rd;
    GfxDeviceGLES20& d = *rd.device;
    const float a[4] = { 0.1f, 0.2f, 0.3f, 0.4f };
    // Shininess is clamped to 0..1 and scaled by 128: 2 is stored as 128, -1 as 0 and 0.5 as 64.
    struct Shininess { float given, stored; };
    for (const Shininess& s : { Shininess { 2.0f, 128.0f }, Shininess { -1.0f, 0.0f }, Shininess { 0.5f, 64.0f } })
    {
        d.SetMaterial(a, a, a, a, s.given);
        EXPECT_EQ(s.stored, d.GetStateCache().matShininess) << s.given;
    }
    // All four colours were given an alpha of 0.4. Ambient and emissive are stored with 1 instead,
    // and only the diffuse alpha survives as given.
    EXPECT_EQ(1.0f, d.GetStateCache().matAmbient[3]);
    EXPECT_EQ(1.0f, d.GetStateCache().matEmissive[3]);
    EXPECT_EQ(0.4f, d.GetStateCache().matDiffuse[3]) << "diffuse keeps its alpha";

    // With an identity view, light positions and directions reach the shader values without being
    // turned or moved, so the expected numbers can be read straight from the inputs.
    d.SetViewMatrix(kIdentity);
    GfxVertexLight directional;
    directional.type = kLightDirectional;
    directional.position[1] = 1.0f;
    directional.color[0] = 0.5f;
    directional.range = 3.0f;
    d.SetLight(0, directional);
    // A directional light is stored as the vector towards it, the negated direction, with w = 0:
    // (0, 1, 0) becomes (0, -1, 0, 0). The zero checks also accept a negative zero, since the two
    // compare equal.
    const BuiltinShaderVector& position = rd.Vector(kLightPosition0);
    EXPECT_EQ(0.0f, position.x);
    EXPECT_EQ(-1.0f, position.y);
    EXPECT_EQ(0.0f, position.z);
    EXPECT_EQ(0.0f, position.w);
    EXPECT_EQ(0.5f, rd.Vector(kLightColor0).x);
    EXPECT_EQ(1.0f, rd.Vector(kSpotDirection0).z) << "no spot: (0, 0, 1, 0)";
    // For a light without a cone x holds -1, a cosine no angle falls below, so a cone test cannot
    // cut it off. The range of 3 is stored squared as 9.
    EXPECT_EQ(-1.0f, rd.Vector(kLightAtten0).x);
    EXPECT_EQ(9.0f, rd.Vector(kLightAtten0).w) << "range squared";

    GfxVertexLight spot;
    spot.type = kLightSpot;
    spot.spotAngle = 90.0f;
    spot.spotDirection[2] = -1.0f;
    spot.position[2] = 2.0f;
    d.SetLight(1, spot);
    // The cone terms use half the spot angle and a quarter of it: for 90 degrees cos 45 = 0.7071
    // and cos 22.5 = 0.9239. The falloff scale is 1 / (0.9239 - 0.7071), about 4.61. Dividing by a
    // small difference enlarges rounding errors, hence the wider tolerance on y.
    const float cos45 = cosf(3.14159265f / 4.0f), cos22 = cosf(3.14159265f / 8.0f);
    EXPECT_NEAR(cos45, rd.Vector(kLightAtten0 + 1).x, 1e-6f);
    EXPECT_NEAR(1.0f / (cos22 - cos45), rd.Vector(kLightAtten0 + 1).y, 1e-4f);
    // The spot direction is negated like a directional light's, so -1 becomes 1. The position
    // keeps its sign and takes w = 1, which is what tells a positioned light from a directional
    // one.
    EXPECT_EQ(1.0f, rd.Vector(kSpotDirection0 + 1).z);
    EXPECT_EQ(2.0f, rd.Vector(kLightPosition0 + 1).z);
    EXPECT_EQ(1.0f, rd.Vector(kLightPosition0 + 1).w);

    // A copy of the whole block is compared byte by byte, so a write to any value, not just to a
    // light's own slots, would be noticed.
    const BuiltinShaderParamValues before = d.GetBuiltinParamValues();
    d.SetLight(5, spot);
    EXPECT_EQ(0, memcmp(&before, &d.GetBuiltinParamValues(), sizeof(before))) << "lights above 3 are ignored";
    EXPECT_EQ(kLightDirectional, d.GetStateCache().lightType[0]);
    EXPECT_EQ(kLightSpot, d.GetStateCache().lightType[1]);

    // The argument is the number of lights to keep. Those from that index on get the neutral
    // position (0, 0, 1, 0), so light 1 loses its spot position while light 0 stays as it was.
    d.DisableLights(1);
    EXPECT_EQ(1, d.GetStateCache().lightCount);
    EXPECT_EQ(0.5f, rd.Vector(kLightColor0).x) << "light 0 kept";
    EXPECT_EQ(0.0f, rd.Vector(kLightPosition0 + 1).x);
    EXPECT_EQ(1.0f, rd.Vector(kLightPosition0 + 1).z);
    EXPECT_EQ(0.0f, rd.Vector(kLightPosition0 + 1).w);
    // Lowering the cap makes the clamp visible: six lights are asked for, two are recorded.
    GetGraphicsCaps().maxLights = 2;
    d.DisableLights(6);
    EXPECT_EQ(2, d.GetStateCache().lightCount);

    const float ambient[4] = { 0.25f, 0.5f, 0.75f, 1.0f };
    d.SetAmbient(ambient);
    EXPECT_EQ(0.75f, rd.Vector(32).z) << "glstate_lightmodel_ambient";

    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.density = 0.5f;
    // Enabling first gives the fog a density other than zero, so the check below shows that
    // DisableFog clears it as well as the mode.
    d.EnableFog(fog);
    d.DisableFog();
    EXPECT_EQ(kFogDisabled, d.GetFogParams().mode);
    EXPECT_EQ(0.0f, d.GetFogParams().density);
}

// Follows two texture units through binding, sampler parameters, transforms, tex-gen and
// combiners. Unit 0 is the one with a texture on it; unit 1 gets only transforms, which is what
// separates the per-unit tex-gen queries from the ones over all units.
TEST(GfxDeviceGLES20FixedFunction, TextureUnitsTransformsAndCombiners)
{
    RecordedDevice rd;
    GfxDeviceGLES20& d = *rd.device;
    // The id map outlives any one device, so names left by another test would change which binds
    // are issued here.
    ResetTextureIDMap();

    d.SetTexture(kShaderFragment, 0, 0, TextureID(40), kTexDim2D, 0.0f);
    EXPECT_EQ(0u, rd.recorder.Calls().size()) << "an id without a GL name binds nothing";

    d.SetTextureParams(TextureID(41), kTexDim2D, kTexFilterTrilinear, kTexWrapClamp, 1, false, 0);
    // The recorder prints enum values in decimal: 3553 is GL_TEXTURE_2D, 10240 and 10241 are the
    // mag and min filters, 10242 is the S wrap, 9729 is GL_LINEAR, 33071 is GL_CLAMP_TO_EDGE and
    // 9987 is GL_LINEAR_MIPMAP_LINEAR.
    const std::string calls = rd.recorder.Describe();
    EXPECT_NE(std::string::npos, calls.find("glTexParameteri(3553, 10240, 9729)")) << calls;   // mag linear
    EXPECT_NE(std::string::npos, calls.find("glTexParameteri(3553, 10241, 9729)")) << "trilinear without mips is bilinear";
    EXPECT_NE(std::string::npos, calls.find("glTexParameteri(3553, 10242, 33071)")) << "clamp";
    // Setting parameters has to bind the texture first, and that bind is recorded on unit 0, so
    // the unit now counts as active.
    EXPECT_EQ(1, d.GetStateCache().textureCount);
    EXPECT_EQ(kTexGenDisabled, d.GetStateCache().textures[0].texGen) << "an unset tex-gen becomes none";
    rd.recorder.Clear();
    d.SetTextureParams(TextureID(41), kTexDim2D, kTexFilterTrilinear, kTexWrapRepeat, 1, true, 0);
    EXPECT_NE(std::string::npos, rd.recorder.Describe().find("glTexParameteri(3553, 10241, 9987)")) << "mip-mapped trilinear";
    EXPECT_EQ(0, rd.recorder.Count("glBindTexture")) << "the unit has the name bound already";

    float projected[16];
    memcpy(projected, kIdentity, sizeof(projected));
    // Only the last element differs from identity. A value other than 1 there is enough to make a
    // 2D unit projective.
    projected[15] = 2.0f;
    d.SetTextureTransform(1, kTexDim2D, kTexGenDisabled, false, projected);
    EXPECT_TRUE(d.GetStateCache().textures[1].projected);
    d.SetTextureTransform(1, kTexDimCUBE, kTexGenDisabled, false, projected);
    EXPECT_FALSE(d.GetStateCache().textures[1].projected) << "only 2D units project";
    // The flag before the matrix says that it is identity. It wins over the matrix passed in, so
    // element 15 is stored as 1 and not as 2.
    d.SetTextureTransform(1, kTexDim2D, kTexGenDisabled, true, projected);
    EXPECT_FALSE(d.GetStateCache().textures[1].projected);
    EXPECT_EQ(1.0f, d.GetStateCache().textures[1].matrix[15]) << "identity replaces the matrix";

    // Eye-linear generation on unit 0 needs positions, cube reflection on unit 1 needs normals.
    // The queries over any unit see both, while the per-unit query also requires the unit to be
    // below the active count, which is 1 here.
    d.SetTextureTransform(0, kTexDim2D, kTexGenEyeLinear, true, kIdentity);
    d.SetTextureTransform(1, kTexDim2D, kTexGenCubeReflect, true, kIdentity);
    EXPECT_TRUE(d.IsPositionRequiredForTexGenAny());
    EXPECT_TRUE(d.IsNormalRequiredForTexGenAny());
    EXPECT_TRUE(d.IsPositionRequiredForTexGen(0));
    EXPECT_FALSE(d.IsNormalRequiredForTexGen(1)) << "unit 1 is past the active unit count";

    GetGraphicsCaps().maxVertexAttribs = 16;
    ShaderLang::PassTextureStages stages[14];
    EXPECT_FALSE(d.CreateTextureCombiners(14, stages).IsValid()) << "14 + 3 is not below 16";
    // The fixture allows eight texture units, so 13 stages are refused whatever they contain.
    EXPECT_FALSE(d.CreateTextureCombiners(13, stages).IsValid()) << "more stages than units";
    stages[0].colorCombiner = 0x02010100u;
    TextureCombinersHandle handle = d.CreateTextureCombiners(1, stages);
    ASSERT_TRUE(handle.IsValid());
    rd.recorder.Clear();
    // Applying one stage sets the active count to 1 and prunes the tex-gen masks above it. Unit 1
    // was the only one asking for normals, so that need disappears.
    d.SetTextureCombiners(handle, nullptr);
    EXPECT_EQ(1, d.GetStateCache().textureCount);
    EXPECT_EQ(int(0x02010100u), d.GetStateCache().textures[0].colorCombiner);
    EXPECT_FALSE(d.IsNormalRequiredForTexGenAny()) << "units past the combiners drop out of the masks";
    EXPECT_EQ(0, d.GetStateCache().activeTextureUnit);

    FixedFunctionStateGLES20 key;
    d.FillFixedFunctionState(key);
    EXPECT_EQ(1, key.textureUnitCount);
    EXPECT_EQ(0x02010100u, key.colorCombiners[0]);
    EXPECT_TRUE(key.HasTextureMatrix(0)) << "tex-gen asks for the matrix";
    // Takes the caller's handle by reference and invalidates it, so the variable cannot be used
    // for a second delete or bind.
    d.DeleteTextureCombiners(handle);
    EXPECT_FALSE(handle.IsValid());
    ResetTextureIDMap();
}

// Checks that the key used to choose a fixed-function program is derived from the current device
// state each time it is filled, and that settings with the same effect end in the same key value.
TEST(GfxDeviceGLES20FixedFunction, TheKeyFollowsTheDeviceState)
{
    RecordedDevice rd;
    GfxDeviceGLES20& d = *rd.device;
    FixedFunctionStateGLES20 key;
    d.FillFixedFunctionState(key);
    EXPECT_FALSE(key.lighting);
    EXPECT_FALSE(key.useUniformColor);
    EXPECT_EQ(kFogDisabled, key.fogMode) << "unknown fog counts as none";

    d.SetFFLighting(true, false, kColorMatAmbientAndDiffuse);
    // Used here to raise the light count to 3, not to switch lights off. Light 1 is then made a
    // spot, which is enough to clear onlyDirectionalLights.
    d.DisableLights(3);
    GfxVertexLight spot;
    spot.type = kLightSpot;
    d.SetLight(1, spot);
    // Without vertex colours the program must take the colour from a uniform, so this is what
    // turns useUniformColor on. A new device assumes they are present.
    d.SetVertexColorsPresent(false);
    GfxBlendState blend;
    blend.alphaTest = kFuncGreater;
    d.SetBlendState(d.CreateBlendState(blend), 0.5f);
    FixedFunctionStateGLES20 lit;
    d.FillFixedFunctionState(lit);
    EXPECT_TRUE(lit.lighting);
    EXPECT_FALSE(lit.specular);
    EXPECT_EQ(3, lit.lightCount);
    EXPECT_EQ(0x101u, lit.lightTypes);
    EXPECT_FALSE(lit.onlyDirectionalLights);
    EXPECT_TRUE(lit.colorMaterialAmbientDiffuse);
    EXPECT_TRUE(lit.useUniformColor);
    EXPECT_EQ(kFuncGreater, lit.alphaTestFunc);

    // Never and always both reach the key as disabled, so neither asks for a program with an alpha
    // test in it.
    for (int func : { int(kFuncNever), int(kFuncAlways) })
    {
        blend.alphaTest = uint32_t(func);
        d.SetBlendState(d.CreateBlendState(blend), 0.5f);
        FixedFunctionStateGLES20 k;
        d.FillFixedFunctionState(k);
        EXPECT_EQ(kFuncDisabled, k.alphaTestFunc) << func;
    }

    // A mode outside the handled ones must be reported and leave both colour-material flags off.
    // Both output streams are captured, so the check does not depend on which one the log uses.
    d.SetFFLighting(true, true, ColorMaterialMode(7));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    FixedFunctionStateGLES20 odd;
    d.FillFixedFunctionState(odd);
    const std::string log = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find("Unsupported color material mode")) << log;
    EXPECT_FALSE(odd.colorMaterialAmbientDiffuse || odd.colorMaterialEmission);
}

// A pass's texture of no stated dimension (a property left at its default) is bound as 2D; one the
// device cannot bind leaves the unit unrecorded, so the next pass's texture on it is bound anew
// rather than taken for the one already there.
TEST(GfxDeviceGLES20FixedFunction, TexturesOfNoOrAnUnbindableDimension)
{
    RecordedDevice rd;
    GfxDeviceGLES20& d = *rd.device;
    ResetTextureIDMap();
    // The names are put into the map by hand. No texture has to exist behind them, as the recorder
    // answers the binds.
    const unsigned white = 7;
    GetTextureIDMap().insert(TextureID(50), white);
    GetTextureIDMap().insert(TextureID(51), 8);
    struct Case
    {
        // Dimension given for texture 50, and whether the device is expected to bind it and
        // remember it on the unit.
        TextureDimension dimension;
        bool recorded;
    };
    const Case cases[] = { { kTexDimNone, true }, { kTexDimAny, true }, { kTexDim3D, false }, { kTexDimDeprecated1D, false } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.dimension));
        // Puts another texture on the unit first. Without it, the second case would find texture
        // 50 already bound by the first and issue no call.
        d.SetTexture(kShaderFragment, 0, 0, TextureID(51), kTexDim2D, 0.0f);
        rd.recorder.Clear();
        d.SetTexture(kShaderFragment, 0, 0, TextureID(50), c.dimension, 0.0f);
        EXPECT_EQ(c.recorded ? 1 : 0, rd.recorder.Count("glBindTexture"));
        if (c.recorded)
            EXPECT_NE(std::string::npos, rd.recorder.Describe().find("glBindTexture(3553, " + std::to_string(white) + ")"))
                << rd.recorder.Describe();
        rd.recorder.Clear();
        // The same texture again, now as plain 2D. After kTexDimAny the unit already holds name 7,
        // so no bind is made; after kTexDim3D the unit is unrecorded, so one bind is.
        d.SetTexture(kShaderFragment, 0, 0, TextureID(50), kTexDim2D, 0.0f);
        EXPECT_EQ(c.recorded ? 0 : 1, rd.recorder.Count("glBindTexture")) << "the 2D pass after it binds only what is not there";
    }
    ResetTextureIDMap();
}
