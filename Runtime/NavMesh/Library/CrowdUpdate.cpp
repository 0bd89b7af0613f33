/*
 * Advances a crowd of agents by one time step. Update first serves path requests, then gathers
 * neighbours and walls, derives a desired velocity for each agent, turns it into a chosen velocity
 * through the shared sampler, integrates, pushes overlapping agents apart and finally ties them
 * back to their corridors. The phases hand data on through fields of the member, such as corners,
 * neighbours and velocities, so their order matters. Neighbour ids index the active list of the
 * current step, with obstacle slots following after it.
 */
#include "Runtime/NavMesh/Library/AgentCrowd.h"
#include "Runtime/NavMesh/Library/AgentGrid.h"
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include <cstring>

namespace
{
enum TimerLabel
{
    kTimerAvoidance = 1,
    kTimerSampling = 2,
    kTimerGrid = 3,
    kTimerGridFill = 4,
    kTimerNeighbours = 5,
    kTimerRequests = 6,
    kTimerSteering = 7,
    kTimerIntegration = 8,
};

const int kObstaclePriority = 255;
const int kCollisionIterations = 4;

// Times a scope: the context is kept only when timing is enabled, so the destructor stops exactly
// what the constructor started, also on an early return.
struct ScopedTimer
{
    dtContext* context;
    int label;
    ScopedTimer(dtContext* c, int l) : context(c != nullptr && (c->timingEnabled & 1) ? c : nullptr), label(l)
    {
        if (context != nullptr)
            context->StartTimer(label);
    }
    ~ScopedTimer()
    {
        if (context != nullptr)
            context->StopTimer(label);
    }
};

// v limited to a length of at most maxLength.
void ClampLength(float* v, float maxLength)
{
    const float lengthSqr = dtLengthSqr(v);
    // The second test avoids dividing by a zero length. With a maximum of 1, the vector (3,0,4) is
    // scaled by 1 / 5.
    if (lengthSqr > maxLength * maxLength && lengthSqr > 0.0f)
        dtScale(v, v, maxLength / std::sqrt(lengthSqr));
}

// Bounds on x/z of a circle moving for two seconds, stored as min x, min z, max x, max z. At x = 0
// with velocity 1 and radius 0.5 it spans -0.5 to 2.5. GatherNeighbours uses the same two seconds
// as its limit.
void Rectangle(const float* p, const float* velocity, float radius, float* rect)
{
    rect[0] = dtMin(p[0], p[0] + 2.0f * velocity[0]) - radius;
    rect[1] = dtMin(p[2], p[2] + 2.0f * velocity[2]) - radius;
    rect[2] = dtMax(p[0], p[0] + 2.0f * velocity[0]) + radius;
    rect[3] = dtMax(p[2], p[2] + 2.0f * velocity[2]) + radius;
}
}

// Share of an evasion that own takes on: equal for the same priority, higher when the other ranks
// above it, nothing when the other ranks below.
float dtAgentCrowd::PriorityWeight(int own, int other, float equal, float higher) const
{
    if (own == other)
        return equal;
    return other > own ? higher : 0.0f;
}

// Resolves a neighbour id: below m_ActiveCount it is an index into the active list, from there on
// an obstacle slot. With 10 active agents, id 12 is obstacle slot 2. Ids therefore lose their
// meaning when the active list is rebuilt. Obstacles report the fixed top priority.
const float* dtAgentCrowd::NeighbourPosition(int id, float& radius, int& priority, const float*& velocity) const
{
    if (id < m_ActiveCount)
    {
        const dtCrowdMember& other = *m_ActiveList[id];
        radius = other.params.radius;
        priority = other.params.priority;
        velocity = other.velocity;
        return other.position;
    }
    const dtCrowdObstacle& obstacle = m_Obstacles[id - m_ActiveCount];
    radius = obstacle.radius;
    priority = kObstaclePriority;
    velocity = obstacle.velocity;
    return obstacle.pos;
}

