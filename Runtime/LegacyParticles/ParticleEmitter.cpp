/*
 * Keeps a list of active emitters and steps each of them once per frame, turning an emission rate
 * into whole particles. The list leads UpdateAllParticleSystems to UpdateParticleSystem, which
 * emits first and then hands the same particle array and info block to the animator, the collider
 * and the renderer on the game object. Emission runs from TimedEmit through Emit and CalcOffsets
 * to the virtual InitParticles, which calls back into the InitParticle helpers. The previous and
 * current emitter positions are shared state: their difference spreads new particles along the
 * emitter's path and gives them part of its speed. EmitParticle and WriteParticles bypass the
 * random settings and must keep the bounds in m_Info up to date themselves.
 */
#include "Runtime/LegacyParticles/ParticleEmitter.h"

#include <cmath>
#include <limits>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/LegacyParticles/ParticleAnimator.h"
#include "Runtime/LegacyParticles/ParticleRenderer.h"
#include "Runtime/LegacyParticles/WorldParticleCollider.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const float kPi = 3.14159265358979f;
    // Frames shorter than this are skipped altogether by UpdateAllParticleSystems, so a time step
    // of zero changes no particle.
    const float kMinFrameDelta = 0.0001f;

    // Emptied at exit by its destructor, which unlinks every node left.
    List<ParticleEmitter> s_ActiveEmitters;

    // The fallback of 1 avoids a division by zero or a huge factor when the caller passes a tiny
    // time step.
    float CalcInvDeltaTime(float dt) { return dt > 1e-5f ? 1.0f / dt : 1.0f; }

    // A float count from the settings as an unsigned count: NaN and negatives give 0, and
    // nothing passes the particle cap.
    unsigned ToCount(float value)
    {
        if (!(value > 0.0f))
            return 0;
        // The comparison is made in float before the cast, because converting a float beyond the
        // unsigned range is undefined behaviour.
        return value >= float(kMaxLegacyParticles) ? unsigned(kMaxLegacyParticles) : unsigned(value);
    }

    template<class T>
    T* FindCompanion(Kesto::GameObject& go)
    {
        Kesto::Component* component = go.QueryComponentDerivedFrom(T::GetClassIDStatic());
        return component != nullptr ? static_cast<T*>(component) : nullptr;
    }
}

// Leaves an inverted, infinite box, so the first Encapsulate sets both corners to its point. Until
// then the box must not be used as a real volume.
void ParticleEmitterInfo::ResetBounds()
{
    const float inf = std::numeric_limits<float>::infinity();
    boundsMin = Vector3f(inf, inf, inf);
    boundsMax = Vector3f(-inf, -inf, -inf);
}

void ParticleEmitterInfo::Encapsulate(const Vector3f& p)
{
    for (int k = 0; k < 3; ++k)
    {
        // Keeping the old bound as the first argument matters: std::min and std::max return it
        // when the comparison with a NaN coordinate fails, so such a point leaves the box
        // unchanged.
        boundsMin[k] = std::min(boundsMin[k], p[k]);
        boundsMax[k] = std::max(boundsMax[k], p[k]);
    }
}

float ClampFinite(float value, float low, float high)
{
    // NaN is the one value unequal to itself. It has to be caught before the clamp, and gives 0
    // even when 0 lies outside the range; infinities end at low or high.
    if (!(value == value))
        return 0.0f;
    return std::min(std::max(value, low), high);
}

// Picks a height z and an angle for a direction spread evenly over the sphere, then a distance
// from the centre. A first draw of 0.25 gives z = 0.5 and a circle radius r of about 0.866.
Vector3f ParticleEmitter::RandomUnitBallSample(Rand& rand)
{
    const float u0 = rand.GetFloat();
    const float z = (1.0f - u0) - u0;
    const float angle = (1.0f - rand.GetFloat()) * 2.0f * kPi;
    // The cube root makes the density even through the volume, which grows with the cube of the
    // radius: a draw of 0.125 lands at radius 0.5. A plain draw would crowd the centre.
    const float radius = std::pow(rand.GetFloat(), 0.33333334f);
    // Rounding can push 1 - z * z slightly below zero near the poles, where the square root would
    // give NaN.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return Vector3f(r * std::cos(angle) * radius, r * std::sin(angle) * radius, z * radius);
}

