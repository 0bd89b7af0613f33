/*
 * Stores a system's particles as parallel arrays, where one index means the same particle in each
 * array in use, and keeps the collision events of two frames beside them. Methods that add, move
 * or merge particles must therefore touch every active array, and the optional ones only while
 * their switch is on. Collision events are added to the current buffer, sorted by component,
 * swapped, and then read by scripts or sent as messages. Free functions at the end hand out seeds,
 * write mesh vertices and convert between local and world space.
 */
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"

#include <algorithm>
#include <cstring>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/ParticleSystem/ParticleSystem.h"
#include "Runtime/Misc/LegacyRandomGenerators.h"

namespace
{
    // The last seed handed out, not the next one: it is incremented before it is returned.
    uint32_t s_AutomaticRandomSeed = 4919;

    // The game object of an event's component, 0 when the component is gone.
    int GameObjectIDOfComponent(int componentInstanceID)
    {
        Object* object = Object::FindByInstanceID(componentInstanceID);
        if (object == nullptr || !object->IsDerivedFrom(Kesto::Component::GetClassIDStatic()))
            return 0;
        return static_cast<Kesto::Component*>(object)->GetGameObjectInstanceID();
    }

    template<class T>
    void CopyEntry(dynamic_array<T>& array, int from, int to) { array[size_t(to)] = array[size_t(from)]; }
    template<class T>
    void SwapEntry(dynamic_array<T>& array, int i, int j) { std::swap(array[size_t(i)], array[size_t(j)]); }
    // Does not grow the target: it must already hold at + from.size() entries. The bytes are
    // copied raw, so T has to be trivially copyable.
    template<class T>
    void CopyRange(dynamic_array<T>& to, int at, const dynamic_array<T>& from)
    {
        if (!from.empty())
            memcpy(to.data() + at, from.data(), from.size() * sizeof(T));
    }
}

// Brings the events of one component next to each other, which both readers of the completed
// events depend on. It works on the buffer being collected, so it has to run before Swap. The
// order of events within one component is unspecified, since std::sort is not stable.
void ParticleCollisionEvents::SortCurrent()
{
    dynamic_array<ParticleCollisionEvent>& events = m_Events[m_Current];
    std::sort(events.begin(), events.end(), [](const ParticleCollisionEvent& a, const ParticleCollisionEvent& b) {
        return a.componentInstanceID < b.componentInstanceID;
    });
}

// With m_Current 0, array 0 becomes the completed frame and array 1, the frame completed before
// it, is emptied for collecting. References obtained earlier from GetCompleted then point at the
// array being refilled.
void ParticleCollisionEvents::Swap()
{
    m_Current = (m_Current + 1) % 2;
    m_Events[m_Current].clear_dealloc();
}

// Skips to the first event of the game object, then copies until the owner changes or max is
// reached. With owners 7, 7, 9, 7 a request for 7 returns 2 events. A component that no longer
// exists counts as owner 0, so it ends a run. With max 0 nothing is written.
int ParticleCollisionEvents::GetEventsForGameObject(int gameObjectInstanceID, ScriptParticleCollisionEvent* out, int max) const
{
    const dynamic_array<ParticleCollisionEvent>& events = GetCompleted();
    size_t i = 0;
    while (i < events.size() && GameObjectIDOfComponent(events[i].componentInstanceID) != gameObjectInstanceID)
        ++i;
    int copied = 0;
    for (; i < events.size() && copied < max && GameObjectIDOfComponent(events[i].componentInstanceID) == gameObjectInstanceID; ++i)
    {
        const ParticleCollisionEvent& e = events[i];
        out[copied++] = { e.intersection, e.normal, e.velocity, e.colliderInstanceID };
    }
    return copied;
}