// Runs the phases of one step. The negated test also rejects a NaN dt.
void dtAgentCrowd::Update(float dt, dtCrowdDebugInfo* debug, dtContext* context)
{
    // The measured velocity is divided by dt.
    if (!(dt > 0.0f) || m_Members == nullptr)
        return;
    m_VelocitySampleCount = 0;
    m_ActiveCount = CollectActiveAgents(m_ActiveList, m_MaxAgents);
    if (m_ActiveCount == 0)
        return;
    {
        ScopedTimer timer(context, kTimerRequests);
        ServeMoveRequests();
        ServeTopologyResearch(dt);
    }
    {
        ScopedTimer timer(context, kTimerGrid);
        {
            ScopedTimer fill(context, kTimerGridFill);
            BuildGrid();
        }
        ScopedTimer neighbours(context, kTimerNeighbours);
        // Members on an off-mesh link, or without avoidance, gather nothing.
        for (int i = 0; i < m_ActiveCount; ++i)
        {
            dtCrowdMember& member = *m_ActiveList[i];
            if (member.state == MEMBER_STATE_OFFMESH || !(member.params.updateFlags & MEMBER_OBSTACLE_AVOIDANCE))
                continue;
            GatherNeighbours(i);
        }
        for (int i = 0; i < m_ActiveCount; ++i)
        {
            dtCrowdMember& member = *m_ActiveList[i];
            if (member.state == MEMBER_STATE_OFFMESH || !(member.params.updateFlags & MEMBER_OBSTACLE_AVOIDANCE))
                continue;
            UpdateWalls(member);
        }
    }
    {
        ScopedTimer timer(context, kTimerSteering);
        for (int i = 0; i < m_ActiveCount; ++i)
            if (m_ActiveList[i]->state == MEMBER_STATE_WALKING)
                FindCornersAndShortcuts(*m_ActiveList[i]);
        for (int i = 0; i < m_ActiveCount; ++i)
            ValidateCorridor(*m_ActiveList[i]);
        for (int i = 0; i < m_ActiveCount; ++i)
            if (m_ActiveList[i]->state != MEMBER_STATE_OFFMESH)
                StartLinkTraversal(*m_ActiveList[i]);
        // Cleared before steering, because Steer only ever sets the flag and Integrate reads it
        // later in the same step.
        for (int i = 0; i < m_ActiveCount; ++i)
            m_ActiveList[i]->arriving = 0;
        for (int i = 0; i < m_ActiveCount; ++i)
        {
            const uint8_t state = m_ActiveList[i]->state;
            if (state == MEMBER_STATE_WALKING || state == MEMBER_STATE_WAITING_FOR_LINK)
                Steer(*m_ActiveList[i], dt);
        }
    }
    {
        ScopedTimer timer(context, kTimerAvoidance);
        // Runs after all steering, since Avoid reads the desired velocities of the neighbours. It
        // changes only the member's own chosen velocity, so the order of agents does not affect
        // the result.
        for (int i = 0; i < m_ActiveCount; ++i)
            if (m_ActiveList[i]->state != MEMBER_STATE_OFFMESH)
                Avoid(i, debug, context);
    }
    {
        ScopedTimer timer(context, kTimerIntegration);
        Integrate(dt);
        ResolveCollisions();
    }
    {
        // Link traversal and re-anchoring are booked under the steering label too.
        ScopedTimer timer(context, kTimerSteering);
        TraverseLinksAndReanchor(dt);
    }
}

// Moves each request through its states in three passes: apply target changes and queue new
// searches, collect results after the queue has been stepped, then drop finished requests. A
// member holds requestPending until its request ends as valid or failed.
void dtAgentCrowd::ServeMoveRequests()
{
    for (int r = 0; r < m_MoveRequestCount; ++r)
    {
        dtMoveRequest& request = m_MoveRequests[r];
        dtCrowdMember& member = m_Members[request.agentIndex];
        const dtAreaFilter* filter = &m_Filters[request.agentIndex];
        if (!member.active || !member.requestPending)
        {
            request.state = MOVE_REQUEST_FAILED;
            continue;
        }
        if (request.adjustHandle != 0)
        {
            // A request in this state needs no search: moving the end of the existing corridor
            // completes it.
            if (request.state == MOVE_REQUEST_ADJUST)
            {
                member.corridor.MoveEndPosition(request.adjustPosition, m_Query, filter);
                request.state = MOVE_REQUEST_VALID;
            }
            else
            {
                dtPolyHandle visited[16];
                int nvisited = 0;
                float reached[3];
                // The target moved while a search is still to be started or is running. The slide
                // begins at the last polygon of pendingPath, so pendingPathCount must be at least
                // 1, and the polygons crossed are recorded there to extend the result later.
                if (!NavFailed(m_Query->SlideAlongSurface(request.pendingPath[request.pendingPathCount - 1], request.targetPosition,
                        request.adjustPosition, filter, reached, visited, &nvisited, 16)))
                {
                    request.pendingPathCount = dtAgentCorridor::MergeMovedEnd(request.pendingPath, request.pendingPathCount,
                        dtMoveRequest::kMaxPendingPath, visited, nvisited);
                    dtCopy(request.targetPosition, reached);
                }
                request.adjustHandle = 0;
                dtSet(request.adjustPosition, 0, 0, 0);
            }
        }
        if (request.state == MOVE_REQUEST_REQUESTING)
        {
            const dtPolyHandle first = member.corridor.GetFirstPoly();
            request.queueHandle = m_PathQueue.Request(first, request.targetHandle, member.corridor.GetPos(), request.targetPosition, filter);
            // A zero handle leaves the request in its state, so it is tried again in the next
            // step.
            if (request.queueHandle != 0)
            {
                // The corridor shrinks to the polygon where the search starts, so the result can
                // be joined to it by that shared polygon.
                member.corridor.AssignCorridor(member.corridor.GetPos(), &first, 1, false);
                request.state = MOVE_REQUEST_WAITING;
            }
        }
    }

    // Stepped between the two passes, so that searches queued just now can take part and the
    // status read below is current.
    m_PathQueue.Update(m_IterationsPerStep);

    for (int r = 0; r < m_MoveRequestCount; ++r)
    {
        dtMoveRequest& request = m_MoveRequests[r];
        if (request.state != MOVE_REQUEST_WAITING)
            continue;
        dtCrowdMember& member = m_Members[request.agentIndex];
        const dtResult status = m_PathQueue.GetRequestStatus(request.queueHandle);
        if (NavFailed(status))
        {
            request.queueHandle = 0;
            request.state = MOVE_REQUEST_FAILED;
            member.corridor.SetValid(false);
            continue;
        }
        // Neither failed nor done: the request keeps waiting.
        if (!NavSucceeded(status))
            continue;
        int n = 0;
        uint32_t stamp = 0;
        const dtResult got = m_PathQueue.GetPathResult(request.queueHandle, m_PathResult, kMaxPath, &n, &stamp);
        member.corridor.SetStampValue(stamp);
        // Failure is set in advance, so each early exit below leaves the request failed; only
        // reaching the end makes it valid.
        request.state = MOVE_REQUEST_FAILED;
        // The result must begin at the polygon where the corridor ends, or the two cannot be
        // joined.
        if (NavFailed(got) || n == 0 || m_PathResult[0] != member.corridor.GetLastPoly())
            continue;
        if (request.pendingPathCount > 1)
            n = dtAgentCorridor::MergeMovedEnd(m_PathResult, n, kMaxPath, request.pendingPath, request.pendingPathCount);
        // Number of polygons before the shared one. With corridor [B, A] and result [A, C, D],
        // prefix is 1 and the joined path is [B, A, C, D]. A tail that does not fit into kMaxPath
        // is cut.
        const int prefix = member.corridor.GetPathCount() - 1;
        if (prefix > 0)
        {
            const int kept = dtMin(n, kMaxPath - prefix);
            // The ranges overlap, hence memmove, and the result has to move before the prefix is
            // written over its start.
            if (kept > 0)
                std::memmove(m_PathResult + prefix, m_PathResult, sizeof(dtPolyHandle) * size_t(kept));
            std::memcpy(m_PathResult, member.corridor.GetPath(), sizeof(dtPolyHandle) * size_t(dtMin(prefix, int(kMaxPath))));
            n = dtMin(prefix + dtMax(kept, 0), int(kMaxPath));
        }
        float target[3];
        dtCopy(target, request.targetPosition);
        // When the path ends in a polygon other than the requested one, the target is moved to the
        // closest point on that last polygon.
        if (m_PathResult[n - 1] != request.targetHandle && m_Query->ClosestPointOnPolygon(m_PathResult[n - 1], request.targetPosition, target) != NAV_SUCCESS)
            continue;
        member.corridor.AssignCorridor(target, m_PathResult, n, (status & NAV_PARTIAL_RESULT) != 0);
        request.state = MOVE_REQUEST_VALID;
    }

    // Compacts the array in place and keeps the order of unfinished requests; kept never passes r,
    // so no unread entry is overwritten.
    int kept = 0;
    for (int r = 0; r < m_MoveRequestCount; ++r)
    {
        dtMoveRequest& request = m_MoveRequests[r];
        if (request.state == MOVE_REQUEST_FAILED || request.state == MOVE_REQUEST_VALID)
        {
            m_Members[request.agentIndex].requestPending = 0;
            continue;
        }
        if (kept != r)
            m_MoveRequests[kept] = request;
        kept++;
    }
    m_MoveRequestCount = kept;
}