ParticleEmitter::ParticleEmitter(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Enabled(true), m_Emit(true), m_MinSize(0.1f), m_MaxSize(0.1f), m_MinEnergy(3.0f), m_MaxEnergy(3.0f),
      m_MinEmission(50.0f), m_MaxEmission(50.0f), m_WorldVelocity(Vector3f::zero), m_LocalVelocity(Vector3f::zero),
      m_RndVelocity(Vector3f::zero), m_EmitterVelocityScale(0.05f), m_TangentVelocity(Vector3f::zero), m_AngularVelocity(0.0f),
      m_RndAngularVelocity(0.0f), m_RndRotation(false), m_UseWorldSpace(true), m_OneShot(false), m_EmitterPosition(Vector3f::zero),
      m_PreviousEmitterPosition(Vector3f::zero), m_Particles(kMemParticles), m_EmissionAccumulator(0.0f), m_FirstEmission(true),
      m_ActiveNode(this)
{
}

ParticleEmitter::~ParticleEmitter()
{
    // The list holds nodes embedded in the emitters, so a node left linked here would point into
    // freed memory.
    m_ActiveNode.RemoveFromList();
}

List<ParticleEmitter>& ParticleEmitter::GetActiveEmitters()
{
    return s_ActiveEmitters;
}

float ParticleEmitter::FrameDeltaTime()
{
    TimeManager* time = GetTimeManagerPtr();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

// An active emitter starts with no recorded motion. A one-shot emitter drops its loaded particles,
// because TimedEmit bursts only into an empty array.
void ParticleEmitter::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    Kesto::GameObject* go = GetGameObjectPtr();
    const bool active = go != nullptr && go->IsActive();
    if (active)
        ResetEmitterPos();
    if (m_OneShot)
        ClearParticles();
    UpdateManagerState(active);
}

void ParticleEmitter::Deactivate(int mode)
{
    Super::Deactivate(mode);
    m_Info.hasEverEmitted = false;
    UpdateManagerState(false);
}

// Safe to call repeatedly: the list changes only when the wanted state differs from the present
// one. Membership follows the game object's active state; m_Enabled and m_Emit are checked later,
// in UpdateParticleSystem.
void ParticleEmitter::UpdateManagerState(bool active)
{
    if (active && !m_ActiveNode.IsInList())
        s_ActiveEmitters.push_back(m_ActiveNode);
    else if (!active && m_ActiveNode.IsInList())
        m_ActiveNode.RemoveFromList();
}

void ParticleEmitter::SetEmit(bool emit)
{
    if (emit == m_Emit)
        return;
    m_Emit = emit;
    Kesto::GameObject* go = GetGameObjectPtr();
    UpdateManagerState(go != nullptr && go->IsActive());
    // While emission is off TimedEmit does not run and the stored positions go stale. Without this
    // reset the first new particles would be strewn from the old place to the present one.
    if (emit)
        ResetEmitterPos();
}

// Makes both positions equal, so the next emission sees no displacement. In local simulation the
// origin is used, since particle positions are then relative to the transform.
void ParticleEmitter::ResetEmitterPos()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    m_EmitterPosition = m_UseWorldSpace && transform != nullptr ? transform->GetPosition() : Vector3f::zero;
    m_PreviousEmitterPosition = m_EmitterPosition;
}

void ParticleEmitter::UpdateAllParticleSystems()
{
    const float dt = FrameDeltaTime();
    if (dt < kMinFrameDelta)
        return;
    // Receivers of collision messages may destroy or deactivate other emitters: walk a snapshot
    // of instance ids and skip those that are gone or left the list.
    dynamic_array<int> ids(kMemTempAlloc);
    // An emitter that becomes active during the walk is not in this snapshot and gets its first
    // step from a later call.
    s_ActiveEmitters.ForEach([&](ListNode<ParticleEmitter>& node) { ids.push_back(node.GetData()->GetInstanceID()); });
    for (int id : ids)
    {
        Object* object = Object::FindByInstanceID(id);
        if (object == nullptr || !object->IsDerivedFrom(GetClassIDStatic()))
            continue;
        ParticleEmitter& emitter = *static_cast<ParticleEmitter*>(object);
        if (emitter.m_ActiveNode.IsInList())
            emitter.UpdateParticleSystem(dt);
    }
}

