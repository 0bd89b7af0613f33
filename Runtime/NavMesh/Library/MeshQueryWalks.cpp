/*
 * Walks from polygon to polygon across the mesh. The two raycasts follow one line and keep no
 * record of visited polygons beyond the path Raycast writes out; SlideAlongSurface and
 * CollectNearbyPolygons spread outwards from the start through a first-in first-out queue, with
 * the tiny pool recording what was seen and from where. FindClosestEdge instead takes the nearest
 * edge first, using the main node pool and the open list. PolygonWallSegments looks at the edges
 * of a single polygon. A walk that uses a pool clears it first, so two such walks on one query
 * must not overlap in time.
 */
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/SearchNodePool.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include <utility>

namespace
{
// A straight walk over convex polygons never enters one twice; on damaged meshes it could loop,
// so it ends after this many polygons.
const int kMaxWalkSteps = 65536;
const int kMaxQueue = 48;

const float* PolyVertex(const dtTile* tile, const dtPolygon& polygon, int i)
{
    return &tile->vertices[polygon.vertexIndexes[i] * 3];
}

int GatherVertices(const dtTile* tile, const dtPolygon& polygon, float* vertices)
{
    for (int i = 0; i < polygon.vertexCount; ++i)
        dtCopy(&vertices[i * 3], PolyVertex(tile, polygon, i));
    return polygon.vertexCount;
}

float AreaCost(const dtAreaFilter* filter, const dtPolygon& polygon)
{
    return filter->areaCost[dtMin<int>(polygon.GetArea(), dtAreaFilter::kAreaCount - 1)];
}

bool HasLinkTo(const dtTile* tile, const dtPolygon& polygon, dtPolyHandle ref)
{
    for (uint32_t i = polygon.firstLink; i != NAV_NULL_LINK; i = tile->links[i].next)
        if (tile->links[i].ref == ref)
            return true;
    return false;
}

// A first-in first-out list of search nodes of fixed capacity.
struct NodeQueue
{
    dtSearchNode* nodes[kMaxQueue];
    int count = 0;

    // A push onto a full queue does nothing, which bounds the walk: polygons behind the dropped
    // node are reached only through others.
    void Push(dtSearchNode* node)
    {
        if (count < kMaxQueue)
            nodes[count++] = node;
    }
    dtSearchNode* PopFront()
    {
        dtSearchNode* front = nodes[0];
        for (int i = 1; i < count; ++i)
            nodes[i - 1] = nodes[i];
        count--;
        return front;
    }
};

// A stretch of an edge in the links' own units, 0 to 255 from the edge's first vertex to its
// second; ref is 0 where it stands for no portal.
struct Interval
{
    int tmin, tmax;
    dtPolyHandle ref;
};

// Keeps the list ordered along the edge by placing the new stretch before the first one that
// starts at or after its end. Adding 100..200 to 0..100 and 200..255 puts it between them. When
// the list is full the new stretch is left out.
void InsertInterval(Interval* list, int& count, int max, int tmin, int tmax, dtPolyHandle ref)
{
    if (count + 1 > max)
        return;
    int index = 0;
    while (index < count && list[index].tmin < tmax)
        index++;
    for (int i = count; i > index; --i)
        list[i] = list[i - 1];
    list[index] = { tmin, tmax, ref };
    count++;
}
}

