/*
 * Drives the OpenGL ES 1.1 device without a real GL context and compares the calls it makes with
 * expected lists. Most tests build a RecordedDevice, clear the recorder after any set-up, run a
 * few device calls, then read back the recorded calls, the console output or the frame counters.
 * Capabilities, the default framebuffer, the texture name map and the vertex-lit flag are
 * process-wide, so they have to be put back between tests. Expected strings hold whole call
 * sequences, so an additional, missing or reordered GL call fails as surely as a wrong argument.
 */
#include "Runtime/GfxDevice/opengles11/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles11/DynamicGLESVBO.h"
#include "Runtime/GfxDevice/opengles11/GLESVBO.h"
#include "Runtime/Camera/RenderLoops/VertexLitLoopFlag.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/SubProgram.h"
#include "External/shaderlang/Library/ShaderErrors.h"
#include "Platform/GL/GLES1Functions.h"
#include "Platform/GL/GLESCallRecorder.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace PlatformGL;

namespace
{
    // Formats the expected call through DescribeGLCall, so that several results can be joined with
    // + and compared with recorder.Describe() as one string. Enum and float arguments all pass as
    // double, and the array argument of calls such as glLightfv is written as 0.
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
        // Declared before the device, so it is already constructed when the constructor body
        // creates the device and its first GL calls are made.
        GLESCallRecorder recorder { false };
        std::unique_ptr<GfxDeviceGLES> device;

        // Without an argument the function object is empty and the baseline capabilities below
        // apply unchanged.
        explicit RecordedDevice(const std::function<void(GraphicsCaps&)>& caps = nullptr)
        {
            // Capabilities and the default framebuffer are global, so they start from their reset
            // values here whatever ran before.
            ResetGraphicsCaps();
            ResetDefaultFramebufferGLES();
            GraphicsCaps& c = GetGraphicsCaps();
            // The baseline of the tests: two texture units, eight lights, and ARGB32 as the one
            // format marked renderable here. Tests lean on these numbers, for instance when three
            // combiner stages have to be refused.
            c.maxTexUnits = 2;
            c.maxLights = 8;
            c.hasRenderToTexture = true;
            c.renderTextureFormatSupported[kRTFormatARGB32] = true;
            // The override runs after the baseline and before the device exists, so it can replace
            // any of these values and the device constructor already sees the result.
            if (caps)
                caps(c);
            // Googletest allows one stdout capture at a time. This one is closed again before the
            // constructor returns, so a test body is free to start its own.
            testing::internal::CaptureStdout();
            device.reset(new GfxDeviceGLES());
            created = testing::internal::GetCapturedStdout();
            // Drops the calls made during creation, so a test that records straight away sees just
            // its own.
            recorder.Clear();
        }
        ~RecordedDevice()
        {
            // The device goes first, while the recorder can still take its calls and the globals
            // it was created with are unchanged; the resets follow.
            device.reset();
            ResetDefaultFramebufferGLES();
            ResetGraphicsCaps();
            ResetTextureIDMap();
        }
        // What the device printed while it was being created.
        std::string created;
    };

    // One row of the state table. A null setUp means that act runs on a device fresh from its
    // constructor, and an empty expected string means that act may not make a single GL call.
    struct StateCase
    {
        const char* name;
        std::function<void(GraphicsCaps&)> caps;
        std::function<void(GfxDeviceGLES&)> setUp;   // calls made here are not checked
        std::function<void(GfxDeviceGLES&)> act;
        std::string expected;
    };

    // Sets the four factors and leaves the rest of the state, alpha test included, at its
    // defaults.
    GfxBlendState Blend(uint32_t src, uint32_t dst, uint32_t srcAlpha, uint32_t dstAlpha)
    {
        GfxBlendState state;
        state.srcBlend = src;
        state.dstBlend = dst;
        state.srcBlendAlpha = srcAlpha;
        state.dstBlendAlpha = dstAlpha;
        return state;
    }

    // The threshold is not part of the state object; it reaches the device as the ref argument of
    // SetBlend.
    GfxBlendState AlphaTest(float)
    {
        GfxBlendState state;
        state.alphaTest = kFuncGreater;
        return state;
    }

    // Goes through CreateBlendState on each call, so a test that sets equal values twice exercises
    // creation as well as the comparison in SetBlendState.
    void SetBlend(GfxDeviceGLES& d, const GfxBlendState& s, float ref = 0.0f) { d.SetBlendState(d.CreateBlendState(s), ref); }
}

TEST(GfxDeviceGLES, CreationSetsTheRendererAndLogsItsLine)
{
    RecordedDevice rd;
    // Searches for the line instead of comparing the whole text, so other creation output does not
    // matter.
    EXPECT_NE(std::string::npos, rd.created.find("Creating OpenGLES1.x graphics device\n"));
    EXPECT_EQ(kGfxRendererOpenGLES, rd.device->GetRenderer());
    EXPECT_TRUE(rd.device->UsesOpenGLTextureCoords());
    EXPECT_FALSE(rd.device->GetInvertProjectionMatrix());
}