void ParticleCollisionEvents::SendMessages(ParticleSystem& system) const
{
    Kesto::GameObject* self = system.GetGameObjectPtr();
    if (self == nullptr)
        return;
    // Receivers run now and may clear, rewrite or destroy this system and others: the walk goes
    // over its own copy of the events and stops once the system or its game object is gone.
    const int systemID = system.GetInstanceID();
    // IDs are kept because a pointer can't tell whether its object was destroyed by a receiver;
    // looking up the ID can.
    const int selfID = self->GetInstanceID();
    const dynamic_array<ParticleCollisionEvent> events(GetCompleted());
    const auto alive = [&] { return Object::FindByInstanceID(systemID) != nullptr && Object::FindByInstanceID(selfID) != nullptr; };
    int last = 0;
    bool any = false;
    for (const ParticleCollisionEvent& e : events)
    {
        // Sorted events make one comparison with the previous ID enough to send once per
        // component. The any flag keeps the initial 0 in last from being taken for a component
        // already handled.
        if (any && e.componentInstanceID == last)
            continue;
        Object* object = Object::FindByInstanceID(e.componentInstanceID);
        if (object == nullptr || !object->IsDerivedFrom(Kesto::Component::GetClassIDStatic()))
            continue;
        Kesto::GameObject* other = static_cast<Kesto::Component*>(object)->GetGameObjectPtr();
        if (other == nullptr)
            continue;
        // Read before the first message, as that message may destroy the other object and leave
        // the pointer dangling.
        const int otherID = other->GetInstanceID();
        last = e.componentInstanceID;
        any = true;
        // Each side receives the opposite game object as the message parameter.
        MessageData toSelf(MessageIdentifier::kGameObjectParameter, reinterpret_cast<intptr_t>(other));
        self->SendMessage(kOnParticleCollision, toSelf);
        if (!alive())
            return;
        // Losing the other object only skips its own message; the walk goes on with the next
        // component. Losing the system or its game object ends it.
        if (Object::FindByInstanceID(otherID) == nullptr)
            continue;
        MessageData toOther(MessageIdentifier::kGameObjectParameter, reinterpret_cast<intptr_t>(self));
        other->SendMessage(kOnParticleCollision, toOther);
        if (!alive())
            return;
    }
}

// Empties both frames but leaves m_Current as it is, so collecting goes on in the same array.
void ParticleCollisionEvents::Clear()
{
    m_Events[0].clear();
    m_Events[1].clear();
}

ParticleSystemParticles::ParticleSystemParticles()
    : usesAxisOfRotation(false), usesRotationalSpeed(false), usesCollisionEvents(false), numEmitAccumulators(0)
{
}

// Existing particles keep their values and a smaller count cuts off the tail; a negative count is
// treated as 0. Entries added to the uninitialized arrays hold garbage until the caller writes
// them, as AddParticle does.
void ParticleSystemParticles::Resize(int count)
{
    const size_t n = size_t(std::max(count, 0));
    position.resize_uninitialized(n);
    velocity.resize_uninitialized(n);
    animatedVelocity.resize_initialized(n, Vector3f::zero);
    if (usesAxisOfRotation)
        axisOfRotation.resize_initialized(n, Vector3f(0.0f, 1.0f, 0.0f));
    rotation.resize_uninitialized(n);
    if (usesRotationalSpeed)
        rotationalSpeed.resize_initialized(n, 0.0f);
    size.resize_uninitialized(n);
    color.resize_uninitialized(n);
    randomSeed.resize_uninitialized(n);
    lifetime.resize_uninitialized(n);
    startLifetime.resize_uninitialized(n);
    // Only accumulators in use follow the particle count; the others keep whatever length they
    // had.
    for (int i = 0; i < numEmitAccumulators; ++i)
        emitAccumulator[i].resize_initialized(n, 0.0f);
}

// Appends at the old count. The record's animated velocity and accumulators are ignored and start
// at zero; its axis and rotational speed are taken only while those arrays are in use.
void ParticleSystemParticles::AddParticle(const Particle& record)
{
    const int i = GetParticleCount();
    Resize(i + 1);
    position[i] = record.position;
    velocity[i] = record.velocity;
    animatedVelocity[i] = Vector3f::zero;
    lifetime[i] = record.lifetime;
    startLifetime[i] = record.startLifetime;
    size[i] = record.size;
    rotation[i] = record.rotation;
    if (usesRotationalSpeed)
        rotationalSpeed[i] = record.rotationalSpeed;
    color[i] = record.color;
    randomSeed[i] = record.randomSeed;
    if (usesAxisOfRotation)
        axisOfRotation[i] = record.axisOfRotation;
    for (int k = 0; k < numEmitAccumulators; ++k)
        emitAccumulator[k][i] = 0.0f;
}

