#pragma once

// The legacy particle classes (emitters, animator, renderer, world collider).
void InstallLegacyParticleClassImplementations();
// The classes and the player loop's legacy particle phase.
void InstallLegacyParticles();