// Lets at most one member per step re-search the start of its corridor: the one with the highest
// timer of at least 0.5 seconds. The others keep their timers and grow more urgent, which spreads
// the cost over several steps. Paths shorter than three polygons do not take part.
void dtAgentCrowd::ServeTopologyResearch(float dt)
{
    dtCrowdMember* chosen = nullptr;
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        dtCrowdMember& member = *m_ActiveList[i];
        if (member.state != MEMBER_STATE_WALKING || !(member.params.updateFlags & MEMBER_OPTIMIZE_TOPOLOGY) || member.corridor.GetPathCount() < 3)
            continue;
        member.topologyTimer += dt;
        if (member.topologyTimer >= 0.5f && (chosen == nullptr || member.topologyTimer > chosen->topologyTimer))
            chosen = &member;
    }
    if (chosen == nullptr)
        return;
    chosen->corridor.ResearchCorridorStart(m_Query, &m_Filters[SlotOf(chosen)]);
    chosen->topologyTimer = 0.0f;
}

void dtAgentCrowd::BuildGrid()
{
    if (m_Grid == nullptr)
        return;
    float cellX = 0.0f, cellZ = 0.0f;
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        const dtCrowdMember& member = *m_ActiveList[i];
        // Matches the full width of the swept rectangle, radius and two seconds of motion
        // included, so the sizes passed to Clear are at least as large as the widest item.
        cellX = dtMax(cellX, 2.0f * member.params.radius + 2.0f * std::fabs(member.velocity[0]));
        cellZ = dtMax(cellZ, 2.0f * member.params.radius + 2.0f * std::fabs(member.velocity[2]));
    }
    for (int i = 0; i < m_ObstacleCapacity; ++i)
        if (m_ObstacleInUse[i] & 1)
        {
            cellX = dtMax(cellX, 2.0f * m_Obstacles[i].radius + 2.0f * std::fabs(m_Obstacles[i].velocity[0]));
            cellZ = dtMax(cellZ, 2.0f * m_Obstacles[i].radius + 2.0f * std::fabs(m_Obstacles[i].velocity[2]));
        }
    // Falls back to 1 when nothing has a radius or a velocity, as a size of zero would be useless
    // for a grid.
    m_Grid->Clear(cellX > 0.0f ? cellX : 1.0f, cellZ > 0.0f ? cellZ : 1.0f);
    float rect[4];
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        const dtCrowdMember& member = *m_ActiveList[i];
        Rectangle(member.position, member.velocity, member.params.radius, rect);
        m_Grid->AddItem(uint16_t(i), rect[0], rect[1], rect[2], rect[3]);
    }
    for (int i = 0; i < m_ObstacleCapacity; ++i)
    {
        const int id = m_ActiveCount + i;
        // The grid stores 16-bit ids; a larger one would wrap around and name a different
        // neighbour.
        if (!(m_ObstacleInUse[i] & 1) || id >= 0xFFFF)
            continue;
        Rectangle(m_Obstacles[i].pos, m_Obstacles[i].velocity, m_Obstacles[i].radius, rect);
        m_Grid->AddItem(uint16_t(id), rect[0], rect[1], rect[2], rect[3]);
    }
}

