/*
 * Sets the default state and defines the three orderings by which programs and shaders are cached.
 * CompareVertexPart settles the fields that are not per stage for the whole key and the vertex
 * key, and loops then go through the stages in use. States that an ordering cannot tell apart
 * share one cache entry, so a field that changes the generated text has to be compared here.
 */
#include "Runtime/GfxDevice/opengles20/FixedFunctionStateGLES20.h"

FixedFunctionStateGLES20::FixedFunctionStateGLES20()
    : textureUnitCount(0), lightTypes(0), textureMatrixBits(0), lighting(false), specular(true),
      onlyDirectionalLights(false), lightCount(0), fogMode(kFogDisabled), alphaTestFunc(kFuncDisabled),
      useUniformColor(false), colorMaterialAmbientDiffuse(false), colorMaterialEmission(false)
{
    for (int i = 0; i < 8; ++i)
    {
        colorCombiners[i] = 0xFFFFFFFFu;
        alphaCombiners[i] = 0xFFFFFFFFu;
        cubeMap[i] = false;
        texGen[i] = kTexGenDisabled;
    }
}

void FixedFunctionStateGLES20::SetLightType(int light, int type)
{
    // Light 2 with type 1 shifts by 8: bits 8 to 11 are cleared and 0x100 is put in, while the
    // other lights keep theirs. Eight lights fill the word.
    const uint32_t shift = uint32_t(light) * 4;
    lightTypes = (lightTypes & ~(15u << shift)) | ((uint32_t(type) & 15u) << shift);
}

namespace
{
    // Each step decides at the first difference; equal fields fall through to the next.
#define KEY_COMPARE(field) \
    if (a.field != b.field) \
        return a.field < b.field;

    // The fields both halves share, then -1 less, 1 greater, 0 equal.
    int CompareVertexPart(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b)
    {
// Three-way, because the caller must tell equal from greater before it goes on to the stages.
#define KEY_ORDER(field) \
    if (a.field != b.field) \
        return a.field < b.field ? -1 : 1;
        KEY_ORDER(lighting)
        KEY_ORDER(specular)
        KEY_ORDER(lightCount)
        KEY_ORDER(onlyDirectionalLights)
        KEY_ORDER(lightTypes)
        KEY_ORDER(textureMatrixBits)
        KEY_ORDER(useUniformColor)
        KEY_ORDER(colorMaterialAmbientDiffuse)
        KEY_ORDER(colorMaterialEmission)
        KEY_ORDER(fogMode)
        KEY_ORDER(textureUnitCount)
#undef KEY_ORDER
        return 0;
    }

    // Keeps the loops inside the eight-entry arrays: -1 gives 0, 9 gives 8.
    int StageCount(const FixedFunctionStateGLES20& key)
    {
        return key.textureUnitCount < 0 ? 0 : key.textureUnitCount > 8 ? 8 : key.textureUnitCount;
    }
}

bool FixedFunctionKeyLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    if (const int order = CompareVertexPart(a, b))
        return order < 0;
    // The counts are equal by now, so a's serves both; later stages are ignored.
    for (int i = 0; i < StageCount(a); ++i)
    {
        KEY_COMPARE(cubeMap[i])
        KEY_COMPARE(texGen[i])
        KEY_COMPARE(colorCombiners[i])
        KEY_COMPARE(alphaCombiners[i])
    }
    return a.alphaTestFunc < b.alphaTestFunc;
}

bool VertexKeyLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    if (const int order = CompareVertexPart(a, b))
        return order < 0;
    // Combiners and the alpha test are left out, so states differing only there share a vertex
    // shader.
    for (int i = 0; i < StageCount(a); ++i)
    {
        KEY_COMPARE(cubeMap[i])
        KEY_COMPARE(texGen[i])
    }
    return false;
}

bool FragmentKeyLess::operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const
{
    // The stage count comes before the loop, which relies on its being equal.
    KEY_COMPARE(fogMode)
    KEY_COMPARE(textureUnitCount)
    for (int i = 0; i < StageCount(a); ++i)
    {
        KEY_COMPARE(cubeMap[i])
        KEY_COMPARE(texGen[i])
        KEY_COMPARE(colorCombiners[i])
        KEY_COMPARE(alphaCombiners[i])
    }
    return a.alphaTestFunc < b.alphaTestFunc;
}
#undef KEY_COMPARE