// On return t is the fraction of the segment covered before a wall, or FLT_MAX when the end is
// reached. hitPos is written only at a wall, and hitNormal stays zero without one. An invalid
// start handle returns before hitNormal is touched.
dtResult dtMeshQuery::Raycast(dtPolyHandle startRef, const float* startPos, const float* endPos, const dtAreaFilter* filter,
    float* t, float* hitPos, float* hitNormal, dtPolyHandle* path, int* pathCount, int maxPath) const
{
    *t = 0.0f;
    if (pathCount != nullptr)
        *pathCount = 0;
    if (startRef == 0 || !m_Mesh->IsValidPolyHandle(startRef))
        return NAV_FAILURE | NAV_INVALID_PARAM;
    dtSet(hitNormal, 0.0f, 0.0f, 0.0f);
    dtResult status = NAV_SUCCESS;
    int n = 0;
    int steps = 0;
    dtPolyHandle current = startRef;
    const float s = 0.003921569f;
    while (current != 0)
    {
        const dtTile* tile;
        const dtPolygon* polygon;
        m_Mesh->ResolvePolyHandleUnchecked(current, &tile, &polygon);
        float vertices[NAV_MAX_POLY_VERTICES * 3];
        const int nv = GatherVertices(tile, *polygon, vertices);
        float tmin, tmax;
        int enterEdge, leaveEdge;
        const bool hit = ClipSegmentByPolygon2D(startPos, endPos, vertices, nv, tmin, tmax, enterEdge, leaveEdge);
        // The segment misses this polygon, so the walk stops with the t and path gathered so far;
        // for the start polygon that is t = 0 and an empty path.
        if (!hit && leaveEdge != -1)
            break;
        *t = dtMax(*t, tmax);
        // A full or null path only sets the status bit. The walk goes on, so t and the hit are the
        // same with or without room for the path.
        if (n < maxPath && path != nullptr)
            path[n++] = current;
        else
            status |= NAV_BUFFER_TOO_SMALL;
        if (leaveEdge == -1)
        {
            *t = FLT_MAX;
            break;
        }
        const float* left = &vertices[leaveEdge * 3];
        const float* right = &vertices[((leaveEdge + 1) % nv) * 3];
        dtPolyHandle next = 0;
        for (uint32_t i = polygon->firstLink; i != NAV_NULL_LINK && next == 0; i = tile->links[i].next)
        {
            const dtPolyLink& link = tile->links[i];
            if (link.edge != leaveEdge)
                continue;
            const dtTile* nextTile;
            const dtPolygon* nextPoly;
            m_Mesh->ResolvePolyHandleUnchecked(link.ref, &nextTile, &nextPoly);
            if (nextPoly->IsOffMeshLink() || (nextPoly->flags & filter->includeFlags) == 0)
                continue;
            // A link that covers the whole edge can be taken at once; only partial links, where
            // one edge can meet several polygons, need the crossing point compared with their
            // span.
            if (link.side == NAV_SIDE_NONE || (link.boundsMin == 0 && link.boundsMax == 255))
            {
                next = link.ref;
                continue;
            }
            int axis;
            // On sides 0 and 4 the span is measured along z, on sides 2 and 6 along x, so one
            // coordinate is enough to place the crossing.
            if (link.side == 0 || link.side == 4)
                axis = 2;
            else if (link.side == 2 || link.side == 6)
                axis = 0;
            else
                continue;
            // The factor s is one part in 255. With the edge running from z = 0 to z = 10, bounds
            // 51 and 102 give 0.2 and 0.4 of it, so a crossing at z = 3 lies between 2 and 4 and
            // takes this link. The swap below is for edges that run towards smaller coordinates.
            float lmin = left[axis] + (right[axis] - left[axis]) * (link.boundsMin * s);
            float lmax = left[axis] + (right[axis] - left[axis]) * (link.boundsMax * s);
            if (lmin > lmax)
                std::swap(lmin, lmax);
            const float at = startPos[axis] + (endPos[axis] - startPos[axis]) * tmax;
            if (at >= lmin && at <= lmax)
                next = link.ref;
        }
        if (next != 0 && ++steps < kMaxWalkSteps)
        {
            current = next;
            continue;
        }
        const float dx = right[0] - left[0];
        const float dz = right[2] - left[2];
        const float length = std::sqrt(dx * dx + dz * dz);
        if (hitPos != nullptr)
        {
            // The segment may pass above or below the mesh, so the hit takes its height from the
            // wall edge instead. An edge of length 4 from height 1 to height 3, hit 1 along, gives
            // 1 + 2 * 1 / 4 = 1.5.
            dtLerp(hitPos, startPos, endPos, *t);
            if (length > 0.0f)
            {
                const float along = (dx / length) * (hitPos[0] - left[0]) + (dz / length) * (hitPos[2] - left[2]);
                hitPos[1] = left[1] + (right[1] - left[1]) * along / length;
            }
        }
        if (length > 0.0f)
            dtSet(hitNormal, dz / length, 0.0f, -dx / length);
        break;
    }
    if (pathCount != nullptr)
        *pathCount = n;
    return status;
}

