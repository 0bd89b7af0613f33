/*
 * Ties a game object's transform to a member of the navigation crowd. AddToManager registers the
 * agent and creates the member; from then on setters clamp their values and push them to it, and
 * UpdateFromCrowd copies the simulated position and heading back to the transform. Outside moves
 * of the transform travel the other way through OnTransformChanged, with m_WritingTransform
 * keeping the agent's per-frame writes from echoing back. m_CrowdIndex is -1 while there is no
 * member, and infinity in m_FacingYaw means the heading must be read again from the transform.
 */
#include "Runtime/NavMesh/NavMeshAgent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/GraphicsServices.h"
#include "Runtime/NavMesh/Library/AgentCrowd.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const float kInfinity = std::numeric_limits<float>::infinity();
    const float kMinimumSize = 1e-5f;
    const float kMaximumSpeed = 1e15f;
    const float kPi = 3.14159265358979323846f;

    float AtLeastMinimumSize(float value)
    {
        // Written so that NaN, zero and negative sizes fail the comparison and become the minimum.
        return value > kMinimumSize ? value : kMinimumSize;
    }

    // Anything not greater than 0, NaN included, becomes 0.
    float NotNegative(float value)
    {
        return value > 0.0f ? value : 0.0f;
    }

    float ClampSpeed(float value)
    {
        // Infinity comes down to 1e15, whose square, 1e30, still fits in a float.
        return value < 0.0f ? 0.0f : std::min(value, kMaximumSpeed);
    }

    void OnTransformChangedMessage(Object* receiver, int, MessageData& data)
    {
        static_cast<NavMeshAgent*>(receiver)->OnTransformChanged(data.GetInt());
    }
}

NavMeshAgent::NavMeshAgent(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_Destination(kInfinity, kInfinity, kInfinity), m_FacingYaw(kInfinity), m_CrowdIndex(-1), m_ManagerIndex(-1),
      m_TargetPolygon(-1), m_State(0), m_WritingTransform(false)
{
    // Reset merges its default bits into m_State, so the initializer list must have set that field
    // first.
    Reset();
}

NavMeshAgent::~NavMeshAgent()
{
}

void NavMeshAgent::InitializeClass()
{
    // Asks for transform-change messages with an integer parameter, which carries the change flags
    // that OnTransformChanged tests.
    RegisterMessageCallback(GetClassIDStatic(), kOnTransformChanged, &OnTransformChangedMessage, MessageIdentifier::kIntParameter);
}

void NavMeshAgent::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 2.0f;
    m_BaseOffset = 0.0f;
    m_Speed = 3.5f;
    m_AngularSpeed = 120.0f;
    m_Acceleration = 8.0f;
    m_StoppingDistance = 0.0f;
    m_ObstacleAvoidanceType = 4;
    m_WalkableMask = 0xFFFFFFFFu;
    m_AvoidancePriority = 50;
    m_AutoTraverseOffMeshLink = true;
    m_AutoBraking = true;
    m_AutoRepath = true;
    // Switches both kinds of transform update on and drops kStoppedWithoutUpdates, leaving the
    // other state bits as they were, since they may describe a live crowd member.
    m_State = uint8_t((m_State | kUpdatePosition | kUpdateRotation) & ~kStoppedWithoutUpdates);
}

void NavMeshAgent::CheckConsistency()
{
    Super::CheckConsistency();
    m_AvoidancePriority = std::clamp(m_AvoidancePriority, 0, 99);
    m_Speed = ClampSpeed(m_Speed);
    m_StoppingDistance = NotNegative(m_StoppingDistance);
    m_Acceleration = NotNegative(m_Acceleration);
    m_AngularSpeed = NotNegative(m_AngularSpeed);
    m_Height = AtLeastMinimumSize(m_Height);
    m_Radius = AtLeastMinimumSize(m_Radius);
}

