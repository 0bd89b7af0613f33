/*
 * Runs the GLSL ES program path against a live headless ES 2.0 context and checks it by pixels
 * read back, GL state queries, recorded GL calls and printed text. The first two tests need no
 * context: they only split a program text into stages and place the precision line. The rest share
 * a fixture that installs a device and an 8 x 8 framebuffer, build a sub-program from a text,
 * apply it with a property sheet and then draw or query. Applying has to come before the draw
 * call, because it selects the fog variant and sends the uniforms. The device, the graphics caps
 * and the shader language's globals are process-wide, so the fixture sets them up and takes them
 * down around each of its tests.
 */
#include "Runtime/GfxDevice/opengles20/GlslGpuProgramGLES20.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/GeneratedProgramES2.h"
#include "Runtime/GfxDevice/opengles20/GlslFogPatcher.h"
#include "Runtime/GfxDevice/opengles20/GlslProgramText.h"
#include "Runtime/GfxDevice/opengles20/GpuProgramCreation.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/Shaders/GpuPrograms/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Shaders/SubProgram.h"
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderErrors.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/ShaderParser/ShaderBuilder.h"
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Platform/GL/GLESCallRecorder.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLExtensions.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace PlatformGL;

namespace
{
    // One source text with the two stage texts expected from it; the name only labels a failure.
    struct SplitCase
    {
        const char* name;
        const char* source;
        const char* vertex;
        const char* fragment;
    };
}

TEST(GlslProgramText, SplitsTheStagesAndKeepsTheSharedText)
{
    // Text outside the blocks goes first in both stages, and a block keeps the line end after its
    // #ifdef but loses the one after its #endif. In the second case the shared "u;\n" is followed
    // by the block "\nf\n", which gives the fragment text "u;\n\nf\n" with an empty line in it.
    const SplitCase cases[] = {
        { "both blocks", "#ifdef VERTEX\nv\n#endif\n#ifdef FRAGMENT\nf\n#endif\n", "\nv\n", "\nf\n" },
        { "no vertex block: the shared text alone", "u;\n#ifdef FRAGMENT\nf\n#endif\n", "u;\n", "u;\n\nf\n" },
        { "a nested #if stays in the block", "#ifdef VERTEX\n#if A\na\n#endif\nv\n#endif\n#ifdef FRAGMENT\nf\n#endif\n",
            "\n#if A\na\n#endif\nv\n", "\nf\n" },
        { "text after the fragment block reaches both stages", "#ifdef VERTEX\nv\n#endif\n#ifdef FRAGMENT\nf\n#endif\ntail\n",
            "tail\n\nv\n", "tail\n\nf\n" },
        { "an unclosed block is empty and the text stays whole", "#ifdef VERTEX\nv\n#ifdef FRAGMENT\nf\n",
            "#ifdef VERTEX\nv\n#ifdef FRAGMENT\nf\n", "#ifdef VERTEX\nv\n#ifdef FRAGMENT\nf\n" },
        { "an #endif at the very end", "#ifdef FRAGMENT\nf\n#endif", "", "\nf\n" },
        { "empty", "", "", "" },
    };
    for (const SplitCase& c : cases)
    {
        const GlslProgramStages stages = SplitGlslProgramText(c.source);
        EXPECT_EQ(c.vertex, stages.vertex) << c.name;
        EXPECT_EQ(c.fragment, stages.fragment) << c.name;
    }
}

TEST(GlslProgramText, PrecisionGoesAfterTheLeadingPreprocessorLines)
{
    // With no text at all the result is just the precision line; the flag chooses highp when true
    // and mediump when false.
    EXPECT_EQ("precision mediump float;\n", InsertFragmentPrecision("", false));
    // GLSL wants #extension lines ahead of other statements, so the precision line may not simply
    // go first. Empty lines and indented directives count as leading lines too: here three lines
    // are passed over and the insertion lands right before void main.
    EXPECT_EQ("\n#define A 1\n  #extension X : enable\nprecision highp float;\nvoid main(){}",
        InsertFragmentPrecision("\n#define A 1\n  #extension X : enable\nvoid main(){}", true));
    EXPECT_EQ("#define A\nprecision mediump float;\n", InsertFragmentPrecision("#define A", false))
        << "a last directive without its line end is not run into the precision line";
}

namespace
{
    // A real device on a headless ES 2.0 context with an 8 x 8 back buffer, and the shader
    // language's globals for the property sheets.
    class GlslProgramTest : public ::testing::Test
    {
    protected:
        // The context has to be current before the device is created and before any gl call below.
        // The caps and default framebuffer are reset first so that nothing left by an earlier test
        // is picked up.
        void SetUp() override
        {
            m_Context.reset(GLESContext::Create(kGLESAPI2));
            ASSERT_NE(nullptr, m_Context);
            ASSERT_TRUE(m_Context->MakeCurrent());
            ResetGraphicsCaps();
            ResetDefaultFramebufferGLES20();
            // Creating the device may print; the capture keeps that out of the test log and is
            // dropped.
            testing::internal::CaptureStdout();
            m_Device = CreateGfxDeviceGLES20();
            testing::internal::GetCapturedStdout();
            SetGfxDevice(m_Device);
            ShaderLang::InstallShaderLangServices();
            ShaderLang::InitShaderLang();

            // A framebuffer object stands in for a window's back buffer. GL_RGBA8_OES gives eight
            // bits a channel, which the exact 255 comparisons need; the colour formats of core ES
            // 2.0 renderbuffers hold at most six.
            glGenFramebuffers(1, &m_Framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
            glGenRenderbuffers(1, &m_Color);
            glBindRenderbuffer(GL_RENDERBUFFER, m_Color);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 8, 8);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Color);
            // From here on the device treats this object as its default framebuffer, so clears,
            // draws and screenshots work on the 8 x 8 pixels.
            SetDefaultFramebufferFromShell(m_Framebuffer);
            m_Device->SetViewport(0, 0, 8, 8);
        }