// Keeps the list sorted by ascending key. With keys 0.2, 0.5 and 0.9, a new 0.4 goes to index 1
// and moves the rest up. When the list is full, the largest key falls out, or the new entry is
// dropped if its key is not below the last one.
void dtAgentCrowd::InsertNeighbour(dtCrowdMember& member, int id, float key) const
{
    int& count = member.neighbourCount;
    int at = count;
    if (count > 0 && key < member.neighbours[count - 1].key)
    {
        at = 0;
        while (at < count && member.neighbours[at].key < key)
            at++;
    }
    if (at >= dtCrowdMember::kMaxNeighbours)
        return;
    const int last = dtMin(count, dtCrowdMember::kMaxNeighbours - 1);
    // Runs from the back so that no entry is overwritten before it has been moved.
    for (int i = last; i > at; --i)
        member.neighbours[i] = member.neighbours[i - 1];
    member.neighbours[at] = { id, key };
    count = dtMin(count + 1, int(dtCrowdMember::kMaxNeighbours));
}

// Rebuilds the neighbour list from the grid, keyed by approximate time to contact, so the most
// urgent survive when the list overflows.
void dtAgentCrowd::GatherNeighbours(int activeIndex)
{
    dtCrowdMember& member = *m_ActiveList[activeIndex];
    member.neighbourCount = 0;
    if (m_Grid == nullptr)
        return;
    float rect[4];
    Rectangle(member.position, member.velocity, member.params.radius, rect);
    uint16_t ids[kMaxGatheredIds];
    const int count = m_Grid->QueryItems(rect[0], rect[1], rect[2], rect[3], ids, kMaxGatheredIds);
    for (int k = 0; k < count; ++k)
    {
        const int id = ids[k];
        float radius, height;
        int priority;
        const float* velocity;
        const float* position;
        if (id < m_ActiveCount)
        {
            const dtCrowdMember& other = *m_ActiveList[id];
            // Skips the member itself and agents of lower priority, which are expected to give
            // way. Obstacles do not go through this test.
            if (&other == &member || other.params.priority < member.params.priority)
                continue;
            height = other.params.height;
        }
        else
        {
            const int slot = id - m_ActiveCount;
            if (slot >= m_ObstacleCapacity || !(m_ObstacleInUse[slot] & 1))
                continue;
            height = m_Obstacles[slot].height;
        }
        position = NeighbourPosition(id, radius, priority, velocity);
        // The vertical extents do not overlap, as with agents on different floors.
        if (member.position[1] > position[1] + height || position[1] > member.position[1] + member.params.height)
            continue;
        const float d[3] = { position[0] - member.position[0], 0.0f, position[2] - member.position[2] };
        const float distance = std::sqrt(d[0] * d[0] + d[2] * d[2]);
        const float gap = distance - member.params.radius - radius;
        float key = 0.0f;
        if (gap >= 0.00001f)
        {
            const float vrel[3] = { member.velocity[0] - velocity[0], 0.0f, member.velocity[2] - velocity[2] };
            // Gap divided by closing speed. With centres 3 apart, radii of 0.5 and a closing speed
            // of 2, this is 2 * 3 / 6 = 1 second. Touching or overlapping circles skip the
            // division and keep key 0, the most urgent.
            const float t = gap * distance / dtDot2D(vrel, d);
            // Written negated so that NaN is rejected as well. Parting neighbours give a negative
            // time and equal velocities an infinite one, so neither is kept.
            if (!(t >= 0.0f && t <= 2.0f))
                continue;
            key = t;
        }
        InsertNeighbour(member, id, key);
    }
}

void dtAgentCrowd::UpdateWalls(dtCrowdMember& member)
{
    const dtAgentCorridor& corridor = member.corridor;
    // Walls matter only while the path leads into another polygon and the next corner is neither
    // its end nor a link. Otherwise they are cleared, so they cannot hold the agent off its goal.
    // The corners are those of the previous step, as new ones are found after this.
    const bool pathAhead = corridor.GetPathCount() >= 1 && corridor.GetLastPoly() != corridor.GetFirstPoly()
        && (member.cornerCount == 0 || !(member.cornerKinds[0] & (PATH_CORNER_END | PATH_CORNER_OFFMESH)));
    if (!pathAhead)
    {
        member.walls.Reset();
        return;
    }
    const float range = member.params.radius + 2.0f * dtLength(member.velocity);
    const float* center = member.walls.GetCenter();
    const float dx = center[0] - member.position[0], dz = center[2] - member.position[2];
    // Walls are collected again only after moving a quarter of the range. With radius 0.5 and
    // speed 1 the range is 2.5, so that is 0.625 units.
    if (dx * dx + dz * dz >= (0.25f * range) * (0.25f * range))
        member.walls.Update(corridor.GetFirstPoly(), member.position, range, m_Query, &m_Filters[SlotOf(&member)]);
}

