/*
 * Owns the storage behind a crowd: parallel arrays of members, filters, move requests and link
 * traversals, plus obstacles, a grid, a path queue, an avoidance sampler and a mesh query. Init
 * builds these and Purge frees them. An agent's index picks its member, filter and link slot, and
 * stays the same when Resize moves the arrays, whereas pointers into them do not survive. Targets
 * are noted as move requests, while SetAgentPath puts a ready path into the agent's corridor at
 * once. Changes to an agent's filter can mark its path for replanning through the corridor's
 * stamp.
 */
#include "Runtime/NavMesh/Library/AgentCrowd.h"
#include "Runtime/NavMesh/Library/AgentGrid.h"
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/NavMemory.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include <cstring>
#include <new>

namespace
{
// Pairs raw memory from dtAllocate with placement new, so the object must be given back through
// Destroy and not with delete.
template<class T>
T* Create()
{
    void* memory = dtAllocate(sizeof(T));
    return memory != nullptr ? new (memory) T() : nullptr;
}

template<class T>
void Destroy(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    dtFree(object);
}
}

// Null pointers and zero counts let Purge run on a crowd that was never set up, as Init and the
// destructor both do.
dtAgentCrowd::dtAgentCrowd()
    : m_MaxAgents(0), m_IterationsPerStep(0), m_Members(nullptr), m_ActiveList(nullptr), m_ActiveCount(0),
    m_LinkTraversals(nullptr), m_Filters(nullptr), m_Sampler(nullptr), m_Grid(nullptr), m_PathResult(nullptr),
    m_ObstacleCapacity(0), m_ObstacleCount(0), m_ObstacleInUse(nullptr), m_Obstacles(nullptr),
    m_QueryExtents { 0.0f, 0.0f, 0.0f }, m_VelocitySampleCount(0), m_MoveRequests(nullptr), m_MoveRequestCount(0),
    m_Query(nullptr), m_Mesh(nullptr)
{
}

dtAgentCrowd::~dtAgentCrowd()
{
    Purge();
}

// Corridors own a path array each, so they are released before the member memory goes. count must
// cover just the members that have been constructed; Resize passes 0 when its new arrays are still
// raw memory.
void dtAgentCrowd::FreeAgentArrays(dtCrowdMember* members, dtMoveRequest* requests, dtAreaFilter* filters, dtLinkTraversal* links, dtCrowdMember** active, int count)
{
    for (int i = 0; members != nullptr && i < count; ++i)
        members[i].corridor.Release();
    dtFree(members);
    dtFree(requests);
    dtFree(filters);
    dtFree(links);
    dtFree(active);
}

// Pointers are cleared after freeing, so a second call does nothing harmful. m_MaxAgents is reset
// after the arrays are freed, since it tells how many corridors to release. The mesh is not owned
// and is left alone.
void dtAgentCrowd::Purge()
{
    FreeAgentArrays(m_Members, m_MoveRequests, m_Filters, m_LinkTraversals, m_ActiveList, m_MaxAgents);
    m_Members = nullptr;
    m_MoveRequests = nullptr;
    m_Filters = nullptr;
    m_LinkTraversals = nullptr;
    m_ActiveList = nullptr;
    Destroy(m_Grid);
    m_Grid = nullptr;
    Destroy(m_Sampler);
    m_Sampler = nullptr;
    dtFree(m_PathResult);
    m_PathResult = nullptr;
    dtFree(m_ObstacleInUse);
    dtFree(m_Obstacles);
    m_ObstacleInUse = nullptr;
    m_Obstacles = nullptr;
    dtMeshQuery::Destroy(m_Query);
    m_Query = nullptr;
    m_MaxAgents = 0;
    m_ObstacleCapacity = 0;
    m_ObstacleCount = 0;
    m_MoveRequestCount = 0;
    m_ActiveCount = 0;
}