        // Undoes SetUp while the context is still current, because deleting the device's and the
        // test's GL objects needs it. ClearCurrent therefore comes last, and the context itself
        // goes with the fixture's unique_ptr afterwards.
        void TearDown() override
        {
            ShaderLang::CleanupShaderLang();
            for (int i = 0; i < kShaderTexEnvCount; ++i)
            {
                // The slot is a reference into the device's own table, so the entries must be
                // released before the device is deleted, and assigning null clears the table
                // itself rather than a copy.
                ShaderLang::TexEnv*& slot = m_Device->GetBuiltinParamValues().GetTexEnvSlot(i);
                if (slot != nullptr)
                    GetGfxDeviceServices().destroyTexEnv(slot);
                slot = nullptr;
            }
            // The global pointer is cleared before the delete, so it never points at a destroyed
            // device.
            SetGfxDevice(nullptr);
            KESTO_DELETE(m_Device, kMemGfxDevice);
            glDeleteFramebuffers(1, &m_Framebuffer);
            glDeleteRenderbuffers(1, &m_Color);
            ResetDefaultFramebufferGLES20();
            ResetGraphicsCaps();
            ResetGLExtensionCache();
            GLESContext::ClearCurrent();
        }

        std::unique_ptr<GLESContext> m_Context;
        // Owned by the fixture although it is a raw pointer: TearDown deletes it with the
        // allocator label.
        GfxDevice* m_Device = nullptr;
        GLuint m_Framebuffer = 0;
        GLuint m_Color = 0;
    };

    // Null both when the sub-program has no GPU program and when it has one of another class, so a
    // single null check in a test covers both.
    GlslGpuProgramGLES20* Glsl(ShaderLang::SubProgram& sub) { return dynamic_cast<GlslGpuProgramGLES20*>(sub.GetGpuProgram()); }

    // The smallest program that shows a uniform: the position passes through untransformed, so the
    // tests give vertices straight in clip space, and the whole output is _Color. Two floats per
    // vertex are enough, as GL fills in z = 0 and w = 1.
    const char* kColorProgram =
        "!!GLES\n"
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "void main() { gl_Position = _glesVertex; }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "uniform vec4 _Color;\n"
        "void main() { gl_FragColor = _Color; }\n"
        "#endif\n";
}

// A pass's program draws a triangle over the lower-left half of the back buffer in the sheet's colour.
TEST_F(GlslProgramTest, AUserProgramDrawsATriangle)
{
    ShaderLang::ShaderErrors errors;
    ShaderLang::SubProgram sub(kColorProgram, errors);
    GlslGpuProgramGLES20* program = Glsl(sub);
    ASSERT_NE(nullptr, program);
    EXPECT_TRUE(program->IsSupported());
    EXPECT_TRUE(errors.empty());
    // The attribute found in the vertex text is also recorded in the sub-program's channels, not
    // only in the GL program.
    EXPECT_EQ(kShaderChannelVertex, sub.GetChannels().GetSourceForTarget(kVertexCompVertex));

    ShaderLang::PropertySheet sheet;
    sheet.SetVector(ShaderPropertyID("_Color"), Vector4f(0.0f, 1.0f, 0.0f, 1.0f));
    // Red appears nowhere in the sheet, so a pixel that is still red was not touched by the draw.
    const float red[4] = { 1, 0, 0, 1 };
    m_Device->Clear(7, red, 1.0f, 0);
    // Fog has not been enabled, so the unfogged variant 0 is the one bound. This call also sends
    // _Color, and it must come before DrawArrays.
    EXPECT_EQ(0, program->ApplyForDraw(&sheet));
    const float triangle[] = { -1, -1, 1, -1, -1, 1 };
    // Attribute 0 is where _glesVertex is bound. The pointer is to client memory which GL reads
    // only at DrawArrays, so the array has to live until then.
    g_GLES2.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, triangle);
    g_GLES2.EnableVertexAttribArray(0);
    g_GLES2.DrawArrays(GL_TRIANGLES, 0, 3);
    g_GLES2.DisableVertexAttribArray(0);

    uint8_t pixels[8 * 8 * 4];
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, 8, 8, pixels));
    // The triangle covers x + y < 0 in clip space. The centre of pixel (1, 1) is at 1.5 / 8 * 2 -
    // 1 = -0.625 on both axes, which is inside; that of pixel (7, 7) is at 0.875, which is
    // outside. Both stay clear of the slanted edge, where coverage would depend on rasterization
    // rules.
    const uint8_t* inside = pixels + (1 * 8 + 1) * 4;
    const uint8_t* outside = pixels + (7 * 8 + 7) * 4;
    EXPECT_EQ((std::vector<int> { 0, 255, 0, 255 }), (std::vector<int> { inside[0], inside[1], inside[2], inside[3] }));
    EXPECT_EQ((std::vector<int> { 255, 0, 0, 255 }), (std::vector<int> { outside[0], outside[1], outside[2], outside[3] }));
}

