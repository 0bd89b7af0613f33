#pragma once

// The internal calls of the managed RenderSettings and QualitySettings (the scene's fog, ambient,
// halo, flare and skybox settings; the project's quality levels) and of the OcclusionArea,
// OcclusionPortal and LensFlare components.
void AddRenderSettingsBindingsRegistration();
