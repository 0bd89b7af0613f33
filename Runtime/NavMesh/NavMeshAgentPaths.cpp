/*
 * Implements destinations, paths, state queries and mesh queries on top of the agent's crowd
 * member. The calls that report misuse start with InCrowdOrLog, which logs one error and lets them
 * return a neutral value; the state queries go through GetMember and stay silent off the crowd.
 * SetDestination, SetPath and ResetPath change m_TargetPolygon in step with the crowd's own
 * target, and HasPath, GetDestination and the next SetDestination rely on that agreement. Mesh
 * queries start from the corridor position rather than the transform and use the member's own
 * filter, so they see the mesh under the same area rules as the agent's movement.
 */
#include "Runtime/NavMesh/NavMeshAgent.h"

#include <cmath>
#include <cstring>
#include <limits>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // Answer of GetRemainingDistance off the crowd: a caller's test for "remaining below some
    // distance" then fails instead of reporting an arrival.
    const float kInfinity = std::numeric_limits<float>::infinity();

    Vector3f ToVector(const float* v)
    {
        return Vector3f(v[0], v[1], v[2]);
    }

    float Distance(const Vector3f& a, const Vector3f& b)
    {
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
}

NavMesh* GetSceneNavMesh()
{
    NavMeshSettings* settings = GetNavMeshSettings();
    return settings != nullptr ? settings->GetNavMesh() : nullptr;
}

bool NavMeshAgent::InCrowdOrLog(const char* operation) const
{
    // Both halves are needed, because callers dereference GetCrowd() and index it with
    // m_CrowdIndex right after a true result.
    if (m_CrowdIndex != -1 && GetCrowd() != nullptr)
        return true;
    char message[160];
    // The tests compare this sentence word for word, with the method name in quotes. A name too
    // long for the buffer is cut by snprintf.
    snprintf(message, sizeof(message), "\"%s\" can only be called on an active agent that has been placed on a NavMesh.", operation);
    ErrorString(message);
    return false;
}

// Snaps the target to the nearest polygon that the member's filter accepts, then either requests a
// new path or shifts the end of the current one. With a target at x = 9.3, a new one at 9.7 on the
// same polygon is an adjustment, while 5.5 on another polygon is a new request. The agent's fields
// are written after the crowd has accepted, so a failure leaves them as they were.
bool NavMeshAgent::SetDestination(const Vector3f& target)
{
    if (!InCrowdOrLog("SetDestination"))
        return false;
    dtAgentCrowd& crowd = *GetCrowd();
    const dtCrowdMember& member = *crowd.GetAgent(m_CrowdIndex);
    dtPolyHandle polygon = 0;
    Vector3f nearest;
    if (NavFailed(crowd.GetQuery()->FindNearestPoly(&target.x, crowd.GetQueryExtents(), crowd.GetAgentFilter(member), &polygon, &nearest.x)))
        return false;
    // -1 is tested first, so that "no target" is not cast to a handle and compared. After
    // ResetPath even the same polygon takes this branch, since the crowd has no target left to
    // adjust.
    if (m_TargetPolygon == -1 || dtPolyHandle(m_TargetPolygon) != polygon)
    {
        if (!crowd.RequestTarget(m_CrowdIndex, polygon, &nearest.x))
            return false;
        m_TargetPolygon = int(polygon);
    }
    else if (!crowd.AdjustTarget(m_CrowdIndex, polygon, &nearest.x))
        return false;
    m_Destination = nearest;
    // Releases a Stop but leaves position updates alone: after Stop(true) the member walks again
    // while the transform waits for Resume or SetUpdatePosition(true).
    m_State &= uint8_t(~kStopped);
    return true;
}

// Once a path is there, the corridor's target is the answer, which also covers paths given by
// SetPath, as that method does not write m_Destination. While a request is pending the corridor
// may still end at the previous target, so the stored point answers instead.
Vector3f NavMeshAgent::GetDestination() const
{
    const dtCrowdMember* member = GetMember();
    if (member != nullptr && HasPath() && !IsPathPending())
        return ToVector(member->corridor.GetTarget());
    return m_Destination;
}

