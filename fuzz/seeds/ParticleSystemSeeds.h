#pragma once

// Seeds of the particle system target.
void ParticleSeeds();