// Can be called again, because it purges first. After a false return, whatever was allocated stays
// until the next Purge. maxAgents must be above 0, as Resize refuses a size that is not larger
// than the current one.
bool dtAgentCrowd::Init(int maxAgents, float maxAgentRadius, const dtTiledMesh* mesh, int iterationsPerStep)
{
    Purge();
    m_Mesh = mesh;
    m_IterationsPerStep = iterationsPerStep;
    // Half-sizes of the box searched for a polygon near a new agent. A radius of 0.5 gives 1.0,
    // 0.75 and 1.0.
    dtSet(m_QueryExtents, 2.0f * maxAgentRadius, 1.5f * maxAgentRadius, 2.0f * maxAgentRadius);
    m_Sampler = Create<dtAvoidanceSampler>();
    if (m_Sampler == nullptr || !m_Sampler->Init(8, 8))
        return false;
    for (dtAvoidanceParams& preset : m_AvoidancePresets)
        preset = dtAvoidanceParams();
    m_PathResult = dtAllocateArray<dtPolyHandle>(kMaxPath);
    if (m_PathResult == nullptr || !m_PathQueue.Init(kMaxPath, 4096, mesh))
        return false;
    // Failing to get obstacle storage does not fail Init. The capacity then stays 0 and
    // AddObstacle returns -1. This comes before Resize because the grid is sized from both
    // capacities.
    m_ObstacleInUse = dtAllocateArray<uint8_t>(4);
    m_Obstacles = dtAllocateArray<dtCrowdObstacle>(4);
    if (m_ObstacleInUse != nullptr && m_Obstacles != nullptr)
    {
        m_ObstacleCapacity = 4;
        std::memset(m_ObstacleInUse, 0, 4);
        std::memset(m_Obstacles, 0, sizeof(dtCrowdObstacle) * 4);
    }
    else
    {
        dtFree(m_ObstacleInUse);
        dtFree(m_Obstacles);
        m_ObstacleInUse = nullptr;
        m_Obstacles = nullptr;
    }
    m_Query = dtMeshQuery::Create(mesh, 512);
    if (m_Query == nullptr)
        return false;
    m_MoveRequestCount = 0;
    return Resize(maxAgents);
}

// The new grid is complete before the old one is destroyed, so a failure leaves the old one in
// use. With 8 agents and 4 obstacles it is set up for (8 + 4) * 4 = 48 entries.
bool dtAgentCrowd::RecreateGrid()
{
    dtAgentGrid* grid = Create<dtAgentGrid>();
    if (grid == nullptr || !grid->Init((m_MaxAgents + m_ObstacleCapacity) * 4))
    {
        Destroy(grid);
        return false;
    }
    Destroy(m_Grid);
    m_Grid = grid;
    return true;
}

// Grows the agent arrays and never shrinks them. If an allocation fails, the old arrays are still
// in place and untouched.
bool dtAgentCrowd::Resize(int newMax)
{
    if (newMax <= m_MaxAgents)
        return false;
    dtCrowdMember* members = dtAllocateArray<dtCrowdMember>(size_t(newMax));
    dtMoveRequest* requests = dtAllocateArray<dtMoveRequest>(size_t(newMax));
    dtAreaFilter* filters = dtAllocateArray<dtAreaFilter>(size_t(newMax));
    dtLinkTraversal* links = dtAllocateArray<dtLinkTraversal>(size_t(newMax));
    dtCrowdMember** active = dtAllocateArray<dtCrowdMember*>(size_t(newMax));
    if (members == nullptr || requests == nullptr || filters == nullptr || links == nullptr || active == nullptr)
    {
        FreeAgentArrays(members, requests, filters, links, active, 0);
        return false;
    }
    const int oldMax = m_MaxAgents;
    // Members move bytewise: each corridor's path goes with its member.
    if (oldMax > 0)
    {
        std::memcpy(static_cast<void*>(members), m_Members, sizeof(dtCrowdMember) * size_t(oldMax));
        std::memcpy(requests, m_MoveRequests, sizeof(dtMoveRequest) * size_t(oldMax));
        std::memcpy(static_cast<void*>(filters), m_Filters, sizeof(dtAreaFilter) * size_t(oldMax));
        std::memcpy(links, m_LinkTraversals, sizeof(dtLinkTraversal) * size_t(oldMax));
    }
    // Zeroed bytes mark the slot as inactive. The corridor, walls and filter are then constructed
    // on top, so that their own default values replace the zeros.
    for (int i = oldMax; i < newMax; ++i)
    {
        std::memset(static_cast<void*>(&members[i]), 0, sizeof(dtCrowdMember));
        new (&members[i].corridor) dtAgentCorridor();
        new (&members[i].walls) dtNearbyWalls();
        new (&filters[i]) dtAreaFilter();
        std::memset(&links[i], 0, sizeof(dtLinkTraversal));
        std::memset(&requests[i], 0, sizeof(dtMoveRequest));
    }
    // Freed without releasing the corridors, because the copied members now own the same path
    // arrays.
    dtFree(m_Members);
    dtFree(m_MoveRequests);
    dtFree(m_Filters);
    dtFree(m_LinkTraversals);
    dtFree(m_ActiveList);
    m_Members = members;
    m_MoveRequests = requests;
    m_Filters = filters;
    m_LinkTraversals = links;
    m_ActiveList = active;
    m_MaxAgents = newMax;
    // Has to come after m_MaxAgents is updated, as the grid size is computed from it.
    RecreateGrid();
    return true;
}

