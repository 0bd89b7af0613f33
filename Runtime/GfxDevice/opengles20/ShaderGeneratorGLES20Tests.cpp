/*
 * Checks the GLSL texts generated from fixed-function keys, first as plain strings and then on a
 * real driver. Small helpers pack combiner words and build keys with a given number of texture
 * stages, so a table row can state one change and the lines it must cause. The string tests need
 * no GL context. The ordering test checks that the vertex and fragment comparisons react to their
 * own half of a key, and the driver test relies on this when it counts shared shaders in the
 * program cache. That last test must make a context current and fill the graphics caps before it
 * compiles anything.
 */
#include "Runtime/GfxDevice/opengles20/ShaderGeneratorGLES20.h"
#include "Runtime/GfxDevice/opengles20/FixedFunctionProgramCacheGLES20.h"
#include "Runtime/GfxDevice/opengles20/GeneratedProgramES2.h"
#include "Runtime/GfxDevice/opengles20/GraphicsCapsGLES20.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLESFunctions.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
    // Combiner words: argument 0 in bits 16-23, argument 1 in bits 0-7, operation in 8-15, scale 24-31.
    uint32_t Word(int op, int source0, int operand0, int source1, int operand1, int scale)
    {
        // Each argument keeps its source in its two lowest bits and its operand above them, so a
        // source must stay within 0 to 3 or it spills into the operand. Operations must stay below
        // 0x80, because bit 15 marks the three-argument form. Word(2, 2, 0, 0, 2, 4) packs to
        // 0x04020208.
        return uint32_t(scale) << 24 | uint32_t(operand0) << 18 | uint32_t(source0) << 16 | uint32_t(op) << 8 |
            uint32_t(operand1) << 2 | uint32_t(source1);
    }
    // Three-argument form: argument 2 source in bits 8-9, function in 13-14.
    uint32_t Word3(int function, int source0, int source1, int source2, int scale)
    {
        // The function and the third source take the bits that hold the operation in the
        // two-argument form, and 0x8000 tells the two apart. Operands of arguments 0 and 1 stay 0,
        // so both read plain colour. Word3(0, 1, 0, 2, 1) packs to 0x01018200.
        return uint32_t(scale) << 24 | uint32_t(source0) << 16 | 0x8000u | uint32_t(function) << 13 | uint32_t(source2) << 8 |
            uint32_t(source1);
    }
    // Packs to 0x01010100: operation 1 multiplies source 1, the texture, by source 0, the previous
    // colour, and scale 1 adds no factor.
    const uint32_t kModulateTextureByPrevious = Word(1, 1, 0, 0, 0, 1);

    // Builds a key whose first count stages use the same word for colour and alpha. Equal words
    // let the generator write one assignment per stage; a test that wants separate rgb and alpha
    // lines must change one of the two afterwards. Stages from count upwards keep their defaults.
    FixedFunctionStateGLES20 WithStages(int count, uint32_t word)
    {
        FixedFunctionStateGLES20 key;
        key.textureUnitCount = count;
        for (int i = 0; i < count; ++i)
            key.colorCombiners[i] = key.alphaCombiners[i] = word;
        return key;
    }

    // Counts matches that do not overlap, since the search resumes behind the last hit. The word
    // must not be empty, or the search position would never move on.
    int Occurrences(const std::string& text, const std::string& word)
    {
        int count = 0;
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + word.size()))
            ++count;
        return count;
    }

    // Runs the generator for one word on stage 0 and returns the GLSL line. The log, when wanted,
    // is replaced on each call rather than appended to, so it can be reused in a loop.
    std::string Combiner(uint32_t word, int channels, std::string* log = nullptr)
    {
        // Both streams are captured, so a report is found whichever one it goes to. Google Test
        // allows one capture per stream at a time, so a caller must not have a capture of its own
        // open here.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        std::ostringstream out;
        WriteCombiner(out, 0, word, channels);
        const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        if (log != nullptr)
            *log = printed;
        return out.str();
    }
}