// Unlike Raycast, reaching the end gives t = 1 and a zero normal, the start polygon is tested
// against the filter too, and hitMask receives the flags of the polygon that blocked the way, or 0
// at an edge without a link. Nothing is written for an invalid start handle.
dtResult dtMeshQuery::RaycastWithCost(dtPolyHandle startRef, const float* startPos, const float* endPos, const dtAreaFilter* filter,
    float* t, float* hitNormal, uint32_t* hitMask, float* pathCost) const
{
    if (startRef == 0 || !m_Mesh->IsValidPolyHandle(startRef))
        return NAV_FAILURE | NAV_INVALID_PARAM;
    *t = 0.0f;
    *hitMask = 0;
    *pathCost = 0.0f;
    dtSet(hitNormal, 0.0f, 0.0f, 0.0f);
    const float d[3] = { endPos[0] - startPos[0], 0.0f, endPos[2] - startPos[2] };
    // With start and end at the same place in the ground plane no edge counts as crossed below, so
    // the division by lengthSqr is not reached, and a passable start polygon gives t = 1 at no
    // cost.
    const float lengthSqr = d[0] * d[0] + d[2] * d[2];
    const float length = std::sqrt(lengthSqr);
    dtPolyHandle current = startRef;
    int steps = 0;
    while (current != 0)
    {
        const dtTile* tile;
        const dtPolygon* polygon;
        m_Mesh->ResolvePolyHandleUnchecked(current, &tile, &polygon);
        if ((polygon->flags & filter->includeFlags) == 0 || (polygon->IsOffMeshLink() && !(polygon->LinkState() & NAV_LINK_ACTIVATED)))
        {
            *hitMask = polygon->flags;
            break;
        }
        float vertices[NAV_MAX_POLY_VERTICES * 3];
        const int nv = GatherVertices(tile, *polygon, vertices);
        for (int i = 0; i < nv; ++i)
            dtSub(&vertices[i * 3], &vertices[i * 3], startPos);
        // Starts at the segment's end, so an edge crossed later than that does not count. The cost
        // added below is length times the share crossed times the area cost: 10 units long, from t
        // = 0.2 to 0.5 at cost 2, adds 10 * 0.3 * 2 = 6.
        float tbest = 1.0f;
        dtPolyHandle neighbour = 0;
        float normal[3] = { 0.0f, 0.0f, 0.0f };
        for (int i = 0, j = nv - 1; i < nv; j = i++)
        {
            const float* vi = &vertices[i * 3];
            const float* vj = &vertices[j * 3];
            const float sj = d[0] * vj[2] - d[2] * vj[0];
            const float si = d[0] * vi[2] - d[2] * vi[0];
            // An edge is left when its corners go from the positive side of the ray to the other.
            // The second half handles a ray through corner vj: a value from 0 to 0.0001 counts as
            // on the line, and the edge is taken if vi is clearly beyond it.
            const bool leaves = (sj > 0.0001f && si <= 0.0f) || (sj >= 0.0f && sj <= 0.0001f && si < -0.0001f);
            if (!leaves)
                continue;
            // The crossing as a share of the segment. For d = (4, 0) and an edge from (2, 1) to
            // (2, -1) in x and z, sj is 4, si is -4 and both dot products are 8, so tc = 64 / 8 /
            // 16 = 0.5.
            const float tc = ((sj * dtDot2D(vi, d) - si * dtDot2D(vj, d)) / (sj - si)) / lengthSqr;
            // When two edges are crossed at the same point, as at a corner, the second is tried
            // only if the first led nowhere, so the ray can pass into a neighbour there instead of
            // ending.
            if (tc < tbest || (tc == tbest && neighbour == 0))
            {
                tbest = tc;
                neighbour = 0;
                for (uint32_t k = polygon->firstLink; k != NAV_NULL_LINK; k = tile->links[k].next)
                    if (tile->links[k].edge == j)
                    {
                        neighbour = tile->links[k].ref;
                        break;
                    }
                // Still as long as the edge; the last crossing's normal is the one kept, and it is
                // normalized once after the loop.
                dtSet(normal, vi[2] - vj[2], 0.0f, vj[0] - vi[0]);
            }
        }
        *pathCost += length * (tbest - *t) * AreaCost(filter, *polygon);
        if (tbest > 0.9999f)
        {
            *t = 1.0f;
            dtSet(hitNormal, 0.0f, 0.0f, 0.0f);
            return NAV_SUCCESS;
        }
        *t = dtMax(0.0f, tbest);
        dtCopy(hitNormal, normal);
        if (++steps >= kMaxWalkSteps)
            break;
        current = neighbour;
    }
    dtNormalize(hitNormal);
    return NAV_SUCCESS;
}

