/*
 * Keeps an agent's position and target joined by a list of polygon handles, and repairs that list
 * locally as either end moves. The move, shortcut and research methods ask the mesh query which
 * polygons a slide, ray or short search went through, then splice the answer into the list with
 * one of three merge helpers, which use FindCommon to find the joint. Slides of the position start
 * in the first list entry, slides of the target in the last. Init must succeed before a path can
 * be stored, and Reset sets the position, which AssignCorridor leaves alone.
 */
#include "Runtime/NavMesh/Library/AgentCorridor.h"
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/NavMemory.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include <cstring>

namespace
{
// The furthest common polygon: the first path index (searched from fromEnd's side) that visited
// holds, with the lowest visited index that matches it.
bool FindCommon(const dtPolyHandle* path, int npath, const dtPolyHandle* visited, int nvisited, bool pathFromEnd, int& i, int& j)
{
    // The inner scan runs down without stopping, so the lowest visited match wins. For path {3, 4,
    // 5} searched from the end and visited {3, 4}, 5 has no match and 4 gives i = 1, j = 1. i and
    // j stay unset when nothing matches, so test the result before reading them.
    for (int k = 0; k < npath; ++k)
    {
        const int p = pathFromEnd ? npath - 1 - k : k;
        int found = -1;
        for (int v = nvisited - 1; v >= 0; --v)
            if (path[p] == visited[v])
                found = v;
        if (found >= 0)
        {
            i = p;
            j = found;
            return true;
        }
    }
    return false;
}
}

bool dtAgentCorridor::Init(const dtTiledMesh* mesh, int maxPath)
{
    Release();
    // One element is requested even for a maxPath of 0, but m_MaxPath keeps the caller's value,
    // and that value bounds later writes.
    m_Path = dtAllocateArray<dtPolyHandle>(size_t(maxPath > 0 ? maxPath : 1));
    if (m_Path == nullptr)
        return false;
    m_Mesh = mesh;
    m_MaxPath = maxPath;
    m_NPath = 0;
    m_Flags = NAV_CORRIDOR_VALID;
    m_Stamp = mesh != nullptr ? mesh->GetChangeCounter() : 0;
    return true;
}

void dtAgentCorridor::Release()
{
    dtFree(m_Path);
    m_Path = nullptr;
    m_NPath = 0;
    m_MaxPath = 0;
}

void dtAgentCorridor::Reset(dtPolyHandle ref, const float* pos)
{
    dtCopy(m_Pos, pos);
    dtCopy(m_Target, pos);
    if (m_MaxPath > 0)
    {
        m_Path[0] = ref;
        m_NPath = 1;
    }
    m_Flags = NAV_CORRIDOR_VALID;
    m_Stamp = m_Mesh != nullptr ? m_Mesh->GetChangeCounter() : 0;
}

// Position and change stamp stay as they were. A path longer than m_MaxPath loses its far end. The
// flags are rebuilt from scratch, so an empty path makes the corridor invalid.
void dtAgentCorridor::AssignCorridor(const float* target, const dtPolyHandle* path, int npath, bool partial)
{
    dtCopy(m_Target, target);
    npath = dtMin(npath, m_MaxPath);
    if (npath > 0 && path != m_Path)
        std::memmove(m_Path, path, sizeof(dtPolyHandle) * size_t(npath));
    m_NPath = dtMax(npath, 0);
    m_Flags = (m_NPath > 0 ? NAV_CORRIDOR_VALID : 0) | (partial ? NAV_CORRIDOR_PARTIAL : 0);
}

void dtAgentCorridor::SnapToTarget()
{
    dtCopy(m_Pos, m_Target);
    if (m_NPath > 0)
    {
        // The last handle must be copied forward before the count drops to 1, or the polygon of
        // the target would be lost.
        m_Path[0] = m_Path[m_NPath - 1];
        m_NPath = 1;
    }
}

void dtAgentCorridor::SetValid(bool on)
{
    m_Flags = on ? (m_Flags | NAV_CORRIDOR_VALID) : (m_Flags & ~NAV_CORRIDOR_VALID);
}

void dtAgentCorridor::SetStamp(bool reset)
{
    m_Stamp = reset ? 0 : (m_Mesh != nullptr ? m_Mesh->GetChangeCounter() : 0);
}

void dtAgentCorridor::SetPos(const float* pos)
{
    dtCopy(m_Pos, pos);
}

