#pragma once

#include <cstdint>
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ParticleSystem/Modules/EmissionModule.h"
#include "Runtime/Utilities/dynamic_array.h"

// The serialized timing settings of a particle system.
struct ParticleSystemReadOnlyState
{
    float lengthInSec = 5.0f;
    float startDelay = 0.0f;
    float speed = 1.0f;
    uint32_t randomSeed = 0;
    bool looping = true;
    bool prewarm = false;
    bool playOnAwake = true;
    bool moveWithTransform = true;

    // Stored directly under the system's root, with no alignment after the four bools.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(lengthInSec, "lengthInSec");
        transfer.Transfer(startDelay, "startDelay");
        transfer.Transfer(speed, "speed");
        transfer.Transfer(randomSeed, "randomSeed");
        transfer.Transfer(looping, "looping");
        transfer.Transfer(prewarm, "prewarm");
        transfer.Transfer(playOnAwake, "playOnAwake");
        transfer.Transfer(moveWithTransform, "moveWithTransform");
    }
    // Files may hold any value: the cycle is at least 0.1 s, delay and speed not negative.
    // False when a value was infinite (it becomes the default).
    bool CheckConsistency();
};

// The continuous-emission bookkeeping: 1 / the last continuous amount, and the carried part.
struct ParticleSystemEmissionState
{
    float spacing = 0.0f;
    float fraction = 0.0f;
};

// One batch of emitted particles kept by the procedural update.
struct EmissionCommand
{
    float emitTime;
    float age;
    float fraction;
    float spacingStep;
    int32_t count;
    int32_t continuousCount;
    int32_t reserved;
};
static_assert(sizeof(EmissionCommand) == 28, "an emission command is 28 bytes");

// One wind zone as the external forces module sees it for a frame: world position, the zone's
// z axis (scale included), 0 directional or 1 spherical, radius and the pulsed strength.
struct ParticleSystemWindZone
{
    Vector3f position;
    Vector3f direction;
    float mode;
    float radius;
    float strength;
};

class ParticleSystem;

// A sub-emitter's emission settings copied into its parent for one frame.
struct SubEmitterEmissionData
{
    EmissionModule emission;
    float startLifetime = 0.0f;
    float startDelay = 0.0f;
    float cycleLength = 0.0f;
    // The sub-emitter's cycle, over which its rate curve runs.
    float lengthInSec = 1.0f;
    ParticleSystem* system = nullptr;
};

// One sub-emitter trigger recorded inside a job and played back on the main thread.
struct SubEmitterCommand
{
    ParticleSystemEmissionState emissionState;
    Vector3f position;
    Vector3f velocity;
    int kind;
    int index;
    int count;
    int continuousCount;
    float step;
    float fromTime;
    float age;
};

// What the update keeps of the renderer on the same game object (read on the main thread before
// the jobs, so that a job never looks at other components).
struct ParticleRendererSnapshot
{
    bool present = false;
    int renderMode = 0;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
};

// The run-time record of a particle system; never serialized.
struct ParticleSystemState
{
    float accumulatedDt = 0.0f;
    float delayT = 0.0f;
    bool playing = false;
    bool needRestart = true;
    bool stopEmitting = false;
    int rayBudget = 0;
    // Where the next world-collision ray window begins, kept from frame to frame.
    int rayWindowStart = 0;
    // The collision module's planes of this frame.
    dynamic_array<Plane> collisionPlanes = dynamic_array<Plane>(kMemTempAlloc);
    int numCollisionPlanes = 0;
    bool isSubEmitter = false;
    bool inJob = false;
    bool supportsProcedural = true;
    bool invalidateProcedural = false;
    bool culled = false;
    // Set by an update that dropped time it could not step (the step bounds), reported once.
    bool droppedTime = false;
    bool reportedDroppedTime = false;
    double cullTime = 0.0;
    int numLoops = 0;
    Matrix4x4f localToWorld;
    Matrix4x4f worldToLocal;
    Vector3f emitterVelocity = Vector3f::zero;
    Vector3f emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    MinMaxAABB minMaxAABB = MinMaxAABB(Vector3f::zero, Vector3f::zero);
    float maxSize = 0.0f;
    float t = 0.0f;
    // Built each frame from the sub-module: birth, collision and death sub-emitters.
    dynamic_array<SubEmitterEmissionData> subEmitters[3] = { dynamic_array<SubEmitterEmissionData>(kMemDynamicArray),
        dynamic_array<SubEmitterEmissionData>(kMemDynamicArray), dynamic_array<SubEmitterEmissionData>(kMemDynamicArray) };
    // Triggers recorded inside a job, at most the capacity.
    dynamic_array<SubEmitterCommand> subEmitterCommands = dynamic_array<SubEmitterCommand>(kMemDynamicArray);
    int subEmitterCommandCapacity = 0;
    // The external forces module's wind zones for the current update.
    dynamic_array<ParticleSystemWindZone> windZones = dynamic_array<ParticleSystemWindZone>(kMemDynamicArray);
    dynamic_array<EmissionCommand> emissionCommands = dynamic_array<EmissionCommand>(kMemDynamicArray);
    // The particles the emission commands hold together.
    int64_t emissionCommandTotal = 0;
    ParticleSystemEmissionState emissionState;
    // The physics gravity of this frame in world space (taken on the main thread).
    Vector3f worldGravity = Vector3f(0.0f, -9.81f, 0.0f);
    ParticleRendererSnapshot renderer;

    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return !playing && !needRestart; }
    bool IsStopped() const { return !playing && needRestart; }
};