// Finds the reachable point closest to endPos by spreading from the start over passable edges.
// resultPos takes its height from endPos or from a polygon edge, not from the surface, so a caller
// that needs the surface height has to ask for it. visited is the chain of polygons between the
// start and the one that gave the result.
dtResult dtMeshQuery::SlideAlongSurface(dtPolyHandle startRef, const float* startPos, const float* endPos, const dtAreaFilter* filter,
    float* resultPos, dtPolyHandle* visited, int* visitedCount, int maxVisited) const
{
    *visitedCount = 0;
    const dtTile* startTile;
    const dtPolygon* startPoly;
    if (startRef == 0 || m_Mesh->ResolvePolyHandle(startRef, &startTile, &startPoly) != NAV_SUCCESS)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    if (!PassesFilter(*startPoly, filter))
        return NAV_FAILURE;

    m_TinyPool->Clear();
    dtSearchNode* start = m_TinyPool->GetNode(startRef);
    // Plain assignment clears the parent bits along with the flags, which makes this node the root
    // of the chain.
    start->parentAndFlags = NAV_NODE_CLOSED;
    NodeQueue queue;
    queue.Push(start);

    float bestPos[3];
    dtCopy(bestPos, startPos);
    float bestDist = FLT_MAX;
    dtSearchNode* bestNode = nullptr;
    float searchPos[3];
    // Only edges that touch a circle around the midpoint are crossed. For points 4 apart its
    // radius is 2 + 0.001; the small extra keeps it from shrinking to nothing when start and end
    // coincide.
    dtLerp(searchPos, startPos, endPos, 0.5f);
    const float searchRad = dtDistance(startPos, endPos) * 0.5f + 0.001f;
    const float searchRadSqr = searchRad * searchRad;

    while (queue.count > 0)
    {
        dtSearchNode* current = queue.PopFront();
        const dtTile* tile;
        const dtPolygon* polygon;
        m_Mesh->ResolvePolyHandleUnchecked(current->id, &tile, &polygon);
        float vertices[NAV_MAX_POLY_VERTICES * 3];
        const int nv = GatherVertices(tile, *polygon, vertices);
        if (PointInConvexPolygon(endPos, vertices, nv))
        {
            bestNode = current;
            dtCopy(bestPos, endPos);
            break;
        }
        const dtPolyHandle base = m_Mesh->FirstPolyHandleOfTile(tile);
        for (int i = 0, j = nv - 1; i < nv; j = i++)
        {
            enum { kMaxNeighbours = 8 };
            dtPolyHandle neighbours[kMaxNeighbours];
            int neighbourCount = 0;
            // The entry has three forms: the NAV_EXT_LINK bit sends the search to the links, 0
            // means no neighbour, and another value is a polygon of the same tile plus one, so 5
            // is polygon 4.
            const uint16_t edgeNeighbour = polygon->edgeNeighbours[j];
            if (edgeNeighbour & NAV_EXT_LINK)
            {
                for (uint32_t k = polygon->firstLink; k != NAV_NULL_LINK && neighbourCount < kMaxNeighbours; k = tile->links[k].next)
                {
                    const dtPolyLink& link = tile->links[k];
                    if (link.edge != j || link.ref == 0)
                        continue;
                    const dtTile* neighbourTile;
                    const dtPolygon* neighbourPoly;
                    m_Mesh->ResolvePolyHandleUnchecked(link.ref, &neighbourTile, &neighbourPoly);
                    if (PassesFilter(*neighbourPoly, filter))
                        neighbours[neighbourCount++] = link.ref;
                }
            }
            else if (edgeNeighbour != 0 && !polygon->IsOffMeshLink())
            {
                const uint32_t index = edgeNeighbour - 1u;
                if (PassesFilter(tile->polygons[index], filter))
                    neighbours[neighbourCount++] = base | index;
            }
            const float* vj = &vertices[j * 3];
            const float* vi = &vertices[i * 3];
            float tseg;
            const float distance = SquaredDistanceToSegment2D(endPos, vj, vi, tseg);
            if (distance < bestDist)
            {
                dtLerp(bestPos, vj, vi, tseg);
                bestDist = distance;
                bestNode = current;
            }
            for (int k = 0; k < neighbourCount; ++k)
            {
                dtSearchNode* node = m_TinyPool->GetNode(neighbours[k]);
                if (node == nullptr || node->IsClosed())
                    continue;
                // The node is not closed here, so the polygon can still be entered over another
                // edge that is near enough.
                if (SquaredDistanceToSegment2D(searchPos, vj, vi, tseg) > searchRadSqr)
                    continue;
                // Closing on entry to the queue keeps a polygon from being queued twice. It comes
                // before SetParent because the assignment would wipe the parent.
                node->parentAndFlags = NAV_NODE_CLOSED;
                node->SetParent(m_TinyPool->NodeIndexOf(current));
                queue.Push(node);
            }
        }
    }

    dtCopy(resultPos, bestPos);
    dtResult status = NAV_SUCCESS;
    if (bestNode != nullptr)
        *visitedCount = WritePathFromNode(m_TinyPool, bestNode, visited, maxVisited, status);
    return status;
}

