#pragma once

#include <cstdint>
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class ParticleSystem;

// The particle record exchanged with scripts, and the size of one particle's data.
struct Particle
{
    Vector3f position;
    Vector3f velocity;
    Vector3f animatedVelocity;
    Vector3f axisOfRotation;
    float rotation;
    float rotationalSpeed;
    float size;
    ColorRGBA32 color;
    uint32_t randomSeed;
    float lifetime;
    float startLifetime;
    float emitAccumulator[2];
};
static_assert(sizeof(Particle) == 84, "the particle record is 84 bytes");

inline int GetParticleRecordSize() { return int(sizeof(Particle)); }

// One collision of one particle; scripts see the first four fields.
struct ParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID;
    int32_t componentInstanceID;
};

struct ScriptParticleCollisionEvent
{
    Vector3f intersection;
    Vector3f normal;
    Vector3f velocity;
    int32_t colliderInstanceID;
};
static_assert(sizeof(ScriptParticleCollisionEvent) == 40, "the script collision event is 40 bytes");

// Double-buffered collision events: one array collects the current frame, the other holds the
// last completed one.
class ParticleCollisionEvents
{
public:
    ParticleCollisionEvents() : m_Events{ dynamic_array<ParticleCollisionEvent>(kMemDynamicArray), dynamic_array<ParticleCollisionEvent>(kMemDynamicArray) }, m_Current(0) {}

    void Add(const ParticleCollisionEvent& event) { m_Events[m_Current].push_back(event); }
    void SortCurrent();
    // The collected frame becomes the completed one; the new current array starts empty.
    void Swap();
    int GetCompletedCount() const { return int(m_Events[1 - m_Current].size()); }
    const dynamic_array<ParticleCollisionEvent>& GetCompleted() const { return m_Events[1 - m_Current]; }
    const dynamic_array<ParticleCollisionEvent>& GetCurrent() const { return m_Events[m_Current]; }
    // The first run of completed events whose component belongs to that game object.
    int GetEventsForGameObject(int gameObjectInstanceID, ScriptParticleCollisionEvent* out, int max) const;
    // "OnParticleCollision" to the system's game object and to each hit component's, once per run.
    void SendMessages(ParticleSystem& system) const;
    void Clear();

private:
    dynamic_array<ParticleCollisionEvent> m_Events[2];
    int m_Current;
};

// The particles of a system, one array per property, all of the particle count's length.
// Axes of rotation, rotational speeds and emit accumulators exist only while asked for.
class ParticleSystemParticles
{
public:
    enum { kMaxEmitAccumulators = 2 };

    ParticleSystemParticles();

    int GetParticleCount() const { return int(position.size()); }
    // New entries of the optional arrays get their defaults; the others are left to the caller.
    void Resize(int count);
    void AddParticle(const Particle& record);
    void SetUsesAxisOfRotation();
    void SetUsesRotationalSpeed();
    void SetNumEmitAccumulators(int count);
    void SetUsesCollisionEvents(bool on);
    bool GetUsesAxisOfRotation() const { return usesAxisOfRotation; }
    bool GetUsesRotationalSpeed() const { return usesRotationalSpeed; }
    bool GetUsesCollisionEvents() const { return usesCollisionEvents; }
    int GetNumEmitAccumulators() const { return numEmitAccumulators; }

    // Records in and out; the caller made sure the axis arrays and both accumulators exist.
    void CopyFromArrayAOS(const Particle* records, int count);
    void CopyToArrayAOS(Particle* records, int count) const;
    void CopyParticle(int from, int to);
    void SwapParticles(int i, int j);
    // Copies every particle of other into this storage from index at (already sized).
    void AppendFrom(const ParticleSystemParticles& other, int at, bool withAxis, bool withAccumulators);

    // The first float of a generator seeded with the particle's seed plus the stream.
    float GetParticleRandom(int index, uint32_t stream) const;
    // (start lifetime - lifetime) / start lifetime.
    float GetNormalizedAge(int index) const { return (startLifetime[index] - lifetime[index]) / startLifetime[index]; }

    dynamic_array<Vector3f> position;
    dynamic_array<Vector3f> velocity;
    dynamic_array<Vector3f> animatedVelocity;
    dynamic_array<Vector3f> axisOfRotation;
    dynamic_array<float> rotation;
    dynamic_array<float> rotationalSpeed;
    dynamic_array<float> size;
    dynamic_array<ColorRGBA32> color;
    dynamic_array<uint32_t> randomSeed;
    dynamic_array<float> lifetime;
    dynamic_array<float> startLifetime;
    dynamic_array<float> emitAccumulator[kMaxEmitAccumulators];
    ParticleCollisionEvents collisionEvents;

private:
    bool usesAxisOfRotation;
    bool usesRotationalSpeed;
    bool usesCollisionEvents;
    int numEmitAccumulators;
};

// Automatic seeds for systems whose "randomSeed" is 0: 4920, 4921, ... in the process.
uint32_t NextAutomaticRandomSeed();

// The vertex channels of one mesh drawn as particles: a null pointer reads its default with
// stride 0 (normal (0, 0, 0), tangent (0, 0, 0, 0), colour white, uv (0, 0)).
struct MeshParticleVertexSource
{
    int vertexCount;
    const uint8_t* positions; int positionStride;
    const uint8_t* normals; int normalStride;
    const uint8_t* tangents; int tangentStride;
    const uint8_t* colors; int colorStride;
    const uint8_t* uvs; int uvStride;
};

// Writes every vertex of the mesh transformed for one particle and advances the cursor:
// normalTangentMask 34 position, normal, colour, uv, tangent (52 bytes); 2 without the tangent
// (36); 0 position, colour, uv (24). Other masks write nothing and return false.
bool FillMeshParticleVertices(const MeshParticleVertexSource& mesh, ColorRGBA32 color, const Matrix4x4f& m,
    const Matrix4x4f& r, int normalTangentMask, uint8_t*& cursor);

// Conversion of a module's vectors into simulation space; false (identity) when both spaces agree.
bool GetTransformationMatrix(Matrix4x4f& out, bool systemInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld);
bool GetTransformationMatrices(Matrix4x4f& toSimulation, Matrix4x4f& toModule, bool systemInWorld, bool moduleInWorld,
    const Matrix4x4f& localToWorld);
