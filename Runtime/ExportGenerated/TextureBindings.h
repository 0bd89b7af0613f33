#pragma once

// The internal calls of the managed Texture and Texture2D that exist so far: creation by
// scripts, size, format and mip count.
bool RegisterTextureBindings();