// Per-draw material properties reach the next draw of a user program only: a vector named by the
// program wins over the sheet, a name the program lacks or a matrix for a vector is skipped, and
// the draw after that sees the sheet again.
TEST_F(GlslProgramTest, MaterialPropertiesReachTheNextDrawOfAUserProgramOnly)
{
    ShaderLang::ShaderErrors errors;
    ShaderLang::SubProgram sub(kColorProgram, errors);
    GlslGpuProgramGLES20* program = Glsl(sub);
    ASSERT_NE(nullptr, program);
    ShaderLang::PropertySheet sheet;
    const int color = ShaderPropertyID("_Color").index;
    sheet.SetVector(ShaderPropertyID("_Color"), Vector4f(0.0f, 1.0f, 0.0f, 1.0f));
    // One GLSL program holds both stages, so the same object fills the vertex and the fragment
    // slot; the other slots stay null.
    GpuProgram* programs[kShaderTypeCount] = {};
    programs[kShaderVertex] = program;
    programs[kShaderFragment] = program;
    m_Device->SetShaders(programs, &sheet);

    // The slanted edge runs along x + y = 2 and meets the square only at its corner (1, 1), so
    // this one triangle covers every pixel.
    const float triangle[] = { -1, -1, 3, -1, -1, 3 };
    auto drawAndRead = [&]() {
        const float black[4] = { 0, 0, 0, 1 };
        m_Device->Clear(7, black, 1.0f, 0);
        g_GLES2.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, triangle);
        g_GLES2.EnableVertexAttribArray(0);
        // Nothing in this test calls ApplyForDraw: BeforeDrawCall makes the device send the values
        // of the installed program, together with a pending property block. It has to run for each
        // draw, just before it.
        m_Device->BeforeDrawCall(false);
        g_GLES2.DrawArrays(GL_TRIANGLES, 0, 3);
        g_GLES2.DisableVertexAttribArray(0);
        uint8_t pixels[8 * 8 * 4];
        EXPECT_TRUE(m_Device->CaptureScreenshot(0, 0, 8, 8, pixels));
        const uint8_t* p = pixels + (4 * 8 + 4) * 4;
        return std::vector<int> { p[0], p[1], p[2], p[3] };
    };

    MaterialPropertyBlock block;
    block.AddMatrix(color, Matrix4x4f::identity); // rows differ from the program's vector: skipped
    block.AddFloat(ShaderPropertyID("_NotInTheProgram").index, 0.5f);
    // Added after the two entries that are skipped, so the blue result also shows that a skipped
    // entry does not stop the ones behind it from being read.
    block.AddVector(color, Vector4f(0.0f, 0.0f, 1.0f, 1.0f));
    m_Device->SetMaterialProperties(&block);
    EXPECT_EQ((std::vector<int> { 0, 0, 255, 255 }), drawAndRead()) << "the block's colour";
    // GL keeps a uniform's value between draws, so green here means the sheet's colour was sent
    // again after the block's blue. The uniform cache must be in step with the block's value for
    // that, or the green would count as already sent.
    EXPECT_EQ((std::vector<int> { 0, 255, 0, 255 }), drawAndRead()) << "the sheet's colour: the block was used up";

    m_Device->SetMaterialProperties(&block);
    // The block set one line earlier has not been used by a draw yet, so this covers dropping a
    // pending block rather than one already consumed.
    m_Device->SetMaterialProperties(nullptr);
    EXPECT_EQ((std::vector<int> { 0, 255, 0, 255 }), drawAndRead()) << "null forgets the block";
    // The program and the sheet are locals of this test, so the device must let go of both before
    // they are destroyed.
    m_Device->SetShaders(nullptr, nullptr);
}

