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

inline void WriteBuiltinMatrix(const char* name, const Matrix4x4f& m)
{
    int index;
    if (HasGfxDevice() && BuiltinShaderParamNames::FindMatrix(name, &index))
        memcpy(GetGfxDevice().GetBuiltinParamValues().GetWritableMatrix(index).m, m.GetPtr(), sizeof(float) * 16);
}
