#pragma once

#include <cstdint>
#include "Runtime/GfxDevice/ChannelAssigns.h"

class Shader;

// The pass last set by scripts through Material.SetPass, for the immediate draws that follow
// it. The shader is kept by instance ID, so a shader destroyed since reads as no pass.
struct LastMaterialPass
{
    int32_t shaderInstanceID = 0;
    bool hasChannels = false;
    ChannelAssigns channels;
};

// Records the shader and the channels its pass binds (null: the pass set-up failed).
void RecordLastMaterialPass(const Shader* shader, const ChannelAssigns* channels);
// The shader of the last pass while it still exists, with its channels; null when no pass was
// set, its set-up failed or the shader is gone.
Shader* GetLastMaterialPass(const ChannelAssigns** channels);
void ResetLastMaterialPass();