void NavMeshAgent::ResetPath()
{
    if (!InCrowdOrLog("ResetPath"))
        return;
    GetCrowd()->ClearTarget(m_CrowdIndex);
    // Dropping the path also lifts a Stop. SetPath gets the same effect by calling this method.
    m_State &= uint8_t(~(kWithinStoppingDistance | kStopped));
    // Must go together with ClearTarget: a remembered polygon would make the next SetDestination
    // adjust a target the crowd has dropped.
    m_TargetPolygon = -1;
}

bool NavMeshAgent::SetPath(const NavMeshPathData& path)
{
    if (!InCrowdOrLog("SetPath"))
        return false;
    // Comes before the path is checked, so a refused path still costs the agent the one it had.
    ResetPath();
    if (path.status == kPathInvalid || path.polygonCount <= 0)
        return false;
    const int count = std::min<int>(path.polygonCount, NavMeshPathData::kMaxPolygons);
    dtAgentCrowd& crowd = *GetCrowd();
    crowd.SetAgentPath(m_CrowdIndex, &path.startPosition.x, &path.endPosition.x, path.polygons, count, path.status == kPathPartial);
    // The result is read back from the corridor: the path counts as taken if the corridor ends on
    // the path's last polygon. On a mismatch m_TargetPolygon stays at the -1 set by ResetPath, and
    // HasPath answers false.
    const dtPolyHandle last = crowd.GetAgent(m_CrowdIndex)->corridor.GetLastPoly();
    if (last != path.polygons[count - 1])
        return false;
    m_TargetPolygon = int(last);
    return true;
}

// Silent off the crowd: count and status are reset to an invalid path, and the other members of
// the output keep their values.
void NavMeshAgent::CopyPathTo(NavMeshPathData& path) const
{
    const dtCrowdMember* member = GetMember();
    if (member == nullptr)
    {
        path.polygonCount = 0;
        path.status = kPathInvalid;
        return;
    }
    const dtAgentCorridor& corridor = member->corridor;
    const int count = std::min<int>(corridor.GetPathCount(), NavMeshPathData::kMaxPolygons);
    if (count > 0)
        memcpy(path.polygons, corridor.GetPath(), size_t(count) * sizeof(dtPolyHandle));
    path.polygonCount = count;
    path.startPosition = ToVector(corridor.GetPos());
    path.endPosition = ToVector(corridor.GetTarget());
    path.status = GetPathStatus();
}

// Computes a path without following it; the result can be passed to SetPath. Returns 0 and leaves
// the output untouched when the agent is off the crowd or the scene has no mesh.
int NavMeshAgent::CalculatePolygonPath(const Vector3f& target, NavMeshPathData& path)
{
    if (!InCrowdOrLog("CalculatePolygonPath"))
        return 0;
    NavMesh* mesh = GetSceneNavMesh();
    if (mesh == nullptr)
        return 0;
    const dtAgentCrowd& crowd = *GetCrowd();
    const dtCrowdMember& member = *crowd.GetAgent(m_CrowdIndex);
    return mesh->CalculatePolygonPath(ToVector(member.corridor.GetPos()), target, *crowd.GetAgentFilter(member), path);
}

// With false the agent just gets the kStopped flag and its position updates go on. With true it
// also loses its velocity at once, and its transform is held.
void NavMeshAgent::Stop(bool stopUpdates)
{
    if (!InCrowdOrLog("Stop"))
        return;
    m_State |= kStopped;
    if (!stopUpdates)
        return;
    SetVelocity(Vector3f(0, 0, 0));
    SetUpdatePosition(false);
    m_State |= kStoppedWithoutUpdates;
}

void NavMeshAgent::Resume()
{
    if (!InCrowdOrLog("Resume"))
        return;
    m_State &= uint8_t(~kStopped);
    // Turns position updates back on whoever switched them off, Stop(true) or an earlier
    // SetUpdatePosition(false).
    if (!GetUpdatePosition())
        SetUpdatePosition(true);
}

