/*
 * Checks the fog patcher by comparing the patched GLSL text and runs its string helpers on small
 * inputs. No shader is compiled, so the exact spacing and line breaks are part of what is checked.
 * Tests copy the shared sources because patching edits its arguments. The last test alone changes
 * process-wide state, the varyings query, and clears it at its end.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Utilities/GLSLFog.h"

namespace
{
    // Neither source has a preprocessor line, so declarations land at offset 0 and, with no
    // version, use varying.
    const char kVertex[] = "attribute vec4 v;\nvoid main() {\n  gl_Position = v;\n}\n";
    const char kFragment[] = "precision mediump float;\nvoid main() {\n  gl_FragColor = vec4(1.0);\n}\n";
}

TEST(GLSLFog, FragmentVariantLinear)
{
    EngineString vs(kVertex), fs(kFragment);
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogLinear, false));
    EXPECT_EQ(vs, EngineString(
        "uniform highp vec4 _kesto_FogParams;\nvarying lowp float _kesto_FogVar;\n"
        "attribute vec4 v;\nvoid main() {\n  gl_Position = v;\n"
        "  _kesto_FogVar = clamp (_kesto_FogParams.z * gl_Position.z + _kesto_FogParams.w, 0.0, 1.0);\n}\n"));
    // The local is declared after the indentation, so the original statement follows at the start
    // of the next line.
    EXPECT_EQ(fs, EngineString(
        "uniform lowp vec4 _kesto_FogColor;\nvarying lowp float _kesto_FogVar;\n"
        "precision mediump float;\nvoid main() {\n  lowp vec4 _patchFragColor;\n_patchFragColor = vec4(1.0);\n"
        "  _patchFragColor.rgb = mix (_kesto_FogColor.rgb, _patchFragColor.rgb, _kesto_FogVar); gl_FragColor = _patchFragColor;\n}\n"));
}

TEST(GLSLFog, VertexVariantExp2WithFragData)
{
    EngineString vs(kVertex);
    // gl_FragData[0] is looked for first, so gl_FragColor_unused stays as it is. With no line
    // break after the statement, the blend follows its semicolon directly and the space before
    // float ends up behind the blend.
    EngineString fs("void main() { gl_FragData[0] = vec4(0.5); float gl_FragColor_unused; }");
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogExp2, true));
    EXPECT_NE(vs.find("varying lowp vec4 _kesto_FogColorPreMul;\nvarying lowp vec4 _kesto_FogVar;\nattribute"), EngineString::npos);
    EXPECT_NE(vs.find("  gl_Position = v;\n  float _patchFog = _kesto_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n"
                      "  _kesto_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _kesto_FogVar.a = 1.0;\n"
                      "  _kesto_FogColorPreMul = _kesto_FogColor * (vec4(1.0)-_kesto_FogVar);\n}"), EngineString::npos);
    EXPECT_EQ(fs, EngineString(
        "varying lowp vec4 _kesto_FogColorPreMul;\nvarying lowp vec4 _kesto_FogVar;\n"
        "void main() { lowp vec4 _patchFragColor;\n_patchFragColor = vec4(0.5);"
        "  _patchFragColor = _patchFragColor * _kesto_FogVar + _kesto_FogColorPreMul; gl_FragData[0] = _patchFragColor;\n"
        " float gl_FragColor_unused; }"));
}

TEST(GLSLFog, Version150GetsInOutDeclarationsAfterTheDefines)
{
    EngineString vs("#version 150\n#define A 1\n  in vec4 v;\nvoid main() { gl_Position = v; }\n");
    EngineString fs(" # version 150\n#define B\nout vec4 c;\nvoid main() { gl_FragColor = vec4(1.0); }\n");
    EXPECT_EQ(GetGLSLVersion(fs), 150);
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogExp, false));
    EXPECT_EQ(vs.find("#version 150\n#define A 1\n  uniform highp vec4 _kesto_FogParams;\nout lowp float _kesto_FogVar;\nin vec4 v;"), 0u);
    EXPECT_NE(vs.find("gl_Position = v;  float _patchFog = _kesto_FogParams.y * gl_Position.z;\n"), EngineString::npos);
    EXPECT_NE(fs.find("#define B\nuniform lowp vec4 _kesto_FogColor;\nin lowp float _kesto_FogVar;\nout vec4 c;"), EngineString::npos);
}

// Mode 0 is not a way to leave the sources untouched; the caller must skip the patch for that.
TEST(GLSLFog, ModeZeroAddsDeclarationsAndBlendButNoFactor)
{
    EngineString vs(kVertex), fs(kFragment);
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogDisabled, false));
    // The declaration ends in a semicolon, so this text can only match an assignment.
    EXPECT_EQ(vs.find("_kesto_FogVar ="), EngineString::npos);
    EXPECT_EQ(vs.find("uniform highp vec4 _kesto_FogParams;"), 0u);
    EXPECT_NE(fs.find("mix (_kesto_FogColor.rgb"), EngineString::npos);
}

TEST(GLSLFog, MissingStatementsFail)
{
    struct Case { const char* vs; const char* fs; };
    // The first three cases stop in the vertex source; the last two get past it and stop in the
    // fragment source.
    const Case cases[] = {
        { "void main() { }", kFragment },                 // no gl_Position
        { "void main() { gl_Position = v;", kFragment },  // its statement is the last text
        { "void main() { gl_Position = v }", kFragment }, // no statement end
        { kVertex, "void main() { }" },                   // no output
        { kVertex, "void main() { gl_FragColor = c;" },  // output statement is the last text
    };
    for (const Case& c : cases)
    {
        EngineString vs(c.vs), fs(c.fs);
        EXPECT_FALSE(PatchShaderFog(vs, fs, kFogLinear, false)) << c.vs << " | " << c.fs;
    }
}

TEST(GLSLFog, OutputBeforeAnyStatementStaysInsideTheSource)
{
    // The only output name sits in a preprocessor line: the walk back reaches the source start.
    EngineString vs(kVertex);
    // The fog declarations go in after the define line, so nothing from offset 12 back to the
    // start is a brace or semicolon.
    EngineString fs("#define OUT gl_FragColor\nOUT = vec4(1.0);\nmore");
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogLinear, false));
    EXPECT_EQ(fs.find("lowp vec4 _patchFragColor;\n#define OUT _patchFragColor"), 0u);
}

TEST(GLSLFog, Helpers)
{
    EXPECT_EQ(GetGLSLVersion("\n\t#version 300 es\n"), 300);
    EXPECT_EQ(GetGLSLVersion("#define version 2"), 0);
    EXPECT_EQ(GetGLSLVersion("void main(){}"), 0);
    EXPECT_EQ(GetGLSLVersion(""), 0);

    EngineString source("  #a\r\n#b\n  x");
    // The result is the index of x, the last character, past a CRLF and an indented directive.
    EXPECT_EQ(SkipPreprocessorLines(source, 0), source.size() - 1);
    EXPECT_EQ(SkipPreprocessorLines("#only", 0), 5u);

    size_t position = 0;
    EXPECT_TRUE(SkipPastStatement("a;\r\n\nb", position));
    EXPECT_EQ(position, 5u);
    position = 0;
    EXPECT_FALSE(SkipPastStatement("a;\n", position));
    position = 0;
    EXPECT_FALSE(SkipPastStatement("abc", position));

    EngineString text("aXbXX");
    ReplaceAllOccurrences(text, "X", "XX");
    EXPECT_EQ(text, EngineString("aXXbXXXX"));
    ReplaceAllOccurrences(text, "", "y");
    EXPECT_EQ(text, EngineString("aXXbXXXX"));

    bool isArray = false;
    EXPECT_TRUE(IsUniformArrayName("lights[0]", 9, 1, &isArray));
    EXPECT_TRUE(isArray);
    // The size alone makes this an array; the flag drops back to false, as it reports the suffix
    // only.
    EXPECT_TRUE(IsUniformArrayName("color", 5, 4, &isArray));
    EXPECT_FALSE(isArray);
    EXPECT_FALSE(IsUniformArrayName("[0]", 3, 1, &isArray));
    EXPECT_FALSE(IsUniformArrayName("color", 5, 1, nullptr));
}

namespace
{
    int gMaxVaryings = 8;
    int QueryMaxVaryings() { return gMaxVaryings; }
}

TEST(GLSLFog, CanPatchFogVaryingsCountsAgainstTheDeviceLimit)
{
    RegisterMaxVaryingsQuery(QueryMaxVaryings);
    // Six plus the two added make 8: a limit of 8 is enough and 7 is not.
    EngineString six("varying a; varying b; varying c; varying d; varying e; varying f;");
    gMaxVaryings = 8;
    EXPECT_TRUE(CanPatchFogVaryings(six));
    gMaxVaryings = 7;
    EXPECT_FALSE(CanPatchFogVaryings(six));
    // gMaxVaryings is still 7, so the next result shows that the default of 8 is used again.
    RegisterMaxVaryingsQuery(nullptr);
    EXPECT_TRUE(CanPatchFogVaryings(six));
}