// resultParent names, for each result, the polygon it was entered from, 0 for the start. When the
// result buffer is full a status bit is set and the walk still continues.
dtResult dtMeshQuery::CollectNearbyPolygons(dtPolyHandle startRef, const float* centerPos, float radius, const dtAreaFilter* filter,
    dtPolyHandle* resultRef, dtPolyHandle* resultParent, int* resultCount, int maxResult) const
{
    *resultCount = 0;
    if (startRef == 0 || !m_Mesh->IsValidPolyHandle(startRef))
        return NAV_FAILURE | NAV_INVALID_PARAM;
    m_TinyPool->Clear();
    dtSearchNode* start = m_TinyPool->GetNode(startRef);
    start->parentAndFlags = NAV_NODE_CLOSED;
    NodeQueue queue;
    queue.Push(start);

    dtResult status = NAV_SUCCESS;
    int n = 0;
    if (maxResult > 0)
    {
        resultRef[0] = startRef;
        if (resultParent != nullptr)
            resultParent[0] = 0;
        n = 1;
    }
    else
        status |= NAV_BUFFER_TOO_SMALL;
    const float radiusSqr = radius * radius;

    while (queue.count > 0)
    {
        dtSearchNode* current = queue.PopFront();
        const dtTile* tile;
        const dtPolygon* polygon;
        m_Mesh->ResolvePolyHandleUnchecked(current->id, &tile, &polygon);
        for (uint32_t k = polygon->firstLink; k != NAV_NULL_LINK; k = tile->links[k].next)
        {
            const dtPolyHandle neighbourRef = tile->links[k].ref;
            if (neighbourRef == 0)
                continue;
            dtSearchNode* node = m_TinyPool->GetNode(neighbourRef);
            if (node == nullptr || node->IsClosed())
                continue;
            const dtTile* neighbourTile;
            const dtPolygon* neighbourPoly;
            m_Mesh->ResolvePolyHandleUnchecked(neighbourRef, &neighbourTile, &neighbourPoly);
            if (neighbourPoly->IsOffMeshLink() || (neighbourPoly->flags & filter->includeFlags) == 0)
                continue;
            float va[3], vb[3];
            if (NavFailed(PortalEndpoints(current->id, neighbourRef, va, vb, nullptr, nullptr)))
                continue;
            float tseg;
            // The test is on the shared border, not the polygon, so a polygon is considered when
            // the way into it comes within the radius.
            if (SquaredDistanceToSegment2D(centerPos, va, vb, tseg) > radiusSqr)
                continue;
            // Closed before the overlap test, so a polygon turned down for overlap is not tried
            // again from another side.
            node->parentAndFlags = NAV_NODE_CLOSED;
            node->SetParent(m_TinyPool->NodeIndexOf(current));

            float vertices[NAV_MAX_POLY_VERTICES * 3];
            const int nv = GatherVertices(neighbourTile, *neighbourPoly, vertices);
            bool overlap = false;
            for (int r = 0; r < n && !overlap; ++r)
            {
                // A new polygon must not cover a collected one in the ground plane, as a bridge
                // above it would. Results linked to the polygon just left are exempt from the
                // test.
                if (HasLinkTo(tile, *polygon, resultRef[r]))
                    continue;
                const dtTile* otherTile;
                const dtPolygon* otherPoly;
                m_Mesh->ResolvePolyHandleUnchecked(resultRef[r], &otherTile, &otherPoly);
                float other[NAV_MAX_POLY_VERTICES * 3];
                const int no = GatherVertices(otherTile, *otherPoly, other);
                overlap = PolygonsOverlap2D(vertices, nv, other, no);
            }
            if (overlap)
                continue;
            if (n < maxResult)
            {
                resultRef[n] = neighbourRef;
                if (resultParent != nullptr)
                    resultParent[n] = current->id;
                n++;
            }
            else
                status |= NAV_BUFFER_TOO_SMALL;
            queue.Push(node);
        }
    }
    *resultCount = n;
    return status;
}