// Leaving the crowd before the move and joining it afterwards makes the agent enter at its new
// place, instead of having its old member dragged there. When the new place is too far from the
// mesh the result is false, with the transform already moved and the agent off the crowd.
bool NavMeshAgent::Warp(const Vector3f& position)
{
    RemoveFromCrowd();
    if (Transform* transform = GetTransformPtr())
        transform->SetPosition(position);
    AddToCrowd();
    return m_CrowdIndex != -1;
}

void NavMeshAgent::Move(const Vector3f& offset)
{
    if (!InCrowdOrLog("Move"))
        return;
    dtAgentCrowd& crowd = *GetCrowd();
    const Vector3f moved = ToVector(crowd.GetAgent(m_CrowdIndex)->position) + offset;
    crowd.MoveAgentPosition(m_CrowdIndex, &moved.x);
    Transform* transform = GetTransformPtr();
    if (transform != nullptr && GetUpdatePosition())
    {
        m_WritingTransform = true;
        // Uses the position read back from the crowd, not the requested one, so the transform
        // shows where the member really ended up. The flag around the write keeps it from
        // returning through OnTransformChanged as a move from outside.
        transform->SetPositionWithLocalOffset(ToVector(crowd.GetAgent(m_CrowdIndex)->position), Vector3f(0, -m_BaseOffset, 0));
        m_WritingTransform = false;
    }
}

void NavMeshAgent::SetLayerCost(unsigned int layer, float cost)
{
    if (!InCrowdOrLog("SetLayerCost"))
        return;
    // The unsigned type makes one comparison enough: -1 arrives as 4294967295 and is refused like
    // any index past the end.
    if (layer >= dtAreaFilter::kAreaCount)
    {
        ErrorString("Index out of bounds");
        return;
    }
    GetCrowd()->SetAreaCost(m_CrowdIndex, int(layer), cost);
}

float NavMeshAgent::GetLayerCost(unsigned int layer) const
{
    if (!InCrowdOrLog("GetLayerCost"))
        return 0.0f;
    if (layer >= dtAreaFilter::kAreaCount)
    {
        ErrorString("Index out of bounds");
        return 0.0f;
    }
    const dtAgentCrowd& crowd = *GetCrowd();
    return crowd.GetAgentFilter(*crowd.GetAgent(m_CrowdIndex))->areaCost[layer];
}

float NavMeshAgent::GetRemainingDistance() const
{
    if (!InCrowdOrLog("GetRemainingDistance"))
        return kInfinity;
    return GetCrowd()->GetRemainingDistance(m_CrowdIndex);
}

// A target alone is not a path: there must also be a corner to steer to or more than one polygon
// to cross. The polygon count makes a path of ten polygons count right after SetPath, even before
// a step has produced corners.
bool NavMeshAgent::HasPath() const
{
    const dtCrowdMember* member = GetMember();
    return member != nullptr && m_TargetPolygon != -1 && (member->cornerCount > 0 || member->corridor.GetPathCount() > 1);
}

bool NavMeshAgent::IsPathPending() const
{
    const dtCrowdMember* member = GetMember();
    // Reads the lowest bit alone: 1 and 3 mean pending, 2 does not.
    return member != nullptr && (member->requestPending & 1) != 0;
}

bool NavMeshAgent::IsOnOffMeshLink() const
{
    const dtCrowdMember* member = GetMember();
    return member != nullptr && member->state == MEMBER_STATE_OFFMESH;
}

int NavMeshAgent::GetPathStatus() const
{
    const dtCrowdMember* member = GetMember();
    if (member == nullptr || !member->corridor.IsValid())
        return kPathInvalid;
    return member->corridor.IsPartial() ? kPathPartial : kPathComplete;
}

// Compares the mesh change counter recorded in the corridor with the current one: a stamp of 4
// against a counter of 5 is stale. A stamp of 0 is stale even when there is no mesh to compare
// with, and an agent off the crowd has nothing that could be stale.
bool NavMeshAgent::IsPathStale() const
{
    const dtCrowdMember* member = GetMember();
    if (member == nullptr)
        return false;
    NavMeshManager* manager = GetNavMeshManagerPtr();
    const dtTiledMesh* mesh = manager != nullptr ? manager->GetNavMesh() : nullptr;
    const uint32_t stamp = member->corridor.GetStamp();
    return stamp == 0 || (mesh != nullptr && stamp != mesh->GetChangeCounter());
}