void ParticleSystemParticles::SetUsesAxisOfRotation()
{
    usesAxisOfRotation = true;
    axisOfRotation.resize_initialized(size_t(GetParticleCount()), Vector3f(0.0f, 1.0f, 0.0f));
    // The resize sets new entries only, so the fill is what resets those already there. Calling
    // this again on a running system therefore puts all axes back to (0, 1, 0).
    std::fill(axisOfRotation.begin(), axisOfRotation.end(), Vector3f(0.0f, 1.0f, 0.0f));
}

void ParticleSystemParticles::SetUsesRotationalSpeed()
{
    usesRotationalSpeed = true;
    rotationalSpeed.resize_initialized(size_t(GetParticleCount()), 0.0f);
    std::fill(rotationalSpeed.begin(), rotationalSpeed.end(), 0.0f);
}

// The count is clamped to 0..2. Accumulators already in use keep their values; only newly enabled
// ones are zeroed.
void ParticleSystemParticles::SetNumEmitAccumulators(int count)
{
    count = std::min(std::max(count, 0), int(kMaxEmitAccumulators));
    for (int i = numEmitAccumulators; i < count; ++i)
    {
        emitAccumulator[i].resize_initialized(size_t(GetParticleCount()), 0.0f);
        // Needed for an accumulator that was used before: going from 2 to 1 leaves the second
        // array with its old contents, and going back to 2 must not bring them back.
        std::fill(emitAccumulator[i].begin(), emitAccumulator[i].end(), 0.0f);
    }
    numEmitAccumulators = count;
}

// Switching off drops the events of both frames, so stale collisions can't show up when it is
// switched on again. Setting the same state changes nothing.
void ParticleSystemParticles::SetUsesCollisionEvents(bool on)
{
    if (on == usesCollisionEvents)
        return;
    usesCollisionEvents = on;
    if (!on)
        collisionEvents.Clear();
}

// Overwrites the first count particles in place and does not grow the arrays, so Resize has to
// come first when there are more records than particles.
void ParticleSystemParticles::CopyFromArrayAOS(const Particle* records, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const Particle& p = records[i];
        position[i] = p.position;
        velocity[i] = p.velocity;
        animatedVelocity[i] = p.animatedVelocity;
        axisOfRotation[i] = p.axisOfRotation;
        rotation[i] = p.rotation;
        if (usesRotationalSpeed)
            rotationalSpeed[i] = p.rotationalSpeed;
        size[i] = p.size;
        color[i] = p.color;
        randomSeed[i] = p.randomSeed;
        lifetime[i] = p.lifetime;
        startLifetime[i] = p.startLifetime;
        emitAccumulator[0][i] = p.emitAccumulator[0];
        emitAccumulator[1][i] = p.emitAccumulator[1];
    }
}

void ParticleSystemParticles::CopyToArrayAOS(Particle* records, int count) const
{
    for (int i = 0; i < count; ++i)
    {
        Particle& p = records[i];
        p.position = position[i];
        p.velocity = velocity[i];
        p.animatedVelocity = animatedVelocity[i];
        p.axisOfRotation = axisOfRotation[i];
        p.rotation = rotation[i];
        // Records have a fixed layout, so a speed that isn't stored is written as 0.
        p.rotationalSpeed = usesRotationalSpeed ? rotationalSpeed[i] : 0.0f;
        p.size = size[i];
        p.color = color[i];
        p.randomSeed = randomSeed[i];
        p.lifetime = lifetime[i];
        p.startLifetime = startLifetime[i];
        p.emitAccumulator[0] = emitAccumulator[0][i];
        p.emitAccumulator[1] = emitAccumulator[1][i];
    }
}

