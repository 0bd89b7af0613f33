#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace ShaderLang
{
    class PropertySheet;
    class TexEnv;

    // Where a draw-time value came from.
    enum PropertySource
    {
        kPropertySourceSheet = 0, kPropertySourceGlobal = 1, kPropertySourceBuiltin = 2, kPropertySourceNoName = 3,
        kPropertySourceDefault = 4,
    };

    // Material sheet, then the global sheet; built-in ids read the device's values. The source
    // pointers may be null.
    float GetFloatForDraw(const PropertySheet* sheet, const FastPropertyName& name, int* source = nullptr);
    // Four floats.
    const float* GetVectorForDraw(const PropertySheet* sheet, const FastPropertyName& name, int* source = nullptr);
    const float* GetMatrixForDraw(const PropertySheet* sheet, const FastPropertyName& name, int requestedCount, int* outCount,
        int* source = nullptr);
    int GetBufferForDraw(const PropertySheet* sheet, const FastPropertyName& name, int* source = nullptr);
    // dimension kTexDimAny accepts every dimension.
    TexEnv* GetTexEnvForDraw(const PropertySheet* sheet, const FastPropertyName& name, TextureDimension dimension,
        int* source = nullptr);
    // (-1, -1) when no environment is found.
    void GetTexEnvDimensionAndTexGen(const PropertySheet* sheet, const FastPropertyName& name, int* dimension, int* texGen,
        int* source = nullptr);
    // The literal 16 floats when the name is -1, else the named matrix.
    void ResolveMatrixValue(const FastPropertyName& name, const float literal[16], const PropertySheet* sheet, float out[16]);

    // The pointer forms the device's property reads take.
    const float* FindFloatForDraw(const PropertySheet* sheet, const FastPropertyName& name, int* source);
}
