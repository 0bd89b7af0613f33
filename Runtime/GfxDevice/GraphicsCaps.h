#pragma once

#include <string>

// The graphics device's capabilities as the engine's queries read them. Stands in for the
// device's full capability record: only the entries that scripts ask about through the system
// information are here, with the device defaults until a device fills them.
struct GraphicsCaps
{
    enum { kRenderTextureFormatCount = 21 };

    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    // The version shown to scripts.
    std::string deviceVersionString;
    int vendorID = 0;
    int rendererID = 0;
    float videoMemoryMB = 16.0f;
    int shaderCaps = 5;
    int maxTextureSize = 256;
    int maxMRTs = 1;
    bool hasVertexPrograms = false;
    // Programmable fragments: cameras may fall back to the forward path, and shadows need it.
    bool hasFragmentPrograms = false;
    bool has3DTextures = false;
    bool hasComputeShaders = false;
    bool hasInstancing = false;
    bool hasStencil = false;
    bool hasRenderToTexture = false;
    int npotSupport = 0; // 0 none, 1 restricted, 2 full
    int npotRenderTextureSupport = 0;
    // One flag per render-texture format; the two default formats are always replaced by the
    // device's own, so they count as supported.
    bool renderTextureFormatSupported[kRenderTextureFormatCount] = {
        false, false, false, false, false, false, false, true, false, true,
    };

    // The flag of a render-texture format; false outside the table.
    bool SupportsRenderTextureFormat(int format) const
    {
        return format >= 0 && format < kRenderTextureFormatCount && renderTextureFormatSupported[format];
    }
};

GraphicsCaps& GetGraphicsCaps();

// Render textures are usable when the device renders to textures and nobody switched them off.
bool IsRenderTextureEnabled();
void SetRenderTextureEnabled(bool enabled);