// The source stays and the count doesn't change: removing a particle by copying the last one over
// it still needs a Resize to one less. An optional array added to the class must be handled here,
// in SwapParticles and in AppendFrom, or its values drift to other particles.
void ParticleSystemParticles::CopyParticle(int from, int to)
{
    CopyEntry(position, from, to);
    CopyEntry(velocity, from, to);
    CopyEntry(animatedVelocity, from, to);
    if (usesAxisOfRotation)
        CopyEntry(axisOfRotation, from, to);
    CopyEntry(rotation, from, to);
    if (usesRotationalSpeed)
        CopyEntry(rotationalSpeed, from, to);
    CopyEntry(size, from, to);
    CopyEntry(color, from, to);
    CopyEntry(randomSeed, from, to);
    CopyEntry(lifetime, from, to);
    CopyEntry(startLifetime, from, to);
    for (int k = 0; k < numEmitAccumulators; ++k)
        CopyEntry(emitAccumulator[k], from, to);
}

void ParticleSystemParticles::SwapParticles(int i, int j)
{
    SwapEntry(position, i, j);
    SwapEntry(velocity, i, j);
    SwapEntry(animatedVelocity, i, j);
    if (usesAxisOfRotation)
        SwapEntry(axisOfRotation, i, j);
    SwapEntry(rotation, i, j);
    if (usesRotationalSpeed)
        SwapEntry(rotationalSpeed, i, j);
    SwapEntry(size, i, j);
    SwapEntry(color, i, j);
    SwapEntry(randomSeed, i, j);
    SwapEntry(lifetime, i, j);
    SwapEntry(startLifetime, i, j);
    for (int k = 0; k < numEmitAccumulators; ++k)
        SwapEntry(emitAccumulator[k], i, j);
}

// To append 5 particles to 10, resize this storage to 15 first and pass at = 10. Axes are copied
// only if both sides store them; otherwise the entries stay as Resize left them. Collision events
// are not merged.
void ParticleSystemParticles::AppendFrom(const ParticleSystemParticles& other, int at, bool withAxis, bool withAccumulators)
{
    CopyRange(position, at, other.position);
    CopyRange(velocity, at, other.velocity);
    CopyRange(animatedVelocity, at, other.animatedVelocity);
    if (withAxis && usesAxisOfRotation && other.usesAxisOfRotation)
        CopyRange(axisOfRotation, at, other.axisOfRotation);
    CopyRange(rotation, at, other.rotation);
    if (usesRotationalSpeed)
    {
        // When only this side stores speeds, the new range is zeroed explicitly, so the result
        // doesn't depend on what the entries held before.
        if (other.usesRotationalSpeed)
            CopyRange(rotationalSpeed, at, other.rotationalSpeed);
        else
            std::fill(rotationalSpeed.begin() + at, rotationalSpeed.begin() + at + other.GetParticleCount(), 0.0f);
    }
    CopyRange(size, at, other.size);
    CopyRange(color, at, other.color);
    CopyRange(randomSeed, at, other.randomSeed);
    CopyRange(lifetime, at, other.lifetime);
    CopyRange(startLifetime, at, other.startLifetime);
    if (withAccumulators)
        for (int k = 0; k < std::min(numEmitAccumulators, other.numEmitAccumulators); ++k)
            CopyRange(emitAccumulator[k], at, other.emitAccumulator[k]);
}

// Nothing is stored: the same particle and stream give the same number on each call, so a random
// choice stays constant over a particle's life. Seed and stream are simply added, so seed 100 with
// stream 5 equals seed 105 with stream 0.
float ParticleSystemParticles::GetParticleRandom(int index, uint32_t stream) const
{
    return Rand::FirstFloat(randomSeed[index] + stream);
}

uint32_t NextAutomaticRandomSeed()
{
    return ++s_AutomaticRandomSeed;
}