// Takes the lowest free slot, or doubles the arrays when there is none: a full crowd of 4 grows to
// 8 and the new agent gets index 4. Returns -1 if growing fails, if no polygon is near enough, or
// if the corridor gets no memory; the slot is still inactive then.
int dtAgentCrowd::AddAgent(const float* pos, const dtCrowdMemberParams& params)
{
    int index = -1;
    for (int i = 0; i < m_MaxAgents && index < 0; ++i)
        if (!m_Members[i].active)
            index = i;
    if (index < 0)
    {
        const int first = m_MaxAgents;
        if (!Resize(dtMax(2 * m_MaxAgents, 1)))
            return -1;
        index = first;
    }
    if (m_Query == nullptr || m_Query->GetMesh() == nullptr)
        return -1;
    // Built from the new parameters, since the slot's stored filter has not been updated yet.
    const dtAreaFilter filter(params.walkableMask);
    dtPolyHandle ref = 0;
    float nearest[3];
    m_Query->FindNearestPoly(pos, m_QueryExtents, &filter, &ref, nearest);
    if (ref == 0)
        return -1;
    dtCrowdMember& member = m_Members[index];
    if (!member.corridor.Init(m_Mesh, kMaxPath))
        return -1;
    // The agent starts at the nearest point on the mesh, which can differ from pos. Corridor and
    // member are given the same point.
    member.corridor.Reset(ref, nearest);
    member.walls.Reset();
    SetMemberParams(index, params);
    member.neighbourCount = 0;
    member.cornerCount = 0;
    dtSet(member.displacement, 0, 0, 0);
    dtSet(member.desiredVelocity, 0, 0, 0);
    dtSet(member.velocity, 0, 0, 0);
    dtSet(member.chosenVelocity, 0, 0, 0);
    dtSet(member.measuredVelocity, 0, 0, 0);
    dtCopy(member.position, nearest);
    member.topologyTimer = 0.0f;
    member.desiredSpeed = 0.0f;
    member.state = MEMBER_STATE_IDLE;
    member.active = 1;
    member.stopped = 0;
    member.arriving = 0;
    member.requestPending = 0;
    return index;
}

// The link is released first, so that it does not stay occupied by an agent that is gone.
void dtAgentCrowd::RemoveAgent(int index)
{
    if (!ValidAgent(index))
        return;
    ReleaseOffMeshLink(index);
    m_Members[index].active = 0;
    m_Members[index].corridor.Release();
}

void dtAgentCrowd::SetMemberParams(int index, const dtCrowdMemberParams& params)
{
    if (!ValidAgent(index))
        return;
    m_Members[index].params = params;
    // The filter holds its own copy of the mask. Replanning is asked for only when the mask really
    // changes, so setting other parameters leaves the path alone.
    if (params.walkableMask != m_Filters[index].includeFlags)
    {
        m_Filters[index].includeFlags = params.walkableMask;
        Replan(index);
    }
}

// An agent with no corners, one polygon and no partial path has nothing to replan and keeps its
// stamp. Otherwise the stamp is set to 0. If the agent has a pending request, its queue handle is
// invalidated too, as the filter has just changed.
void dtAgentCrowd::Replan(int index)
{
    if (!ValidAgent(index))
        return;
    dtCrowdMember& member = m_Members[index];
    if (member.cornerCount > 0 || member.corridor.GetPathCount() > 1 || member.corridor.IsPartial())
        member.corridor.SetStamp(true);
    if (member.requestPending)
        if (dtMoveRequest* request = FindMoveRequest(index))
            m_PathQueue.InvalidateRequest(request->queueHandle);
}

// Both places that append a request search here first, which keeps it to one entry per agent.
dtMoveRequest* dtAgentCrowd::FindMoveRequest(int index)
{
    for (int i = 0; i < m_MoveRequestCount; ++i)
        if (m_MoveRequests[i].agentIndex == index)
            return &m_MoveRequests[i];
    return nullptr;
}