// The state rules, each case as the GL calls it must make after its set-up.
TEST(GfxDeviceGLES, StateSettersIssueOnlyTheCallsTheirShadowNeeds)
{
    // Left at its defaults, which the DisableDepthTest case expects to arrive as GL_LESS with the
    // depth test enabled.
    const GfxDepthState depthLess;
    // Position w of 1 makes this a positional light. The spot angle is the full cone while GL
    // takes the half angle, so 60 is expected as a cutoff of 30. On the second, equal SetLight the
    // enable, attenuation, cutoff and exponent are skipped, but position, direction and colours
    // are sent again.
    GfxVertexLight spot;
    spot.position[3] = 1.0f;
    spot.spotAngle = 60.0f;
    spot.quadAtten = 0.5f;
    // Serves as all four material colours and as the vertex colour; setting the colour twice is
    // expected to give one glColor4f.
    const float none[4] = { 0, 0, 0, 0 };
    // The lambdas capture the locals above by reference, which holds because the whole table is
    // used up inside this function. Set-up decides how much is expected: on a fresh device a blend
    // state sends colour mask, blending and alpha test, whereas after another blend state just the
    // difference appears, such as a lone glDisable of GL_BLEND. The alpha test differs: the
    // PowerVR case at 0.01 expects its glDisable although the set-up state had the test off
    // already.
    const std::vector<StateCase> cases = {
        { "one/zero with alpha one/zero switches blending off after it was on", nullptr,
            [](GfxDeviceGLES& d) { SetBlend(d, Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendSrcAlpha, kBlendOneMinusSrcAlpha)); },
            [](GfxDeviceGLES& d) { SetBlend(d, GfxBlendState()); },
            Call("glDisable", { GL_BLEND }) },
        { "source alpha saturate as destination: the destination warning, blending off", nullptr, nullptr,
            [](GfxDeviceGLES& d) { SetBlend(d, Blend(kBlendOne, kBlendSrcAlphaSaturate, kBlendOne, kBlendZero)); },
            Call("glColorMask", { 1, 1, 1, 1 }) + Call("glDisable", { GL_BLEND }) + Call("glDisable", { GL_ALPHA_TEST }) },
        { "alpha blending sends the colour factors once", nullptr, nullptr,
            [](GfxDeviceGLES& d) {
                // Two equal states in a row, yet the expected text holds one set of calls, so the
                // second has to be recognised as already current.
                SetBlend(d, Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendSrcAlpha, kBlendOneMinusSrcAlpha));
                SetBlend(d, Blend(kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendSrcAlpha, kBlendOneMinusSrcAlpha)); },
            Call("glColorMask", { 1, 1, 1, 1 }) + Call("glBlendFunc", { GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA }) +
                Call("glEnable", { GL_BLEND }) + Call("glDisable", { GL_ALPHA_TEST }) },
        { "PowerVR: greater than 0.01 is no test", [](GraphicsCaps& c) { c.isPowerVR = true; },
            [](GfxDeviceGLES& d) { SetBlend(d, GfxBlendState()); },
            [](GfxDeviceGLES& d) { SetBlend(d, AlphaTest(0), 0.01f); },
            Call("glDisable", { GL_ALPHA_TEST }) },
        { "PowerVR: greater than 0.02 tests", [](GraphicsCaps& c) { c.isPowerVR = true; },
            [](GfxDeviceGLES& d) { SetBlend(d, GfxBlendState()); },
            [](GfxDeviceGLES& d) { SetBlend(d, AlphaTest(0), 0.02f); },
            Call("glAlphaFunc", { GL_GREATER, 0.02f }) + Call("glEnable", { GL_ALPHA_TEST }) },
        { "elsewhere greater than 0.01 tests", nullptr,
            [](GfxDeviceGLES& d) { SetBlend(d, GfxBlendState()); },
            [](GfxDeviceGLES& d) { SetBlend(d, AlphaTest(0), 0.01f); },
            Call("glAlphaFunc", { GL_GREATER, 0.01f }) + Call("glEnable", { GL_ALPHA_TEST }) },
        { "after InvalidateState the same depth object issues nothing", nullptr,
            [&](GfxDeviceGLES& d) { d.SetDepthState(d.CreateDepthState(depthLess)); d.InvalidateState(); },
            [&](GfxDeviceGLES& d) { d.SetDepthState(d.CreateDepthState(depthLess)); }, "" },
        { "after InvalidateState the same blend object issues its factors again", nullptr,
            [](GfxDeviceGLES& d) {
                // The same blend state is set before and after InvalidateState, and the full set
                // of calls is expected again, colour mask included. The depth case above is the
                // opposite: there the state set before the invalidation still counts as current.
                SetBlend(d, Blend(kBlendSrcAlpha, kBlendOne, kBlendSrcAlpha, kBlendOne));
                d.InvalidateState(); },
            [](GfxDeviceGLES& d) { SetBlend(d, Blend(kBlendSrcAlpha, kBlendOne, kBlendSrcAlpha, kBlendOne)); },
            Call("glColorMask", { 1, 1, 1, 1 }) + Call("glBlendFunc", { GL_SRC_ALPHA, GL_ONE }) +
                Call("glEnable", { GL_BLEND }) + Call("glDisable", { GL_ALPHA_TEST }) },
        { "DisableDepthTest makes the next depth state apply again", nullptr,
            [&](GfxDeviceGLES& d) { d.SetDepthState(d.CreateDepthState(depthLess)); d.DisableDepthTest(); },
            [&](GfxDeviceGLES& d) { d.SetDepthState(d.CreateDepthState(depthLess)); },
            Call("glDepthFunc", { GL_LESS }) + Call("glEnable", { GL_DEPTH_TEST }) },
        { "shininess 0.5 is sent as 64, 2 as 128, -1 as 0", nullptr, nullptr,
            [&](GfxDeviceGLES& d) {
                // Shininess is clamped to 0..1 and scaled by 128: 0.5 gives 64, 2 becomes 1 and
                // gives 128, -1 becomes 0. The colours stay the same through the three calls, so
                // the four glMaterialfv calls are expected once and only glMaterialf repeats.
                d.SetMaterial(none, none, none, none, 0.5f);
                d.SetMaterial(none, none, none, none, 2.0f);
                d.SetMaterial(none, none, none, none, -1.0f); },
            Call("glMaterialfv", { GL_FRONT_AND_BACK, GL_AMBIENT, 0 }) + Call("glMaterialfv", { GL_FRONT_AND_BACK, GL_DIFFUSE, 0 }) +
                Call("glMaterialfv", { GL_FRONT_AND_BACK, GL_SPECULAR, 0 }) + Call("glMaterialfv", { GL_FRONT_AND_BACK, GL_EMISSION, 0 }) +
                Call("glMaterialf", { GL_FRONT_AND_BACK, GL_SHININESS, 64 }) +
                Call("glMaterialf", { GL_FRONT_AND_BACK, GL_SHININESS, 128 }) +
                Call("glMaterialf", { GL_FRONT_AND_BACK, GL_SHININESS, 0 }) },
        { "spot angle 60 sends cutoff 30 and exponent 12, once", nullptr, nullptr,
            [&](GfxDeviceGLES& d) { d.SetLight(0, spot); d.SetLight(0, spot); },
            Call("glEnable", { GL_LIGHT0 }) + Call("glLightfv", { GL_LIGHT0, GL_POSITION, 0 }) +
                Call("glLightfv", { GL_LIGHT0, GL_SPOT_DIRECTION, 0 }) + Call("glLightfv", { GL_LIGHT0, GL_DIFFUSE, 0 }) +
                Call("glLightfv", { GL_LIGHT0, GL_SPECULAR, 0 }) + Call("glLightfv", { GL_LIGHT0, GL_AMBIENT, 0 }) +
                Call("glLightf", { GL_LIGHT0, GL_CONSTANT_ATTENUATION, 1 }) + Call("glLightf", { GL_LIGHT0, GL_QUADRATIC_ATTENUATION, 0.5 }) +
                Call("glLightf", { GL_LIGHT0, GL_SPOT_CUTOFF, 30 }) + Call("glLightf", { GL_LIGHT0, GL_SPOT_EXPONENT, 12 }) +
                Call("glLightfv", { GL_LIGHT0, GL_POSITION, 0 }) + Call("glLightfv", { GL_LIGHT0, GL_SPOT_DIRECTION, 0 }) +
                Call("glLightfv", { GL_LIGHT0, GL_DIFFUSE, 0 }) + Call("glLightfv", { GL_LIGHT0, GL_SPECULAR, 0 }) +
                Call("glLightfv", { GL_LIGHT0, GL_AMBIENT, 0 }) },
        { "the scissor is enabled once and set every time", nullptr, nullptr,
            [](GfxDeviceGLES& d) { d.SetScissorRect(1, 2, 3, 4); d.SetScissorRect(1, 2, 3, 4); d.DisableScissor(); d.DisableScissor(); },
            Call("glEnable", { GL_SCISSOR_TEST }) + Call("glScissor", { 1, 2, 3, 4 }) + Call("glScissor", { 1, 2, 3, 4 }) +
                Call("glDisable", { GL_SCISSOR_TEST }) },
        { "fog off twice disables it once", nullptr,
            [](GfxDeviceGLES& d) { GfxFogParams fog; fog.mode = kFogLinear; d.EnableFog(fog); },
            [](GfxDeviceGLES& d) { d.DisableFog(); d.DisableFog(); },
            Call("glFogf", { GL_FOG_DENSITY, 0 }) + Call("glDisable", { GL_FOG }) },
        { "shaders are refused", nullptr, nullptr,
            [&](GfxDeviceGLES& d) { GpuProgram* programs[kShaderTypeCount] = {}; d.SetShaders(programs, nullptr); d.SetColor(none); d.SetColor(none); },
            Call("glColor4f", { 0, 0, 0, 0 }) },
    };
    for (const StateCase& c : cases)
    {
        // A new device for each case, so the state shadow left by one row cannot hide or cause
        // calls in the next.
        RecordedDevice rd(c.caps);
        if (c.setUp)
            c.setUp(*rd.device);
        // Forgets the set-up calls; their effect on the device's shadow stays, which is what act
        // is measured against.
        rd.recorder.Clear();
        // Some actions print, such as the blend warning and the shader refusal. The text is caught
        // and dropped, since the table compares GL calls alone.
        testing::internal::CaptureStdout();
        c.act(*rd.device);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.expected, rd.recorder.Describe()) << c.name;
    }
}

