/*
 * Declares the component that drives one member of a dtAgentCrowd from a game object. m_CrowdIndex
 * links the two and is -1 while the agent is off the crowd, so code that reaches for the member
 * checks it first. Tuning values such as radius and speed are stored here and handed to the crowd
 * through GetCrowdParameters, while the path itself lives in the member's corridor and is read
 * back when asked for. m_State and m_TargetPolygon hold what the agent remembers between calls,
 * and neither is serialized. Movement runs both ways: UpdateFromCrowd brings the crowd's result to
 * the transform, and OnTransformChanged carries outside moves to the crowd.
 */
#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/Behaviour.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/Library/AgentCrowd.h"
#include "Runtime/NavMesh/NavMeshRecords.h"

class Transform;
class dtAgentCrowd;
class NavMesh;

// Makes its game object walk on the navigation mesh: registers with the navigation manager and
// the crowd while enabled, hands the crowd its parameters and follows the crowd's result with
// its transform each frame.
class NavMeshAgent : public Behaviour
{
    KESTO_DECLARE_OBJECT_CLASS(NavMeshAgent, Behaviour, 195, false)
public:
    // Independent bits of m_State. The first two are switches that start on; the other three
    // record why the agent holds still. kStopped is cleared by Resume, by ResetPath and by a
    // SetDestination that succeeds.
    enum StateBits : uint8_t
    {
        kUpdatePosition = 1 << 0,
        kUpdateRotation = 1 << 1,
        // Set by the agent itself on arrival, without kStopped, so an arrival can be told from an
        // explicit Stop.
        kWithinStoppingDistance = 1 << 2,
        kStopped = 1 << 3,
        kStoppedWithoutUpdates = 1 << 4,
    };
    enum { kAvoidancePresetCount = dtAgentCrowd::kAvoidancePresets };

    NavMeshAgent(MemoryLabel label, ObjectCreationMode mode);
    ~NavMeshAgent() override;

    static void InitializeClass();

    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void ResetFromContext() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Crowd membership and the frame's step.
    void GetCrowdParameters(dtCrowdMemberParams& params);
    void UpdateCrowdParameters();
    void AddToCrowd();
    void RemoveFromCrowd();
    // A move made from outside takes the crowd member along. The agent's own writes are skipped by
    // way of m_WritingTransform, but an agent on a child object still hears of them.
    void OnTransformChanged(int flags);
    void UpdateFromCrowd(float deltaTime);
    // -1 means off the crowd and must not be used to look up a member.
    int GetCrowdIndex() const { return m_CrowdIndex; }
    int GetManagerIndex() const { return m_ManagerIndex; }
    void SetManagerIndex(int index) { m_ManagerIndex = index; }

    // Parameters.
    float GetRadius() const { return m_Radius; }
    // Kept above zero: a radius of 0 is stored as 1e-5.
    void SetRadius(float value);
    float GetHeight() const { return m_Height; }
    void SetHeight(float value);
    float GetBaseOffset() const { return m_BaseOffset; }
    void SetBaseOffset(float value);
    float GetSpeed() const { return m_Speed; }
    // Clamped to a range from 0 to 1e15, so -1 becomes 0 and 1e20 becomes 1e15.
    void SetSpeed(float value);
    int GetAvoidancePriority() const { return m_AvoidancePriority; }
    // Clamped to 0..99 and handed to the crowd reversed, as 99 minus the value: the default 50
    // arrives as 49, and 150 is stored as 99 and arrives as 0.
    void SetAvoidancePriority(int value);
    float GetAngularSpeed() const { return m_AngularSpeed; }
    void SetAngularSpeed(float value);
    float GetAcceleration() const { return m_Acceleration; }
    void SetAcceleration(float value);
    float GetStoppingDistance() const { return m_StoppingDistance; }
    // Stored without telling the crowd, like SetAutoRepath: the agent evaluates both itself, so a
    // new value counts from the next time it is read.
    void SetStoppingDistance(float value) { m_StoppingDistance = value; }
    uint32_t GetWalkableMask() const { return m_WalkableMask; }
    void SetWalkableMask(uint32_t value);
    int GetObstacleAvoidanceType() const { return m_ObstacleAvoidanceType; }
    // Stores the value as given and lets GetCrowdAvoidanceType fit it to the presets: 200 reads
    // back as 200 while the member gets 7, and -5 gives the member 0. Type 0 also turns the
    // member's avoidance flag off.
    void SetObstacleAvoidanceType(int value);
    bool GetAutoTraverseOffMeshLink() const { return m_AutoTraverseOffMeshLink; }
    void SetAutoTraverseOffMeshLink(bool value);
    bool GetAutoBraking() const { return m_AutoBraking; }
    void SetAutoBraking(bool value);
    bool GetAutoRepath() const { return m_AutoRepath; }
    void SetAutoRepath(bool value) { m_AutoRepath = value; }
    bool GetUpdatePosition() const { return (m_State & kUpdatePosition) != 0; }
    // While off, the member keeps walking in the crowd and the transform stays where it is.
    void SetUpdatePosition(bool value);
    bool GetUpdateRotation() const { return (m_State & kUpdateRotation) != 0; }
    void SetUpdateRotation(bool value);
    uint8_t GetStateFlags() const { return m_State; }