// The limit is the allocated length of the array. The pointer returned is valid until Resize moves
// the requests.
dtMoveRequest* dtAgentCrowd::AppendMoveRequest(int index, uint8_t state)
{
    if (m_MoveRequestCount >= m_MaxAgents)
        return nullptr;
    dtMoveRequest* request = &m_MoveRequests[m_MoveRequestCount++];
    std::memset(request, 0, sizeof(*request));
    request->state = state;
    request->agentIndex = index;
    return request;
}

// Reuses the agent's entry if there is one, so a newer target overwrites an older one.
bool dtAgentCrowd::RequestTarget(int index, dtPolyHandle ref, const float* pos)
{
    if (!ValidAgent(index) || ref == 0)
        return false;
    dtMoveRequest* request = FindMoveRequest(index);
    if (request == nullptr)
        request = AppendMoveRequest(index, MOVE_REQUEST_REQUESTING);
    if (request == nullptr)
        return false;
    request->agentIndex = index;
    request->targetHandle = ref;
    dtCopy(request->targetPosition, pos);
    request->queueHandle = 0;
    request->state = MOVE_REQUEST_REQUESTING;
    // The pending path starts as the target polygon alone, and the queue handle of 0 drops any
    // link to an earlier search.
    request->pendingPath[0] = ref;
    request->pendingPathCount = 1;
    dtCrowdMember& member = m_Members[index];
    // An agent in the middle of a link keeps that state, so a new target does not break off the
    // crossing.
    if (member.state != MEMBER_STATE_OFFMESH)
        member.state = MEMBER_STATE_WALKING;
    member.requestPending = 1;
    return true;
}

// Writes just the adjust fields, so a request already under way keeps its state and target. The
// ADJUST state is used when a new entry has to be made.
bool dtAgentCrowd::AdjustTarget(int index, dtPolyHandle ref, const float* pos)
{
    if (!ValidAgent(index) || ref == 0)
        return false;
    dtMoveRequest* request = FindMoveRequest(index);
    if (request == nullptr)
        request = AppendMoveRequest(index, MOVE_REQUEST_ADJUST);
    if (request == nullptr)
        return false;
    request->adjustHandle = ref;
    dtCopy(request->adjustPosition, pos);
    dtCrowdMember& member = m_Members[index];
    if (member.state != MEMBER_STATE_OFFMESH)
        member.state = MEMBER_STATE_WALKING;
    member.requestPending = 1;
    return true;
}

// Releasing a link sets the state to walking, so idle must be set after it. The corridor shrinks
// to its first polygon with the target at the agent's own position.
void dtAgentCrowd::ClearTarget(int index)
{
    if (!ValidAgent(index))
        return;
    ReleaseOffMeshLink(index);
    dtCrowdMember& member = m_Members[index];
    member.cornerCount = 0;
    member.requestPending = 0;
    member.corridor.Reset(member.corridor.GetFirstPoly(), member.position);
    member.state = MEMBER_STATE_IDLE;
    dtSet(member.desiredVelocity, 0, 0, 0);
}

// A handle of 0 means no link is held, and the state is then left as it is. The cast is needed
// because occupancy is stored in the mesh, which the crowd holds as const.
void dtAgentCrowd::ReleaseOffMeshLink(int index)
{
    if (!ValidAgent(index))
        return;
    dtLinkTraversal& link = m_LinkTraversals[index];
    if (link.linkHandle == 0)
        return;
    const_cast<dtTiledMesh*>(m_Mesh)->SetOffMeshOccupied(link.linkHandle, false);
    link.linkHandle = 0;
    m_Members[index].state = MEMBER_STATE_WALKING;
}

// The lookup comes first because polygon has no value until it succeeds, so a handle that no
// longer resolves counts as not passing.
bool dtAgentCrowd::PassesAgentFilter(int index, dtPolyHandle ref) const
{
    const dtTile* tile;
    const dtPolygon* polygon;
    return m_Mesh->ResolvePolyHandle(ref, &tile, &polygon) == NAV_SUCCESS && dtMeshQuery::PassesFilter(*polygon, &m_Filters[index]);
}

