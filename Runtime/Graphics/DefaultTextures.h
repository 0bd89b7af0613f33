#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The device's default texture of each dimension (0 until the built-in textures are made).
TextureID GetDefaultTextureForDimension(TextureDimension dimension);
void SetDefaultTextureForDimension(TextureDimension dimension, TextureID texture);