// Refreshes the corners and, if visibility optimization is on, tries to cut the corridor short. A
// single corner is tried directly; with more, the second corner is aimed at when it is in straight
// reach and cheaper.
void dtAgentCrowd::FindCornersAndShortcuts(dtCrowdMember& member)
{
    const dtAreaFilter* filter = &m_Filters[SlotOf(&member)];
    member.cornerCount = member.corridor.NextCorners(member.cornerPoints, member.cornerKinds, member.cornerPolygons, dtCrowdMember::kMaxCorners, m_Query);
    if (member.cornerCount == 0 || !(member.params.updateFlags & MEMBER_OPTIMIZE_VISIBILITY))
        return;
    const float* pos = member.corridor.GetPos();
    if (member.cornerCount == 1)
    {
        member.corridor.ShortcutCorridor(&member.cornerPoints[0], dtDistance2D(pos, &member.cornerPoints[0]), m_Query, filter);
        return;
    }
    float t, normal[3], direct, first, second;
    uint32_t mask;
    // Anything but t = 1 means the ray did not get to the second corner, so there is no direct
    // line to compare.
    if (NavFailed(m_Query->RaycastWithCost(member.corridor.GetFirstPoly(), pos, &member.cornerPoints[3], filter, &t, normal, &mask, &direct)) || t != 1.0f)
        return;
    m_Query->RaycastWithCost(member.corridor.GetFirstPoly(), pos, &member.cornerPoints[0], filter, &t, normal, &mask, &first);
    m_Query->RaycastWithCost(member.cornerPolygons[0], &member.cornerPoints[0], &member.cornerPoints[3], filter, &t, normal, &mask, &second);
    // Compares costs, not lengths, so a straight line through expensive ground loses: a direct
    // cost of 10 against 4 + 5 keeps the corner.
    if (direct < first + second)
        member.corridor.ShortcutCorridor(&member.cornerPoints[3], dtDistance2D(pos, &member.cornerPoints[3]), m_Query, filter);
}

// Tests the polygons against the agent's filter from the start up to the next one that matters:
// that of the first corner, else the second in the path, else the first. Trouble further along
// does not invalidate the corridor until the agent gets closer. Without a lookahead polygon the
// flag is left as it was.
void dtAgentCrowd::ValidateCorridor(dtCrowdMember& member)
{
    const dtAgentCorridor& corridor = member.corridor;
    dtPolyHandle lookahead = 0;
    if (member.cornerCount > 0 && member.cornerPolygons[0] != 0)
        lookahead = member.cornerPolygons[0];
    else if (corridor.GetPathCount() >= 2)
        lookahead = corridor.GetPath()[1];
    else
        lookahead = corridor.GetFirstPoly();
    if (lookahead == 0)
        return;
    const int slot = SlotOf(&member);
    for (int i = 0; i < corridor.GetPathCount(); ++i)
    {
        if (!PassesAgentFilter(slot, corridor.GetPath()[i]))
        {
            member.corridor.SetValid(false);
            return;
        }
        if (corridor.GetPath()[i] == lookahead)
            break;
    }
    member.corridor.SetValid(true);
}

// Puts an agent near the entry of an off-mesh link into the waiting state, and onto the link as
// soon as that is free. With radius 0.5, near means closer than 1.125 units.
void dtAgentCrowd::StartLinkTraversal(dtCrowdMember& member)
{
    const int last = member.cornerCount - 1;
    const float radius = member.params.radius;
    if (last < 0 || !(member.cornerKinds[last] & PATH_CORNER_OFFMESH)
        || dtDistanceSqr2D(&member.cornerPoints[last * 3], member.position) >= (2.25f * radius) * (2.25f * radius))
    {
        // Out of reach of a link again, for instance after a new path, so waiting ends here.
        if (member.state == MEMBER_STATE_WAITING_FOR_LINK)
            member.state = MEMBER_STATE_WALKING;
        return;
    }
    member.state = MEMBER_STATE_WAITING_FOR_LINK;
    const dtPolyHandle link = member.cornerPolygons[last];
    dtLinkTraversal& traversal = m_LinkTraversals[SlotOf(&member)];
    float start[3], end[3];
    // The link is tested first, so the corridor is not asked to enter while another agent occupies
    // it. On refusal the agent stays waiting, with zero desired speed, and tries again next step.
    if (!m_Mesh->IsOffMeshLinkFree(link) || !member.corridor.EnterOffMeshLink(link, m_Query, start, end))
        return;
    // Marks the link as taken before the next member is handled, so two agents cannot enter it in
    // the same step.
    const_cast<dtTiledMesh*>(m_Mesh)->SetOffMeshOccupied(link, true);
    dtCopy(traversal.linkEntryPosition, member.position);
    dtCopy(traversal.startPos, start);
    dtCopy(traversal.endPos, end);
    traversal.linkHandle = link;
    traversal.t = 0.0f;
    // t and tmax are distances along the link, not seconds.
    traversal.tmax = dtDistance2D(start, end);
    member.state = MEMBER_STATE_OFFMESH;
    // Corners and neighbours describe the ground just left; clearing them keeps later phases from
    // using them.
    member.cornerCount = 0;
    member.neighbourCount = 0;
}

