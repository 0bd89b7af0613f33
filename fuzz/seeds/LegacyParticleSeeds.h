#pragma once

// Seeds of the legacy particle target.
void LegacyParticleSeeds();
