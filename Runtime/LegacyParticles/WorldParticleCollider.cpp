/*
 * Walks the particle array once per call and casts a physics ray along the step each particle has
 * just made. In world space, it reflects a particle that hit, puts it just off the surface,
 * optionally sends collision messages, and then takes energy from it or removes it. Receivers of
 * those messages run inside the walk, so whatever it depends on is checked again before it goes
 * on.
 */
#include "Runtime/LegacyParticles/WorldParticleCollider.h"

#include <cmath>
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/LegacyParticles/ParticleEmitter.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/RaycastHit.h"

namespace
{
    bool Exists(int instanceID) { return instanceID != 0 && Object::FindByInstanceID(instanceID) != nullptr; }
}

WorldParticleCollider::WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_MinKillVelocity(0.0f), m_BounceFactor(0.5f), m_CollisionEnergyLoss(0.0f), m_CollidesWith(0xFFFFFFFFu),
      m_SendCollisionMessage(false)
{
}

void WorldParticleCollider::Reset()
{
    Super::Reset();
    m_MinKillVelocity = 0.0f;
    m_BounceFactor = 0.5f;
    m_CollisionEnergyLoss = 0.0f;
    m_CollidesWith = BitField(0xFFFFFFFFu);
    m_SendCollisionMessage = false;
}

bool WorldParticleCollider::UpdateParticleCollider(ParticleArray& particles, ParticleEmitterInfo& info, float deltaTime)
{
    PhysicsManager* physics = GetPhysicsManagerPtr();
    Kesto::GameObject* go = GetGameObjectPtr();
    if (physics == nullptr || go == nullptr)
        return true;
    Matrix4x4f toWorld;
    if (!info.useWorldSpace)
        if (Transform* transform = QueryTransform(*go))
            toWorld = transform->GetLocalToWorldMatrixNoScale();
    Matrix4x4f toLocal;
    if (!Matrix4x4f::InvertAffine(toWorld, toLocal))
        toLocal.SetIdentity();
    // What a message receiver may destroy.
    Kesto::Component* emitter = go->QueryComponentDerivedFrom(ParticleEmitter::GetClassIDStatic());
    // IDs are taken before messages go out, as the pointers may dangle afterwards; 0 marks a
    // missing emitter, which the later checks pass over.
    const int watched[3] = { GetInstanceID(), go->GetInstanceID(), emitter != nullptr ? emitter->GetInstanceID() : 0 };

    for (size_t i = 0; i < particles.size();)
    {
        LegacyParticle& p = particles[i];
        const Vector3f d = toWorld.MultiplyVector3(p.velocity * deltaTime);
        const float length = Magnitude(d);
        // Written as a negated test so a NaN length is skipped too; it also keeps the division by
        // length away from zero.
        if (!(length >= 1e-5f))
        {
            ++i;
            continue;
        }
        const Vector3f w = toWorld.MultiplyPoint3(p.position);
        RaycastHit hit;
        // The ray starts one step back, at w - d, and reaches half the particle's size past its
        // present position.
        if (!physics->Raycast(Ray(w - d, d / length), length + 0.5f * p.size, hit, m_CollidesWith.m_Bits))
        {
            ++i;
            continue;
        }
        const Vector3f u = toWorld.MultiplyVector3(p.velocity);
        // Mirrors the velocity at the surface and scales it: (3, -4, 0) on a normal of (0, 1, 0)
        // gives (3, 4, 0), or (1.5, 2, 0) at a factor of 0.5.
        const Vector3f bounced = (u - hit.normal * (2.0f * Dot(hit.normal, u))) * m_BounceFactor;
        // Slightly more than half the size leaves a small gap to the surface.
        p.position = toLocal.MultiplyPoint3(hit.point + hit.normal * (0.51f * p.size));
        p.velocity = toLocal.MultiplyVector3(bounced);

        if (m_SendCollisionMessage && hit.collider != nullptr)
        {
            // Receivers run now and may clear or rewrite the particles, or destroy objects: the
            // walk goes on only while everything it uses exists and the array is unchanged.
            Kesto::Component* other = hit.collider;
            const int otherID = other->GetInstanceID();
            const LegacyParticle* data = particles.data();
            const size_t count = particles.size();
            MessageData toSelf(MessageIdentifier::kGameObjectParameter, reinterpret_cast<intptr_t>(other->GetGameObjectPtr()));
            SendMessage(kOnParticleCollision, toSelf);
            if (!Exists(watched[0]) || !Exists(watched[1]) || (watched[2] != 0 && !Exists(watched[2])))
                return false;
            if (Exists(otherID) && other->GetGameObjectPtr() != nullptr)
            {
                MessageData toOther(MessageIdentifier::kGameObjectParameter, reinterpret_cast<intptr_t>(go));
                other->SendMessage(kOnParticleCollision, toOther);
            }
            if (!Exists(watched[0]) || !Exists(watched[1]) || (watched[2] != 0 && !Exists(watched[2])))
                return false;
            // The remaining particles wait for the next call; a rewrite in the same storage with
            // the same count goes on with the new contents.
            if (particles.data() != data || particles.size() != count || i >= particles.size())
                return true;
        }
        LegacyParticle& q = particles[i];
        q.energy -= m_CollisionEnergyLoss;
        // A NaN energy survives while the particle is fast enough.
        const bool spent = q.energy <= 0.0f;
        // A minimum of 0 kills nothing, as no squared speed lies below it.
        if (spent || SqrMagnitude(q.velocity) < m_MinKillVelocity * m_MinKillVelocity)
        {
            // The last particle fills the gap, so array order is not kept; i stays put and the
            // moved particle gets its own test next.
            q = particles.back();
            particles.resize_uninitialized(particles.size() - 1);
            continue;
        }
        // The bounce may have put the particle outside the bounds gathered so far.
        info.Encapsulate(q.position);
        ++i;
    }
    return true;
}

KESTO_IMPLEMENT_OBJECT_CLASS(WorldParticleCollider)
KESTO_IMPLEMENT_CLASS_REGISTRATION(WorldParticleCollider, nullptr, nullptr, nullptr)