// Clockwise while the mirror and reverted-backfacing flags agree, as on the OpenGL ES 2.0 device:
// the view matrix mirrors z, so unflipped faces that face the camera reach the window clockwise.
TEST(GfxDeviceGLES, FrontFaceIsClockwiseWhileTheFlipFlagsAgree)
{
    RecordedDevice rd;
    GfxDeviceGLES& d = *rd.device;
    // Both flags start out false. Mirroring alone makes them disagree, so the winding becomes
    // GL_CCW, and the change of mode brings the two normalisation calls with it.
    d.SetNormalizationMode(kNormalizationScale, true);
    // Now both flags are true and agree again, which gives GL_CW.
    d.SetRevertBackfacing(true);
    // Repeats the value already set and must add no call.
    d.SetRevertBackfacing(true);
    // The mode is unchanged, so no normalisation calls are expected; the mirror flag alone flips
    // back and the winding returns to GL_CCW.
    d.SetNormalizationMode(kNormalizationScale, false);
    EXPECT_EQ(Call("glDisable", { GL_NORMALIZE }) + Call("glEnable", { GL_RESCALE_NORMAL }) + Call("glFrontFace", { GL_CCW }) +
            Call("glFrontFace", { GL_CW }) + Call("glFrontFace", { GL_CCW }),
        rd.recorder.Describe());
}