// Off the crowd the path has no end: the agent's own position stands in for it.
Vector3f NavMeshAgent::GetPathEndPosition() const
{
    const dtCrowdMember* member = GetMember();
    if (member != nullptr)
        return ToVector(member->corridor.GetTarget());
    // GetTransformPtr is not const; the cast serves to read a position and changes nothing.
    Transform* transform = const_cast<NavMeshAgent*>(this)->GetTransformPtr();
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

Vector3f NavMeshAgent::GetVelocity() const
{
    const dtCrowdMember* member = GetMember();
    return member != nullptr ? ToVector(member->measuredVelocity) : Vector3f(0, 0, 0);
}

// Does nothing off the crowd and logs no error, unlike Stop, which has made its own check before
// calling it.
void NavMeshAgent::SetVelocity(const Vector3f& velocity)
{
    if (m_CrowdIndex == -1)
        return;
    if (dtAgentCrowd* crowd = GetCrowd())
        crowd->SetAgentVelocity(m_CrowdIndex, &velocity.x);
}

Vector3f NavMeshAgent::GetDesiredVelocity() const
{
    const dtCrowdMember* member = GetMember();
    return member != nullptr ? ToVector(member->chosenVelocity) : Vector3f(0, 0, 0);
}

Vector3f NavMeshAgent::GetSteeringTarget()
{
    if (const dtCrowdMember* member = GetMember())
        return ToVector(dtAgentCrowd::GetSteeringTarget(*member));
    Transform* transform = GetTransformPtr();
    return transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
}

// Where the transform would stand if it followed the member now. The two drift apart while
// position updates are off, and a script can use this value to move the object itself.
Vector3f NavMeshAgent::GetNextPosition()
{
    Transform* transform = GetTransformPtr();
    if (transform == nullptr)
        return Vector3f(0, 0, 0);
    if (const dtCrowdMember* member = GetMember())
        return transform->TransformPointWithLocalOffset(ToVector(member->position), Vector3f(0, -m_BaseOffset, 0));
    return transform->GetPosition();
}

void NavMeshAgent::SetNextPosition(const Vector3f& position)
{
    Transform* transform = GetTransformPtr();
    if (m_CrowdIndex == -1 || transform == nullptr)
        return;
    if (dtAgentCrowd* crowd = GetCrowd())
    {
        // The reverse of the conversion in GetNextPosition, hence the positive offset.
        const Vector3f feet = transform->TransformPointWithLocalOffset(position, Vector3f(0, m_BaseOffset, 0));
        crowd->MoveAgentPosition(m_CrowdIndex, &feet.x);
    }
}

// The output is left untouched when there is no crowd or no mesh to ask; Raycast below behaves the
// same way.
bool NavMeshAgent::DistanceToEdge(NavMeshHit& hit) const
{
    if (!InCrowdOrLog("DistanceToEdge"))
        return false;
    NavMesh* mesh = GetSceneNavMesh();
    if (mesh == nullptr)
        return false;
    const dtAgentCrowd& crowd = *GetCrowd();
    const dtCrowdMember& member = *crowd.GetAgent(m_CrowdIndex);
    return mesh->DistanceToEdge(ToVector(member.corridor.GetPos()), hit, *crowd.GetAgentFilter(member));
}

bool NavMeshAgent::Raycast(const Vector3f& target, NavMeshHit& hit) const
{
    if (!InCrowdOrLog("Raycast"))
        return false;
    NavMesh* mesh = GetSceneNavMesh();
    if (mesh == nullptr)
        return false;
    const dtAgentCrowd& crowd = *GetCrowd();
    const dtCrowdMember& member = *crowd.GetAgent(m_CrowdIndex);
    return mesh->Raycast(ToVector(member.corridor.GetPos()), target, hit, *crowd.GetAgentFilter(member));
}

// Walks the corner points of the current path for up to maximumDistance. True means that something
// on the way is not passable under the mask, with the hit describing where; false means that
// nothing was found within the distance.
bool NavMeshAgent::SamplePathPosition(uint32_t passableMask, float maximumDistance, NavMeshHit& hit) const
{
    if (!InCrowdOrLog("SamplePathPosition"))
        return false;
    const dtAgentCrowd& crowd = *GetCrowd();
    const dtCrowdMember& member = *crowd.GetAgent(m_CrowdIndex);
    const dtMeshQuery& query = *crowd.GetQuery();
    dtAreaFilter filter = *crowd.GetAgentFilter(member);
    // Works on a copy, so the member's own filter keeps its flags. The mask can take flags away
    // but not add them: 0111 with a mask of 0101 leaves 0101.
    filter.includeFlags &= passableMask;
    // On a link the agent is not standing on the corridor's first polygon, so the handle comes
    // from the traversal.
    const dtPolyHandle current = member.state == MEMBER_STATE_OFFMESH ? crowd.GetLinkTraversal(m_CrowdIndex)->linkHandle
                                                                      : member.corridor.GetFirstPoly();
    const dtTiledMesh* tiled = query.GetMesh();
    const int32_t currentMask = tiled != nullptr && tiled->IsValidPolyHandle(current) ? int32_t(query.GetPolyFlags(current)) : 0xFFFF;
    const Vector3f corridorPosition = ToVector(member.corridor.GetPos());
    // Written as a negated comparison so that NaN lands here too, along with zero and negative
    // distances. The agent's own place is reported at distance 0.
    if (member.cornerCount == 0 || !(maximumDistance > 0.0f))
    {
        hit = NavMeshHit { ToVector(member.position), Vector3f(0, 0, 0), 0.0f, currentMask, 0 };
        return false;
    }
    // The mask already refuses the polygon at the start, so the hit is immediate, at distance 0.
    if (!query.IsPolyPassable(member.corridor.GetFirstPoly(), &filter))
    {
        hit = NavMeshHit { corridorPosition, Vector3f(0, 0, 0), 0.0f, currentMask, 1 };
        return true;
    }
    NavMesh* mesh = GetSceneNavMesh();
    if (mesh == nullptr)
        return false;
    Vector3f from = corridorPosition;
    float travelled = 0.0f;
    // Example with corners 3 and 9 units along the path and a limit of 5: the first segment brings
    // travelled to 3, the second would bring it to 9, so t = (5 - 3) / 6 and the sample lies a
    // third of the way along it. travelled stays within the limit at the top of the loop.
    for (int i = 0; i < member.cornerCount; ++i)
    {
        const Vector3f corner = ToVector(&member.cornerPoints[i * 3]);
        // The ray measures from the start of its segment, so travelled is added for the comparison
        // and again for the result. A hit beyond the limit is ignored and the segment is cut at
        // the limit below.
        if (mesh->Raycast(from, corner, hit, filter) && travelled + hit.distance <= maximumDistance)
        {
            hit.distance += travelled;
            return true;
        }
        const float segment = Distance(corner, from);
        if (travelled + segment > maximumDistance)
        {
            // segment cannot be 0 here, because travelled alone does not exceed the limit.
            const float t = (maximumDistance - travelled) / segment;
            const Vector3f at(corner.x * t + from.x * (1 - t), corner.y * t + from.y * (1 - t), corner.z * t + from.z * (1 - t));
            hit = NavMeshHit { at, Vector3f(0, 0, 0), maximumDistance, int32_t(query.GetPolyFlags(member.cornerPolygons[i])), 0 };
            return false;
        }
        from = corner;
        travelled += segment;
    }
    return false;
}

void NavMeshAgent::CompleteOffMeshLink()
{
    if (!InCrowdOrLog("CompleteOffMeshLink"))
        return;
    GetCrowd()->ReleaseOffMeshLink(m_CrowdIndex);
}

// A link with an owner is switched through its OffMeshLink component; a link without one is
// switched through the scene's navigation settings.
void NavMeshAgent::ActivateCurrentOffMeshLink(bool on)
{
    if (!IsOnOffMeshLink())
        return;
    const dtAgentCrowd& crowd = *GetCrowd();
    const dtPolyHandle link = crowd.GetLinkTraversal(m_CrowdIndex)->linkHandle;
    const dtTiledMesh* mesh = crowd.GetQuery()->GetMesh();
    uint16_t state = 0;
    uint32_t owner = 0;
    if (mesh != nullptr && !NavFailed(mesh->GetOffMeshLinkState(link, state)) && (state & NAV_LINK_HAS_OWNER) != 0
        && !NavFailed(mesh->GetOffMeshOwnerId(link, owner)))
    {
        Object* object = PPtr<Object>::FromInstanceID(int32_t(owner)).Get();
        // The id may no longer resolve, or resolve to another kind of object. The cast needs this
        // check, and on failure the settings take over.
        if (object != nullptr && object->IsDerivedFrom(OffMeshLink::GetClassIDStatic()))
        {
            static_cast<OffMeshLink*>(object)->SetActivated(on);
            return;
        }
    }
    if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->SetOffMeshLinkActivated(link, on);
}

bool NavMeshAgent::GetCurrentOffMeshLinkData(OffMeshLinkData& data) const
{
    // Cleared up front, so a false result comes with valid at 0 and not with the caller's old
    // values.
    data = OffMeshLinkData {};
    if (!IsOnOffMeshLink())
        return false;
    const dtLinkTraversal& traversal = *GetCrowd()->GetLinkTraversal(m_CrowdIndex);
    data.start = ToVector(traversal.startPos);
    data.end = ToVector(traversal.endPos);
    FillOffMeshLinkData(data, traversal.linkHandle);
    return true;
}

bool NavMeshAgent::GetNextOffMeshLinkData(OffMeshLinkData& data) const
{
    data = OffMeshLinkData {};
    const dtCrowdMember* member = GetMember();
    if (member == nullptr)
        return false;
    const dtTiledMesh* mesh = GetCrowd()->GetQuery()->GetMesh();
    const dtAgentCorridor& corridor = member->corridor;
    // Starts at 1 because the endpoint lookup needs the polygon before the link, and entry 0 has
    // none before it.
    for (int i = 1; i < corridor.GetPathCount(); ++i)
    {
        const dtTile* tile = nullptr;
        const dtPolygon* polygon = nullptr;
        if (mesh->ResolvePolyHandle(corridor.GetPath()[i], &tile, &polygon) != NAV_SUCCESS || !polygon->IsOffMeshLink())
            continue;
        if (NavFailed(mesh->OffMeshLinkEndpoints(corridor.GetPath()[i - 1], corridor.GetPath()[i], &data.start.x, &data.end.x)))
        {
            data = OffMeshLinkData {};
            return false;
        }
        FillOffMeshLinkData(data, corridor.GetPath()[i]);
        return true;
    }
    return false;
}

void NavMeshAgent::FillOffMeshLinkData(OffMeshLinkData& data, dtPolyHandle link) const
{
    NavMesh* asset = GetSceneNavMesh();
    const dtTiledMesh* mesh = asset != nullptr ? asset->GetMesh() : nullptr;
    // Set before the mesh check: the caller has already filled in the end points, and these stay
    // usable when the settings name no mesh.
    data.valid = 1;
    if (mesh == nullptr)
        return;
    // The zeros are the answer if a lookup fails, as the results of the state and type calls are
    // not checked.
    uint16_t state = 0, type = 0;
    uint32_t owner = 0;
    mesh->GetOffMeshLinkState(link, state);
    mesh->GetOffMeshLinkType(link, type);
    data.activated = state & NAV_LINK_ACTIVATED;
    data.linkType = type;
    data.owner = (state & NAV_LINK_HAS_OWNER) != 0 && !NavFailed(mesh->GetOffMeshOwnerId(link, owner)) ? int32_t(owner) : 0;
}
