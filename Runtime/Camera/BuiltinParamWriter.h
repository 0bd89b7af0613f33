#pragma once

#include <cstring>
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/Matrix4x4.h"

// Writes the device's built-in vector or matrix of a name; nothing without a device or for an
// unknown name.
inline void WriteBuiltinVector(const char* name, float x, float y, float z, float w)
{
    int index;
    if (HasGfxDevice() && BuiltinShaderParamNames::FindVector(name, &index))
        GetGfxDevice().GetBuiltinParamValues().GetWritableVector(index) = BuiltinShaderVector { x, y, z, w };
}

// The index of a built-in vector's name, -1 for an unknown one: for callers that write the same
// vector every draw and resolve its name once.
inline int BuiltinVectorIndex(const char* name)
{
    int index;
    return BuiltinShaderParamNames::FindVector(name, &index) ? index : -1;
}

inline void WriteBuiltinVectorAt(int index, float x, float y, float z, float w)
{
    if (index >= 0 && index < kShaderVecCount && HasGfxDevice())
        GetGfxDevice().GetBuiltinParamValues().GetWritableVector(index) = BuiltinShaderVector { x, y, z, w };
}

inline void WriteBuiltinMatrix(const char* name, const Matrix4x4f& m)
{
    int index;
    if (HasGfxDevice() && BuiltinShaderParamNames::FindMatrix(name, &index))
        memcpy(GetGfxDevice().GetBuiltinParamValues().GetWritableMatrix(index).m, m.GetPtr(), sizeof(float) * 16);
}
