/*
 * Adds fog to a GLSL vertex and fragment source pair by plain text search and insertion, without
 * parsing. PatchShaderFog drives the work: declarations go in after the leading preprocessor
 * lines, then the factor into the vertex source and the blend into the fragment source. Offsets
 * point into strings that grow, so the order of searches and insertions matters.
 * CanPatchFogVaryings is a separate question that PatchShaderFog does not ask.
 */
#include "Runtime/Utilities/GLSLFog.h"
#include <cstdlib>
#include <cstring>

namespace
{
    MaxVaryingsQuery gMaxVaryingsQuery = nullptr;

    bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

    size_t SkipBlanks(const EngineString& s, size_t p)
    {
        while (p < s.size() && IsBlank(s[p]))
            ++p;
        return p;
    }

    // Indexed by variant, version and stage. Names and types must agree within a pair or the
    // program will not link. The vertex variant passes the fog colour already weighted, so its
    // fragment shader needs no fog uniform.
    const char* const kDeclarations[2][2][2] = {
        // fragment variant: below 150, 150 and above; each { vertex, fragment }
        {
            { "uniform highp vec4 _kesto_FogParams;\nvarying lowp float _kesto_FogVar;\n",
              "uniform lowp vec4 _kesto_FogColor;\nvarying lowp float _kesto_FogVar;\n" },
            { "uniform highp vec4 _kesto_FogParams;\nout lowp float _kesto_FogVar;\n",
              "uniform lowp vec4 _kesto_FogColor;\nin lowp float _kesto_FogVar;\n" },
        },
        // vertex variant
        {
            { "uniform highp vec4 _kesto_FogParams;\nuniform lowp vec4 _kesto_FogColor;\nvarying lowp vec4 _kesto_FogColorPreMul;\nvarying lowp vec4 _kesto_FogVar;\n",
              "varying lowp vec4 _kesto_FogColorPreMul;\nvarying lowp vec4 _kesto_FogVar;\n" },
            { "uniform highp vec4 _kesto_FogParams;\nuniform lowp vec4 _kesto_FogColor;\nout lowp vec4 _kesto_FogColorPreMul;\nout lowp vec4 _kesto_FogVar;\n",
              "in lowp vec4 _kesto_FogColorPreMul;\nin lowp vec4 _kesto_FogVar;\n" },
        },
    };

    // The rows follow FogMode, shifted by one. A factor of 1 means no fog, 0 full fog. The vertex
    // variant forces the factor's alpha to 1, so the premultiplied alpha is 0 and the blend keeps
    // the output's alpha.
    const char* FogComputation(int mode, bool vertexVariant)
    {
        static const char* const kFragmentVariant[3] = {
            "  _kesto_FogVar = clamp (_kesto_FogParams.z * gl_Position.z + _kesto_FogParams.w, 0.0, 1.0);\n",
            "  float _patchFog = _kesto_FogParams.y * gl_Position.z;\n  _kesto_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n",
            "  float _patchFog = _kesto_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n  _kesto_FogVar = clamp (exp2(-_patchFog), 0.0, 1.0);\n",
        };
        static const char* const kVertexVariant[3] = {
            "  _kesto_FogVar = vec4(clamp (_kesto_FogParams.z * gl_Position.z + _kesto_FogParams.w, 0.0, 1.0)); _kesto_FogVar.a = 1.0;\n  _kesto_FogColorPreMul = _kesto_FogColor * (vec4(1.0)-_kesto_FogVar);\n",
            "  float _patchFog = _kesto_FogParams.y * gl_Position.z;\n  _kesto_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _kesto_FogVar.a = 1.0;\n  _kesto_FogColorPreMul = _kesto_FogColor * (vec4(1.0)-_kesto_FogVar);\n",
            "  float _patchFog = _kesto_FogParams.x * gl_Position.z;\n  _patchFog = _patchFog * _patchFog;\n  _kesto_FogVar = vec4(clamp (exp2(-_patchFog), 0.0, 1.0)); _kesto_FogVar.a = 1.0;\n  _kesto_FogColorPreMul = _kesto_FogColor * (vec4(1.0)-_kesto_FogVar);\n",
        };
        if (mode < kFogLinear || mode > kFogExp2)
            return "";
        return vertexVariant ? kVertexVariant[mode - 1] : kFragmentVariant[mode - 1];
    }

    const char kPatchColorDeclaration[] = "lowp vec4 _patchFragColor;\n";
}

int GetGLSLVersion(const EngineString& source)
{
    size_t p = SkipBlanks(source, 0);
    if (p >= source.size() || source[p] != '#')
        return 0;
    p = SkipBlanks(source, p + 1);
    if (source.compare(p, 7, "version") != 0)
        return 0;
    p = SkipBlanks(source, p + 7);
    return atoi(source.c_str() + p);
}

// Declarations go in at this position because #version must precede them. Leading blanks are
// skipped too, so the indentation ends up before the inserted text.
size_t SkipPreprocessorLines(const EngineString& source, size_t start)
{
    size_t p = start;
    for (;;)
    {
        p = SkipBlanks(source, p);
        if (p >= source.size() || source[p] != '#')
            return p;
        while (p < source.size() && source[p] != '\n' && source[p] != '\r')
            ++p;
    }
}