void NavMeshAgent::ResetFromContext()
{
    AABB bounds;
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go != nullptr && CalculateRendererLocalAABB(*go, bounds))
    {
        // Fits the agent to the renderers' local box. A box centred on the origin with extents
        // (0.5, 1, 0.3) gives radius 0.5, height 2 and base offset 1, which puts the feet at the
        // bottom of the box.
        const Vector3f top = bounds.m_Center + bounds.m_Extent;
        SetRadius(std::max(top.x, top.z));
        SetHeight(2.0f * top.y);
        SetBaseOffset(top.y);
        return;
    }
    SetRadius(0.5f);
    SetHeight(2.0f);
    SetBaseOffset(0.0f);
}

void NavMeshAgent::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    // Loaded values are clamped here, and an agent that is already in the crowd gets them at once.
    UpdateCrowdParameters();
}

void NavMeshAgent::AddToManager()
{
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager == nullptr)
        return;
    manager->RegisterAgent(*this, m_ManagerIndex);
    AddToCrowd();
}

void NavMeshAgent::RemoveFromManager()
{
    if (NavMeshManager* manager = GetNavMeshManagerPtr())
        manager->UnregisterAgent(m_ManagerIndex);
    // Done even without a manager, so that the crowd index is still reset.
    RemoveFromCrowd();
}

Transform* NavMeshAgent::GetTransformPtr()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    return go != nullptr ? static_cast<Transform*>(go->QueryComponentExactClass(Transform::GetClassIDStatic())) : nullptr;
}

Vector3f NavMeshAgent::GetFeetPoint()
{
    Transform* transform = GetTransformPtr();
    // The offset is applied in local space, so the transform's scale and rotation affect it.
    // Without a transform the world origin is returned.
    return transform != nullptr ? transform->TransformPoint(Vector3f(0, -m_BaseOffset, 0)) : Vector3f(0, 0, 0);
}

dtAgentCrowd* NavMeshAgent::GetCrowd() const
{
    NavMeshManager* manager = GetNavMeshManagerPtr();
    return manager != nullptr ? manager->GetCrowd() : nullptr;
}

const dtCrowdMember* NavMeshAgent::GetMember() const
{
    // Yields null when the agent has no member or the crowd is gone, so callers need only this one
    // test.
    dtAgentCrowd* crowd = m_CrowdIndex != -1 ? GetCrowd() : nullptr;
    return crowd != nullptr ? crowd->GetAgent(m_CrowdIndex) : nullptr;
}

int NavMeshAgent::GetCrowdAvoidanceType() const
{
    return std::clamp(m_ObstacleAvoidanceType, 0, kAvoidancePresetCount - 1);
}

void NavMeshAgent::GetCrowdParameters(dtCrowdMemberParams& params)
{
    Transform* transform = GetTransformPtr();
    const Vector3f scale = transform != nullptr ? transform->GetWorldScaleLossy() : Vector3f(1, 1, 1);
    // The crowd works in world units, so the larger horizontal scale widens the radius: 0.5 at
    // scale (2, 1, -3) becomes 1.5. Taking absolute values lets mirrored objects keep a positive
    // size, and a zero scale ends at the minimum.
    params.radius = AtLeastMinimumSize(m_Radius * std::max(std::fabs(scale.x), std::fabs(scale.z)));
    params.height = AtLeastMinimumSize(m_Height * std::fabs(scale.y));
    params.maxAcceleration = m_Acceleration;
    params.maxSpeed = m_Speed;
    // The crowd's scale runs the opposite way: a setting of 0 becomes 99 and the default 50
    // becomes 49.
    params.priority = 99 - m_AvoidancePriority;
    uint8_t flags = MEMBER_SEPARATION | MEMBER_OPTIMIZE_VISIBILITY | MEMBER_OPTIMIZE_TOPOLOGY;
    // Type 0 means no avoidance, so the flag stays off although a preset index is still passed
    // below.
    if (m_ObstacleAvoidanceType != 0)
        flags |= MEMBER_OBSTACLE_AVOIDANCE;
    if (m_AutoTraverseOffMeshLink)
        flags |= MEMBER_AUTO_TRAVERSE_LINKS;
    if (m_AutoBraking)
        flags |= MEMBER_AUTO_BRAKING;
    params.updateFlags = flags;
    // The crowd indexes its presets with this: out-of-range types are handed over clamped.
    params.avoidanceType = uint8_t(GetCrowdAvoidanceType());
    params.walkableMask = m_WalkableMask;
}

