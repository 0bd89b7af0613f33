#pragma once

// The internal calls of the managed ProceduralMaterial (inputs by name, their descriptions, the
// cache, generation, presets and the generated textures) and ProceduralTexture (its output type,
// material, state and pixels). Added to the start-up's registrations once.
void AddProceduralMaterialBindingsRegistration();
