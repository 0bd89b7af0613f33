#pragma once

#include <vector>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;
namespace Kesto { class Material; }

// "Sample Legacy Particles" (local IDs 6100 and on): an ellipsoid emitter in world space in the
// main camera's view above the sample text, emitting 12 particles a second of 1 s life drifting
// up at 0.5, with an animator fading them through five opaque colour keys and a renderer drawing
// them as sorted billboards over a 2 x 2 sheet of the material.
void AddSampleLegacyParticles(Kesto::Material* material, std::vector<ObjectToWrite>& objects);

// Out of every camera's view and never drawn (local IDs 6120 and on): "Sample Legacy Floor", a
// static box collider whose top is at y = 0, with the SampleLegacyFloor script logging the first
// particle collision, and "Sample Legacy Rain" 1.5 m above it, a mesh emitter in world space over
// the sample cube's surface with an animator and a world particle collider sending collision
// messages (no renderer), emitting 30 particles a second of 1 s life falling at 4 that bounce
// off the floor at half their speed. The rain's SampleLegacyParticleBindings script logs its
// particle count each frame and emits five more on its tenth.
const char* const kSampleLegacyFloorName = "Sample Legacy Floor";
const Vector3f kSampleLegacyFloorPosition(40.0f, -0.5f, 0.0f);
const Vector3f kSampleLegacyFloorSize(4.0f, 1.0f, 4.0f);
const float kSampleLegacyFloorTop = 0.0f;
const char* const kSampleLegacyRainName = "Sample Legacy Rain";
const Vector3f kSampleLegacyRainPosition(40.0f, 1.5f, 0.0f);
const float kSampleLegacyRainSpeed = 4.0f;
const float kSampleLegacyRainBounce = 0.5f;
const float kSampleLegacyRainSize = 0.1f;
const float kSampleLegacyRainEnergy = 1.0f;
void AddSampleLegacyRain(std::vector<ObjectToWrite>& objects, MonoManager& scripting);
