/*
 * Lets wind zones push particles. PrepareWindZones first copies each zone into a plain record in
 * the state, in world space and with its pulse already worked out for the given time. Update then
 * reads those records, not the zone objects, and adds to the particle velocities, and
 * FreeWindZones drops the records afterwards.
 */
#include "Runtime/ParticleSystem/Modules/VelocityModules.h"

#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/ParticleSystem/ParticleSystemParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Terrain/WindZone.h"

void ExternalForcesModule::PrepareWindZones(const ParticleSystemReadOnlyState&, ParticleSystemState& state)
{
    TimeManager* time = GetTimeManagerPtr();
    PrepareWindZones(state, time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f);
}

void ExternalForcesModule::PrepareWindZones(ParticleSystemState& state, float time)
{
    // Without this, the zones of the last call would stay and blow twice.
    state.windZones.clear();
    GetWindZones().ForEach([&](ListNode<WindZone>& node) {
        WindZone* zone = node.GetData();
        Kesto::GameObject* go = zone != nullptr ? zone->GetGameObjectPtr() : nullptr;
        Transform* transform = go != nullptr ? QueryTransform(*go) : nullptr;
        // Leaves just the lambda, so a zone without an object or transform is skipped and the walk
        // goes on.
        if (transform == nullptr)
            return;
        const Matrix4x4f& world = transform->GetLocalToWorldMatrix();
        const float p = time * 3.1415927f * zone->GetWindPulseFrequency();
        ParticleSystemWindZone record;
        record.position = transform->GetPosition();
        record.direction = world.GetAxisZ();
        // Any mode but directional blows from the zone's centre, as the trees see it.
        record.mode = zone->GetMode() == 0 ? 0.0f : 1.0f;
        record.radius = zone->GetRadius();
        // The pulse averages three cosines of different speeds, so the strength swings around the
        // main value. At time 0 all three are 1: main 2 with magnitude 0.5 gives about 3.
        record.strength = zone->GetWindMain() *
            (1.0f + zone->GetWindPulseMagnitude() * ((std::cos(p) + std::cos(0.05f * p) + std::cos(0.375f * p)) * 0.333f));
        state.windZones.push_back(record);
    });
}

void ExternalForcesModule::FreeWindZones(ParticleSystemState& state)
{
    state.windZones.clear_dealloc();
}

void ExternalForcesModule::Update(const ParticleSystemReadOnlyState& roState, const ParticleSystemState& state, ParticleSystemParticles& ps,
    int first, int end, float dt)
{
    if (state.windZones.empty())
        return;
    // Records are in world space, so they are brought into local space when the particles are
    // simulated there.
    const Matrix4x4f& m = roState.moveWithTransform ? state.worldToLocal : Matrix4x4f::identity;
    // Tested against the converted zone position below, so these bounds must be in the simulation
    // space and cover the particles.
    const AABB bounds(state.minMaxAABB);
    for (const ParticleSystemWindZone& zone : state.windZones)
    {
        const Vector3f position = m.MultiplyPoint3(zone.position);
        const float s = zone.strength * m_Multiplier;
        if (zone.mode == 0.0f)
        {
            // Directional wind ignores position and radius, so one push serves all particles.
            const Vector3f push = m.MultiplyVector3(zone.direction) * (s * dt);
            for (int i = first; i < end; ++i)
                ps.velocity[i] = ps.velocity[i] + push;
        }
        else if (zone.mode == 1.0f)
        {
            if (!IntersectAABBSphere(bounds, Vector4f(position.x, position.y, position.z, zone.radius)))
                continue;
            for (int i = first; i < end; ++i)
            {
                const Vector3f d = position - ps.position[i];
                const float l = Magnitude(d);
                // At the centre there is no direction to normalize, so the particle gets no push.
                const Vector3f n = l > 1e-5f ? d / l : Vector3f::zero;
                float f = l / zone.radius;
                // The push fades with the square of the distance: at half the radius 0.75 of it is
                // left, and from the radius outwards nothing. The negated test also turns the NaN
                // of 0 / 0 into 0.
                f = !(f > 0.0f) ? 0.0f : std::min(f, 1.0f);
                ps.velocity[i] = ps.velocity[i] + n * (s * (1.0f - f * f) * dt);
            }
        }
    }
}