// Joins a given path to where the agent stands. If the agent's polygon is on it, the part before
// is skipped: with the agent in 3, {1, 2, 3, 4} is stored as {3, 4}.
void dtAgentCrowd::SetAgentPath(int index, const float* startPos, const float* endPos, const dtPolyHandle* path, int npath, bool partial)
{
    if (!ValidAgent(index))
        return;
    ReleaseOffMeshLink(index);
    dtCrowdMember& member = m_Members[index];
    member.cornerCount = 0;
    const dtPolyHandle current = member.corridor.GetFirstPoly();
    float remembered[3];
    dtCopy(remembered, member.position);
    bool ok = npath > 0 && path != nullptr;
    int i = 0;
    if (ok && current != 0)
    {
        while (i < npath && path[i] != current)
            i++;
    }
    for (int k = i; ok && k < npath; ++k)
        ok = PassesAgentFilter(index, path[k]);
    if (ok)
    {
        if (i < npath)
            member.corridor.AssignCorridor(endPos, path + i, npath - i, partial);
        else
        {
            // The agent's polygon is not on the path, so the corridor is placed at startPos and
            // then slid to the agent. The path is accepted only if that slide ends in the agent's
            // own polygon.
            member.corridor.AssignCorridor(endPos, path, npath, partial);
            member.corridor.SetPos(startPos);
            member.corridor.MoveStartPosition(member.position, m_Query, &m_Filters[index]);
            ok = member.corridor.GetFirstPoly() == current;
        }
    }
    if (!ok)
    {
        // The corridor may already hold the rejected path, so it is cut back to the agent's
        // polygon. SetValid has to follow Reset, which turns the valid flag on.
        member.corridor.Reset(current, remembered);
        member.corridor.SetValid(false);
        member.state = MEMBER_STATE_IDLE;
        return;
    }
    member.cornerCount = member.corridor.NextCorners(member.cornerPoints, member.cornerKinds, member.cornerPolygons, dtCrowdMember::kMaxCorners, m_Query);
    member.state = MEMBER_STATE_WALKING;
}

void dtAgentCrowd::SetAreaCost(int index, int area, float cost)
{
    if (!ValidAgent(index) || area < 0 || area >= dtAreaFilter::kAreaCount)
        return;
    // Setting a cost to the value it already has does not cause a replan.
    if (m_Filters[index].areaCost[area] != cost)
    {
        m_Filters[index].areaCost[area] = cost;
        Replan(index);
    }
}

// Copies up to kAreaCount costs and does not call Replan, so the corridor's stamp is unchanged.
void dtAgentCrowd::SetAreaCosts(int index, const float* costs, int n)
{
    if (!ValidAgent(index) || n <= 0)
        return;
    for (int i = 0; i < dtMin(n, int(dtAreaFilter::kAreaCount)); ++i)
        m_Filters[index].areaCost[i] = costs[i];
}

// Writes the member's position without moving the corridor; MoveAgentPosition changes both.
void dtAgentCrowd::SetAgentPosition(int index, const float* pos)
{
    if (ValidAgent(index))
        dtCopy(m_Members[index].position, pos);
}

void dtAgentCrowd::SetAgentVelocity(int index, const float* velocity)
{
    if (ValidAgent(index))
        dtCopy(m_Members[index].velocity, velocity);
}

// The position is read back from the corridor, so the agent ends where the slide along the mesh
// stopped, which may be short of pos.
void dtAgentCrowd::MoveAgentPosition(int index, const float* pos)
{
    if (!ValidAgent(index))
        return;
    dtCrowdMember& member = m_Members[index];
    member.corridor.MoveStartPosition(pos, m_Query, &m_Filters[index]);
    dtCopy(member.position, member.corridor.GetPos());
}

// Sets just a flag. Path, target and requests stay, so ResumeAgent has them to go on with.
void dtAgentCrowd::StopAgent(int index)
{
    if (ValidAgent(index))
        m_Members[index].stopped = 1;
}

void dtAgentCrowd::ResumeAgent(int index)
{
    if (ValidAgent(index))
        m_Members[index].stopped = 0;
}

// Gives a length only when the corner list reaches the goal; a list cut short by its size or by an
// off-mesh link gives INFINITY. Corners go into local arrays, so the member's own corners are
// untouched. Legs of 3 and 4 add up to 7.
float dtAgentCrowd::GetRemainingDistance(int index) const
{
    if (!ValidAgent(index))
        return INFINITY;
    const dtCrowdMember& member = m_Members[index];
    if (member.state == MEMBER_STATE_OFFMESH)
        return INFINITY;
    float points[dtCrowdMember::kMaxCorners * 3];
    uint8_t kinds[dtCrowdMember::kMaxCorners];
    dtPolyHandle polygons[dtCrowdMember::kMaxCorners];
    const int count = member.corridor.NextCorners(points, kinds, polygons, dtCrowdMember::kMaxCorners, m_Query);
    // No corners with a single polygon means the agent is practically at the target, so the
    // straight distance is used.
    if (count == 0)
        return member.corridor.GetPathCount() == 1 ? dtDistance(member.position, member.corridor.GetTarget()) : INFINITY;
    if (!(kinds[count - 1] & PATH_CORNER_END))
        return INFINITY;
    float length = dtDistance(member.position, &points[0]);
    for (int i = 1; i < count; ++i)
        length += dtDistance(&points[(i - 1) * 3], &points[i * 3]);
    return length;
}