// Distance to the end of the path, capped at range. A result equal to range means not near: that
// is also returned when several corners are known and the last is not the path's end.
float dtAgentCrowd::DistanceToPathEnd(const dtCrowdMember& member, float range) const
{
    float distance = range;
    if (member.cornerCount <= 1)
        distance = dtDistance2D(member.position, member.corridor.GetTarget());
    else if (member.cornerKinds[member.cornerCount - 1] & PATH_CORNER_END)
        distance = dtDistance2D(member.position, &member.cornerPoints[(member.cornerCount - 1) * 3]);
    return dtMin(distance, range);
}

// Sets desired speed and velocity in three stages: direction towards the corners, braking near the
// end of the path, and separation from neighbours. Braking may place the member on its target at
// once.
void dtAgentCrowd::Steer(dtCrowdMember& member, float dt)
{
    float dir[3] = { 0.0f, 0.0f, 0.0f };
    if (member.params.updateFlags & MEMBER_ANTICIPATE_TURNS)
    {
        if (member.cornerCount > 0)
        {
            const float* p0 = &member.cornerPoints[0];
            const float* p1 = &member.cornerPoints[dtMin(1, member.cornerCount - 1) * 3];
            float d0[3] = { p0[0] - member.position[0], 0.0f, p0[2] - member.position[2] };
            float d1[3] = { p1[0] - member.position[0], 0.0f, p1[2] - member.position[2] };
            const float len0 = dtLength(d0);
            const float len1 = dtLength(d1);
            if (len1 > 0.001f)
                dtScale(d1, d1, 1.0f / len1);
            // Leans away from the second corner to swing wide into the turn. With corners at
            // (4,0,0) and (4,0,3) seen from the origin, dir is (4 - 1.6, 0 - 1.2) = (2.4, -1.2)
            // before normalizing. With one corner p1 equals p0 and the heading is straight.
            dir[0] = d0[0] - d1[0] * len0 * 0.5f;
            dir[2] = d0[2] - d1[2] * len0 * 0.5f;
            dtNormalize(dir);
        }
    }
    else if (member.state == MEMBER_STATE_WALKING)
    {
        const float* towards = nullptr;
        if (member.cornerCount > 0)
            towards = &member.cornerPoints[0];
        else if (member.corridor.GetPathCount() > 0)
            towards = member.corridor.GetTarget();
        if (towards != nullptr)
        {
            dtSet(dir, towards[0] - member.position[0], 0.0f, towards[2] - member.position[2]);
            dtNormalize(dir);
        }
    }

    member.desiredSpeed = member.stopped || member.state == MEMBER_STATE_WAITING_FOR_LINK ? 0.0f : member.params.maxSpeed;
    if (member.params.updateFlags & MEMBER_AUTO_BRAKING)
    {
        const float r2 = 2.0f * member.params.radius;
        const float d = DistanceToPathEnd(member, r2);
        const float s = dtLength(member.velocity);
        const float step = s * dt;
        // The end lies within this step's travel, so the agent is put on it and stopped instead of
        // overshooting. The second condition covers steps longer than the agent's diameter, for
        // which the distance capped at r2 says too little.
        if ((d < step + 0.0001f && d < r2) || (r2 < step && DistanceToPathEnd(member, step) < step))
        {
            member.desiredSpeed = 0.0f;
            member.corridor.SnapToTarget();
            dtCopy(member.position, member.corridor.GetPos());
            dtSet(member.velocity, 0.0f, 0.0f, 0.0f);
            member.walls.Reset();
            member.arriving = 1;
        }
        else if (d < r2 && d * member.params.maxSpeed < r2 * s)
        {
            // Constant deceleration that reaches zero after distance d. With s 2, d 0.5 and dt 0.1
            // the speed drops to 1.6. The branch above has taken d below s * dt, so the divisor is
            // positive and at most half the speed is lost in one step.
            member.desiredSpeed = s - s * s * dt / (2.0f * d);
            member.walls.Reset();
            // Tells Integrate to follow the desired velocity and pass over the sampler's choice,
            // which could steer the agent away from its stop.
            member.arriving = 1;
        }
    }
    dtScale(member.desiredVelocity, dir, member.desiredSpeed);

    if ((member.params.updateFlags & MEMBER_SEPARATION) && member.neighbourCount > 0)
    {
        const float separation = 2.5f * member.params.radius;
        float push[3] = { 0.0f, 0.0f, 0.0f };
        float count = 0.0f;
        for (int k = 0; k < member.neighbourCount; ++k)
        {
            const int id = member.neighbours[k].id;
            if (id >= m_ActiveCount)
                continue;
            const dtCrowdMember& other = *m_ActiveList[id];
            const float diff[3] = { member.position[0] - other.position[0], 0.0f, member.position[2] - other.position[2] };
            const float distanceSqr = dtLengthSqr(diff);
            // Coincident agents give no direction to push in; ResolveCollisions parts those.
            if (distanceSqr < 0.00001f || distanceSqr > separation * separation)
                continue;
            const float distance = std::sqrt(distanceSqr);
            const float factor = other.params.priority == member.params.priority ? 1.0f : (other.params.priority > member.params.priority ? 2.0f : 0.0f);
            const float ratio = distance / separation;
            // Dividing by distance turns diff into a unit direction. With radius 0.5, separation
            // is 1.25, and an equal at distance 0.625 pushes with 0.75 * 0.7 = 0.525. The push
            // fades to zero at the separation distance.
            const float w = factor * (1.0f - ratio * ratio) * 0.7f / distance;
            dtMad(push, push, diff, w);
            count += 1.0f;
        }
        if (count > 0.0001f)
        {
            dtMad(member.desiredVelocity, member.desiredVelocity, push, 1.0f / count);
            const float speedSqr = dtLengthSqr(member.desiredVelocity);
            const float desiredSqr = member.desiredSpeed * member.desiredSpeed;
            if (speedSqr > desiredSqr)
                dtScale(member.desiredVelocity, member.desiredVelocity, desiredSqr / speedSqr);
        }
    }
}

