#pragma once

// The internal calls of the managed RenderTexture: script-made render textures, the temporary
// pool, the settings of a texture without surfaces, its surfaces and buffers, and the active
// target.
void AddRenderTextureBindingsRegistration();