// Compares whole texts, so one extra declaration for an unused feature fails here, where the
// searches in the other tests would miss it. The varying v_color has to be declared in both texts,
// because it is the link between the two shaders.
TEST(ShaderGeneratorGLES20, EmptyKeyGivesTheMinimalTexts)
{
    const FixedFunctionStateGLES20 key;
    EXPECT_EQ("uniform highp mat4 glstate_matrix_mvp;\n"
              "attribute highp vec4 _glesVertex;\n"
              "attribute mediump vec3 _glesNormal;\n"
              "attribute lowp vec4 _glesColor;\n"
              "varying lowp vec4 v_color;\n"
              "\nvoid main()\n"
              "{\n"
              "    gl_Position = glstate_matrix_mvp * _glesVertex;\n"
              "    vec4 vertexColor = _glesColor;\n"
              "    v_color = vertexColor;\n"
              "}\n",
        GenerateVertexShaderText(key));
    EXPECT_EQ("varying lowp vec4 v_color;\n"
              "\nvoid main()\n"
              "{\n"
              "    lowp vec4 color = v_color;\n"
              "    gl_FragColor = color;\n"
              "}\n",
        GenerateFragmentShaderText(key));
}

// What each key puts into its texts, as lines that must (or must not) appear.
TEST(ShaderGeneratorGLES20, KeysShapeTheTexts)
{
    // One row: a change to a default key, the text to look at, and the fragments that must or must
    // not occur in it. The fragments include indentation and line ends, so formatting is part of
    // what is checked.
    struct Case
    {
        const char* name;
        // Rows with texture stages assign the result of WithStages to the key first. That
        // assignment replaces the whole key, so a field set before it would be lost.
        std::function<void(FixedFunctionStateGLES20&)> setUp;
        bool vertex;   // which text is checked
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Light types take four bits per light, with light 0 lowest: 0 is a spot, 1 a directional and
    // 2 a point light. So 0x20 makes light 0 a spot and light 1 a point light, and 0x11111 makes
    // five directional lights. For stage 0, textureMatrixBits 3 asks for both a matrix and the
    // division by w. The alpha test rows expect the inverse comparison, because the shader
    // discards what fails: greater becomes a discard on less or equal.
    const std::vector<Case> cases = {
        { "lighting without lights: structs and ambient line, no light code",
            [](FixedFunctionStateGLES20& k) { k.lighting = true; }, true,
            { "uniform MaterialParameters _glesFrontMaterial;\n", "uniform LightModelParameters _glesLightModel;\n",
                "    vec3 color        = _glesFrontMaterial.emission.rgb + _glesFrontMaterial.ambient.rgb * _glesLightModel.ambient.rgb;\n",
                "    float alpha = _glesFrontMaterial.diffuse.a;\n", "    v_color = vec4(color, alpha);\n" },
            { "eyeNormal", "LightSourceParameters", "kesto_LightColor0", "glstate_matrix_modelview0" } },
        { "five lights: four light blocks, the uniforms of lights 0 to 3",
            [](FixedFunctionStateGLES20& k) { k.lighting = true; k.lightCount = 5; k.lightTypes = 0x11111; k.onlyDirectionalLights = true; }, true,
            { "uniform vec4 kesto_LightAtten3;\n", "    light3.spotDirection = glstate_light3_spotDirection.xyz;\n",
                "    color += computeDirLight(light0, eyeNormal, vertexColor);\n" },
            { "light4", "kesto_LightColor4", "eyePosition  =" } },
        { "a spot and a point light need the eye position",
            [](FixedFunctionStateGLES20& k) { k.lighting = true; k.lightCount = 2; k.lightTypes = 0x20; }, true,
            { "uniform highp mat4 glstate_matrix_modelview0;\n", "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n",
                "    color += computeSpotLight(light0, eyePosition, eyeNormal, vertexColor);\n",
                "    color += computePointLight(light1, eyePosition, eyeNormal, vertexColor);\n",
                "        color += pow(HdotN, _glesFrontMaterial.shininess) * _glesFrontMaterial.specular.rgb * light.diffuse.rgb;\n" },
            {} },
        { "no separate specular leaves out the highlight",
            [](FixedFunctionStateGLES20& k) { k.lighting = true; k.lightCount = 1; k.lightTypes = 1; k.onlyDirectionalLights = true; k.specular = false; }, true,
            { "    vec3 color = NdotL * _glesFrontMaterial.diffuse.rgb * light.diffuse.rgb;\n" }, { "HdotN" } },
        { "colour material ambient and diffuse reads the vertex colour",
            [](FixedFunctionStateGLES20& k) { k.lighting = true; k.colorMaterialAmbientDiffuse = true; k.useUniformColor = true; }, true,
            { "uniform lowp vec4 _glesFFColor;\n", "    vec4 vertexColor = _glesFFColor;\n",
                "    vec3 color        = _glesFrontMaterial.emission.rgb + vertexColor.rgb * _glesLightModel.ambient.rgb;\n",
                "    float alpha = vertexColor.a;\n" },
            { "_glesColor" } },
        { "linear fog uses z and w",
            [](FixedFunctionStateGLES20& k) { k.fogMode = kFogLinear; }, true,
            { "uniform lowp  vec4 _glesFogColor;\n",
                "    _glesFogVar = vec4(clamp (_glesFogParams.z * gl_Position.z + _glesFogParams.w, 0.0, 1.0)); _glesFogVar.a = 1.0;\n" },
            { "_patchFog" } },
        { "exponential fog uses y",
            [](FixedFunctionStateGLES20& k) { k.fogMode = kFogExp; }, true,
            { "    float _patchFog = _glesFogParams.y * gl_Position.z;\n" }, { "_patchFog = _patchFog * _patchFog" } },
        { "exponential squared fog uses x and squares it",
            [](FixedFunctionStateGLES20& k) { k.fogMode = kFogExp2; }, true,
            { "    float _patchFog = _glesFogParams.x * gl_Position.z;\n", "    _patchFog = _patchFog * _patchFog;\n" }, {} },
        { "fog in the fragment text",
            [](FixedFunctionStateGLES20& k) { k.fogMode = kFogExp; }, false,
            { "varying lowp vec4 _glesFogVar;\n", "    gl_FragColor = color * _glesFogVar + _glesFogColorPreMul;\n" }, {} },
        { "a projected texture matrix divides by w",
            [](FixedFunctionStateGLES20& k) { k = WithStages(1, kModulateTextureByPrevious); k.textureMatrixBits = 3; }, true,
            { "attribute highp vec4 _glesMultiTexCoord0;\n", "uniform highp mat4 glstate_matrix_texture0;\n",
                "    vec4 tmpTexCoord0 = (glstate_matrix_texture0 * _glesMultiTexCoord0).xyzw;\n",
                "    v_texCoord0 = tmpTexCoord0.xy / tmpTexCoord0.w;\n" },
            {} },
        { "a stage without a matrix copies its coordinates",
            [](FixedFunctionStateGLES20& k) { k = WithStages(1, kModulateTextureByPrevious); }, true,
            { "attribute mediump vec4 _glesMultiTexCoord0;\n", "varying mediump vec2 v_texCoord0;\n",
                "    v_texCoord0 = _glesMultiTexCoord0.xy;\n" },
            { "glstate_matrix_texture0" } },
        { "object-linear tex-gen passes four components and divides in the fragment text",
            [](FixedFunctionStateGLES20& k) { k = WithStages(1, kModulateTextureByPrevious); k.texGen[0] = kTexGenObject; }, false,
            { "varying highp vec4 v_texGenObjCoord0;\n", "\thighp vec2 v_texCoord0 = v_texGenObjCoord0.xy / v_texGenObjCoord0.w;\n" }, {} },
        { "a cube-map stage with reflection declares its matrix even without the matrix bit",
            [](FixedFunctionStateGLES20& k) { k = WithStages(1, kModulateTextureByPrevious); k.cubeMap[0] = true; k.texGen[0] = kTexGenCubeReflect; }, true,
            { "uniform highp mat4 glstate_matrix_texture0;\n", "varying highp vec3 v_texCoord0;\n",
                "    v_texCoord0 = vec3(glstate_matrix_texture0 * _glesMultiTexCoord0);\n",
                "    v_texCoord0 = reflect(eyePosition.xyz * eyePosition.w, n);\n",
                "    highp vec4 eyePosition  = glstate_matrix_modelview0 * _glesVertex;\n" },
            {} },
        { "stage 0 starts from v_color, stage 1 from color",
            [](FixedFunctionStateGLES20& k) { k = WithStages(2, kModulateTextureByPrevious); }, false,
            { "    {\n        /* Combiner 1 */\n", "uniform lowp vec4 _glesTextureEnvColor1;\n", "uniform sampler2D u_sampler1;\n",
                "        lowp vec4 texture = texture2D(u_sampler1, v_texCoord1);\n", "        lowp vec4 prev = v_color;\n",
                "        lowp vec4 prev = color;\n" },
            {} },
        { "alpha test greater discards at or below the reference after the colour write",
            [](FixedFunctionStateGLES20& k) { k.alphaTestFunc = kFuncGreater; }, false,
            { "uniform lowp float _glesAlphaTestReference;\n",
                "    gl_FragColor = color;\n    if (color.a <=_glesAlphaTestReference)\n        discard;\n}\n" },
            {} },
        { "alpha test never always discards", [](FixedFunctionStateGLES20& k) { k.alphaTestFunc = kFuncNever; }, false,
            { "    gl_FragColor = color;\n        discard;\n" }, { "if (color.a" } },
        { "alpha test always tests nothing", [](FixedFunctionStateGLES20& k) { k.alphaTestFunc = kFuncAlways; }, false,
            {}, { "_glesAlphaTestReference", "discard" } },
    };
    for (const Case& c : cases)
    {
        // A new key for each row keeps one row's settings out of the next.
        FixedFunctionStateGLES20 key;
        c.setUp(key);
        const std::string text = c.vertex ? GenerateVertexShaderText(key) : GenerateFragmentShaderText(key);
        // The search ignores order and position. Where order matters, the row joins neighbouring
        // lines into one string, as the alpha test rows do with the colour write and the discard.
        for (const std::string& line : c.present)
            EXPECT_NE(std::string::npos, text.find(line)) << c.name << ": missing " << line << "\n" << text;
        for (const std::string& word : c.absent)
            EXPECT_EQ(std::string::npos, text.find(word)) << c.name << ": has " << word << "\n" << text;
    }

    // The table shows that no light4 appears; this count shows that the four remaining lights are
    // each declared once, with no duplicates.
    FixedFunctionStateGLES20 fiveLights;
    fiveLights.lighting = true;
    fiveLights.lightCount = 5;
    // The leading spaces tie the match to indented declarations, so the type name used elsewhere
    // in the text does not add to the count.
    EXPECT_EQ(4, Occurrences(GenerateVertexShaderText(fiveLights), "    LightSourceParameters light"));
}

// Pins the exact line for each supported operation. The sources are 0 previous, 1 texture, 2 the
// stage's environment colour and 3 v_color. Operands 0 to 3 select colour, alpha, one minus colour
// and one minus alpha.
TEST(ShaderGeneratorGLES20, CombinerLines)
{
    // The channel choice decides both the left side, color, color.rgb or color.a, and the swizzle
    // on the arguments.
    struct Case
    {
        uint32_t word;
        int channels;
        const char* expected;
    };
    // For example, 0x04020208 on all channels adds the environment colour to one minus the
    // previous colour, then multiplies by 4. In the three-argument rows the third argument is read
    // as alpha although no operand is given. Function 0 mixes from argument 1 to argument 0, while
    // functions 1 and 3 multiply argument 0 by that alpha and then add or subtract argument 1.
    // Operation 6 assigns all four channels even when asked for rgb, taking alpha from argument 0,
    // so its alpha-only request yields no text.
    const Case cases[] = {
        { Word(1, 1, 0, 0, 0, 2), 0, "        color = (texture).rgba * (prev).rgba * float(2.0);\n" },
        { Word(0, 1, 1, 0, 0, 1), 1, "        color.rgb = (texture).aaa;\n" },
        { Word(0, 3, 3, 0, 0, 1), 2, "        color.a = (vec4(1.0) - v_color).a;\n" },
        { Word(2, 2, 0, 0, 2, 4), 0, "        color = ((_glesTextureEnvColor0).rgba + (vec4(1.0) - prev).rgba) * float(4.0);\n" },
        { Word(3, 1, 0, 0, 0, 1), 1, "        color.rgb = ((texture).rgb + (prev).rgb - vec3(0.5));\n" },
        { Word(4, 1, 0, 0, 0, 1), 0, "        color = ((texture).rgba - (prev).rgba);\n" },
        { Word(0, 1, 7, 0, 0, 1), 0, "        color = (texture);\n" },
        { Word3(0, 1, 0, 2, 1), 0, "        color = mix((prev).rgba, (texture).rgba, (_glesTextureEnvColor0).a);\n" },
        { Word3(1, 1, 0, 3, 1), 1, "        color.rgb = ((texture).rgb * (v_color).aaa + (prev).rgb);\n" },
        { Word3(3, 1, 0, 3, 2), 2, "        color.a = ((texture).a * (v_color).a - (prev).a) * float(2.0);\n" },
        { Word(6, 1, 0, 0, 0, 1), 1,
            "        color = vec4(vec3(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5))), (texture).a);\n" },
        { Word(7, 1, 0, 0, 0, 1), 0, "        color = vec4(4.0 * dot((texture).rgb - vec3(0.5), (prev).rgb - vec3(0.5)));\n" },
        { Word(6, 1, 0, 0, 0, 1), 2, "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Combiner(c.word, c.channels)) << std::hex << c.word << " channels " << c.channels;

    // A dot-product colour word with its own alpha word: the dot product for all four, then alpha.
    FixedFunctionStateGLES20 key = WithStages(1, Word(6, 1, 0, 0, 0, 1));
    // The alpha word must come second: the dot-product line also writes alpha, so in the opposite
    // order it would overwrite the result of this word, which copies the previous alpha.
    key.alphaCombiners[0] = Word(0, 0, 1, 0, 0, 1);
    EXPECT_NE(std::string::npos, GenerateFragmentShaderText(key).find(
        "(texture).a);\n        color.a = (prev).a;\n    }\n"));
    key.alphaCombiners[0] = key.colorCombiners[0];
    // The eight leading spaces match assignments inside a combiner block and skip the declaration
    // of color and the final write to gl_FragColor, which are indented less.
    EXPECT_EQ(1, Occurrences(GenerateFragmentShaderText(WithStages(1, kModulateTextureByPrevious)), "        color"))
        << "equal words write one assignment";
}

// An unsupported word is reported but still yields a complete GLSL statement, so the text around
// it stays usable. A three-argument word falls back to the mix of function 0, and a two-argument
// one to white.
TEST(ShaderGeneratorGLES20, UnsupportedCombinersReportAndFallBack)
{
    std::string log;
    // Function 2 has no counterpart, so the line is the one function 0 would give with the
    // previous colour's alpha as the weight.
    EXPECT_EQ("        color = mix((prev).rgba, (texture).rgba, (prev).a);\n", Combiner(Word3(2, 1, 0, 0, 1), 0, &log));
    EXPECT_NE(std::string::npos, log.find("Combiner function not supported by OpenGLES, defaulting to LERP!")) << log;
    // These values lie on both sides of the supported 6 and 7, so a simple upper limit on the
    // operation would not pass.
    for (int op : { 5, 8, 9, 12 })
    {
        EXPECT_EQ("        color.rgb = vec3(1.0);\n", Combiner(Word(op, 1, 0, 0, 0, 1), 1, &log)) << op;
        EXPECT_NE(std::string::npos, log.find("Error: Unsupported combiner operation " + std::to_string(op))) << log;
    }
    testing::internal::CaptureStdout();
    std::ostringstream out;
    // Word has two bits per source and cannot express 5, so the argument writer is called
    // directly. It substitutes white for the source and still applies the swizzle, which keeps the
    // component count right for the expression around it.
    WriteCombinerArgument(out, 0, 0, 0, 5);
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Error: Unsupported combiner source 5"));
    EXPECT_EQ("(vec4(1.0)).rgba", out.str());
}

// The three orderings serve as map keys, so two keys count as equal when neither sorts before the
// other. A field missing from a half would make different shaders share an entry, and a field too
// many would compile the same text twice.
TEST(ShaderGeneratorGLES20, OrderingsSeeOnlyTheirHalfOfTheKey)
{
    struct Case
    {
        const char* name;
        std::function<void(FixedFunctionStateGLES20&)> change;
        bool vertexDiffers;
        bool fragmentDiffers;
    };
    // Fog, the stage count and tex-gen affect both halves: the vertex text computes the fog factor
    // and coordinates, and the fragment text blends with fog or divides by w. The light types
    // differ even though no light is enabled, so they are compared whole. The last row changes
    // stage 3 of a key with one stage, and leftovers there must not split the cache.
    const std::vector<Case> cases = {
        { "lighting", [](FixedFunctionStateGLES20& k) { k.lighting = true; }, true, false },
        { "light types", [](FixedFunctionStateGLES20& k) { k.lightTypes = 0x80000000u; }, true, false },
        { "uniform colour", [](FixedFunctionStateGLES20& k) { k.useUniformColor = true; }, true, false },
        { "fog", [](FixedFunctionStateGLES20& k) { k.fogMode = kFogLinear; }, true, true },
        { "stage count", [](FixedFunctionStateGLES20& k) { k.textureUnitCount = 2; }, true, true },
        { "tex-gen of a used stage", [](FixedFunctionStateGLES20& k) { k.texGen[0] = kTexGenCubeReflect; }, true, true },
        { "combiner of a used stage", [](FixedFunctionStateGLES20& k) { k.colorCombiners[0] = 0x80000000u; }, false, true },
        { "alpha test", [](FixedFunctionStateGLES20& k) { k.alphaTestFunc = kFuncGreater; }, false, true },
        { "a stage past the count", [](FixedFunctionStateGLES20& k) { k.colorCombiners[3] = 0; k.cubeMap[3] = true; }, false, false },
    };
    for (const Case& c : cases)
    {
        // One stage is in use, so changes to stage 0 count and changes to stage 3 do not.
        FixedFunctionStateGLES20 a = WithStages(1, kModulateTextureByPrevious);
        FixedFunctionStateGLES20 b = a;
        c.change(b);
        // The whole key must differ exactly when at least one half does; otherwise a program could
        // be reused for a shader pair it was not linked from.
        const bool wholeDiffers = FixedFunctionKeyLess()(a, b) || FixedFunctionKeyLess()(b, a);
        EXPECT_EQ(c.vertexDiffers || c.fragmentDiffers, wholeDiffers) << c.name;
        EXPECT_EQ(c.vertexDiffers, VertexKeyLess()(a, b) || VertexKeyLess()(b, a)) << c.name;
        EXPECT_EQ(c.fragmentDiffers, FragmentKeyLess()(a, b) || FragmentKeyLess()(b, a)) << c.name;
        // Both directions being true would break the strict ordering that std::map and std::set
        // require.
        EXPECT_FALSE(FixedFunctionKeyLess()(a, b) && FixedFunctionKeyLess()(b, a)) << c.name;
    }
    // Read as a signed number, 0x80000000 is negative and would sort before the default key.
    FixedFunctionStateGLES20 high;
    high.lightTypes = 0x80000000u;
    EXPECT_TRUE(FixedFunctionKeyLess()(FixedFunctionStateGLES20(), high)) << "light types compare unsigned";
}

// The texts GL must take: each key compiles and links on the driver, and equal halves share one
// shader in the cache.
TEST(ShaderGeneratorGLES20, GeneratedTextsCompileAndLinkOnTheDriver)
{
    // The context has to be current before the caps are queried or a shader is created, because GL
    // calls act on the current context.
    std::unique_ptr<PlatformGL::GLESContext> context(PlatformGL::GLESContext::Create(PlatformGL::kGLESAPI2));
    ASSERT_NE(nullptr, context);
    ASSERT_TRUE(context->MakeCurrent());
    ResetGraphicsCaps();
    // The capture keeps whatever the caps setup prints out of the test output; the text is
    // dropped.
    testing::internal::CaptureStdout();
    InitGraphicsCapsGLES20();
    testing::internal::GetCapturedStdout();

    // Starts with one default key at index 0. The later checks pick keys by index, so new keys
    // belong at the end.
    std::vector<FixedFunctionStateGLES20> keys(1);
    {
        FixedFunctionStateGLES20 k = WithStages(1, Word(1, 1, 0, 0, 0, 2));
        k.fogMode = kFogLinear;
        k.alphaTestFunc = kFuncGreater;
        keys.push_back(k);
    }
    {
        FixedFunctionStateGLES20 k;
        k.lighting = true;
        k.lightCount = 1;
        // Type 0 is a spot light, which needs both the eye position and the normal. This key has
        // index 2 and is used again below with specular turned off.
        k.lightTypes = 0;
        keys.push_back(k);
    }
    {
        FixedFunctionStateGLES20 k;
        k.lighting = true;
        k.lightCount = 5;
        // From light 0 upwards the types are directional, point, spot, directional and point. The
        // first four bring all three light functions into one text, and the fifth is dropped by
        // the limit of four.
        k.lightTypes = 0x21021;
        k.colorMaterialEmission = true;
        k.useUniformColor = true;
        k.fogMode = kFogExp2;
        keys.push_back(k);
    }
    {
        // Three stages that differ in coordinates and combiners: a reflected cube map,
        // object-linear tex-gen and a stage with a dot-product colour word.
        FixedFunctionStateGLES20 k = WithStages(3, Word3(0, 1, 0, 2, 1));
        k.cubeMap[0] = true;
        k.texGen[0] = kTexGenCubeReflect;
        k.texGen[1] = kTexGenObject;
        // Sets bits 2 to 5 and leaves the two lowest clear, so stage 0 has no matrix bit and its
        // reflection has to bring in the matrix declaration by itself.
        k.textureMatrixBits = 0x3C;
        k.colorCombiners[2] = Word(6, 1, 0, 0, 0, 1);
        // The alpha word now differs from the colour word, so stage 1 gets separate rgb and alpha
        // lines. It adds the texture's alpha to one minus the alpha of v_color, subtracts 0.5 and
        // multiplies by 4.
        k.alphaCombiners[1] = Word(3, 1, 1, 3, 3, 4);
        k.fogMode = kFogExp;
        k.alphaTestFunc = kFuncNever;
        keys.push_back(k);
    }
    for (size_t i = 0; i < keys.size(); ++i)
    {
        // Kind 0 is the vertex text and kind 1 the fragment text. Compiling them apart from the
        // cache shows which half of which key a driver rejects, before linking comes into it.
        for (int kind = 0; kind < 2; ++kind)
        {
            const std::string text = kind == 0 ? GenerateVertexShaderText(keys[i]) : GenerateFragmentShaderText(keys[i]);
            const GLuint shader = glCreateShader(kind == 0 ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
            testing::internal::CaptureStdout();
            EXPECT_TRUE(CompileShaderGLES20(shader, text)) << "key " << i << " kind " << kind << "\n"
                                                           << testing::internal::GetCapturedStdout();
            testing::internal::GetCapturedStdout();
            glDeleteShader(shader);
        }
    }

    FixedFunctionProgramCacheGLES20 cache;
    for (const FixedFunctionStateGLES20& key : keys)
    {
        // Linking adds a check that compiling cannot give: varyings must agree between the two
        // texts. The second lookup must return the same object, not an equal new one.
        GeneratedProgramES2* program = cache.GetProgram(key);
        ASSERT_NE(nullptr, program);
        EXPECT_NE(0u, program->GetGLProgram()) << "links";
        EXPECT_EQ(program, cache.GetProgram(key));
    }
    // The keys all differ, so each has its own program, even where two share a shader. Keys 0 and
    // 2 have the same fragment half, since lighting is not part of it.
    EXPECT_EQ(int(keys.size()), cache.GetProgramCount());
    // A new alpha test is a fragment matter only; specular a vertex matter only.
    FixedFunctionStateGLES20 alphaOnly = keys[0];
    alphaOnly.alphaTestFunc = kFuncLess;
    // The counts are taken after all the keys are loaded and before the new lookups, so later
    // differences come from those lookups alone.
    const int vertexShaders = cache.GetVertexShaderCount();
    const int fragmentShaders = cache.GetFragmentShaderCount();
    EXPECT_NE(0u, cache.GetProgram(alphaOnly)->GetGLProgram());
    EXPECT_EQ(vertexShaders, cache.GetVertexShaderCount()) << "the vertex half is shared";
    EXPECT_EQ(fragmentShaders + 1, cache.GetFragmentShaderCount());
    FixedFunctionStateGLES20 specularOff = keys[2];
    specularOff.specular = false;
    cache.GetProgram(specularOff);
    EXPECT_EQ(vertexShaders + 1, cache.GetVertexShaderCount());
    // The one extra fragment shader is still that of the alpha test key; turning specular off
    // added a vertex shader and nothing else.
    EXPECT_EQ(fragmentShaders + 1, cache.GetFragmentShaderCount()) << "the fragment half is shared";
    // The cache is emptied while the context is still current. Its destructor runs at the end of
    // the test, after ClearCurrent, and by then holds no programs.
    cache.Clear();
    EXPECT_EQ(0, cache.GetProgramCount());
    // Drops the caps read from this context, so that later tests do not work with them.
    ResetGraphicsCaps();
    PlatformGL::GLESContext::ClearCurrent();
}