// An edge inside the tile gives at most one segment; an edge with external links can give several,
// split where neighbours begin and end. A neighbour that fails the filter counts as wall.
dtResult dtMeshQuery::PolygonWallSegments(dtPolyHandle ref, const dtAreaFilter* filter, float* segments, dtPolyHandle* segmentRefs, int* count, int maxSegments) const
{
    *count = 0;
    const dtTile* tile;
    const dtPolygon* polygon;
    if (m_Mesh->ResolvePolyHandle(ref, &tile, &polygon) != NAV_SUCCESS)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    dtResult status = NAV_SUCCESS;
    int n = 0;
    auto store = [&](const float* a, const float* b, dtPolyHandle segmentRef)
    {
        if (n >= maxSegments)
        {
            status |= NAV_BUFFER_TOO_SMALL;
            return;
        }
        dtCopy(&segments[n * 6], a);
        dtCopy(&segments[n * 6 + 3], b);
        if (segmentRefs != nullptr)
            segmentRefs[n] = segmentRef;
        n++;
    };
    const bool storePortals = segmentRefs != nullptr;
    const dtPolyHandle base = m_Mesh->FirstPolyHandleOfTile(tile);
    const int nv = polygon->vertexCount;
    for (int i = 0, j = nv - 1; i < nv; j = i++)
    {
        const float* vj = PolyVertex(tile, *polygon, j);
        const float* vi = PolyVertex(tile, *polygon, i);
        const uint16_t edgeNeighbour = polygon->edgeNeighbours[j];
        if (edgeNeighbour & NAV_EXT_LINK)
        {
            enum { kMaxIntervals = 16 };
            Interval intervals[kMaxIntervals];
            int intervalCount = 0;
            for (uint32_t k = polygon->firstLink; k != NAV_NULL_LINK; k = tile->links[k].next)
            {
                const dtPolyLink& link = tile->links[k];
                if (link.edge != j || link.ref == 0)
                    continue;
                const dtTile* neighbourTile;
                const dtPolygon* neighbourPoly;
                m_Mesh->ResolvePolyHandleUnchecked(link.ref, &neighbourTile, &neighbourPoly);
                if (PassesFilter(*neighbourPoly, filter))
                    InsertInterval(intervals, intervalCount, kMaxIntervals, link.boundsMin, link.boundsMax, link.ref);
            }
            // Two closing stretches at -1..0 and 255..256 let the loop find the gaps at both ends
            // as it finds those between portals. A single portal 64..128 leaves walls 0..64 and
            // 128..255; no portal leaves 0..255, the whole edge.
            InsertInterval(intervals, intervalCount, kMaxIntervals, -1, 0, 0);
            InsertInterval(intervals, intervalCount, kMaxIntervals, 255, 256, 0);
            for (int k = 1; k < intervalCount; ++k)
            {
                // A portal is stored before the wall that precedes it, so segments do not come in
                // order along the edge.
                if (storePortals && intervals[k].ref != 0)
                {
                    float a[3], b[3];
                    dtLerp(a, vj, vi, intervals[k].tmin / 255.0f);
                    dtLerp(b, vj, vi, intervals[k].tmax / 255.0f);
                    store(a, b, intervals[k].ref);
                }
                const int wallMin = intervals[k - 1].tmax;
                const int wallMax = intervals[k].tmin;
                if (wallMin != wallMax)
                {
                    float a[3], b[3];
                    dtLerp(a, vj, vi, wallMin / 255.0f);
                    dtLerp(b, vj, vi, wallMax / 255.0f);
                    store(a, b, 0);
                }
            }
            continue;
        }
        dtPolyHandle neighbourRef = 0;
        if (edgeNeighbour != 0 && !polygon->IsOffMeshLink())
        {
            const uint32_t index = edgeNeighbour - 1u;
            if (PassesFilter(tile->polygons[index], filter))
                neighbourRef = base | index;
        }
        if (neighbourRef != 0 && !storePortals)
            continue;
        store(vj, vi, neighbourRef);
    }
    *count = n;
    return status;
}

