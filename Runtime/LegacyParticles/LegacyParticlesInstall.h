#pragma once

// The legacy particle classes (emitters, animator, renderer, world collider).
void InstallLegacyParticleClassImplementations();
// The player loop's legacy particle phase (the classes installed apart).
void InstallLegacyParticles();
