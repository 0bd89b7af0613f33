#pragma once

#include <cstdint>
#include "Runtime/Math/Vector3.h"

// The managed ParticleSystem.Particle: 21 words, the colour and seed before size and rotation.
struct ScriptParticleSystemParticle
{
    Vector3f position;
    Vector3f velocity;
    Vector3f animatedVelocity;
    Vector3f axisOfRotation;
    uint8_t color[4];
    uint32_t randomSeed;
    float size;
    float rotation;
    float angularVelocity;
    float lifetime;
    float startLifetime;
    float emitAccumulator[2];
};
static_assert(sizeof(ScriptParticleSystemParticle) == 84, "the managed particle is 84 bytes");

// The internal calls of the managed ParticleSystem and ParticleSystemRenderer. Added to the
// start-up's registrations once.
void AddParticleSystemBindingsRegistration();