void NavMeshAgent::UpdateCrowdParameters()
{
    // Setters that store raw values depend on this call to bring them into range: a priority of
    // 150 is 99 afterwards. It comes before the index test, so agents outside the crowd are
    // clamped too.
    CheckConsistency();
    if (m_CrowdIndex == -1)
        return;
    if (dtAgentCrowd* crowd = GetCrowd())
    {
        dtCrowdMemberParams params;
        GetCrowdParameters(params);
        crowd->SetMemberParams(m_CrowdIndex, params);
    }
}

void NavMeshAgent::AddToCrowd()
{
    dtAgentCrowd* crowd = GetCrowd();
    // Both a crowd and its query are needed to place a member on the mesh. Without them the agent
    // stays outside, with the index still -1.
    if (crowd == nullptr || crowd->GetQuery() == nullptr)
    {
        WarningString("Failed to create agent because there is no valid NavMesh");
        return;
    }
    dtCrowdMemberParams params;
    GetCrowdParameters(params);
    const Vector3f feet = GetFeetPoint();
    const int index = crowd->AddAgent(&feet.x, params);
    if (index == -1)
    {
        WarningStringWithInstanceID("Failed to create agent because it is not close enough to the NavMesh", GetInstanceID());
        return;
    }
    // Stored only once the crowd has accepted the agent, because other methods take any value but
    // -1 as a live member.
    m_CrowdIndex = index;
    const dtCrowdMember& member = *crowd->GetAgent(index);
    const dtAgentCorridor& corridor = member.corridor;
    // The agent starts with its own place as destination: the corridor's first polygon, or 0 for
    // an empty corridor, and the corridor's position, which may differ from the feet point passed
    // in.
    m_TargetPolygon = corridor.GetPathCount() > 0 ? int(corridor.GetFirstPoly()) : 0;
    const float* position = corridor.GetPos();
    m_Destination = Vector3f(position[0], position[1], position[2]);
    m_FacingYaw = kInfinity;
    float costs[NavMeshLayers::kLayerCount];
    const NavMeshLayers* layers = GetNavMeshLayers();
    // A new member gets a cost for each layer; without layer settings they all weigh 1.
    for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
        costs[i] = layers != nullptr ? layers->GetLayerCost(unsigned(i)) : 1.0f;
    crowd->SetAreaCosts(index, costs, NavMeshLayers::kLayerCount);
}

void NavMeshAgent::RemoveFromCrowd()
{
    if (m_CrowdIndex == -1)
        return;
    if (dtAgentCrowd* crowd = GetCrowd())
        crowd->RemoveAgent(m_CrowdIndex);
    // Reset even when the crowd has gone, so that a stale index cannot later address some other
    // crowd's member.
    m_CrowdIndex = -1;
    m_TargetPolygon = -1;
}

void NavMeshAgent::OnTransformChanged(int flags)
{
    // Ignores the writes made by UpdateTransform, which would otherwise come back as teleports of
    // the member on every update.
    if (m_CrowdIndex == -1 || m_WritingTransform)
        return;
    if ((flags & kPositionChanged) != 0)
        if (dtAgentCrowd* crowd = GetCrowd())
        {
            const Vector3f feet = GetFeetPoint();
            crowd->SetAgentPosition(m_CrowdIndex, &feet.x);
        }
    // Drops the remembered heading; the next rotation update starts from what the transform now
    // holds.
    if ((flags & kRotationChanged) != 0)
        m_FacingYaw = kInfinity;
    // The member's radius and height are derived from the world scale and must be computed again.
    if ((flags & kScaleChanged) != 0)
        UpdateCrowdParameters();
}