// 252 divides by both 3 and 4, so a cut at that point never splits a triangle or a quad. 300
// vertices therefore make two draws, of 252 and 48.
TEST(GfxDeviceGLES, ImmediateModeCutsBatchesAt252Vertices)
{
    // The expected counts are those handed to GL. Triangles pass vertex counts; quads are drawn as
    // two triangles with six indices per four vertices, so 252 becomes 378 and 48 becomes 72.
    const struct { GfxPrimitiveType type; const char* draw; double first, second; } cases[] = {
        { kPrimitiveTriangles, "glDrawArrays", 252, 48 },
        { kPrimitiveQuads, "glDrawElements", 252 / 4 * 6, 48 / 4 * 6 },
    };
    for (const auto& c : cases)
    {
        RecordedDevice rd;
        rd.device->ImmediateBegin(c.type);
        for (int i = 0; i < 300; ++i)
            rd.device->ImmediateVertex(float(i), 0, 0);
        rd.device->ImmediateEnd();
        std::vector<double> counts;
        // The count sits at a different place in the two calls: second argument of glDrawElements,
        // third of glDrawArrays.
        for (const RecordedGLCall& call : rd.recorder.Calls())
            if (call.name == c.draw)
                counts.push_back(call.args[c.type == kPrimitiveQuads ? 1 : 2]);
        // Comparing the whole vector also fixes the number of draws at two.
        EXPECT_EQ((std::vector<double> { c.first, c.second }), counts) << c.draw;
        EXPECT_EQ(2, rd.device->GetFrameStats().counters.calls);
        // The statistics count the vertices passed in, so quads report 300 as well and not their
        // 450 indices.
        EXPECT_EQ(300, rd.device->GetFrameStats().counters.vertices);
    }
    RecordedDevice rd;
    testing::internal::CaptureStdout();
    // A unit number of 8 is expected to be turned down with a console message.
    rd.device->ImmediateTexCoord(8, 0, 0, 0);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Invalid unit for texcoord"));
}

TEST(GfxDeviceGLES, CombinerSetsTheDeviceCannotDrawAreRefused)
{
    RecordedDevice rd;
    GfxDeviceGLES& d = *rd.device;
    // One stage more than the two units of the baseline capabilities, so the first call fails on
    // the count.
    ShaderLang::PassTextureStages stages[3];
    EXPECT_FALSE(d.CreateTextureCombiners(3, stages).IsValid()) << "three stages on two units";
    stages[0].colorCombiner = 0x0000A000u;   // a three-operand function other than interpolate
    EXPECT_FALSE(d.CreateTextureCombiners(1, stages).IsValid());
    // Gives stage 0 an acceptable colour word, so the outcome now depends on whether the alpha
    // word is examined.
    stages[0].colorCombiner = 0x01010000u;
    stages[0].alphaCombiner = 0x0000A000u;   // the alpha word takes no part
    TextureCombinersHandle handle = d.CreateTextureCombiners(1, stages);
    EXPECT_TRUE(handle.IsValid());
    // Deleting also resets the caller's handle, which the last check reads.
    d.DeleteTextureCombiners(handle);
    EXPECT_FALSE(handle.IsValid());
}