    // Paths.
    bool SetDestination(const Vector3f& target);
    Vector3f GetDestination() const;
    void ResetPath();
    bool SetPath(const NavMeshPathData& path);
    void CopyPathTo(NavMeshPathData& path) const;
    int CalculatePolygonPath(const Vector3f& target, NavMeshPathData& path);
    void Stop(bool stopUpdates);
    void Resume();
    bool Warp(const Vector3f& position);
    void Move(const Vector3f& offset);
    void SetLayerCost(unsigned int layer, float cost);
    float GetLayerCost(unsigned int layer) const;

    // State.
    float GetRemainingDistance() const;
    bool HasPath() const;
    bool IsPathPending() const;
    bool IsOnOffMeshLink() const;
    int GetPathStatus() const;
    bool IsPathStale() const;
    Vector3f GetPathEndPosition() const;
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetDesiredVelocity() const;
    Vector3f GetSteeringTarget();
    Vector3f GetNextPosition();
    void SetNextPosition(const Vector3f& position);

    // Queries from where the agent stands.
    bool DistanceToEdge(NavMeshHit& hit) const;
    bool Raycast(const Vector3f& target, NavMeshHit& hit) const;
    bool SamplePathPosition(uint32_t passableMask, float maximumDistance, NavMeshHit& hit) const;

    // Off-mesh links.
    void CompleteOffMeshLink();
    void ActivateCurrentOffMeshLink(bool on);
    bool GetCurrentOffMeshLinkData(OffMeshLinkData& data) const;
    bool GetNextOffMeshLinkData(OffMeshLinkData& data) const;

    // The obstacle avoidance preset the crowd steers with: the stored type kept in range.
    int GetCrowdAvoidanceType() const;

private:
    Transform* GetTransformPtr();
    Vector3f GetFeetPoint();
    const dtCrowdMember* GetMember() const;
    dtAgentCrowd* GetCrowd() const;
    // Logs the off-crowd error of an operation; true when the agent is in the crowd.
    bool InCrowdOrLog(const char* operation) const;
    void UpdateStopState(float remaining);
    void AutoRepath(float remaining);
    void UpdateTransform(float deltaTime);
    void UpdateRotation(Transform& transform, float deltaTime);
    void FillOffMeshLinkData(OffMeshLinkData& data, dtPolyHandle link) const;

    // The requested point after snapping to the mesh, as of the last SetDestination that
    // succeeded.
    Vector3f m_Destination;
    float m_Radius;
    float m_Height;
    // Offset along the local y axis between the transform and the crowd position. Conversions from
    // crowd to transform pass it negated and the way back passes it as is; the signs must stay
    // opposite for the two to cancel.
    float m_BaseOffset;
    float m_Speed;
    float m_AngularSpeed;
    float m_FacingYaw;
    float m_Acceleration;
    float m_StoppingDistance;
    int m_CrowdIndex;
    int m_ManagerIndex;
    // Handle of the polygon the target lies on, kept as an int so that -1 can mean no target.
    int m_TargetPolygon;
    int m_ObstacleAvoidanceType;
    uint32_t m_WalkableMask;
    int m_AvoidancePriority;
    bool m_AutoTraverseOffMeshLink;
    bool m_AutoBraking;
    bool m_AutoRepath;
    uint8_t m_State;
    // Set while the agent writes its own transform, so that the write does not come back to it.
    bool m_WritingTransform;
};

template<class TransferFunction>
void NavMeshAgent::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // The remap pass visits object references, and the fields below hold none, so the base class
    // is all it needs.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    // The order of these calls and their name strings describe the stored data, so reordering or
    // renaming changes what existing data loads into. "avoidancePriority" differs from its field
    // name and has to stay that way.
    transfer.Transfer(m_Radius, "m_Radius");
    transfer.Transfer(m_Speed, "m_Speed");
    transfer.Transfer(m_Acceleration, "m_Acceleration");
    transfer.Transfer(m_AvoidancePriority, "avoidancePriority");
    transfer.Transfer(m_AngularSpeed, "m_AngularSpeed");
    transfer.Transfer(m_StoppingDistance, "m_StoppingDistance");
    transfer.Transfer(m_AutoTraverseOffMeshLink, "m_AutoTraverseOffMeshLink");
    transfer.Transfer(m_AutoBraking, "m_AutoBraking");
    transfer.Transfer(m_AutoRepath, "m_AutoRepath");
    // Pads after the run of three bools, before the next float.
    transfer.Align();
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_BaseOffset, "m_BaseOffset");
    transfer.TransferWithTypeString(m_WalkableMask, "m_WalkableMask", "UInt32");
    transfer.Transfer(m_ObstacleAvoidanceType, "m_ObstacleAvoidanceType");
}

// The navigation mesh asset named by the scene's navigation settings, or null.
NavMesh* GetSceneNavMesh();
void RegisterClass_NavMeshAgent();