// A parsed shader's GLSL pass: the builder makes its sub-program through this device, which
// reads the program's uniforms into the sub-program's parameter sets; drawn, it gives magenta.
TEST_F(GlslProgramTest, AParsedShaderPassDrawsThroughItsSubProgram)
{
    // The GLSL text sits inside a quoted string of the shader source, so it may not contain a
    // double quote. Only a "gles " sub-program is given, which matches the renderer passed to the
    // parser below.
    const std::string text = std::string("Shader \"Magenta\" { SubShader { Pass { Cull Off Program \"vp\" { SubProgram \"gles \" { \"")
        + "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\nvoid main() { gl_Position = _glesVertex; }\n#endif\n"
        + "#ifdef FRAGMENT\nuniform vec4 _Color;\nvoid main() { gl_FragColor = _Color; }\n#endif\n"
        + "\" } } } } }";
    ShaderLang::ShaderErrors errors;
    std::unique_ptr<ShaderLang::IntShader> shader(
        ShaderLang::ParseShader(text.data(), int(text.size()), nullptr, false, nullptr, errors, kGfxRendererOpenGLES20Mobile));
    ASSERT_NE(nullptr, shader);
    ShaderLang::Pass& pass = *shader->GetSubShader(0).GetPasses()[0];
    ShaderLang::Program* program = pass.GetState().programs[1];
    ASSERT_NE(nullptr, program);
    EXPECT_TRUE(program->IsSupported());
    ShaderLang::SubProgram* sub = program->GetMatchingSubProgram(ShaderKeywordSet());
    ASSERT_NE(nullptr, sub);
    EXPECT_TRUE(sub->IsUsable());
    // One parameter set per fog variant, as uniform locations belong to one linked GL program and
    // may differ between variants. Set 0 is that of the unfogged program.
    EXPECT_EQ(4, sub->GetParameterSetCount());
    EXPECT_NE(nullptr, sub->GetParams(0).FindParam(ShaderPropertyID("_Color").index));
    // The names the program reads are also gathered for the whole pass, so a caller can tell what
    // the pass uses without visiting its sub-programs.
    EXPECT_TRUE(pass.GetUsage().names.count(ShaderPropertyID("_Color").index));
    GlslGpuProgramGLES20* glsl = Glsl(*sub);
    ASSERT_NE(nullptr, glsl);

    ShaderLang::PropertySheet sheet;
    sheet.SetVector(ShaderPropertyID("_Color"), Vector4f(1.0f, 0.0f, 1.0f, 1.0f));
    const float black[4] = { 0, 0, 0, 1 };
    m_Device->Clear(7, black, 1.0f, 0);
    // Through the pass, as a material draws it: the vertex slot's program becomes the device's.
    pass.ApplyPass(&sheet);
    EXPECT_TRUE(m_Device->IsShaderActive(kShaderVertex));
    // Four corners as a strip: the first triangle fills the lower-left half and the second the
    // upper-right one.
    const float quad[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
    g_GLES2.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
    g_GLES2.EnableVertexAttribArray(0);
    m_Device->BeforeDrawCall(false);
    g_GLES2.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    g_GLES2.DisableVertexAttribArray(0);
    m_Device->SetShaders(nullptr, nullptr);

    uint8_t pixels[8 * 8 * 4];
    ASSERT_TRUE(m_Device->CaptureScreenshot(0, 0, 8, 8, pixels));
    // Index 0 is a corner, 27 is pixel (3, 3) and 63 the opposite corner, so both triangles of the
    // strip are sampled.
    for (int i : { 0, 27, 63 })
        EXPECT_EQ((std::vector<int> { 255, 0, 255, 255 }),
            (std::vector<int> { pixels[i * 4], pixels[i * 4 + 1], pixels[i * 4 + 2], pixels[i * 4 + 3] })) << "pixel " << i;
}

TEST_F(GlslProgramTest, SettingTheSameVectorTwiceSendsItOnce)
{
    ShaderLang::ShaderErrors errors;
    ShaderLang::SubProgram sub(kColorProgram, errors);
    ASSERT_NE(nullptr, Glsl(sub));
    ShaderLang::PropertySheet sheet;
    sheet.SetVector(ShaderPropertyID("_Color"), Vector4f(0.5f, 0.5f, 0.5f, 1.0f));
    // Counting starts when the recorder is constructed, so the calls that compiled and linked the
    // program above are not included.
    GLESCallRecorder recorder;
    Glsl(sub)->ApplyForDraw(&sheet);
    Glsl(sub)->ApplyForDraw(&sheet);
    // The slot starts at zero, so the first apply sends the grey; the second finds the same four
    // floats in the slot and sends nothing.
    EXPECT_EQ(1, recorder.Count("glUniform4fv"));
    // At most one rather than exactly one, since the program may already be current when counting
    // starts.
    EXPECT_LE(recorder.Count("glUseProgram"), 1) << "the device filters the program binding";
    // Zero is also what the cache held at the start, so this shows that the comparison is with the
    // last value sent and not with the initial one.
    sheet.SetVector(ShaderPropertyID("_Color"), Vector4f(0.0f, 0.0f, 0.0f, 0.0f));
    Glsl(sub)->ApplyForDraw(&sheet);
    EXPECT_EQ(2, recorder.Count("glUniform4fv")) << "a zero value after another is sent";
}

TEST_F(GlslProgramTest, UniformsArraysSamplersAndAttributes)
{
    // lights[3] is read on purpose: GL may cut an active array after the last element in use, and
    // reading that one keeps the size at 4. gl_DepthRange.near is there to bring in a built-in
    // uniform that must be left out of the table.
    const char* text =
        "!!GLES\n"
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "attribute vec4 _glesMultiTexCoord0;\n"
        "attribute vec4 _glesTANGENT; // TANGENT\n"
        "uniform vec4 lights[4];\n"
        "uniform mat4 glstate_matrix_mvp;\n"
        "uniform mat3 _Rotation;\n"
        "varying vec4 v;\n"
        "void main() { v = lights[0] + lights[3] + _glesMultiTexCoord0 + _glesTANGENT + vec4(_Rotation[0], gl_DepthRange.near);\n"
        "  gl_Position = glstate_matrix_mvp * _glesVertex; }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "varying vec4 v;\n"
        "uniform sampler2D _MainTex;\n"
        "uniform samplerCube _Cube;\n"
        "void main() { gl_FragColor = v + texture2D(_MainTex, v.xy) + textureCube(_Cube, v.xyz); }\n"
        "#endif\n";
    ShaderLang::ShaderErrors errors;
    GpuProgramUsedProperties used;
    ShaderLang::SubProgram sub(text, errors, &used);
    GlslGpuProgramGLES20* program = Glsl(sub);
    ASSERT_NE(nullptr, program);
    ASSERT_TRUE(program->IsSupported());
    const GLuint gl = program->GetGLProgram(0);
    GpuProgramParameters& params = sub.GetParams(0);

    for (int i = 0; i < 4; ++i)
    {
        // Each array element gets a property name of its own without brackets: lights[2] in GLSL
        // is registered as "lights2". Elements 1 and 2 are registered as well, though the shader
        // never reads them.
        const std::string element = "lights" + std::to_string(i);
        const GpuProgramParameters::ValueParameter* p = params.FindParam(ShaderPropertyID(element.c_str()).index);
        ASSERT_NE(nullptr, p) << element;
        EXPECT_EQ(glGetUniformLocation(gl, ("lights[" + std::to_string(i) + "]").c_str()), p->index);
        EXPECT_EQ(4, p->colCount);
    }
    const GpuProgramParameters::ValueParameter* rotation = params.FindParam(ShaderPropertyID("_Rotation").index);
    ASSERT_NE(nullptr, rotation);
    EXPECT_EQ(3, rotation->rowCount);
    // A built-in matrix is kept apart from the value parameters, because the device supplies it
    // and not the sheet; its location is stored under its built-in index instead.
    EXPECT_EQ(nullptr, params.FindParam(ShaderPropertyID("glstate_matrix_mvp").index)) << "a per-draw built-in";
    EXPECT_EQ(glGetUniformLocation(gl, "glstate_matrix_mvp"), params.GetBuiltinParams().mat[kShaderMatMVP].gpuIndex);
    for (const GpuProgramParameters::ValueParameter& p : params.GetValueParams())
        EXPECT_NE(0, strncmp(FastPropertyName(p.name).GetName(), "gl_", 3)) << "gl_ names are never registered";
    EXPECT_EQ(5u, params.GetValueParams().size()) << "four elements, the rotation, and nothing of gl_DepthRange";

    const dynamic_array<GpuProgramParameters::TextureParameter>& textures = params.GetTextureParams();
    ASSERT_EQ(2u, textures.size());
    // The uniform's value is read back from GL, so this checks the unit really set in the program
    // and not just what the table says.
    for (size_t i = 0; i < textures.size(); ++i)
    {
        GLint unit = -1;
        glGetUniformiv(gl, textures[i].index, &unit);
        EXPECT_EQ(int(i), unit) << "samplers take units in the order GL reports them";
    }
    // Which sampler GL reports first is up to the driver, so the cube map may be either of the two
    // entries.
    EXPECT_EQ(kTexDimCUBE, textures[0].name == ShaderPropertyID("_Cube").index ? textures[0].dimension : textures[1].dimension);
    // The used-property list is for names a material has to provide: the texture is in it, while
    // the matrix supplied by the device is not.
    EXPECT_EQ(1u, used.names.count(ShaderPropertyID("_MainTex").index));
    EXPECT_EQ(0u, used.names.count(ShaderPropertyID("glstate_matrix_mvp").index));

    EXPECT_EQ(kShaderChannelTexCoord0, sub.GetChannels().GetSourceForTarget(kVertexCompTexCoord0));
    EXPECT_EQ(kShaderChannelTangent, sub.GetChannels().GetSourceForTarget(kVertexCompTexCoord2)) << "the first free component";
    // The locations have to agree with the channel table: texture coordinate 0 is at location 3,
    // and the tangent, mapped to coordinate 2, is two further on at 5. A mismatch would feed an
    // attribute with another one's data.
    EXPECT_EQ(5, glGetAttribLocation(gl, "_glesTANGENT"));
    EXPECT_EQ(3, glGetAttribLocation(gl, "_glesMultiTexCoord0"));
}

TEST_F(GlslProgramTest, ABrokenProgramPrintsItsTextsAndIsNotSupported)
{
    struct Case
    {
        const char* name;
        const char* text;
        // Pieces that must each occur somewhere in the output; their order is not checked, and the
        // driver's own message text is left out because it varies.
        std::vector<const char*> printed;
    };
    // The first two cases fail at compile time. In the third each stage compiles alone, and only
    // linking finds that the fragment stage reads a varying the vertex stage does not declare. The
    // precision line expected in the first case shows that the printed source is the text handed
    // to GL, not the one passed in.
    const Case cases[] = {
        { "a fragment stage that does not compile",
            "!!GLES\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n#ifdef FRAGMENT\nvoid main() { gl_FragColor = oops; }\n#endif\n",
            { "GLES20: failed to compile fragment shader:\n", "-------- GLSL source: \n", "-------- GLSL error: ",
                "precision mediump float;" } },
        { "a vertex stage that does not compile",
            "!!GLES\n#ifdef VERTEX\nvoid main() { gl_Position = 1; }\n#endif\n#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n",
            { "GLES20: failed to compile vertex shader:\n", "-------- GLSL error: " } },
        { "stages that do not link",
            "!!GLES\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n#ifdef FRAGMENT\nvarying vec4 missing;\nvoid main() { gl_FragColor = missing; }\n#endif\n",
            { "-------- GLSL error: ", "Vertex Shader:\n", "Fragment Shader:\n", "varying vec4 missing;" } },
    };
    for (const Case& c : cases)
    {
        ShaderLang::ShaderErrors errors;
        testing::internal::CaptureStdout();
        // Variant 0 is compiled and linked during construction, so the capture has to surround
        // this line.
        ShaderLang::SubProgram sub(c.text, errors);
        const std::string out = testing::internal::GetCapturedStdout();
        // A failed build still leaves a program object behind; it is IsSupported that reports the
        // failure, so a caller has to ask it and cannot rely on a null check.
        ASSERT_NE(nullptr, Glsl(sub)) << c.name;
        EXPECT_FALSE(Glsl(sub)->IsSupported()) << c.name;
        for (const char* text : c.printed)
            EXPECT_NE(std::string::npos, out.find(text)) << c.name << ": " << text << "\n" << out;
        ShaderLang::PropertySheet sheet;
        // Applying a program that failed to build has to be harmless, so the call is made without
        // looking at its result.
        Glsl(sub)->ApplyForDraw(&sheet);
    }
}

namespace
{
    // Depth is fixed at z = 0.5 with w = 1 whatever the vertices hold, so the expected fog factor
    // can be worked out by hand.
    const char* kFarProgram =
        "!!GLES\n"
        "#ifdef VERTEX\n"
        "attribute vec4 _glesVertex;\n"
        "void main() { gl_Position = vec4(_glesVertex.xy, 0.5, 1.0); }\n"
        "#endif\n"
        "#ifdef FRAGMENT\n"
        "uniform vec4 _Color;\n"
        "void main() { gl_FragColor = _Color; }\n"
        "#endif\n";

    // One full-screen draw of the program in green; the centre pixel.
    std::vector<int> DrawGreen(GfxDevice& device, GlslGpuProgramGLES20& program, int expectedVariant)
    {
        ShaderLang::PropertySheet sheet;
        sheet.SetVector(ShaderPropertyID("_Color"), Vector4f(0.0f, 1.0f, 0.0f, 1.0f));
        const float black[4] = { 0, 0, 0, 1 };
        device.Clear(7, black, 1.0f, 0);
        // Applied directly rather than through BeforeDrawCall, so the variant chosen for the
        // device's current fog can be checked.
        EXPECT_EQ(expectedVariant, program.ApplyForDraw(&sheet));
        const float quad[] = { -1, -1, 3, -1, -1, 3 };
        g_GLES2.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
        g_GLES2.EnableVertexAttribArray(0);
        g_GLES2.DrawArrays(GL_TRIANGLES, 0, 3);
        g_GLES2.DisableVertexAttribArray(0);
        uint8_t pixels[8 * 8 * 4];
        device.CaptureScreenshot(0, 0, 8, 8, pixels);
        const uint8_t* p = pixels + (4 * 8 + 4) * 4;
        return { p[0], p[1], p[2] };
    }

    void ExpectNear(const std::vector<int>& expected, const std::vector<int>& actual, const char* what)
    {
        // A tolerance of 2 out of 255 absorbs rounding in the shader's arithmetic and in the
        // conversion to eight bits. Only three channels are compared, as DrawGreen leaves alpha
        // out.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_NEAR(expected[i], actual[i], 2) << what << " channel " << i;
    }
}

// Fog variants are built the first time a draw uses their mode, once; the fog is mixed in by the
// values the device sends (exponential: the factor 2^-(d / ln 2 * z)).
TEST_F(GlslProgramTest, FogVariantsAreBuiltOnceAndFogTheOutput)
{
    ShaderLang::ShaderErrors errors;
    ShaderLang::SubProgram sub(kFarProgram, errors);
    GlslGpuProgramGLES20* program = Glsl(sub);
    ASSERT_NE(nullptr, program);
    ExpectNear({ 0, 255, 0 }, DrawGreen(*m_Device, *program, 0), "without fog");

    GfxFogParams fog;
    fog.mode = kFogExp;
    // The density is ln 2, so d / ln 2 is 1 and the factor at z = 0.5 is 2^-0.5 = 0.707. Green
    // keeps 0.707 * 255 = 180, and the red fog colour adds 0.293 * 255 = 75.
    fog.density = 0.6931472f;
    fog.color[0] = 1.0f;
    fog.color[3] = 1.0f;
    m_Device->EnableFog(fog);
    ExpectNear({ 75, 180, 0 }, DrawGreen(*m_Device, *program, 2), "exponential fog at depth 0.5");
    {
        // The recorder is made after the first fogged draw, so it sees only a repeat of the same
        // mode, which has to find its variant already linked.
        GLESCallRecorder recorder;
        DrawGreen(*m_Device, *program, 2);
        EXPECT_EQ(0, recorder.Count("glCreateProgram")) << "the variant is built once";
    }
    EXPECT_NE(0u, program->GetGLProgram(kFogExp));

    // Linear fog whose start equals its end has no range: z = w = 0, all fog colour.
    fog.mode = kFogLinear;
    // The usual slope 1 / (end - start) would divide by zero here. With both values sent as zero
    // the factor is 0 at any depth, so nothing of the green remains.
    fog.start = fog.end = 5.0f;
    m_Device->EnableFog(fog);
    ExpectNear({ 255, 0, 0 }, DrawGreen(*m_Device, *program, 1), "linear fog without a range");
}

// Without room for two more varyings the fog colour moves to the fragment stage and one float
// carries the factor; both forms compile and link in every mode.
TEST_F(GlslProgramTest, PatchedFogTextsCompileWithAndWithoutRoomForVaryings)
{
    // Adding 6 steps over the "!!GLES" tag, because the splitter takes the text behind it.
    const GlslProgramStages stages = SplitGlslProgramText(kFarProgram + 6);
    for (int mode = 1; mode <= 3; ++mode)
        for (bool fits : { false, true })
        {
            // Fresh copies each round, as the patcher rewrites both strings in place and would
            // otherwise add fog to a text that already has it.
            std::string vertex = stages.vertex, fragment = stages.fragment;
            ASSERT_TRUE(InsertFogIntoGLSL(vertex, fragment, mode, fits));
            // The semicolon in the search text makes it match the declaration and not merely a use
            // of the name. The colour is declared in the vertex stage when the varyings fit, and
            // in the fragment stage when they do not.
            EXPECT_EQ(fits, vertex.find("_kesto_FogColor;") != std::string::npos) << mode;
            EXPECT_EQ(!fits, fragment.find("uniform vec4 _kesto_FogColor;") != std::string::npos) << mode;
            const GLuint vs = glCreateShader(GL_VERTEX_SHADER), fs = glCreateShader(GL_FRAGMENT_SHADER);
            EXPECT_TRUE(CompileShaderGLES20(vs, vertex)) << vertex;
            // ES 2.0 fragment shaders have no default float precision, so the line has to be added
            // before compiling; vertex shaders have one and are compiled as they are.
            EXPECT_TRUE(CompileShaderGLES20(fs, InsertFragmentPrecision(fragment, false))) << fragment;
            const GLuint program = glCreateProgram();
            glAttachShader(program, vs);
            glAttachShader(program, fs);
            glLinkProgram(program);
            GLint linked = 0;
            glGetProgramiv(program, GL_LINK_STATUS, &linked);
            EXPECT_EQ(GL_TRUE, linked) << mode << " " << fits;
            // A shader attached to a program is freed only once that program lets go of it, so
            // with the program deleted first the two shader deletes take effect at once.
            glDeleteProgram(program);
            glDeleteShader(vs);
            glDeleteShader(fs);
        }
    std::string vertex = "void main() {}", fragment = "void main() { gl_FragColor = vec4(1.0); }";
    EXPECT_FALSE(InsertFogIntoGLSL(vertex, fragment, 2, true)) << "no gl_Position statement";
    EXPECT_EQ("void main() {}", vertex) << "a refused text is left as it was";
}

TEST_F(GlslProgramTest, AFogVariantThatCannotBeMadeIsNotTriedAgain)
{
    // No statement assigns gl_Position: the patcher refuses the text.
    const char* text = "!!GLES\n#ifdef VERTEX\nvoid main() { gl_PointSize = 1.0; }\n#endif\n"
        "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
    ShaderLang::ShaderErrors errors;
    // Building variant 0 from a text that never writes gl_Position may print, and that output is
    // of no interest here.
    testing::internal::CaptureStdout();
    ShaderLang::SubProgram sub(text, errors);
    testing::internal::GetCapturedStdout();
    ShaderLang::PropertySheet sheet;
    GfxFogParams fog;
    fog.mode = kFogExp;
    fog.density = 0.5f;
    m_Device->EnableFog(fog);
    // The first fogged draw tries the variant, fails and remembers the failure for that mode; it
    // then falls back to variant 0 instead of dropping the draw.
    EXPECT_EQ(0, Glsl(sub)->ApplyForDraw(&sheet)) << "the unfogged program draws";
    // Started after the failed attempt, so any compile or create call counted below would be a
    // second try.
    GLESCallRecorder recorder;
    EXPECT_EQ(0, Glsl(sub)->ApplyForDraw(&sheet));
    EXPECT_EQ(0, recorder.Count("glCreateProgram"));
    EXPECT_EQ(0, recorder.Count("glCompileShader"));
}

// The program kinds, by the tag a text starts with.
TEST_F(GlslProgramTest, ProgramTextsOfEveryKind)
{
    struct Case
    {
        const char* text;
        // Whether the sub-program ends up with a GPU program. This is separate from usable, the
        // verdict of CheckGpuProgramUsable, which is true for several texts that create nothing.
        bool creates;
        // Null means the error list has to stay empty.
        const char* error;     // added to the shader's list
        // Null means the output is not checked at all, not that it has to be empty.
        const char* console;   // printed
        bool usable;
    };
    // "!!GLES3" begins with the tag "!!GLES" and must still be told apart from it. The tag of
    // another API makes a text unusable without an error, while an empty or unrecognized text adds
    // an error and still counts as usable. The error quotes at most ten characters: "abc" appears
    // whole, and "0123456789abcdef" is cut after the 9.
    const Case cases[] = {
        { "!!GLES3#version 300 es", false, nullptr, nullptr, false },
        { "!!ARBfp1.0 MOV", false, nullptr, nullptr, false },
        { "3.0-!!ARBvp1.0", false, nullptr, nullptr, false },
        { "ps_3_0 ...", false, nullptr, nullptr, false },
        { "!!ATIfs1.0", false, nullptr, "@TODO: found ATIfs1.0 shader; those are not supported anymore\n", false },
        { "!!error", false, nullptr, "Shader had programs with errors, disabling subshader\n", true },
        { "", false, "Empty program string", nullptr, true },
        { "abc", false, "Unrecognized program string: abc ...", nullptr, true },
        { "0123456789abcdef", false, "Unrecognized program string: 0123456789 ...", nullptr, true },
        { kColorProgram, true, nullptr, nullptr, true },
        { "!!GLES", true, nullptr, nullptr, true },
    };
    for (const Case& c : cases)
    {
        ShaderLang::ShaderErrors errors;
        testing::internal::CaptureStdout();
        ShaderLang::SubProgram sub(c.text, errors);
        // Kept inside the capture together with the construction, so the console text is found
        // whichever of the two calls prints it.
        const bool usable = CheckGpuProgramUsable(c.text);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.creates, sub.GetGpuProgram() != nullptr) << c.text;
        EXPECT_EQ(c.usable, usable) << c.text;
        if (c.error != nullptr)
        {
            ASSERT_EQ(1u, errors.size()) << c.text;
            EXPECT_EQ(c.error, std::string(errors.GetErrors().begin()->message.c_str()));
            // The message belongs to the program string and not to a place in the shader source,
            // so its line is -1.
            EXPECT_EQ(-1, errors.GetErrors().begin()->line);
            EXPECT_FALSE(errors.GetErrors().begin()->warning);
        }
        else
            EXPECT_TRUE(errors.empty()) << c.text;
        if (c.console != nullptr)
            EXPECT_NE(std::string::npos, out.find(c.console)) << c.text;
    }
    // An empty GLSL text makes a supported program with nothing to draw.
    ShaderLang::ShaderErrors errors;
    ShaderLang::SubProgram empty("!!GLES", errors);
    ASSERT_NE(nullptr, Glsl(empty));
    EXPECT_TRUE(empty.GetGpuProgram()->IsSupported());
    // No GL program is linked for an empty text, so the handle is 0 although the program counts as
    // supported; a handle of 0 alone is therefore no sign of failure.
    EXPECT_EQ(0u, Glsl(empty)->GetGLProgram(0));
    ShaderLang::PropertySheet sheet;
    EXPECT_EQ(0, Glsl(empty)->ApplyForDraw(&sheet));

    // Another renderer runs no GLSL ES text.
    RecordingGfxDevice other;
    other.SetRendererType(kGfxRendererOpenGLES);
    SetGfxDevice(&other);
    EXPECT_FALSE(CheckGpuProgramUsable(kColorProgram));
    EXPECT_EQ(nullptr, CreateGpuProgram(empty, kColorProgram, errors, nullptr));
    SetGfxDevice(m_Device);
}