// A node's total is the distance to the edge it was entered by, and pos[0] is that edge's number
// in the parent polygon. The first popped node that is a wall or a blocked polygon is the answer.
// hitMask gets the blocking polygon's flags, or 0 for a wall.
dtResult dtMeshQuery::FindClosestEdge(dtPolyHandle startRef, const float* centerPos, const dtAreaFilter* filter, float* hitPos, float* hitNormal, uint32_t* hitMask) const
{
    if (startRef == 0 || !m_Mesh->IsValidPolyHandle(startRef))
        return NAV_FAILURE;
    m_NodePool->Clear();
    m_OpenList->Clear();

    auto relax = [&](dtPolyHandle ref, float distance, dtSearchNode* parent, int edge)
    {
        dtSearchNode* node = m_NodePool->FindNode(ref);
        if (node != nullptr)
        {
            if (node->IsClosed() || node->total <= distance)
                return;
            node->total = distance;
            node->SetParent(m_NodePool->NodeIndexOf(parent));
            node->pos[0] = float(edge);
            m_OpenList->Modify(node);
            return;
        }
        node = m_NodePool->GetNode(ref);
        if (node == nullptr)
            return;
        node->total = distance;
        node->SetParent(m_NodePool->NodeIndexOf(parent));
        node->pos[0] = float(edge);
        node->parentAndFlags |= NAV_NODE_OPEN;
        m_OpenList->Push(node);
    };
    // The start has edge -1, which GetEdge refuses, so a start polygon that fails the filter ends
    // in NAV_FAILURE below.
    relax(startRef, 0.0f, nullptr, -1);

    while (!m_OpenList->Empty())
    {
        dtSearchNode* best = m_OpenList->Pop();
        best->parentAndFlags = (best->parentAndFlags & ~NAV_NODE_OPEN) | NAV_NODE_CLOSED;
        // Edges without a link lead to handle 0, so walls share one node; relax keeps the nearest
        // of them in it.
        bool end = best->id == 0;
        uint32_t mask = 0;
        const dtTile* tile = nullptr;
        const dtPolygon* polygon = nullptr;
        if (!end)
        {
            m_Mesh->ResolvePolyHandleUnchecked(best->id, &tile, &polygon);
            if ((polygon->flags & filter->includeFlags) == 0 || (polygon->IsOffMeshLink() && !(polygon->LinkState() & NAV_LINK_ACTIVATED)))
            {
                end = true;
                mask = polygon->flags;
            }
        }
        if (end)
        {
            const dtSearchNode* parent = m_NodePool->NodeAtIndex(best->Parent());
            float va[3], vb[3];
            if (parent == nullptr || !GetEdge(parent->id, int(best->pos[0]), va, vb))
                return NAV_FAILURE;
            float s;
            SquaredDistanceToSegment2D(centerPos, va, vb, s);
            dtLerp(hitPos, va, vb, s);
            const float dx = vb[0] - va[0];
            const float dz = vb[2] - va[2];
            const float length = std::sqrt(dx * dx + dz * dz);
            if (length > 0.0f)
                dtSet(hitNormal, dz / length, 0.0f, -dx / length);
            else
                dtSet(hitNormal, 0.0f, 0.0f, 0.0f);
            *hitMask = mask;
            return NAV_SUCCESS;
        }

        dtPolyHandle neighbours[NAV_MAX_POLY_VERTICES] = {};
        for (uint32_t k = polygon->firstLink; k != NAV_NULL_LINK; k = tile->links[k].next)
            if (tile->links[k].edge < polygon->vertexCount)
                neighbours[tile->links[k].edge] = tile->links[k].ref;
        for (int v = 0; v < polygon->vertexCount; ++v)
        {
            const dtSearchNode* existing = m_NodePool->FindNode(neighbours[v]);
            if (existing != nullptr && existing->IsClosed())
                continue;
            const float* va = PolyVertex(tile, *polygon, v);
            const float* vb = PolyVertex(tile, *polygon, (v + 1) % polygon->vertexCount);
            float s, closest[3];
            SquaredDistanceToSegment2D(centerPos, va, vb, s);
            dtLerp(closest, va, vb, s);
            relax(neighbours[v], dtDistance(centerPos, closest), best, v);
        }
    }
    // The list ran empty without a wall or blocked polygon: hitPos, hitNormal and hitMask stay as
    // the caller passed them.
    return NAV_SUCCESS;
}