// The pointer leads into the member itself and becomes invalid when the member arrays are
// reallocated.
const float* dtAgentCrowd::GetSteeringTarget(const dtCrowdMember& member)
{
    return member.cornerCount > 0 ? &member.cornerPoints[0] : member.corridor.GetTarget();
}

// Fills the list in index order and stops at max. The pointers go stale when Resize runs.
int dtAgentCrowd::CollectActiveAgents(dtCrowdMember** list, int max) const
{
    int count = 0;
    for (int i = 0; i < m_MaxAgents && count < max; ++i)
        if (m_Members[i].active)
            list[count++] = &m_Members[i];
    return count;
}

void dtAgentCrowd::SetAvoidancePreset(int i, const dtAvoidanceParams& params)
{
    if (i >= 0 && i < kAvoidancePresets)
        m_AvoidancePresets[i] = params;
}

// Null for an index out of range, which SetAvoidancePreset silently ignores.
const dtAvoidanceParams* dtAgentCrowd::GetAvoidancePreset(int i) const
{
    return i >= 0 && i < kAvoidancePresets ? &m_AvoidancePresets[i] : nullptr;
}

// Reuses a free slot while the count is below capacity, and otherwise doubles the arrays: 4 full
// slots become 8 and the new obstacle gets index 4.
int dtAgentCrowd::AddObstacle()
{
    if (m_ObstacleCapacity == 0)
        return -1;
    int index = -1;
    if (m_ObstacleCount < m_ObstacleCapacity)
    {
        for (int i = 0; i < m_ObstacleCapacity && index < 0; ++i)
            if (!(m_ObstacleInUse[i] & 1))
                index = i;
    }
    else
    {
        const int capacity = m_ObstacleCapacity * 2;
        uint8_t* inUse = dtAllocateArray<uint8_t>(size_t(capacity));
        dtCrowdObstacle* obstacles = dtAllocateArray<dtCrowdObstacle>(size_t(capacity));
        if (inUse == nullptr || obstacles == nullptr)
        {
            dtFree(inUse);
            dtFree(obstacles);
            return -1;
        }
        // The whole new flag array is cleared before the old half is copied in, which leaves the
        // upper half marked free.
        std::memset(inUse, 0, size_t(capacity));
        std::memcpy(inUse, m_ObstacleInUse, size_t(m_ObstacleCapacity));
        std::memcpy(obstacles, m_Obstacles, sizeof(dtCrowdObstacle) * size_t(m_ObstacleCapacity));
        dtFree(m_ObstacleInUse);
        dtFree(m_Obstacles);
        m_ObstacleInUse = inUse;
        m_Obstacles = obstacles;
        index = m_ObstacleCapacity;
        m_ObstacleCapacity = capacity;
        // The grid size depends on the obstacle capacity, so it is rebuilt once that has changed.
        RecreateGrid();
    }
    if (index < 0)
        return -1;
    // Clears values left by an earlier obstacle, or the raw memory of a slot that has just been
    // added.
    std::memset(&m_Obstacles[index], 0, sizeof(dtCrowdObstacle));
    m_ObstacleInUse[index] = 1;
    m_ObstacleCount++;
    return index;
}

// The count must match the number of flags set, because AddObstacle uses it to choose between
// looking for a free slot and growing.
void dtAgentCrowd::RemoveObstacle(int index)
{
    if (!ValidObstacle(index))
        return;
    m_ObstacleInUse[index] = 0;
    m_ObstacleCount--;
}

void dtAgentCrowd::SetObstaclePosition(int index, const float* pos)
{
    if (ValidObstacle(index))
        dtCopy(m_Obstacles[index].pos, pos);
}

void dtAgentCrowd::SetObstacleVelocity(int index, const float* velocity)
{
    if (ValidObstacle(index))
        dtCopy(m_Obstacles[index].velocity, velocity);
}

// size holds two values, radius first and height second.
void dtAgentCrowd::SetObstacleSize(int index, const float* size)
{
    if (!ValidObstacle(index))
        return;
    m_Obstacles[index].radius = size[0];
    m_Obstacles[index].height = size[1];
}