// Turns the desired velocity into the chosen one. Members without avoidance, or with a preset
// index beyond the table, take it over unchanged. The sampler is shared by the crowd, so its
// obstacles are reset for each member.
void dtAgentCrowd::Avoid(int activeIndex, dtCrowdDebugInfo* debug, dtContext* context)
{
    dtCrowdMember& member = *m_ActiveList[activeIndex];
    if (!(member.params.updateFlags & MEMBER_OBSTACLE_AVOIDANCE) || member.params.avoidanceType >= kAvoidancePresets || m_Sampler == nullptr)
    {
        dtCopy(member.chosenVelocity, member.desiredVelocity);
        return;
    }
    m_Sampler->Reset();
    for (int k = 0; k < member.neighbourCount; ++k)
    {
        const int id = member.neighbours[k].id;
        if (id < m_ActiveCount)
        {
            const dtCrowdMember& other = *m_ActiveList[id];
            const float weight = PriorityWeight(member.params.priority, other.params.priority, 0.5f, 1.0f);
            m_Sampler->AddCircleObstacle(other.position, other.params.radius, weight, other.velocity, other.desiredVelocity);
        }
        else
        {
            const dtCrowdObstacle& obstacle = m_Obstacles[id - m_ActiveCount];
            // An obstacle does not give way, so the agent takes the full evasion, and the
            // obstacle's velocity stands in for a desired one.
            m_Sampler->AddCircleObstacle(obstacle.pos, obstacle.radius, 1.0f, obstacle.velocity, obstacle.velocity);
        }
    }
    for (int k = 0; k < member.walls.GetSegmentCount(); ++k)
    {
        const dtNearbyWalls::Segment& segment = member.walls.GetSegment(k);
        const float* p = segment.start;
        const float* q = segment.end;
        const float* x = member.position;
        // Keeps walls whose open side faces the agent, in the winding that ProcessSample expects.
        // For p (-5,0,0) and q (5,0,0), an agent at z = -1 gives 10 and keeps the wall, one at z =
        // 1 gives -10. Zero, standing on the line, is kept so that a touched wall still blocks.
        if ((q[0] - x[0]) * (p[2] - x[2]) - (p[0] - x[0]) * (q[2] - x[2]) >= 0.0f)
            m_Sampler->AddSegmentObstacle(p, q);
    }
    const float* target = GetSteeringTarget(member);
    const dtAvoidanceParams& params = m_AvoidancePresets[member.params.avoidanceType];
    // The debug index refers to the active list, not to the agent's slot.
    dtAvoidanceSampleLog* log = debug != nullptr && debug->agentIndex == activeIndex ? debug->sampleLog : nullptr;
    ScopedTimer timer(context, kTimerSampling);
    const int samples = params.gridSamples == 0
        ? m_Sampler->SamplePatternVelocities(member.position, member.params.radius, member.desiredSpeed, member.velocity,
              member.desiredVelocity, target, params, member.chosenVelocity, log)
        : m_Sampler->SampleGridVelocities(member.position, member.params.radius, member.desiredSpeed, member.velocity,
              member.desiredVelocity, target, params, member.chosenVelocity, log);
    m_VelocitySampleCount += samples;
}

// Moves each walking or waiting member by its old velocity, then changes that velocity by at most
// maxAcceleration * dt.
void dtAgentCrowd::Integrate(float dt)
{
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        dtCrowdMember& member = *m_ActiveList[i];
        // Holds the old position for now; TraverseLinksAndReanchor turns it into a velocity. It is
        // stored before the off-mesh check because members on links are measured too.
        dtCopy(member.measuredVelocity, member.position);
        if (member.state == MEMBER_STATE_OFFMESH)
            continue;
        dtMad(member.position, member.position, member.velocity, dt);
        const float maxDelta = member.params.maxAcceleration * dt;
        if (member.arriving)
        {
            float v[3];
            // An arriving agent speeds up within the acceleration limit but slows down without
            // one, since the braking speed from Steer must be met to stop on the target.
            if (dtLengthSqr(member.desiredVelocity) > dtLengthSqr(member.velocity))
            {
                float delta[3];
                dtSub(delta, member.desiredVelocity, member.velocity);
                ClampLength(delta, maxDelta);
                dtAdd(v, member.velocity, delta);
                dtCopy(member.desiredVelocity, v);
            }
            else
                dtCopy(v, member.desiredVelocity);
            dtCopy(member.velocity, v);
            dtCopy(member.chosenVelocity, v);
        }
        else
        {
            float delta[3];
            dtSub(delta, member.chosenVelocity, member.velocity);
            // With maxAcceleration 8 and dt 0.05, a wanted change of 1 is cut to 0.4.
            ClampLength(delta, maxDelta);
            dtAdd(member.velocity, member.velocity, delta);
        }
    }
}