// Runs one frame in a fixed order: info, emission, animator, collider, renderer. A disabled
// emitter stops before all of it, so its particles stay as they are instead of ageing.
void ParticleEmitter::UpdateParticleSystem(float deltaTime)
{
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActive() || !m_Enabled)
        return;
    m_Info.maxEmitterParticleSize = m_MaxSize;
    m_Info.maxParticleSize = m_MaxSize;
    // The setter rejects negative values but lets infinity through; the clamp gives the other
    // components a finite lifetime.
    m_Info.maxEnergy = ClampFinite(m_MaxEnergy, 0.0f, 1e20f);
    m_Info.useWorldSpace = m_UseWorldSpace;
    if (m_Emit)
        m_Info.hasEverEmitted = true;
    m_Info.emittingNow = m_Emit;

    ParticleAnimator* animator = FindCompanion<ParticleAnimator>(*go);
    if (m_Emit)
    {
        // A one-shot emitter would burst again as soon as its array is empty. The animator is
        // therefore asked first, and a true answer suppresses the new burst.
        if (!(animator != nullptr && m_OneShot && m_Particles.empty() && animator->CheckAutodestruct(m_Info)))
            TimedEmit(deltaTime);
    }
    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, m_Info, deltaTime);
    // The animator may have scheduled the game object's destruction; it happens later. A
    // collision message receiver may destroy things at once: then nothing here is touched again.
    if (WorldParticleCollider* collider = FindCompanion<WorldParticleCollider>(*go))
        if (!collider->UpdateParticleCollider(m_Particles, m_Info, deltaTime))
            return;
    // Comes last so that the scene update is requested after the particles have been emitted,
    // animated and collided for this frame.
    if (ParticleRenderer* renderer = FindCompanion<ParticleRenderer>(*go))
        renderer->ScheduleSceneUpdate();
}

void ParticleEmitter::TimedEmit(float deltaTime)
{
    // The capacity to provide: a one-shot burst rounded to nearest, or the steady population of
    // rate times lifetime rounded up. For example, 2.5 particles per second living 1 second need
    // room for 3.
    const unsigned target = m_OneShot ? ToCount(std::min(m_MaxEmission, float(kMaxLegacyParticles)) + 0.5f)
                                      : ToCount(std::min(m_MaxEmission * m_MaxEnergy, float(kMaxLegacyParticles)) + 0.99999994f);
    if (m_Particles.capacity() < target)
        m_Particles.reserve(target);
    float rate = RangedRandom(GetLegacyRandomGenerator(kParticleEmitterRandom), m_MinEmission, m_MaxEmission);
    if (float(target) < rate)
        rate = float(target);
    unsigned n;
    if (!m_OneShot)
    {
        // The fraction left over is carried to the next frame. At 50 per second and 0.016 seconds,
        // the first frame gives 0.8 and emits nothing; the second gives 1.6, emits one and carries
        // 0.6.
        const float v = rate * deltaTime + m_EmissionAccumulator;
        n = ToCount(v);
        m_EmissionAccumulator = v > 0.0f ? v - float(n) : 0.0f;
        // A carried part never exceeds a whole particle (a count past the cap is dropped).
        if (!(m_EmissionAccumulator < 1.0f))
            m_EmissionAccumulator = 0.0f;
    }
    else
        n = m_Particles.empty() ? ToCount(rate + 0.5f) : 0;
    // Timed emission fills only the capacity already reserved. Particles cut off here are dropped,
    // not returned to the accumulator.
    const size_t room = m_Particles.capacity() > m_Particles.size() ? m_Particles.capacity() - m_Particles.size() : 0;
    n = unsigned(std::min<size_t>(n, room));

    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    if (m_UseWorldSpace && transform != nullptr)
    {
        // The positions move on even when no particle is due, so their difference spans one frame
        // and not the time since the last emission.
        m_PreviousEmitterPosition = m_EmitterPosition;
        m_EmitterPosition = transform->GetPosition();
    }
    else
        m_PreviousEmitterPosition = m_EmitterPosition = Vector3f::zero;
    if (n >= 1)
        Emit(int(n), CalcInvDeltaTime(deltaTime));
}

