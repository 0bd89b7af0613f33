/*
 * Computes the wind at a box by adding up the vectors of the listed zones. A zone links its own
 * node into the shared list when added and unlinks it when removed or destroyed, so the sum never
 * visits a zone that is gone. Each vector is a direction times strength and pulse, with the
 * turbulence scaled by the same pulse.
 */
#include "Runtime/Terrain/WindZone.h"

#include <cmath>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/AABBUtility.h"

namespace
{
    const float kPi = 3.14159265358979f;

    // Emptied at exit by its destructor, which unlinks every node left.
    List<WindZone> s_WindZones;

    // Null without a game object or transform; the caller then falls back to +z or to the origin.
    Transform* TransformOf(WindZone& zone)
    {
        Kesto::GameObject* go = zone.GetGameObjectPtr();
        return go != nullptr ? static_cast<Transform*>(go->QueryComponentExactClass(Transform::GetClassIDStatic())) : nullptr;
    }
}

List<WindZone>& GetWindZones()
{
    return s_WindZones;
}

WindZone::WindZone(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Mode(kWindZoneDirectional), m_Radius(20), m_WindMain(1), m_WindTurbulence(1), m_WindPulseMagnitude(0.5f),
      m_WindPulseFrequency(0.01f), m_Node(this)
{
}

WindZone::~WindZone()
{
    // Runs again after RemoveFromManager, or on a zone never added, so it must accept an unlinked
    // node.
    m_Node.RemoveFromList();
}

void WindZone::AddToManager()
{
    s_WindZones.push_back(m_Node);
}

void WindZone::RemoveFromManager()
{
    m_Node.RemoveFromList();
}

TreeWind WindZone::ComputeWindVector(const AABB& box, float time)
{
    const Vector3f& centre = box.GetCenter();
    // The x and z terms shift the pulse from place to place, so trees apart do not sway in step;
    // height has no effect.
    const float phase = kPi * time * m_WindPulseFrequency + 0.1f * centre.x + 0.1f * centre.z;
    // The cosines sum to between -3 and 3, so a magnitude of 0.5 keeps the pulse between about 0.5
    // and 1.5.
    float pulse = 1 + m_WindPulseMagnitude * 0.333f * (std::cos(phase) + std::cos(0.375f * phase) + std::cos(0.05f * phase));
    Transform* transform = TransformOf(*this);
    Vector3f direction(0, 0, 1);
    if (m_Mode == kWindZoneDirectional)
    {
        if (transform != nullptr)
            direction = transform->TransformDirection(Vector3f(0, 0, 1));
        direction = NormalizeSafe(direction);
    }
    else
    {
        const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
        const float fade = 1 - CalculateSqrDistance(position, box) / (m_Radius * m_Radius);
        // Written as a negation so that NaN also ends here: radius 0 with the zone inside the box
        // gives 0 / 0.
        if (!(fade > 0))
            return TreeWind(0, 0, 0, 0);
        // A zone right at the target blows in no direction; its turbulence still counts.
        const Vector3f towards = centre + Vector3f(0, 0.5f * box.GetExtent().y, 0) - position;
        const float length = Magnitude(towards);
        direction = length < 1e-6f ? Vector3f::zero : towards / length;
        pulse *= fade;
    }
    const Vector3f wind = direction * (m_WindMain * pulse);
    return TreeWind(wind.x, wind.y, wind.z, m_WindTurbulence * pulse);
}

TreeWind ComputeTotalWind(const AABB& box, float time)
{
    TreeWind total(0, 0, 0, 0);
    // Opposing zones cancel in x, y and z, while their turbulences still add up in w.
    s_WindZones.ForEach([&](ListNode<WindZone>& node) {
        const TreeWind wind = node.GetData()->ComputeWindVector(box, time);
        total = TreeWind(total.x + wind.x, total.y + wind.y, total.z + wind.z, total.w + wind.w);
    });
    return total;
}

TreeWind ComputeTotalWind(const AABB& box)
{
    const TimeManager* time = GetTimeManagerPtr();
    return ComputeTotalWind(box, time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f);
}

KESTO_IMPLEMENT_OBJECT_CLASS(WindZone)
KESTO_IMPLEMENT_CLASS_REGISTRATION(WindZone, nullptr, nullptr, nullptr)