// The words as GL combiner state; each case one stage on unit 0 after a reset.
TEST(GfxDeviceGLES, CombinerWordsTranslateToTextureEnvironments)
{
    // The expected lists name just the parameters a case is about. The top byte of the colour word
    // is its scale: 0x04010100 shifted right by 24 gives 4, so that case must send a GL_RGB_SCALE
    // of 4 and the others 1.
    const struct { const char* name; uint32_t color, alpha; std::vector<std::pair<double, double>> expected; } cases[] = {
        { "dot product alpha (6) is replace", 0x01010100u, 0x01010600u, { { GL_COMBINE_ALPHA, GL_REPLACE } } },
        { "dot product RGBA alpha (7) is replace", 0x01010100u, 0x01010700u, { { GL_COMBINE_ALPHA, GL_REPLACE } } },
        { "scale 4 in the colour word", 0x04010100u, 0x01010100u, { { GL_COMBINE_RGB, GL_MODULATE } } },
        { "interpolate with a third argument", 0x0101810Du, 0x01010100u,
            { { GL_COMBINE_RGB, GL_INTERPOLATE }, { GL_SRC2_RGB, GL_TEXTURE }, { GL_OPERAND2_RGB, GL_SRC_ALPHA } } },
        { "alpha interpolate with a one-minus third argument", 0x01010100u, 0x01018A00u,
            { { GL_COMBINE_ALPHA, GL_INTERPOLATE }, { GL_SRC2_ALPHA, GL_CONSTANT }, { GL_OPERAND2_ALPHA, GL_ONE_MINUS_SRC_ALPHA } } },
    };
    for (const auto& c : cases)
    {
        // A fresh device for each case, because combiner words are cached per unit and a repeated
        // word would send nothing to look at.
        RecordedDevice rd;
        ShaderLang::PassTextureStages stage;
        stage.colorCombiner = c.color;
        stage.alphaCombiner = c.alpha;
        TextureCombinersHandle handle = rd.device->CreateTextureCombiners(1, &stage);
        // Stops the test here, since the calls below need a valid handle.
        ASSERT_TRUE(handle.IsValid()) << c.name;
        rd.device->SetTextureCombiners(handle, nullptr);
        // Keeps the last value sent for each parameter, so the checks see the final environment
        // and not the order of the calls. A parameter that was never sent reads back as 0, which
        // matches none of the expected enums.
        std::map<double, double> env;
        // Starting from 0 makes a scale that was never sent differ from both valid results, 1 and
        // 4.
        double rgbScale = 0;
        for (const RecordedGLCall& call : rd.recorder.Calls())
        {
            if (call.name == "glTexEnvi")
                env[call.args[1]] = call.args[2];
            if (call.name == "glTexEnvf" && call.args[1] == GL_RGB_SCALE)
                rgbScale = call.args[2];
        }
        for (const auto& [pname, value] : c.expected)
            EXPECT_EQ(value, env[pname]) << c.name << " pname " << pname;
        EXPECT_EQ(GL_COMBINE, env[GL_TEXTURE_ENV_MODE]) << c.name;
        EXPECT_EQ(c.color >> 24 == 4 ? 4.0 : 1.0, rgbScale) << c.name;
        rd.device->DeleteTextureCombiners(handle);
    }
}

// Two levels of caching are told apart: inside the vertex-lit loop an equal set is skipped
// outright, while outside it the units are still walked and only the unchanged words are left out.
TEST(GfxDeviceGLES, TheCombinerCacheSkipsAnEqualSetWhileTheVertexLitLoopDraws)
{
    RecordedDevice rd;
    GfxDeviceGLES& d = *rd.device;
    ShaderLang::PassTextureStages stages[2];
    TextureCombinersHandle two = d.CreateTextureCombiners(2, stages);
    // Built from the same first stage as the two-stage set, so switching between them changes
    // nothing on unit 0 and the calls that remain come from unit 1.
    TextureCombinersHandle one = d.CreateTextureCombiners(1, stages);
    d.SetTextureCombiners(two, nullptr);
    // A process-wide flag, so it is switched back off below before the next part of the test
    // relies on the normal path.
    SetVertexLitLoopActive(true);
    rd.recorder.Clear();
    d.SetTextureCombiners(two, nullptr);
    EXPECT_EQ("", rd.recorder.Describe()) << "the same set and sheet";
    SetVertexLitLoopActive(false);
    d.SetTextureCombiners(two, nullptr);
    // Unit 0 is already active when the walk starts, so no call selects it first; the walk visits
    // unit 1 and then returns to unit 0.
    EXPECT_EQ(Call("glActiveTexture", { GL_TEXTURE1 }) + Call("glActiveTexture", { GL_TEXTURE0 }), rd.recorder.Describe())
        << "the words are cached per unit; only the units are walked";

    // A one-stage set after a two-stage set turns unit 1 off and clears its mask bits.
    const TextureID id = 77;
    // The texture needs a GL name in the map, otherwise SetTexture would do nothing and unit 1
    // would have nothing to switch off.
    GetTextureIDMap().insert(id, 5);
    d.SetTexture(kShaderFragment, 1, 1, id, kTexDim2D, 0.0f);
    // Eye-linear generation works from the vertex position, so unit 1 now raises the
    // position-required bit that the one-stage set has to clear.
    d.SetTextureTransform(1, kTexDim2D, kTexGenEyeLinear, true, nullptr);
    EXPECT_TRUE(d.IsPositionRequiredForTexGen(1));
    rd.recorder.Clear();
    d.SetTextureCombiners(one, nullptr);
    // The two calls above left unit 1 active. The walk therefore begins by selecting unit 0, then
    // moves to unit 1 to disable its texture, and ends on unit 0 again.
    EXPECT_EQ(Call("glActiveTexture", { GL_TEXTURE0 }) + Call("glActiveTexture", { GL_TEXTURE1 }) +
            Call("glDisable", { GL_TEXTURE_2D }) + Call("glActiveTexture", { GL_TEXTURE0 }), rd.recorder.Describe());
    EXPECT_FALSE(d.IsPositionRequiredForTexGenAny());
    d.DeleteTextureCombiners(two);
    d.DeleteTextureCombiners(one);
}