// From 0 in "a;\r\n\nb" the position becomes 5. Spaces after the semicolon are not skipped, and on
// false the position is the source size.
bool SkipPastStatement(const EngineString& source, size_t& position)
{
    size_t semicolon = source.find(';', position);
    if (semicolon == EngineString::npos)
    {
        position = source.size();
        return false;
    }
    size_t p = semicolon + 1;
    while (p < source.size() && (source[p] == '\n' || source[p] == '\r'))
        ++p;
    position = p;
    return p < source.size();
}

void ReplaceAllOccurrences(EngineString& text, const EngineString& from, const EngineString& to)
{
    // An empty pattern would match everywhere and the loop would never end.
    if (from.empty())
        return;
    size_t p = 0;
    while ((p = text.find(from, p)) != EngineString::npos)
    {
        text.replace(p, from.size(), to);
        p += to.size();
    }
}

// The declarations are already in both sources at the first failure return, so a caller that may
// fall back to the plain shaders must keep copies.
bool PatchShaderFog(EngineString& vs, EngineString& fs, int fogMode, bool vertexVariant)
{
    size_t vsStart = SkipPreprocessorLines(vs, 0);
    size_t fsStart = SkipPreprocessorLines(fs, 0);
    // One source decides the syntax of both stages: 300 selects in and out, 100 or no version
    // selects varying.
    int version = GetGLSLVersion(vertexVariant ? vs : fs);
    const char* const* declarations = kDeclarations[vertexVariant ? 1 : 0][version >= 150 ? 1 : 0];
    vs.insert(vsStart, declarations[0]);
    fs.insert(fsStart, declarations[1]);

    // Vertex shader: the fog factor right after the statement that writes gl_Position.
    size_t position = vs.find("gl_Position");
    if (position == EngineString::npos)
        return false;
    if (!SkipPastStatement(vs, position))
        return false;
    vs.insert(position, FogComputation(fogMode, vertexVariant));

    // Fragment shader: write a local colour instead of the output, then blend and store it.
    const char* outputName = "gl_FragData[0]";
    size_t first = fs.find(outputName);
    if (first == EngineString::npos)
    {
        outputName = "gl_FragColor";
        first = fs.find(outputName);
        if (first == EngineString::npos)
            return false;
    }
    // The first match keeps its offset, since nothing before it changes. This must precede the
    // blend, which stores to the real output name.
    ReplaceAllOccurrences(fs, outputName, "_patchFragColor");

    size_t statementEnd = first;
    if (!SkipPastStatement(fs, statementEnd))
        return false;

    // Declare the local at the start of the statement: after the nearest "{" or ";" before it,
    // or at the start of the source when there is none.
    size_t declarationAt = 0;
    // In "void main() { gl_FragColor" the brace is at 12, giving 13, and skipping the blank gives
    // 14.
    for (size_t p = first; p > 0; --p)
    {
        char c = fs[p - 1];
        if (c == '{' || c == ';')
        {
            declarationAt = p;
            break;
        }
    }
    declarationAt = SkipBlanks(fs, declarationAt);
    if (declarationAt > statementEnd)
        declarationAt = statementEnd;
    fs.insert(declarationAt, kPatchColorDeclaration);
    // The declaration went in ahead of statementEnd; sizeof counts the terminating zero, hence the
    // - 1.
    statementEnd += sizeof(kPatchColorDeclaration) - 1;

    // Both forms give the same rgb: colour 0.8, fog 0.4 and factor 0.25 make 0.8 * 0.25 + 0.4 *
    // 0.75 = 0.5.
    EngineString blend(vertexVariant
        ? "  _patchFragColor = _patchFragColor * _kesto_FogVar + _kesto_FogColorPreMul; "
        : "  _patchFragColor.rgb = mix (_kesto_FogColor.rgb, _patchFragColor.rgb, _kesto_FogVar); ");
    blend += outputName;
    blend += " = _patchFragColor;\n";
    fs.insert(statementEnd, blend);
    return true;
}

void RegisterMaxVaryingsQuery(MaxVaryingsQuery query) { gMaxVaryingsQuery = query; }

// Two is what the vertex variant adds; the fragment variant adds one, so for it the test is
// stricter than needed. Six varyings fit a limit of 8 but not 7.
bool CanPatchFogVaryings(const EngineString& vertexSource)
{
    int count = 0;
    for (size_t p = vertexSource.find("varying "); p != EngineString::npos; p = vertexSource.find("varying ", p + 8))
        ++count;
    int maxVaryings = gMaxVaryingsQuery ? gMaxVaryingsQuery() : 8;
    return count + 2 <= maxVaryings;
}

// The minimum length of 4 rejects a bare "[0]" and keeps memcmp from reading ahead of the name.
bool IsUniformArrayName(const char* name, size_t nameLength, int arraySize, bool* isArrayName)
{
    bool endsWithIndex = nameLength >= 4 && memcmp(name + nameLength - 3, "[0]", 3) == 0;
    if (isArrayName)
        *isArrayName = endsWithIndex;
    return endsWithIndex || arraySize > 1;
}
