/*
 * Adds fog to shader texts by plain text search, without parsing GLSL. InsertFogIntoGLSL first
 * checks both untouched texts for the places it needs, then builds patched copies and hands them
 * back at the end, so a false result leaves both strings as they were. The vertex text gains the
 * fog factor and the fragment text a final blend, joined by varyings that both texts must declare
 * alike.
 */
#include "Runtime/GfxDevice/opengles20/GlslFogPatcher.h"
#include <cctype>
#include <cstdlib>

namespace
{
    const char* const kTemporary = "_kesto_FogTemp";

    // After the leading blank and preprocessor lines, where declarations may go.
    size_t AfterLeadingDirectives(const std::string& text)
    {
        // Moves past a line only when its first non-blank character is '#'. It returns the start
        // of the next line, not the first code character: "#version 150\n\nvoid" gives 13, just
        // after the first line break. Declarations put there stay below #version, which has to
        // come first.
        size_t at = 0;
        for (;;)
        {
            size_t p = at;
            while (p < text.size() && isspace((unsigned char)text[p]))
                ++p;
            if (p >= text.size() || text[p] != '#')
                return at;
            const size_t lineEnd = text.find('\n', p);
            if (lineEnd == std::string::npos)
                return text.size();
            at = lineEnd + 1;
        }
    }

    // "#version N" with N of 150 or more opening the text: "in" and "out" instead of "varying".
    bool UsesInOut(const std::string& text)
    {
        // atoi stops at the first non-digit, so "300 es" reads as 300. A text that does not open
        // with #version counts as the old syntax.
        size_t p = 0;
        while (p < text.size() && isspace((unsigned char)text[p]))
            ++p;
        if (text.compare(p, 8, "#version") != 0)
            return false;
        return atoi(text.c_str() + p + 8) >= 150;
    }

    // The end of the statement that assigns gl_Position, or npos.
    size_t PositionStatementEnd(const std::string& vertex)
    {
        // Looks for the first plain assignment. Reads such as gl_Position.z and comparisons with
        // == are passed over, because the next non-blank character must be a single '='. The
        // result is the index just after the semicolon.
        for (size_t at = vertex.find("gl_Position"); at != std::string::npos; at = vertex.find("gl_Position", at + 1))
        {
            size_t p = at + 11;
            while (p < vertex.size() && isspace((unsigned char)vertex[p]))
                ++p;
            if (p < vertex.size() && vertex[p] == '=' && (p + 1 >= vertex.size() || vertex[p + 1] != '='))
            {
                const size_t end = vertex.find(';', p);
                if (end != std::string::npos)
                    return end + 1;
            }
        }
        return std::string::npos;
    }

    std::string FogFactor(int fogMode)
    {
        // The factor is 1 for no fog and 0 for pure fog colour. Mode 1 reads z and w of the
        // parameters, mode 2 reads y, mode 3 reads x. With y = 0.01, depth 100 gives exp2(-1) =
        // 0.5 and depth 200 gives 0.25; with x = 0.01, mode 3 gives 0.5 and 0.0625.
        switch (fogMode)
        {
        case 1: return "clamp(_kesto_FogParams.z * gl_Position.z + _kesto_FogParams.w, 0.0, 1.0)";
        case 2: return "exp2(-(_kesto_FogParams.y * gl_Position.z))";
        default: return "exp2(-((_kesto_FogParams.x * gl_Position.z) * (_kesto_FogParams.x * gl_Position.z)))";
        }
    }

    void ReplaceAll(std::string& text, const std::string& from, const std::string& to)
    {
        // Continues after the inserted text, so the loop ends even if the replacement contains the
        // searched word.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
}

bool InsertFogIntoGLSL(std::string& vertex, std::string& fragment, int fogMode, bool varyingsFit)
{
    if (fogMode < 1 || fogMode > 3)
        return false;
    const size_t positionEnd = PositionStatementEnd(vertex);
    const char* output = fragment.find("gl_FragData[0]") != std::string::npos ? "gl_FragData[0]"
        : fragment.find("gl_FragColor") != std::string::npos ? "gl_FragColor" : nullptr;
    // The last closing brace is taken as the end of main, so main has to be the last braced block
    // in the fragment text.
    const size_t mainEnd = fragment.rfind('}');
    if (positionEnd == std::string::npos || output == nullptr || mainEnd == std::string::npos)
        return false;

    // Each stage is judged by its own #version line.
    const std::string vertexVarying = UsesInOut(vertex) ? "out " : "varying ";
    const std::string fragmentVarying = UsesInOut(fragment) ? "in " : "varying ";
    const std::string factor = FogFactor(fogMode);
    std::string vertexDeclarations = "uniform vec4 _kesto_FogParams;\n";
    std::string fragmentDeclarations;
    std::string vertexCode;
    std::string finalWrite;
    // Both branches give the same colour. With factor 0.25, shader output 0.8 and fog 0.4, this
    // one computes 0.4 * 0.75 = 0.3 per vertex and 0.8 * 0.25 + 0.3 = 0.5 per fragment. The other
    // needs a single float varying and does the whole mix per fragment.
    if (varyingsFit)
    {
        vertexDeclarations += "uniform vec4 _kesto_FogColor;\n" + vertexVarying + "vec4 _kesto_FogColorPreMul;\n" + vertexVarying +
            "vec4 _kesto_FogVar;\n";
        fragmentDeclarations = fragmentVarying + "vec4 _kesto_FogColorPreMul;\n" + fragmentVarying + "vec4 _kesto_FogVar;\n";
        vertexCode = "\n_kesto_FogVar = vec4(" + factor + ");\n_kesto_FogColorPreMul = vec4(_kesto_FogColor.rgb * (1.0 - _kesto_FogVar.x), 0.0);\n";
        finalWrite = std::string(output) + " = vec4(" + kTemporary + ".rgb * _kesto_FogVar.x + _kesto_FogColorPreMul.rgb, " +
            kTemporary + ".a);\n";
    }
    else
    {
        vertexDeclarations += vertexVarying + "float _kesto_FogVar;\n";
        fragmentDeclarations = "uniform vec4 _kesto_FogColor;\n" + fragmentVarying + "float _kesto_FogVar;\n";
        vertexCode = "\n_kesto_FogVar = " + factor + ";\n";
        finalWrite = std::string(output) + " = vec4(mix(_kesto_FogColor.rgb, " + kTemporary + ".rgb, _kesto_FogVar), " +
            kTemporary + ".a);\n";
    }

    // The fragment output goes through a temporary, fogged just before main ends.
    std::string patched = fragment;
    // Has to run before the final write is inserted, or that write would be turned into an
    // assignment to the temporary. The closing brace is searched again afterwards, since each
    // replaced gl_FragColor lengthens the text.
    ReplaceAll(patched, output, kTemporary);
    const size_t patchedEnd = patched.rfind('}');
    patched.insert(patchedEnd, finalWrite);
    const size_t fragmentAt = AfterLeadingDirectives(patched);
    patched.insert(fragmentAt, fragmentDeclarations + "vec4 " + kTemporary + ";\n");

    std::string vertexPatched = vertex;
    // positionEnd was measured on the unpatched text, so the code goes in before the declarations
    // shift everything behind them.
    vertexPatched.insert(positionEnd, vertexCode);
    vertexPatched.insert(AfterLeadingDirectives(vertexPatched), vertexDeclarations);
    vertex = vertexPatched;
    fragment = patched;
    return true;
}