TEST_F(GlslProgramTest, ParameterTableFindsByNameAndPreparesValues)
{
    GpuProgramParameters params;
    // The names are looked up in the order A, B, C, and the values below are expected in that
    // order of name id.
    const int a = ShaderPropertyID("_TableA").index, b = ShaderPropertyID("_TableB").index, c = ShaderPropertyID("_TableC").index;
    // Added as C, A, B, so both the lookup by name and the layout of the prepared values depend on
    // the table sorting itself.
    params.AddVectorParam("_TableC", 30, 4, nullptr);
    params.AddVectorParam("_TableA", 10, 1, nullptr);
    params.AddMatrixParam("_TableB", 20, 4, 4, nullptr);
    params.AddVectorParam("kesto_Scale", 40, 4, nullptr);
    EXPECT_EQ(3u, params.GetValueParams().size()) << "the per-draw vector is no value parameter";
    // A vector takes 16 bytes even when it has one column, as _TableA does. A matrix takes a
    // 4-byte count and 16 floats, so 4 + 64 = 68, and the total is 100.
    EXPECT_EQ(16 + 16 + 68, params.GetValuesSize());
    EXPECT_EQ(40, params.GetBuiltinParams().vec[kShaderInstanceVecScale].gpuIndex);
    ASSERT_NE(nullptr, params.FindParam(b));
    EXPECT_EQ(20, params.FindParam(b)->index);
    EXPECT_EQ(10, params.FindParam(a)->index);
    EXPECT_EQ(30, params.FindParam(c)->index);
    EXPECT_EQ(nullptr, params.FindParam(ShaderPropertyID("_NotRead").index));

    ShaderLang::PropertySheet sheet;
    sheet.SetFloat(FastPropertyName(a), 2.5f);
    sheet.SetVector(FastPropertyName(c), Vector4f(1, 2, 3, 4));
    float matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = float(i);
    sheet.SetMatrix(FastPropertyName(b), 16, matrix);
    // Larger than the 100 bytes needed: PrepareValues is given only a start pointer here and no
    // size, so the caller has to provide the room.
    uint8_t buffer[256] = {};
    GpuProgramParameters::DependencyLists lists;
    bool perDraw = false;
    // Writes the values back to back in table order and returns the end: A at 0, B at 16 and C at
    // 16 + 68 = 84.
    uint8_t* end = params.PrepareValues(&sheet, buffer, buffer, &lists, &perDraw);
    EXPECT_EQ(params.GetValuesSize(), int(end - buffer));
    float floats[4];
    // Copied out with memcpy, since the buffer is raw bytes and reading it through a float pointer
    // would break the aliasing rules.
    memcpy(floats, buffer, sizeof(floats));
    EXPECT_EQ((std::vector<float> { 2.5f, 0, 0, 0 }), std::vector<float>(floats, floats + 4)) << "sorted by name id: A first";
    int count = 0;
    memcpy(&count, buffer + 16, 4);
    EXPECT_EQ(16, count);
    // The last matrix element is at 16 + 4 + 15 * 4 = 80, just before C begins at 84; the value 15
    // there shows that all sixteen floats were copied.
    memcpy(floats, buffer + 16 + 4 + 15 * 4, 4);
    EXPECT_EQ(15.0f, floats[0]);
    memcpy(floats, buffer + 16 + 68, 16);
    EXPECT_EQ((std::vector<float> { 1, 2, 3, 4 }), std::vector<float>(floats, floats + 4));
    EXPECT_TRUE(lists.vectors.empty() && lists.floats.empty()) << "the sheet's own values do not vary";
}

