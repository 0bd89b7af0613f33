#pragma once

// The render settings while the content builds: one live manager the content's RenderSettings
// calls set, which each scene takes as its own when the next begins (and the last when the
// content ends), a fresh one of the defaults taking its place; at writing, each scene's values
// are checked and clamped as the player reads them.

#include <cstdint>
#include <string>

class RenderSettings;

// Makes the live manager of the defaults in the render settings' slot.
void StartLiveRenderSettings();
// The live manager's instance ID, handed to the scene that ends; a fresh one takes the slot.
int32_t TakeLiveRenderSettings();
// The scene's render settings for its file: those it took, or the defaults when it took none. A
// colour, strength, density or distance that is not finite stops the build (null, naming the
// scene and the setting); the fog density and the halo strength are clamped to 0-1.
RenderSettings* SceneRenderSettings(int32_t taken, const std::string& scene);