void ParticleEmitter::Emit(int count, float invDeltaTime)
{
    if (count <= 0)
        return;
    // The stored positions start at the origin. Without this reset, an emitter placed elsewhere
    // would spread its first particles from the origin to its own place and add that jump to their
    // velocity.
    if (m_FirstEmission)
    {
        ResetEmitterPos();
        m_FirstEmission = false;
    }
    const int size = int(m_Particles.size());
    // The sum is made in 64 bits, so a huge count cannot overflow before the cap. A request that
    // passes the cap is filled partly.
    const int newSize = int(std::min<int64_t>(int64_t(size) + count, kMaxLegacyParticles));
    if (newSize <= size)
        return;
    // The new slots must exist before InitParticles, which receives the old size as the index of
    // the first particle to fill.
    m_Particles.resize_initialized(size_t(newSize), LegacyParticle{});
    Vector3f velocity;
    Matrix3x3f rotation;
    CalcOffsets(velocity, rotation, invDeltaTime);
    InitParticles(m_Particles, velocity, rotation, size);
}

// Works out the base velocity and the rotation for the random velocity, both in the space the
// particles are simulated in.
void ParticleEmitter::CalcOffsets(Vector3f& velocity, Matrix3x3f& rotation, float invDeltaTime)
{
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
    if (transform == nullptr)
    {
        rotation.SetIdentity();
        velocity = m_LocalVelocity + m_WorldVelocity;
        return;
    }
    if (m_UseWorldSpace)
    {
        // Read again here because Emit can be called without TimedEmit, which otherwise refreshes
        // the position.
        m_EmitterPosition = transform->GetPosition();
        QuaternionToMatrix(transform->GetRotation(), rotation);
        // The last term is the inherited speed: a move of 0.2 units in 0.02 seconds is 10 units
        // per second, and at the default scale of 0.05 adds 0.5.
        velocity = rotation.MultiplyVector3(m_LocalVelocity) + m_WorldVelocity +
            (m_EmitterPosition - m_PreviousEmitterPosition) * invDeltaTime * m_EmitterVelocityScale;
    }
    else
    {
        rotation.SetIdentity();
        velocity = m_LocalVelocity + transform->InverseTransformDirection(m_WorldVelocity);
    }
}

void ParticleEmitter::InitParticleEnergy(Rand& rand, LegacyParticle& particle, float deltaTime) const
{
    float e = RangedRandom(rand, m_MinEnergy, m_MaxEnergy);
    e = e < 0.0f ? 0.0f : std::min(e, 1e20f);
    particle.startEnergy = e;
    // The particle starts slightly above its start energy: 3 with a step of 0.02 becomes 3.021.
    // ChooseFrame in the renderer clamps the ratio to 1, so this still shows the first frame.
    particle.energy = e + deltaTime + 0.001f;
}

void ParticleEmitter::InitParticlePathPoint(Rand& rand, LegacyParticle& p, const Vector3f& velocity, float dt) const
{
    // Two independent draws imitate continuous emission: the first moves the particle along its
    // velocity for part of the step, the second picks a point on the emitter's path. Both are
    // needed to avoid clumps at the frame positions.
    p.position = m_PreviousEmitterPosition + velocity * ((1.0f - rand.GetFloat()) * dt);
    p.position += (m_EmitterPosition - m_PreviousEmitterPosition) * rand.GetFloat();
}

void ParticleEmitter::InitParticleRandomVelocity(Rand& rand, LegacyParticle& p, const Matrix3x3f& rotation) const
{
    const Vector3f s = RandomUnitBallSample(rand);
    // Scaling the ball per axis gives an ellipsoid, turned afterwards by the emitter's rotation.
    // The result is added, so the base velocity must already be set.
    p.velocity += rotation.MultiplyVector3(Vector3f(s.x * m_RndVelocity.x, s.y * m_RndVelocity.y, s.z * m_RndVelocity.z));
}

void ParticleEmitter::InitParticleSpin(Rand& rand, LegacyParticle& p) const
{
    p.rotation = m_RndRotation ? (1.0f - rand.GetFloat()) * 2.0f * kPi : 0.0f;
    const float u = rand.GetFloat();
    // Spreads the spin evenly around m_AngularVelocity. With 90, a random part of 40 and u = 0.25
    // this is 90 + 30 - 10 = 110 degrees per second, stored in radians.
    const float degrees = m_AngularVelocity + (1.0f - u) * m_RndAngularVelocity - u * m_RndAngularVelocity;
    p.angularVelocity = (degrees / 360.0f * 2.0f) * kPi;
}