// The underfoot test compares squared distances, so 0.0001 means 0.01 units on the ground plane.
// An off-mesh corner survives it, because it marks the start of a link that still has to be
// entered.
int dtAgentCorridor::NextCorners(float* cornerPoints, uint8_t* cornerKinds, dtPolyHandle* cornerPolygons, int maxCorners, const dtMeshQuery* query) const
{
    int count = 0;
    query->BuildStraightPath(m_Pos, m_Target, m_Path, m_NPath, cornerPoints, cornerKinds, cornerPolygons, &count, maxCorners);
    // Corners the agent already stands on are dropped.
    while (count > 0 && !(cornerKinds[0] & PATH_CORNER_OFFMESH) && dtDistanceSqr2D(&cornerPoints[0], m_Pos) <= 0.0001f)
    {
        // Lowering count first makes the three moves copy just the corners that remain.
        count--;
        if (count > 0)
        {
            std::memmove(cornerKinds, cornerKinds + 1, size_t(count));
            std::memmove(cornerPolygons, cornerPolygons + 1, sizeof(dtPolyHandle) * size_t(count));
            std::memmove(cornerPoints, cornerPoints + 3, sizeof(float) * 3 * size_t(count));
        }
    }
    // Steering stops at the first off-mesh link.
    for (int i = 0; i < count; ++i)
        if (cornerKinds[i] & PATH_CORNER_OFFMESH)
        {
            count = i + 1;
            break;
        }
    return count;
}

// The ray is stretched to about range when next is near, and ends at next when it is further. With
// range 2, a corner 1 away is scaled by 2 / 1.01 and one 4 away by 2 / 2. range must be above
// zero, since it can become the divisor. The path changes only if the ray got past 0.99 of its
// length and crossed more than one polygon.
void dtAgentCorridor::ShortcutCorridor(const float* next, float range, const dtMeshQuery* query, const dtAreaFilter* filter)
{
    const float d = dtDistance2D(m_Pos, next);
    if (d < 0.01f || m_NPath == 0)
        return;
    float delta[3], goal[3];
    dtSub(delta, next, m_Pos);
    dtMad(goal, m_Pos, delta, range / dtMin(d + 0.01f, range));
    enum { kMaxCrossed = 32 };
    dtPolyHandle crossed[kMaxCrossed];
    int ncrossed = 0;
    float t, hit[3], normal[3];
    query->Raycast(m_Path[0], m_Pos, goal, filter, &t, hit, normal, crossed, &ncrossed, kMaxCrossed);
    if (ncrossed > 1 && t > 0.99f)
        m_NPath = MergeShortcutStart(m_Path, m_NPath, m_MaxPath, crossed, ncrossed);
}

// Begin, Continue and Finish work on one search held by the query, so nothing else may use that
// query in between. The limit of 8 caps both the search steps and the polygons returned. Paths
// under three polygons are refused, as there is no middle to cut out.
bool dtAgentCorridor::ResearchCorridorStart(dtMeshQuery* query, const dtAreaFilter* filter)
{
    if (m_NPath < 3)
        return false;
    enum { kMaxResearch = 8 };
    dtPolyHandle result[kMaxResearch];
    int count = 0;
    dtResult status = query->BeginPathSearch(m_Path[0], m_Path[m_NPath - 1], m_Pos, m_Target, filter);
    if (!NavFailed(status))
        status = query->ContinuePathSearch(kMaxResearch, nullptr);
    if (!NavSucceeded(status))
        return false;
    status = query->FinishPartialPathSearch(m_Path, m_NPath, result, &count, kMaxResearch);
    if (!NavSucceeded(status) || count == 0)
        return false;
    m_NPath = MergeShortcutStart(m_Path, m_NPath, m_MaxPath, result, count);
    return true;
}

bool dtAgentCorridor::EnterOffMeshLink(dtPolyHandle linkHandle, const dtMeshQuery* query, float* startPos, float* endPos)
{
    dtPolyHandle previous = 0;
    int at = -1;
    for (int i = 0; i < m_NPath; ++i)
    {
        if (m_Path[i] == linkHandle)
        {
            at = i;
            break;
        }
        // Ends up as the polygon just before the link, or 0 when the link comes first; the
        // endpoint lookup takes it along with the link.
        previous = m_Path[i];
    }
    // A link in last place is refused too, because no polygon would be left to stand on after it.
    if (at < 0 || at == m_NPath - 1)
        return false;
    // The list then starts right after the link; a link in front stays there.
    if (at > 0)
    {
        const int removed = at + 1;
        std::memmove(m_Path, m_Path + removed, sizeof(dtPolyHandle) * size_t(m_NPath - removed));
        m_NPath -= removed;
    }
    if (NavFailed(query->GetMesh()->OffMeshLinkEndpoints(previous, linkHandle, startPos, endPos)))
        return false;
    dtCopy(m_Pos, endPos);
    return true;
}

