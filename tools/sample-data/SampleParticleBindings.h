#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// "Sample Particle Bindings" (local IDs 6180 and on): a particle system far out of view at
// (40, -40, -30), without a renderer and with an emission rate of 0, whose script emits through
// the particle-system bindings and logs what it reads back.
void AddSampleParticleBindings(std::vector<ObjectToWrite>& objects, MonoManager& scripting);