TEST_F(GlslProgramTest, AGeneratedProgramLinksBindsItsSamplersAndSendsItsValues)
{
    // The test keeps ownership of the shader objects and deletes them at the end. The vertex
    // shader is used for two programs, so it has to outlive the first one.
    const GLuint vertex = glCreateShader(GL_VERTEX_SHADER);
    const GLuint fragment = glCreateShader(GL_FRAGMENT_SHADER);
    ASSERT_TRUE(CompileShaderGLES20(vertex, "attribute vec4 _glesVertex;\nuniform mat4 glstate_matrix_mvp;\n"
        "void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }\n"));
    ASSERT_TRUE(CompileShaderGLES20(fragment, "precision mediump float;\nuniform sampler2D u_sampler1;\nuniform vec4 _Tint;\n"
        "void main() { gl_FragColor = _Tint * texture2D(u_sampler1, vec2(0.5)); }\n"));
    {
        GeneratedProgramES2 program(vertex, fragment);
        ASSERT_NE(0u, program.GetGLProgram());
        GLint unit = -1;
        glGetUniformiv(program.GetGLProgram(), glGetUniformLocation(program.GetGLProgram(), "u_sampler1"), &unit);
        // The unit comes from the digit in the sampler's name. As the only sampler in the program
        // it would get unit 0 if units were given in the order GL reports them.
        EXPECT_EQ(1, unit);
        EXPECT_EQ(0, glGetAttribLocation(program.GetGLProgram(), "_glesVertex"));
        ASSERT_NE(nullptr, program.GetParams().FindParam(ShaderPropertyID("_Tint").index));
        EXPECT_EQ(glGetUniformLocation(program.GetGLProgram(), "glstate_matrix_mvp"),
            program.GetParams().GetBuiltinParams().mat[kShaderMatMVP].gpuIndex);
        ShaderLang::PropertySheet sheet;
        sheet.SetVector(ShaderPropertyID("_Tint"), Vector4f(1, 0.5f, 0.25f, 1));
        GLESCallRecorder recorder;
        program.ApplyGenerated(&sheet);
        program.ApplyGenerated(&sheet);
        // Two applies with an unchanged sheet send the tint once, so a generated program filters
        // repeated values in the same way.
        EXPECT_EQ(1, recorder.Count("glUniform4fv"));
        // Read back from GL rather than from the cache, so it shows that the value arrived in the
        // program itself.
        float tint[4] = {};
        glGetUniformfv(program.GetGLProgram(), glGetUniformLocation(program.GetGLProgram(), "_Tint"), tint);
        EXPECT_EQ(0.5f, tint[1]);
    }
    // Stages that do not link give no program.
    const GLuint other = glCreateShader(GL_FRAGMENT_SHADER);
    // The shader compiles alone; the failure only shows at link time, because the vertex stage has
    // no varying of that name.
    ASSERT_TRUE(CompileShaderGLES20(other, "precision mediump float;\nvarying vec4 nowhere;\nvoid main() { gl_FragColor = nowhere; }\n"));
    testing::internal::CaptureStdout();
    GeneratedProgramES2 broken(vertex, other);
    testing::internal::GetCapturedStdout();
    // A failed link leaves the handle at 0, which is how a caller can tell.
    EXPECT_EQ(0u, broken.GetGLProgram());
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glDeleteShader(other);
}
