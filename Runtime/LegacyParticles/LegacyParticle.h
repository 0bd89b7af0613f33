#pragma once

#include <cstdint>
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// One particle of a legacy emitter: world coordinates when the emitter simulates in world
// space, else the emitter's transform space. Rotations in radians, energy in seconds.
struct LegacyParticle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    ColorRGBA32 color;
};
static_assert(sizeof(LegacyParticle) == 48, "a legacy particle is 48 bytes");

// The particle as scripts see it: 15 floats, rotations in degrees, the colour 0..1.
struct ScriptParticle
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float rotation;
    float angularVelocity;
    float energy;
    float startEnergy;
    ColorRGBA color;
};
static_assert(sizeof(ScriptParticle) == 60, "a script particle is 15 floats");

// The script's explicit single-particle emission.
struct InternalEmitParticleArguments
{
    Vector3f position;
    Vector3f velocity;
    float size;
    float energy;
    ColorRGBA color;
    float rotation;
    float angularVelocity;
};
static_assert(sizeof(InternalEmitParticleArguments) == 56, "the emit arguments are 14 floats");

typedef dynamic_array<LegacyParticle> ParticleArray;

// No route lets an emitter hold more particles than this.
enum { kMaxLegacyParticles = 16250 };

// What an emitter hands its animator, collider and renderer every frame.
struct ParticleEmitterInfo
{
    Vector3f boundsMin;
    Vector3f boundsMax;
    float maxEmitterParticleSize = 0.0f;
    float maxParticleSize = 0.0f;
    float maxEnergy = 0.0f;
    bool useWorldSpace = true;
    bool hasEverEmitted = false;
    bool emittingNow = false;

    ParticleEmitterInfo() { ResetBounds(); }
    void ResetBounds();
    void Encapsulate(const Vector3f& p);
};
