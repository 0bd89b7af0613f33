#pragma once

#include <cstdint>

// The internal calls of KestoEngine.WebCamTexture over the engine's camera texture.
bool RegisterWebCamTextureBindings();
// The shell's start-up adds the registration before the runtime starts (once).
void AddWebCamTextureBindingsRegistration();

// The camera frame (format BGRA32, rows of rowPixels) as the width x height colours of a Color32
// array, the conversion GetPixels32 makes.
struct ColorRGBA32;
void ConvertWebCamFrameToColor32(const uint8_t* frame, int rowPixels, int width, int height, ColorRGBA32* out);