TEST(GfxDeviceGLES, BindingAndSamplerSettings)
{
    // The LOD bias call depends on this capability, which the baseline does not set.
    RecordedDevice rd([](GraphicsCaps& c) { c.hasMipLevelBias = true; });
    GfxDeviceGLES& d = *rd.device;
    const TextureID id = 42;
    GetTextureIDMap().insert(id, 9);
    d.SetTexture(kShaderFragment, 0, 0, id, kTexDim2D, 0.5f);
    // Same texture, different bias: the device sees the texture as already bound and leaves before
    // the bias, so 1.5 is never sent.
    d.SetTexture(kShaderFragment, 0, 0, id, kTexDim2D, 1.5f);
    EXPECT_EQ(Call("glEnable", { GL_TEXTURE_2D }) + Call("glBindTexture", { GL_TEXTURE_2D, 9 }) +
            Call("glTexEnvf", { GL_TEXTURE_FILTER_CONTROL_EXT, GL_TEXTURE_LOD_BIAS_EXT, 0.5 }),
        rd.recorder.Describe()) << "a rebind of the same texture keeps the old bias";
    rd.recorder.Clear();
    // Number 43 was never put into the texture map, unlike 42, so there is nothing to bind.
    d.SetTexture(kShaderFragment, 1, 1, 43, kTexDim2D, 0.0f);
    EXPECT_EQ("", rd.recorder.Describe()) << "a texture without GL name does nothing";
    // The texture is said to have no mip maps, so the trilinear request has to end as GL_LINEAR
    // for minification. A mip-map filter would leave such a texture incomplete in GL.
    d.SetTextureParams(id, kTexDim2D, kTexFilterTrilinear, kTexWrapClamp, 1, false, 0);
    EXPECT_EQ(Call("glTexParameteri", { GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE }) +
            Call("glTexParameteri", { GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE }) +
            Call("glTexParameteri", { GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR }) +
            Call("glTexParameteri", { GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR }),
        rd.recorder.Describe()) << "trilinear without mip maps is bilinear";
}

TEST(GfxDeviceGLES, VertexBuffersKeepAGLBufferUnlessAStreamIsDynamic)
{
    for (const bool adreno : { false, true })
    {
        // A new device per pass, with the Adreno flag set before the device and its vertex buffers
        // are created.
        RecordedDevice rd([&](GraphicsCaps& c) { c.isAdreno = adreno; });
        GLESVBO* vbo = static_cast<GLESVBO*>(rd.device->CreateVBO());
        static float positions[4][3] = {};
        VertexUploadInfo data = {};
        data.channels[kShaderChannelVertex] = ChannelInfo { 0, 0, kChannelFormatFloat, 3 };
        // One stream that holds nothing but positions; 12 is the size of a vertex, three floats of
        // four bytes.
        data.streams[0] = StreamInfo { 1u << kShaderChannelVertex, 0, 0, 12, 0 };
        data.buffer = reinterpret_cast<uint8_t*>(positions);
        data.bufferSize = sizeof(positions);
        data.vertexCount = 4;
        vbo->SetVertexData(data);
        EXPECT_TRUE(vbo->ShouldKeepGLBuffer());
        // The mode changes after a first upload, so the second SetVertexData has to react to it.
        // Clearing the recorder in between leaves just the calls of that second upload.
        vbo->SetStreamMode(0, kStreamModeDynamic);
        rd.recorder.Clear();
        vbo->SetVertexData(data);
        EXPECT_EQ(adreno, vbo->ShouldKeepGLBuffer()) << "Adreno keeps one always";
        // Generating or binding a buffer both count as use of a GL buffer, so it does not matter
        // whether the old one is reused or a new one is made.
        EXPECT_EQ(adreno, rd.recorder.Count("glGenBuffers") + rd.recorder.Count("glBindBuffer") > 0)
            << "the dynamic stream draws from the CPU copy";
        rd.device->DeleteVBO(vbo);
    }

    // Six quads through DrawRange: 36 indices as triangles, 12 triangles counted.
    RecordedDevice rd;
    // 24 vertices make six quads. Each quad becomes two triangles, so 6 * 6 = 36 indices go to GL
    // and 12 triangles enter the statistics.
    GLESVBO* vbo = static_cast<GLESVBO*>(rd.device->CreateVBO());
    static float positions[24][3] = {};
    VertexUploadInfo data = {};
    data.channels[kShaderChannelVertex] = ChannelInfo { 0, 0, kChannelFormatFloat, 3 };
    data.streams[0] = StreamInfo { 1u << kShaderChannelVertex, 0, 0, 12, 0 };
    data.buffer = reinterpret_cast<uint8_t*>(positions);
    data.bufferSize = sizeof(positions);
    data.vertexCount = 24;
    vbo->SetVertexData(data);
    static uint16_t indices[24];
    for (int i = 0; i < 24; ++i)
        indices[i] = uint16_t(i);
    // The last argument is a bit mask of primitive types, so the quad type is passed as a shifted
    // bit and not as its plain value.
    vbo->SetIndexData(IndexUploadInfo { indices, 24, 1u << kPrimitiveQuads });
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    rd.recorder.Clear();
    vbo->DrawRange(channels, 0, 24, kPrimitiveQuads, 0, 24);
    vbo->DrawRange(channels, 2, 24, kPrimitiveQuads, 0, 24);   // past the stored indices: nothing
    // -1 tells a draw that never happened from a draw of zero indices.
    int drawn = -1;
    for (const RecordedGLCall& call : rd.recorder.Calls())
        if (call.name == "glDrawElements")
            drawn = int(call.args[1]);
    EXPECT_EQ(36, drawn);
    // Two ranges were requested and one draw is expected, which shows that the range past the end
    // never reached GL.
    EXPECT_EQ(1, rd.recorder.Count("glDrawElements"));
    EXPECT_EQ(12, rd.device->GetFrameStats().counters.triangles);
    rd.device->DeleteVBO(vbo);
}