// A change in height alone returns early, since x and z are what is compared. If the slide fails,
// position and path are kept and the corridor is marked invalid.
void dtAgentCorridor::MoveStartPosition(const float* position, const dtMeshQuery* query, const dtAreaFilter* filter)
{
    if (m_NPath == 0 || (position[0] == m_Pos[0] && position[2] == m_Pos[2]))
        return;
    enum { kMaxVisited = 16 };
    dtPolyHandle visited[kMaxVisited];
    int nvisited = 0;
    float result[3];
    if (NavFailed(query->SlideAlongSurface(m_Path[0], m_Pos, position, filter, result, visited, &nvisited, kMaxVisited)))
    {
        SetValid(false);
        return;
    }
    m_NPath = MergeMovedStart(m_Path, m_NPath, m_MaxPath, visited, nvisited);
    float height = m_Pos[1];
    // Must follow the merge, so that the first entry is the polygon the slide ended in. The old
    // height is the starting value and stays if the query writes none.
    query->GetPolyHeight(m_Path[0], result, &height);
    result[1] = height;
    dtCopy(m_Pos, result);
}

void dtAgentCorridor::MoveEndPosition(const float* position, const dtMeshQuery* query, const dtAreaFilter* filter)
{
    if (m_NPath == 0)
        return;
    enum { kMaxVisited = 16 };
    dtPolyHandle visited[kMaxVisited];
    int nvisited = 0;
    float result[3];
    if (NavFailed(query->SlideAlongSurface(m_Path[m_NPath - 1], m_Target, position, filter, result, visited, &nvisited, kMaxVisited)))
    {
        SetValid(false);
        return;
    }
    m_NPath = MergeMovedEnd(m_Path, m_NPath, m_MaxPath, visited, nvisited);
    dtCopy(m_Target, result);
}

// Visited runs from the old position to the new one, so it is written back to front. Path {3, 4,
// 5} with visited {3, 2, 1} meets at 3: req is 3, the tail {4, 5} moves up, and the result is {1,
// 2, 3, 4, 5}. When room runs out the tail is cut first, so a capacity of 3 leaves {1, 2, 3}.
int dtAgentCorridor::MergeMovedStart(dtPolyHandle* path, int npath, int maxPath, const dtPolyHandle* visited, int nvisited)
{
    int i, j;
    if (!FindCommon(path, npath, visited, nvisited, true, i, j))
        return npath;
    const int req = nvisited - j;
    const int orig = dtMin(i + 1, npath);
    int size = dtMax(0, npath - orig);
    if (req + size > maxPath)
        size = maxPath - req;
    // The tail has to move before the new front is written over it.
    if (size > 0)
        std::memmove(path + req, path + orig, sizeof(dtPolyHandle) * size_t(size));
    for (int k = 0; k < req && k < maxPath; ++k)
        path[k] = visited[nvisited - 1 - k];
    return dtMin(req, maxPath) + dtMax(size, 0);
}

// Keeps the path up to the joint and appends what was visited after it. {1, 2, 3} with visited {2,
// 6} meets at 2 and becomes {1, 2, 6}.
int dtAgentCorridor::MergeMovedEnd(dtPolyHandle* path, int npath, int maxPath, const dtPolyHandle* visited, int nvisited)
{
    int i, j;
    if (!FindCommon(path, npath, visited, nvisited, false, i, j))
        return npath;
    const int ppos = i + 1;
    const int vpos = j + 1;
    const int count = dtMax(0, dtMin(nvisited - vpos, maxPath - ppos));
    if (count > 0)
        std::memcpy(path + ppos, visited + vpos, sizeof(dtPolyHandle) * size_t(count));
    return ppos + count;
}

// Visited already runs forward from the start, so it is copied in order up to, but not including,
// the joint, which stays in the tail. {1, 2, 3, 4, 5} with visited {1, 6, 4} gives {1, 6, 4, 5}. A
// joint at visited index 0 puts nothing in front and leaves the path alone.
int dtAgentCorridor::MergeShortcutStart(dtPolyHandle* path, int npath, int maxPath, const dtPolyHandle* visited, int nvisited)
{
    int i, j;
    if (!FindCommon(path, npath, visited, nvisited, true, i, j) || j <= 0)
        return npath;
    const int req = dtMin(j, maxPath);
    const int orig = i;
    int size = dtMax(0, npath - orig);
    if (req + size > maxPath)
        size = maxPath - req;
    if (size > 0)
        std::memmove(path + req, path + orig, sizeof(dtPolyHandle) * size_t(size));
    for (int k = 0; k < req; ++k)
        path[k] = visited[k];
    return req + dtMax(size, 0);
}
