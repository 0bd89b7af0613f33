#pragma once

// The internal calls of the managed Renderer: materials, shadows, lightmaps, light probes,
// static batches, matrices, bounds and the immediate draw after Material.SetPass. Added to the
// start-up's registrations once.
void AddRendererBindingsRegistration();
