#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

namespace ShaderLang
{
    class PropertySheet;
    class TexEnv;

    // Once per process (later calls do nothing): the global sheet, the six default environments
    // and the global maximum level of detail.
    void InitShaderLang();
    // Releases the globals and empties the property-name, tag and keyword tables.
    void CleanupShaderLang();
    bool IsShaderLangInitialized();

    // The sheet of values set for all shaders; null before InitShaderLang.
    PropertySheet* GetGlobalProperties();
    // The environment used when no texture is found, one per dimension 0 ... 5.
    TexEnv* GetDefaultTexEnv(TextureDimension dimension);
    // The device's built-in environment of an index, made on first use; null past the table or
    // without a device.
    TexEnv* GetBuiltinTexEnv(int index);

    int GetGlobalMaximumLOD();
    void SetGlobalMaximumLOD(int lod);

    // Fills the device's and the textures' entries that reach the shader language.
    void InstallShaderLangServices();
}