// Pushes overlapping circles apart over several rounds. In each round displacements are first
// computed from unchanged positions and then applied together, so the result does not depend on
// the order of agents. The neighbour lists are not gathered again in between.
void dtAgentCrowd::ResolveCollisions()
{
    for (int iteration = 0; iteration < kCollisionIterations; ++iteration)
    {
        for (int i = 0; i < m_ActiveCount; ++i)
        {
            dtCrowdMember& member = *m_ActiveList[i];
            if (member.state == MEMBER_STATE_OFFMESH)
                continue;
            dtSet(member.displacement, 0.0f, 0.0f, 0.0f);
            float count = 0.0f;
            for (int k = 0; k < member.neighbourCount; ++k)
            {
                const int id = member.neighbours[k].id;
                float radius;
                int priority;
                const float* velocity;
                const float* other = NeighbourPosition(id, radius, priority, velocity);
                float diff[3] = { member.position[0] - other[0], 0.0f, member.position[2] - other[2] };
                const float distanceSqr = dtLengthSqr(diff);
                const float reach = member.params.radius + radius;
                if (distanceSqr > reach * reach)
                    continue;
                const float distance = std::sqrt(distanceSqr);
                float pen;
                if (distance < 0.0001f)
                {
                    // Coincident centres part sideways to the desired velocity, in opposite directions.
                    const int otherIndex = id < m_ActiveCount ? id : m_ActiveCount;
                    const float* dv = member.desiredVelocity;
                    if (i <= otherIndex)
                        dtSet(diff, dv[2], 0.0f, -dv[0]);
                    else
                        dtSet(diff, -dv[2], 0.0f, dv[0]);
                    // diff has the length of the desired velocity here, so at a desired speed of 2
                    // the push is 0.02; a member without desired velocity is not moved.
                    pen = 0.01f;
                }
                else
                    pen = PriorityWeight(member.params.priority, priority, 0.5f, 1.0f) * (reach - distance) * 0.7f / distance;
                dtMad(member.displacement, member.displacement, diff, pen);
                count += 1.0f;
            }
            // The mean keeps a member in a dense group from being thrown out by the sum of many
            // pushes.
            if (count > 0.0001f)
                dtScale(member.displacement, member.displacement, 1.0f / count);
        }
        for (int i = 0; i < m_ActiveCount; ++i)
        {
            dtCrowdMember& member = *m_ActiveList[i];
            if (member.state != MEMBER_STATE_OFFMESH)
                dtAdd(member.position, member.position, member.displacement);
        }
    }
}

// Finishes the step: moves agents along their links, ties the others back to the mesh, and
// computes the measured velocity last, when positions are final.
void dtAgentCrowd::TraverseLinksAndReanchor(float dt)
{
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        dtCrowdMember& member = *m_ActiveList[i];
        const int slot = SlotOf(&member);
        dtLinkTraversal& traversal = m_LinkTraversals[slot];
        if (member.stopped || traversal.linkHandle == 0 || !(member.params.updateFlags & MEMBER_AUTO_TRAVERSE_LINKS))
            continue;
        // Links are crossed at twice the maximum speed. A stopped member keeps its place and its
        // link.
        traversal.t += 2.0f * member.params.maxSpeed * dt;
        if (traversal.t > traversal.tmax)
            ReleaseOffMeshLink(slot);
        // The first stretch leads from where the agent stood to the link's start. With tmax 4 and
        // radius 0.5, ta is 0.6: t = 0.3 is halfway to the start, t = 2.3 halfway across the link.
        const float ta = dtMin(0.15f * traversal.tmax, 2.25f * member.params.radius);
        if (traversal.t < ta)
            dtLerp(member.position, traversal.linkEntryPosition, traversal.startPos, traversal.t / ta);
        else if (traversal.tmax - ta > 0.0f)
            dtLerp(member.position, traversal.startPos, traversal.endPos, (traversal.t - ta) / (traversal.tmax - ta));
        else
            dtCopy(member.position, traversal.endPos);
    }
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        dtCrowdMember& member = *m_ActiveList[i];
        if (member.state == MEMBER_STATE_OFFMESH)
            continue;
        member.corridor.MoveStartPosition(member.position, m_Query, &m_Filters[SlotOf(&member)]);
        // The corridor decides where the agent really stands; taking its position back undoes
        // motion that integration or collision pushes made beyond it.
        dtCopy(member.position, member.corridor.GetPos());
        // Found again from the corrected position, because UpdateWalls reads the corners in the
        // next step before they are refreshed.
        member.cornerCount = member.corridor.NextCorners(member.cornerPoints, member.cornerKinds, member.cornerPolygons, dtCrowdMember::kMaxCorners, m_Query);
    }
    for (int i = 0; i < m_ActiveCount; ++i)
    {
        dtCrowdMember& member = *m_ActiveList[i];
        float moved[3];
        // measuredVelocity still holds the position saved by Integrate. Moving 0.1 in a dt of 0.05
        // gives 2, which includes the effect of collisions and corridor limits; Update has made
        // sure that dt is positive.
        dtSub(moved, member.position, member.measuredVelocity);
        dtScale(member.measuredVelocity, moved, 1.0f / dt);
    }
}
