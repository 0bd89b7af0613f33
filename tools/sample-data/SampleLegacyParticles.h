#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

namespace Kesto { class Material; }

// "Sample Legacy Particles" (local IDs 6100 and on): an ellipsoid emitter in world space at
// (0, 0, -20), behind both cameras, emitting 12 particles a second of 1 s life drifting up
// at 0.5, with an animator fading them through five opaque colour keys and a renderer drawing
// them as sorted billboards over a 2 x 2 sheet of the material.
void AddSampleLegacyParticles(Kesto::Material* material, std::vector<TestObjectToWrite>& objects);
