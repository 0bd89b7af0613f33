#pragma once

// The internal calls of the managed Texture and Texture2D: global texture limits, sampler
// settings, creation, pixels, applying, resizing, packing, reading the screen and encoding.
bool RegisterTextureBindings();
