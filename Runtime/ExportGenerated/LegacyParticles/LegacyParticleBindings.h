#pragma once

// The calls of the managed legacy particle emitter, animator and renderer: field accessors, the
// particle array between the native records and the script's particles, emission, a simulation
// step, the colour animation and the texture tile rectangles.
void AddLegacyParticleBindingsRegistration();
