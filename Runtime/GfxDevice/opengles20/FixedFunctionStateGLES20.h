#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include <cstdint>

// The fixed-function state one generated program reproduces: lights, colour material, texture
// stages with their combiners, tex-gen and texture matrices, fog and the alpha test.
struct FixedFunctionStateGLES20
{
    FixedFunctionStateGLES20();

    uint32_t colorCombiners[8];     // all bits set past the stage count
    uint32_t alphaCombiners[8];
    bool cubeMap[8];
    int32_t texGen[8];              // TexGenMode
    int32_t textureUnitCount;
    uint32_t lightTypes;            // four bits per light: 0 spot, 1 directional, else point
    uint32_t textureMatrixBits;     // bit 2k: stage k has a matrix; bit 2k+1: it is projected
    bool lighting;
    bool specular;
    bool onlyDirectionalLights;
    int8_t lightCount;
    int8_t fogMode;                 // FogMode
    int8_t alphaTestFunc;           // CompareFunction; 0 no test
    bool useUniformColor;           // colour from "_glesFFColor" rather than the attribute
    bool colorMaterialAmbientDiffuse;
    bool colorMaterialEmission;

    int GetLightType(int light) const { return int((lightTypes >> (light * 4)) & 15); }
    void SetLightType(int light, int type);
    bool HasTextureMatrix(int stage) const { return (textureMatrixBits & (1u << (stage * 2))) != 0; }
    bool IsProjected(int stage) const { return (textureMatrixBits & (1u << (stage * 2 + 1))) != 0; }
};

// Strict orderings of the device's caches: whole programs, vertex shaders, fragment shaders.
struct FixedFunctionKeyLess
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};
struct VertexKeyLess
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};
struct FragmentKeyLess
{
    bool operator()(const FixedFunctionStateGLES20& a, const FixedFunctionStateGLES20& b) const;
};