// The buffer at cursor must have room for vertexCount times the vertex size: a mesh of 4 vertices
// with mask 2 writes 4 * 36 = 144 bytes. The cursor moves only on success, so consecutive
// particles can be written one after another. Positions go through m, normals and tangents through
// r.
bool FillMeshParticleVertices(const MeshParticleVertexSource& mesh, ColorRGBA32 c, const Matrix4x4f& m, const Matrix4x4f& r,
    int normalTangentMask, uint8_t*& cursor)
{
    if (normalTangentMask != 0 && normalTangentMask != 2 && normalTangentMask != 34)
        return false;
    const bool withNormal = normalTangentMask != 0;
    const bool withTangent = normalTangentMask == 34;
    static const float kZero[4] = { 0, 0, 0, 0 };
    static const uint8_t kWhite[4] = { 255, 255, 255, 255 };
    uint8_t* out = cursor;
    for (int v = 0; v < mesh.vertexCount; ++v)
    {
        Vector3f p;
        // Copied with memcpy because the strides don't guarantee float alignment in the source.
        memcpy(&p, mesh.positions + size_t(v) * mesh.positionStride, sizeof(p));
        const Vector3f position = m.MultiplyPoint3(p);
        memcpy(out, &position, 12);
        out += 12;
        if (withNormal)
        {
            Vector3f n;
            memcpy(&n, mesh.normals != nullptr ? mesh.normals + size_t(v) * mesh.normalStride : reinterpret_cast<const uint8_t*>(kZero), sizeof(n));
            // The result isn't normalized, so any scale in r changes the length of normals and
            // tangents.
            const Vector3f normal = r.MultiplyVector3(n);
            memcpy(out, &normal, 12);
            out += 12;
        }
        const uint8_t* vc = mesh.colors != nullptr ? mesh.colors + size_t(v) * mesh.colorStride : kWhite;
        const uint8_t pc[4] = { c.r, c.g, c.b, c.a };
        // Multiplies particle and vertex colour without a division. The + 1 makes 255 neutral: 200
        // * 256 >> 8 = 200, while 128 * 129 >> 8 = 64 and a vertex value of 0 gives 0.
        for (int k = 0; k < 4; ++k)
            out[k] = uint8_t((uint32_t(pc[k]) * (uint32_t(vc[k]) + 1u)) >> 8);
        out += 4;
        if (mesh.uvs != nullptr)
            memcpy(out, mesh.uvs + size_t(v) * mesh.uvStride, 8);
        else
            memset(out, 0, 8);
        out += 8;
        if (withTangent)
        {
            float t[4];
            memcpy(t, mesh.tangents != nullptr ? mesh.tangents + size_t(v) * mesh.tangentStride : reinterpret_cast<const uint8_t*>(kZero), sizeof(t));
            const Vector3f tangent = r.MultiplyVector3(Vector3f(t[0], t[1], t[2]));
            // Only the direction is rotated; the fourth component is passed through unchanged.
            const float w[4] = { tangent.x, tangent.y, tangent.z, t[3] };
            memcpy(out, w, 16);
            out += 16;
        }
    }
    cursor = out;
    return true;
}

// The matrix is valid even when the result is false; the return value just lets callers skip the
// multiplication.
bool GetTransformationMatrix(Matrix4x4f& out, bool systemInWorld, bool moduleInWorld, const Matrix4x4f& localToWorld)
{
    if (systemInWorld == moduleInWorld)
    {
        out.SetIdentity();
        return false;
    }
    // World module, local system: the inverse is needed. With localToWorld moving by (5, 0, 0),
    // the world point (5, 0, 0) becomes the local origin.
    if (moduleInWorld)
        Matrix4x4f::InvertAffine(localToWorld, out);
    else
        out = localToWorld;
    return true;
}

// Gives both directions, for callers that convert into the module's space and back; the two
// matrices are inverses of each other. toSimulation equals what GetTransformationMatrix returns
// for the same arguments.
bool GetTransformationMatrices(Matrix4x4f& toSimulation, Matrix4x4f& toModule, bool systemInWorld, bool moduleInWorld,
    const Matrix4x4f& localToWorld)
{
    if (systemInWorld == moduleInWorld)
    {
        toSimulation.SetIdentity();
        toModule.SetIdentity();
        return false;
    }
    if (systemInWorld)
    {
        toSimulation = localToWorld;
        Matrix4x4f::InvertAffine(localToWorld, toModule);
    }
    else
    {
        Matrix4x4f::InvertAffine(localToWorld, toSimulation);
        toModule = localToWorld;
    }
    return true;
}