void NavMeshAgent::SetRadius(float value)
{
    m_Radius = AtLeastMinimumSize(value);
    UpdateCrowdParameters();
}

void NavMeshAgent::SetHeight(float value)
{
    m_Height = AtLeastMinimumSize(value);
    UpdateCrowdParameters();
}

void NavMeshAgent::SetBaseOffset(float value)
{
    m_BaseOffset = value;
    const dtCrowdMember* member = GetMember();
    Transform* transform = GetTransformPtr();
    // The base offset is not a crowd parameter, so the object is placed again right away: the
    // member's position stays and the object shifts around it.
    if (member != nullptr && transform != nullptr && GetUpdatePosition())
        transform->SetPositionWithLocalOffset(Vector3f(member->position[0], member->position[1], member->position[2]), Vector3f(0, -value, 0));
}

void NavMeshAgent::SetSpeed(float value)
{
    m_Speed = ClampSpeed(value);
    UpdateCrowdParameters();
}

void NavMeshAgent::SetAvoidancePriority(int value)
{
    m_AvoidancePriority = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetAngularSpeed(float value)
{
    m_AngularSpeed = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetAcceleration(float value)
{
    m_Acceleration = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetWalkableMask(uint32_t value)
{
    if (value == m_WalkableMask)
        return;
    m_WalkableMask = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetObstacleAvoidanceType(int value)
{
    m_ObstacleAvoidanceType = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetAutoTraverseOffMeshLink(bool value)
{
    m_AutoTraverseOffMeshLink = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetAutoBraking(bool value)
{
    m_AutoBraking = value;
    UpdateCrowdParameters();
}

void NavMeshAgent::SetUpdatePosition(bool value)
{
    m_State = uint8_t(value ? m_State | kUpdatePosition : m_State & ~kUpdatePosition);
    if (!value || m_CrowdIndex == -1)
        return;
    if (dtAgentCrowd* crowd = GetCrowd())
    {
        // While position updates were off the two may have drifted apart. Switching them on moves
        // the member to the transform, not the transform to the member.
        const Vector3f feet = GetFeetPoint();
        crowd->SetAgentPosition(m_CrowdIndex, &feet.x);
    }
}

void NavMeshAgent::SetUpdateRotation(bool value)
{
    m_State = uint8_t(value ? m_State | kUpdateRotation : m_State & ~kUpdateRotation);
    if (!value)
        return;
    // Takes over whatever heading the object was given while rotation updates were off, so that
    // turning continues from there without a jump.
    if (Transform* transform = GetTransformPtr())
        m_FacingYaw = QuaternionToEuler(transform->GetRotation()).y;
}

void NavMeshAgent::UpdateFromCrowd(float deltaTime)
{
    // Measured once and shared, so the stop and repath decisions of an update rest on the same
    // distance. The transform is written last.
    const float remaining = GetRemainingDistance();
    UpdateStopState(remaining);
    if (m_AutoRepath)
        AutoRepath(remaining);
    UpdateTransform(deltaTime);
}

void NavMeshAgent::UpdateStopState(float remaining)
{
    // The comparison is strict: a remaining distance equal to the stopping distance does not count
    // as arrived.
    if (remaining < m_StoppingDistance && HasPath())
        m_State |= kWithinStoppingDistance;
    else
        m_State &= uint8_t(~kWithinStoppingDistance);
    // This bit has meaning only during an explicit stop, so it goes away as soon as kStopped does.
    if ((m_State & kStopped) == 0)
        m_State &= uint8_t(~kStoppedWithoutUpdates);
    dtAgentCrowd* crowd = GetCrowd();
    if (crowd == nullptr)
        return;
    // Either reason holds the member: arrival or an explicit stop. It resumes only when both bits
    // are clear.
    if ((m_State & (kWithinStoppingDistance | kStopped)) != 0)
        crowd->StopAgent(m_CrowdIndex);
    else
        crowd->ResumeAgent(m_CrowdIndex);
}

void NavMeshAgent::AutoRepath(float remaining)
{
    const dtCrowdMember* member = GetMember();
    if (member == nullptr)
        return;
    const dtAgentCorridor& corridor = member->corridor;
    const bool invalid = !corridor.IsValid();
    // A partial path is searched again only when it is stale, the agent is not on a link and it
    // has come within its own radius of the path's end. The negated comparison also lets a NaN
    // distance through, but not an infinite one.
    const bool stalePartial = !IsOnOffMeshLink() && corridor.IsPartial() && IsPathStale() && !(remaining > member->params.radius);
    if (!invalid && !stalePartial)
        return;
    m_TargetPolygon = -1;
    // Asks again for the same destination, since the goal is unchanged and only the route to it is
    // in doubt.
    SetDestination(m_Destination);
}

void NavMeshAgent::UpdateTransform(float deltaTime)
{
    const dtCrowdMember* member = GetMember();
    Transform* transform = GetTransformPtr();
    if (member == nullptr || transform == nullptr)
        return;
    // Raised around both writes and lowered after them; returning early in between would leave the
    // agent deaf to outside moves.
    m_WritingTransform = true;
    if (GetUpdatePosition())
        transform->SetPositionWithLocalOffset(Vector3f(member->position[0], member->position[1], member->position[2]),
            Vector3f(0, -m_BaseOffset, 0));
    if (GetUpdateRotation() && (m_State & kStoppedWithoutUpdates) == 0)
        UpdateRotation(*transform, deltaTime);
    m_WritingTransform = false;
}

void NavMeshAgent::UpdateRotation(Transform& transform, float deltaTime)
{
    const dtCrowdMember* member = GetMember();
    if (member == nullptr)
        return;
    if (m_FacingYaw == kInfinity)
        m_FacingYaw = QuaternionToEuler(transform.GetRotation()).y;
    const float vx = member->velocity[0], vz = member->velocity[2];
    const float speedSquared = vx * vx + vz * vz;
    // Below a speed of about 0.03 the direction is mostly noise, so the old heading is kept.
    if (speedSquared > 0.001f)
    {
        const float twoPi = 2.0f * kPi;
        // A yaw of 0 faces +z and a quarter turn faces +x, hence vx before vz.
        float d = std::atan2(vx, vz) - m_FacingYaw;
        // Wraps the difference to the shorter way round. From yaw 3 to -3 the raw value -6 becomes
        // about 0.28, a small turn onward; a raw 4 becomes about -2.28.
        d = d - std::floor(d / twoPi) * twoPi;
        if (d > kPi)
            d -= twoPi;
        // Angular speed is in degrees per second, so 120 allows about 2.09 radians per second.
        // Near the goal the second term takes over and eases the turn: 0.1 radians left at speed 3
        // gives 0.4.
        const float rate = std::min(m_AngularSpeed / 360.0f * twoPi, std::fabs(d) * (std::sqrt(speedSquared) + 1.0f));
        const float sign = d >= 0.0f ? 1.0f : -1.0f;
        // The step is capped at the remaining angle, so a long frame cannot swing past the goal.
        m_FacingYaw += sign * std::min(rate * deltaTime, std::fabs(d));
    }
    // Builds a pure turn about y from the half angle, which removes any pitch or roll. It is
    // written even when the agent is not moving.
    transform.SetRotation(Quaternionf(0.0f, std::sin(m_FacingYaw * 0.5f), 0.0f, std::cos(m_FacingYaw * 0.5f)));
}

KESTO_IMPLEMENT_OBJECT_CLASS(NavMeshAgent)
KESTO_IMPLEMENT_CLASS_REGISTRATION(NavMeshAgent, &NavMeshAgent::InitializeClass, nullptr, nullptr)