// Covers chunk sizes first, then a chunk without indices, a chunk without a wanted channel, and a
// request that is too large. Sizes are padded: three vertices of 12 bytes need 36 and take 40,
// while three of 16 bytes fill 48 exactly.
TEST(GfxDeviceGLES, DynamicChunks)
{
    EXPECT_EQ(48u, DynamicGLESVBO::ChunkVertexBytes(16, 3)) << "position and colour";
    EXPECT_EQ(40u, DynamicGLESVBO::ChunkVertexBytes(12, 3)) << "position only";
    RecordedDevice rd;
    DynamicVBO& dynamic = rd.device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    const uint32_t mask = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal);
    ASSERT_TRUE(dynamic.AcquireChunk(mask, 3, 3, DynamicVBO::kDrawIndexedTriangles, &vertices, &indices));
    // Three vertices and three indices were asked for, so these capacities come from the buffers'
    // own starting sizes and not from the request.
    EXPECT_EQ(32768u, static_cast<DynamicGLESVBO&>(dynamic).GetVertexCapacity());
    EXPECT_EQ(8096u, static_cast<DynamicGLESVBO&>(dynamic).GetIndexCapacity());
    // Submits the three vertices but no indices, although the chunk was acquired as indexed
    // triangles.
    dynamic.SubmitChunk(3, 0);
    ChannelAssigns channels;
    channels.Bind(kShaderChannelVertex, kVertexCompVertex);
    dynamic.DrawChunk(channels);
    EXPECT_EQ(0, rd.recorder.Count("glDrawElements")) << "indexed triangles without indices draw nothing";

    // A pass that wants normals the chunk lacks gets no normal array.
    ASSERT_TRUE(dynamic.AcquireChunk(1u << kShaderChannelVertex, 4, 0, DynamicVBO::kDrawQuads, &vertices, &indices));
    dynamic.SubmitChunk(4, 0);
    // Adds normals to the position binding from above, while the chunk just filled has positions
    // alone. Pointing GL at normals would make it read data the chunk does not hold.
    channels.Bind(kShaderChannelNormal, kVertexCompNormal);
    rd.recorder.Clear();
    dynamic.DrawChunk(channels);
    EXPECT_EQ(0, rd.recorder.Count("glNormalPointer"));
    // Quads go through an index list, so the draw appears as glDrawElements although the chunk was
    // acquired with no indices of its own.
    EXPECT_EQ(1, rd.recorder.Count("glDrawElements"));
    // 16381 quads need 65524 vertices, which 16-bit indices could still address; it is the length
    // of the shared quad index list that refuses the request.
    EXPECT_FALSE(dynamic.AcquireChunk(1u << kShaderChannelVertex, 4 * 16381, 0, DynamicVBO::kDrawQuads, &vertices, &indices))
        << "more quads than the quad index list";
}

TEST(GfxDeviceGLES, RenderTargetSwitches)
{
    RecordedDevice rd;
    GfxDeviceGLES& d = *rd.device;
    // Makes 3 the framebuffer that stands for the screen, so a switch back to the main target can
    // be told from a bind of GL's default 0.
    SetDefaultFramebufferGLES(3);
    RenderSurfaceHandle color = d.CreateRenderColorSurface(50, 16, 16, 1, kTexDim2D, kRTFormatARGB32, 2);
    RenderSurfaceHandle depth = d.CreateRenderDepthSurface(0, 16, 16, 1, kDepthFormat16, 0);
    ASSERT_NE(nullptr, color);
    // The baseline capabilities mark ARGB32 alone as renderable, so RGB565 gives a null handle.
    EXPECT_EQ(nullptr, d.CreateRenderColorSurface(51, 16, 16, 1, kTexDim2D, kRTFormatRGB565, 0)) << "not probed renderable";
    d.SetRenderTargets(1, &color, depth, 0);
    rd.recorder.Clear();
    d.SetRenderTargets(1, &color, depth, 0);
    EXPECT_EQ("", rd.recorder.Describe()) << "the same targets twice";
    // A null colour and a null depth surface together select the main framebuffer.
    RenderSurfaceHandle none = nullptr;
    d.SetRenderTargets(1, &none, nullptr, 0);
    EXPECT_EQ(1, rd.recorder.Count("glGenerateMipmapOES")) << "leaving a mip-mapped target regenerates its levels";
    for (const RecordedGLCall& call : rd.recorder.Calls())
        if (call.name == "glBindFramebufferOES")
            EXPECT_EQ(3.0, call.args[1]) << "the shell's framebuffer is the main one";
    // Makes the colour surface active once more, because the warning below is printed only when a
    // surface is destroyed while in use.
    d.SetRenderTargets(1, &color, depth, 0);
    testing::internal::CaptureStdout();
    d.DestroyRenderSurface(color);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Destroying active render texture"));
    // The device must not hold on to the destroyed surface, so its active colour surface reads as
    // null afterwards.
    EXPECT_EQ(nullptr, d.GetActiveRenderColorSurface(0));
    d.DestroyRenderSurface(depth);
}