void ParticleEmitter::InitParticleLook(Rand& rand, LegacyParticle& p) const
{
    p.color = ColorRGBA32(255, 255, 255, 255);
    p.size = RangedRandom(rand, m_MinSize, m_MaxSize);
}

// Appends one particle exactly as given. The position and velocity must already be in the
// simulation space, and angles arrive in degrees. At the particle cap the call does nothing.
void ParticleEmitter::EmitParticle(const Vector3f& position, const Vector3f& velocity, float size, float energy, ColorRGBA32 color,
    float rotationDegrees, float angularVelocityDegrees)
{
    if (m_Particles.size() > size_t(kMaxLegacyParticles - 1))
        return;
    LegacyParticle p;
    p.position = position;
    p.velocity = velocity;
    p.size = size;
    p.rotation = rotationDegrees / 360.0f * 2.0f * kPi;
    p.angularVelocity = angularVelocityDegrees / 360.0f * 2.0f * kPi;
    p.energy = energy;
    p.startEnergy = energy;
    p.color = color;
    m_Particles.push_back(p);
    m_Info.Encapsulate(position);
    Kesto::GameObject* go = GetGameObjectPtr();
    UpdateManagerState(go != nullptr && go->IsActive());
}

void ParticleEmitter::EmitParticle(const InternalEmitParticleArguments& a)
{
    EmitParticle(a.position, a.velocity, a.size, a.energy, ConvertColorToRGBA32(a.color), a.rotation, a.angularVelocity);
}

void ParticleEmitter::ClearParticles()
{
    m_Particles.resize_uninitialized(0);
    Kesto::GameObject* go = GetGameObjectPtr();
    UpdateManagerState(go != nullptr && go->IsActive());
}

void ParticleEmitter::ReadParticles(ScriptParticle* out, int first, int count) const
{
    // The sum is made in 64 bits, so large arguments cannot wrap past the check. A bad range
    // copies nothing at all, while an empty range at the very end is accepted.
    if (first < 0 || count < 0 || uint64_t(first) + uint64_t(count) > uint64_t(m_Particles.size()))
    {
        ErrorString("Reading out of bounds particles");
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const LegacyParticle& p = m_Particles[size_t(first + i)];
        ScriptParticle& s = out[i];
        s.position = p.position;
        s.velocity = p.velocity;
        s.size = p.size;
        s.rotation = p.rotation * 0.5f / kPi * 360.0f;
        s.angularVelocity = p.angularVelocity * 0.5f / kPi * 360.0f;
        s.energy = p.energy;
        s.startEnergy = p.startEnergy;
        s.color = p.color.ToColorRGBA();
    }
}

// Replaces the whole array, dropping entries without positive energy. The bounds are rebuilt from
// every accepted input position, dropped ones included, so the box may be larger than needed but
// not smaller.
void ParticleEmitter::WriteParticles(const ScriptParticle* in, int count)
{
    if (count < 0)
        count = 0;
    if (count > kMaxLegacyParticles)
    {
        ErrorString(FormatString("You are assigning more than %d particles", int(kMaxLegacyParticles)).c_str());
        count = kMaxLegacyParticles;
    }
    m_Info.ResetBounds();
    m_Particles.resize_uninitialized(size_t(count));
    size_t w = 0;
    for (int i = 0; i < count; ++i)
    {
        const ScriptParticle& s = in[i];
        LegacyParticle& p = m_Particles[w];
        p.position = s.position;
        m_Info.Encapsulate(s.position);
        p.velocity = s.velocity;
        p.size = s.size;
        p.rotation = s.rotation / 360.0f * 2.0f * kPi;
        p.angularVelocity = s.angularVelocity / 360.0f * 2.0f * kPi;
        p.energy = s.energy;
        // Keeps the start energy at or above the energy, so the remaining share of life does not
        // exceed 1.
        p.startEnergy = std::max(s.startEnergy, s.energy);
        p.color = ConvertColorToRGBA32(s.color);
        // The write index moves on only for a living particle, so the next entry overwrites a dead
        // one. Energies 1, 0, 2 end up as two particles in slots 0 and 1, and the resize below
        // cuts the rest.
        if (s.energy > 0.0f)
            ++w;
    }
    m_Particles.resize_uninitialized(w);
}

KESTO_IMPLEMENT_OBJECT_CLASS(ParticleEmitter)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ParticleEmitter, nullptr, nullptr, nullptr)
