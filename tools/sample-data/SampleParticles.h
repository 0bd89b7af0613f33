#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// "Sample Particles" (local IDs 6000 and on): a looping world-space particle system at
// (-0.12, -0.8, 0) whose emitter faces up, with a rate of 10 a second, a burst of 3 at the
// cycle's start, a start colour gradient and a start size curve over the 1 s cycle, a narrow
// cone, a colour and a size over each particle's 0.5 s life and a two-tile texture sheet, drawn
// as billboards with "Sample Particle Material" (the "Sample/Particle" shader and a sheet of a
// round dot and a square). Its death sub-emitter "Sample Particle Sparks" (6050 and on) bursts 4
// sparks where each particle dies; the spherical wind zone "Sample Wind" (6080 and on, radius
// 1.5 at (-0.12, 0.4, 0), strength 2, no pulse) pulls the particles towards its centre. The
// transform "Sample Particle Floor" (6090 and on) at (-0.12, -1, 0) is the system's collision
// plane, below everything it emits. The legacy emitter of SampleLegacyParticles.h shares the
// material.
void AddSampleParticles(std::vector<ObjectToWrite>& objects);