// Mip levels: the skipped and the oversized source levels leave no gap at GL level 0.
TEST(GfxDeviceGLES, UploadLevelsStartAtGLLevelZero)
{
    // Each pair is a GL level and the width sent for it. From a size of 8, skipping one level or a
    // maximum size of 4 both drop the 8-wide level, so 4, 2 and 1 move up to levels 0, 1 and 2.
    const struct { const char* name; int size, mips, skip, maxSize; std::vector<std::pair<double, double>> levels; } cases[] = {
        { "skip one of four", 8, 4, 1, 16, { { 0, 4 }, { 1, 2 }, { 2, 1 } } },
        { "the oversized first level is dropped", 8, 4, 0, 4, { { 0, 4 }, { 1, 2 }, { 2, 1 } } },
        { "all levels", 4, 3, 0, 16, { { 0, 4 }, { 1, 2 }, { 2, 1 } } },
    };
    // 512 bytes. At four bytes a pixel the chain of the 8x8 texture takes (64 + 16 + 4 + 1) * 4 =
    // 340, so the upload stays inside the buffer.
    std::vector<uint8_t> pixels(8 * 8 * 4 * 2, 0x80);
    for (const auto& c : cases)
    {
        RecordedDevice rd([&](GraphicsCaps& caps) { caps.maxTextureSize = c.maxSize; });
        rd.device->UploadTexture2D(60, kTexDim2D, pixels.data(), int(pixels.size()), c.size, c.size, 4, c.mips, 0, c.skip, 0, 0);
        std::vector<std::pair<double, double>> levels;
        for (const RecordedGLCall& call : rd.recorder.Calls())
            if (call.name == "glTexImage2D")
                levels.push_back({ call.args[1], call.args[3] });
        EXPECT_EQ(c.levels, levels) << c.name;
    }
}

TEST(GfxDeviceGLES, ProgramTextsAreSortedAsOnTheES2DeviceAndNoneRuns)
{
    // No text makes a program here; broken and unknown ones say why, so the subshader falls back.
    RecordedDevice rd;
    // The device is made the global one for the SubProgram objects created below. It belongs to
    // rd, so the pointer is cleared at the end, before rd is destroyed.
    SetGfxDevice(rd.device.get());
    const struct
    {
        const char* text;
        // A null error means that the error list has to stay empty. The message quotes at most ten
        // characters of the text: abc appears whole, 0123456789abcdef is cut after the 9.
        const char* error;
        // Some refusals go to the console and not to the error list, as with the !!error text;
        // null leaves the output unchecked.
        const char* console;
    } cases[] = {
        { "", "Empty program string", nullptr },
        { "abc", "Unrecognized program string: abc ...", nullptr },
        { "0123456789abcdef", "Unrecognized program string: 0123456789 ...", nullptr },
        { "!!error", nullptr, "Shader had programs with errors, disabling subshader\n" },
        { "!!ATIfs1.0", nullptr, "@TODO: found ATIfs1.0 shader; those are not supported anymore\n" },
        { "!!GLES\n#ifdef VERTEX\nvoid main() {}\n#endif\n", nullptr, nullptr },
        { "!!ARBfp1.0 MOV", nullptr, nullptr },
    };
    for (const auto& c : cases)
    {
        ShaderLang::ShaderErrors errors;
        testing::internal::CaptureStdout();
        ShaderLang::SubProgram sub(c.text, errors);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(nullptr, sub.GetGpuProgram()) << c.text;
        if (c.error != nullptr)
        {
            // Stops the test on a wrong count, because the next lines dereference begin(), which
            // an empty list does not allow.
            ASSERT_EQ(1u, errors.size()) << c.text;
            EXPECT_EQ(c.error, std::string(errors.GetErrors().begin()->message.c_str()));
            // The complaint is about the text as a whole, so it carries -1 in place of a source
            // line.
            EXPECT_EQ(-1, errors.GetErrors().begin()->line);
        }
        else
            EXPECT_TRUE(errors.empty()) << c.text;
        if (c.console != nullptr)
            EXPECT_NE(std::string::npos, out.find(c.console)) << c.text;
    }
    SetGfxDevice(nullptr);
}
