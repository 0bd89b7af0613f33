/*
 * Runs an A* search over the polygons of a tiled navigation mesh, in slices if the caller wants,
 * and hands back the polygons from start to goal. A search goes through BeginPathSearch, then
 * ContinuePathSearch until it stops reporting progress, then one of the two finish calls, which
 * read the path out and wipe the search state. Between calls that state lives in m_Search,
 * m_NodePool and m_OpenList, so one query object carries one search at a time. The portal
 * functions give the segment shared by two linked polygons; the search uses it to place its nodes,
 * and PortalEndpoints offers it by handle.
 */
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/NavMemory.h"
#include "Runtime/NavMesh/Library/OutlineDistances.h"
#include "Runtime/NavMesh/Library/SearchNodePool.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include <cstring>
#include <new>

namespace
{
// Keeps the estimate a little under the straight-line distance: 100 units to the goal count as
// 99.9, so at a cost of 1 per unit rounding does not push the estimate above the real remainder.
const float kHeuristicScale = 0.999f;

// Vertices are packed as three floats each, so vertex index 7 starts at float 21. i must be below
// the polygon's vertex count.
const float* PolyVertex(const dtTile* tile, const dtPolygon& polygon, int i)
{
    return &tile->vertices[polygon.vertexIndexes[i] * 3];
}

// Where the search enters a polygon through the portal from left to right, coming from a node
// at from: the nearest portal point, kept off the portal's ends.
inline void PortalEntry(const float* left, const float* right, const float* from, float* pos)
{
    float edge[3];
    dtSub(edge, right, left);
    const float lengthSqr = dtLengthSqr(edge);
    // A portal shorter than about 0.01 units has no usable direction, and dividing by its squared
    // length could blow up. Off-mesh links give left equal to right and so land exactly on their
    // end point through the else branch.
    if (lengthSqr > 0.0001f)
    {
        float toParent[3];
        dtSub(toParent, from, left);
        // t is the projection of from onto the portal. On a portal 10 units long a node far beyond
        // the left end gives a negative t, which becomes 0.05, so the entry lies 0.5 units in from
        // the corner.
        const float t = dtClamp(dtDot(edge, toParent) / lengthSqr, 0.05f, 0.95f);
        dtMad(pos, left, edge, t);
    }
    else
        dtCopy(pos, left);
}

// PortalOfLink from a ground polygon (its search copy) to a ground polygon.
inline dtResult GroundPortal(const float* vertices, const dtSearchPolygon& from, const dtSearchLink& link, float* left, float* right)
{
    const int count = from.vertexCount;
    if (link.edge >= count)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    const float* va = &vertices[from.vertexIndexes[link.edge] * 3];
    // The last edge wraps round: with 5 vertices, edge 4 runs from vertex 4 to vertex 0.
    const float* vb = &vertices[from.vertexIndexes[link.edge + 1 < count ? link.edge + 1 : 0] * 3];
    dtCopy(left, va);
    dtCopy(right, vb);
    // Only a link across a tile side can cover part of an edge. Links inside the tile, and those
    // with the full range 0 to 255, keep both end vertices exactly and skip the interpolation.
    if (link.side != NAV_SIDE_NONE && link.side != dtSearchLink::kInternal && !(link.boundsMin == 0 && link.boundsMax == 255))
    {
        // The factor turns a byte into a fraction of the edge: bounds 51 and 204 give 0.2 and 0.8,
        // the middle three fifths. It is rounded slightly above 1/255, so the clamps keep the
        // result between va and vb.
        const float s = 0.003921569f;
        dtLerp(left, va, vb, dtMax(link.boundsMin * s, 0.0f));
        dtLerp(right, va, vb, dtMin(link.boundsMax * s, 1.0f));
    }
    return NAV_SUCCESS;
}

// Walks the polygon's chain through the tile's link array and returns the first match, or null if
// the two are not linked. Several links can lead to the same neighbour, so chain order decides
// which portal the callers get.
const dtPolyLink* FindLinkTo(const dtTile* tile, const dtPolygon& polygon, dtPolyHandle ref)
{
    for (uint32_t i = polygon.firstLink; i != NAV_NULL_LINK; i = tile->links[i].next)
        if (tile->links[i].ref == ref)
            return &tile->links[i];
    return nullptr;
}
}

dtMeshQuery* dtMeshQuery::Create(const dtTiledMesh* mesh, int maxNodes)
{
    // Refuses a node count that is not positive or that reaches 0xFFFF, before anything is
    // allocated.
    if (maxNodes < 1 || maxNodes >= 0xFFFF)
        return nullptr;
    void* memory = dtAllocate(sizeof(dtMeshQuery));
    if (memory == nullptr)
        return nullptr;
    dtMeshQuery* query = new (memory) dtMeshQuery();
    query->m_Mesh = mesh;
    query->m_TinyPool = dtSearchNodePool::Create(64, 32);
    // The second argument is a power of two near a quarter of the node count: 1000 nodes give 250,
    // rounded up to 256. The inner dtMax keeps it at 1 or more when maxNodes is below 4.
    query->m_NodePool = dtSearchNodePool::Create(maxNodes, int(dtNextPowerOfTwo(unsigned(dtMax(1, maxNodes / 4)))));
    query->m_OpenList = dtSearchHeap::Create(maxNodes);
    if (query->m_TinyPool == nullptr || query->m_NodePool == nullptr || query->m_OpenList == nullptr)
    {
        // At least one of the three members is null here and the destructor passes all of them on,
        // so the Destroy functions of the pool and the heap have to accept null.
        Destroy(query);
        return nullptr;
    }
    // Without the table (out of memory) the pool finds nodes through its hash alone.
    if (mesh != nullptr)
        query->m_NodePool->IndexPolygonsOf(*mesh);
    return query;
}

void dtMeshQuery::Destroy(dtMeshQuery* query)
{
    if (query == nullptr)
        return;
    // The object was built with placement new in memory from dtAllocate, so it is torn down by an
    // explicit destructor call and dtFree; a plain delete would not match.
    query->~dtMeshQuery();
    dtFree(query);
}

dtMeshQuery::~dtMeshQuery()
{
    dtSearchNodePool::Destroy(m_TinyPool);
    dtSearchNodePool::Destroy(m_NodePool);
    dtSearchHeap::Destroy(m_OpenList);
}

void dtMeshQuery::ClearSearchState()
{
    // Zeroing the bytes works only while m_Search holds plain data. A member with its own
    // constructor or destructor would be corrupted here.
    std::memset(&m_Search, 0, sizeof(m_Search));
}

// One shared flag bit is enough to pass, and a polygon with no flags at all never does. Off-mesh
// links must also be activated, so switching one off closes it whatever its flags are. The search
// repeats this test on its copied flags, and the two must agree.
bool dtMeshQuery::PassesFilter(const dtPolygon& polygon, const dtAreaFilter* filter)
{
    if ((polygon.flags & filter->includeFlags) == 0)
        return false;
    return !polygon.IsOffMeshLink() || (polygon.LinkState() & NAV_LINK_ACTIVATED) != 0;
}

float dtMeshQuery::CostPerUnit(const dtTile* tile, const dtPolygon& polygon, const dtAreaFilter* filter) const
{
    if (polygon.IsOffMeshLink() && (polygon.LinkState() & NAV_LINK_HAS_COST))
    {
        // The record is found from the polygon's position in the tile: polygon 43 with
        // firstOffMeshPolygon 40 reads record 3. This needs a reference into tile->polygons
        // itself; a copy of the polygon would give a meaningless index.
        const int64_t index = int64_t(&polygon - tile->polygons) - tile->header->firstOffMeshPolygon;
        if (index >= 0 && index < tile->header->offMeshCount)
            return tile->offMeshRecords[index].costOverride;
    }
    // Areas above the filter's range share its last cost.
    return filter->areaCost[dtMin<int>(polygon.GetArea(), dtAreaFilter::kAreaCount - 1)];
}

// Stores the request and seeds the open list with the start polygon. Only the filter's pointer is
// kept, so the filter must outlive the search and stay unchanged, while both positions are copied.
dtResult dtMeshQuery::BeginPathSearch(dtPolyHandle startRef, dtPolyHandle endRef, const float* startPos, const float* endPos, const dtAreaFilter* filter)
{
    ClearSearchState();
    // Set before the checks, so that each early failure return leaves the search marked as failed
    // and a later finish call reports failure as well.
    m_Search.status = NAV_FAILURE;
    m_Search.startRef = startRef;
    m_Search.endRef = endRef;
    dtCopy(m_Search.startPos, startPos);
    dtCopy(m_Search.endPos, endPos);
    m_Search.filter = filter;

    const dtTile* tile;
    const dtPolygon* polygon;
    if (startRef == 0 || endRef == 0 || !m_Mesh->IsValidPolyHandle(endRef) || m_Mesh->ResolvePolyHandle(startRef, &tile, &polygon) != NAV_SUCCESS)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    if (!PassesFilter(*polygon, filter))
        return NAV_FAILURE;
    // No node is created for this case; ReadOutPath recognises equal handles and writes the single
    // polygon itself.
    if (startRef == endRef)
    {
        m_Search.status = NAV_SUCCESS;
        return m_Search.status;
    }

    // Nodes and heap entries of an earlier search would otherwise count as already reached and
    // carry its costs into this one.
    m_NodePool->Clear();
    m_OpenList->Clear();
    dtSearchNode* start = m_NodePool->GetNode(startRef);
    float closest[3];
    ClosestPointOnPolygon(startRef, endPos, closest);
    dtCopy(start->pos, startPos);
    start->cost = 0.0f;
    // The estimate is measured from the point of the start polygon nearest the goal, not from
    // startPos. It is stored in heuristic as well, because total changes with the cost while the
    // estimate of a polygon does not.
    start->total = dtDistance(endPos, closest) * kHeuristicScale;
    start->heuristic = start->total;
    start->id = startRef;
    // The parent bits stay 0, which means no parent; this ends the walk back from any node.
    start->parentAndFlags = NAV_NODE_OPEN;
    m_OpenList->Push(start);
    m_Search.lastBestNode = start;
    m_Search.lastBestNodeCost = start->total;
    m_Search.status = NAV_IN_PROGRESS;
    return m_Search.status;
}

// Expands at most maxIter polygons, cheapest total first, and returns NAV_IN_PROGRESS while open
// nodes remain and the goal has not been popped. Calling it again resumes from the saved state;
// once the search has ended it returns the stored status and does no work.
dtResult dtMeshQuery::ContinuePathSearch(int maxIter, int* doneIters)
{
    int iterations = 0;
    if (doneIters != nullptr)
        *doneIters = 0;
    if (!NavInProgress(m_Search.status))
        return m_Search.status;
    // The mesh may have changed since the last slice, so both ends are checked again before any
    // node is expanded.
    if (!m_Mesh->IsValidPolyHandle(m_Search.startRef) || !m_Mesh->IsValidPolyHandle(m_Search.endRef))
    {
        m_Search.status = NAV_FAILURE;
        return m_Search.status;
    }
    const dtAreaFilter* filter = m_Search.filter;
    const dtPolyHandle endRef = m_Search.endRef;
    float endPos[3];
    dtCopy(endPos, m_Search.endPos);
    dtSearchNodePool* pool = m_NodePool;
    dtSearchHeap* openList = m_OpenList;
    // Handles of one tile share every bit above the polygon index.
    const uint32_t polyBits = m_Mesh->GetPolyBits();
    // Cuts the polygon index out of a handle: with 10 polygon bits the mask is 0x3FF.
    const uint32_t polyMask = (1u << polyBits) - 1;
    // Without a height query a flat polygon's heuristic needs only its outline.
    const bool flatGoals = m_HeightQuery == nullptr;
    dtResult status = m_Search.status;
    dtSearchNode* lastBestNode = m_Search.lastBestNode;
    float lastBestNodeCost = m_Search.lastBestNodeCost;
    // The loop works on local copies of the status and the best node, so a return after they
    // change must call this first or the next slice and the finish calls see old values.
    auto keep = [&]()
    {
        m_Search.status = status;
        m_Search.lastBestNode = lastBestNode;
        m_Search.lastBestNodeCost = lastBestNodeCost;
    };
    while (iterations < maxIter && !openList->Empty())
    {
        iterations++;
        dtSearchNode* best = openList->Pop();
        best->parentAndFlags = (best->parentAndFlags & ~NAV_NODE_OPEN) | NAV_NODE_CLOSED;
        const dtPolyHandle bestRef = best->id;
        // The goal counts as found only when it is popped, not when a neighbour first reaches it.
        // Until then a cheaper way in can still replace its parent.
        if (bestRef == endRef)
        {
            lastBestNode = best;
            status = NAV_SUCCESS | (status & NAV_STATUS_DETAIL_MASK);
            keep();
            if (doneIters != nullptr)
                *doneIters = iterations;
            return status;
        }
        const dtTile* bestTile;
        const dtPolygon* bestPoly;
        // The parent is skipped among the neighbours below, so the search does not step straight
        // back. It is also checked for validity, since its tile may have gone between slices.
        dtPolyHandle parentRef = 0;
        bool resolved = m_Mesh->ResolvePolyHandle(bestRef, &bestTile, &bestPoly) == NAV_SUCCESS;
        if (resolved && best->Parent() != 0)
        {
            parentRef = pool->NodeAtIndex(best->Parent())->id;
            resolved = m_Mesh->IsValidPolyHandle(parentRef);
        }
        if (!resolved)
        {
            status = NAV_FAILURE;
            keep();
            if (doneIters != nullptr)
                *doneIters = iterations;
            return status;
        }

        const uint32_t bestIndex = pool->NodeIndexOf(best);
        const dtSearchPolygon* bestSearch = bestTile->searchPolygons != nullptr ? &bestTile->searchPolygons[bestRef & polyMask] : nullptr;
        // The leg from best's entry point to the next one crosses best, so it is priced by best's
        // area. The low six bits of areaAndType hold the area. Off-mesh links go through
        // CostPerUnit because they may carry a cost of their own.
        const float bestCostPerUnit = bestSearch != nullptr && !bestSearch->IsOffMeshLink()
            ? filter->areaCost[dtMin<int>(bestSearch->areaAndType & 0x3F, dtAreaFilter::kAreaCount - 1)]
            : CostPerUnit(bestTile, *bestPoly, filter);

        // Parent best, closed cleared, open set: an open node moves up in the heap.
        auto open = [&](dtSearchNode* node, float cost, float total)
        {
            // Read before the flags are overwritten on the next line. A closed node is no longer
            // in the heap and has to be pushed again, while an open one is already there and only
            // needs moving.
            const bool wasOpen = node->IsOpen();
            node->parentAndFlags = (bestIndex & NAV_NODE_PARENT_MASK) | NAV_NODE_OPEN;
            node->cost = cost;
            node->total = total;
            if (wasOpen)
                openList->Modify(node);
            else
                openList->Push(node);
        };
        // One neighbour through one link; portal(left, right) gives the link's portal. False
        // when the portal fails and the search stops.
        auto relax = [&](dtPolyHandle neighbourRef, const dtTile* neighbourTile, uint32_t neighbourIndex, auto&& portal) -> bool
        {
            const dtSearchPolygon* neighbourSearch = neighbourTile->searchPolygons != nullptr ? &neighbourTile->searchPolygons[neighbourIndex] : nullptr;
            if (neighbourSearch != nullptr)
            {
                if ((neighbourSearch->flags & filter->includeFlags) == 0)
                    return true;
                // The flags come from the search copy, but the activation state is read from the
                // tile's polygon.
                if (neighbourSearch->IsOffMeshLink() && (neighbourTile->polygons[neighbourIndex].LinkState() & NAV_LINK_ACTIVATED) == 0)
                    return true;
            }
            else if (!PassesFilter(neighbourTile->polygons[neighbourIndex], filter))
                return true;
            dtSearchNode* node = pool->GetNode(neighbourRef);
            // A full pool only drops this neighbour. The search goes on with the nodes it has, and
            // the flag travels in the status detail up to the caller.
            if (node == nullptr)
            {
                status |= NAV_OUT_OF_NODES;
                return true;
            }
            // A node gets its position when first reached and keeps it, even when a better parent
            // is found later. That is why its stored heuristic can be reused and why totals from
            // different parents compare fairly.
            const bool reached = (node->parentAndFlags & (NAV_NODE_OPEN | NAV_NODE_CLOSED)) != 0;
            if (!reached)
            {
                float left[3], right[3];
                if (NavFailed(portal(left, right)))
                    return false;
                PortalEntry(left, right, best->pos, node->pos);
            }

            // With best at cost 10, a step of 4 units and an area cost of 2, the neighbour costs
            // 18.
            float cost = best->cost + dtDistance(best->pos, node->pos) * bestCostPerUnit;
            float heuristic;
            if (neighbourRef == endRef)
            {
                // The goal also pays for the last stretch from its entry point to endPos, at its
                // own area's rate. With nothing left to estimate, its total is the full cost of
                // the route: 18 plus 3 units at cost 1 gives 21.
                cost += dtDistance(endPos, node->pos) * CostPerUnit(neighbourTile, neighbourTile->polygons[neighbourIndex], filter);
                heuristic = 0.0f;
            }
            else if (reached)
                heuristic = node->heuristic;
            else
            {
                if (neighbourSearch != nullptr)
                    heuristic = GoalDistanceForSearch(neighbourTile, neighbourIndex, neighbourRef, endPos) * kHeuristicScale;
                else
                {
                    float closest[3];
                    ClosestPointOnResolved(neighbourTile, neighbourTile->polygons[neighbourIndex], neighbourRef, endPos, closest);
                    heuristic = dtDistance(endPos, closest) * kHeuristicScale;
                }
                node->heuristic = heuristic;
            }
            // Remembers the node estimated nearest the goal, whether or not this route improves
            // it. If the goal cannot be reached, the path is read out to this node.
            if (heuristic < lastBestNodeCost)
            {
                lastBestNodeCost = heuristic;
                lastBestNode = node;
            }
            const float total = cost + heuristic;
            // On a tie the earlier parent stays, which also avoids reopening nodes for no gain.
            if (reached && total >= node->total)
                return true;
            open(node, cost, total);
            return true;
        };
        // The neighbour's slot and polygon index: a handle of best's tile shares every bit above
        // the polygon index with best's.
        auto locate = [&](dtPolyHandle neighbourRef, const dtTile*& neighbourTile, uint32_t& neighbourIndex)
        {
            // With 10 polygon bits, handles 0x1403 and 0x1405 both shift down to 5, so they share
            // a tile and the mesh lookup can be skipped.
            if ((neighbourRef >> polyBits) == (bestRef >> polyBits))
            {
                neighbourTile = bestTile;
                neighbourIndex = neighbourRef & polyMask;
                return;
            }
            const dtPolygon* neighbourPoly;
            // No validity check is made here, so a link's handle must refer to a tile that is
            // present. Zero handles are filtered out before this call.
            m_Mesh->ResolvePolyHandleUnchecked(neighbourRef, &neighbourTile, &neighbourPoly);
            neighbourIndex = uint32_t(neighbourPoly - neighbourTile->polygons);
        };

        bool stopped = false;
        if (bestSearch != nullptr)
        {
            // The search's copies: a link from a ground polygon to a ground polygon of its own
            // tile (not the goal) takes the short way here; the others go through relax.
            const dtSearchPolygon* copies = bestTile->searchPolygons;
            const dtSearchLink* overflow = bestTile->searchOverflow;
            const float* vertices = bestTile->vertices;
            const uint32_t includeFlags = filter->includeFlags;
            uint32_t entryCount;
            // The entries are indexed by polygon within best's tile. An index at or past
            // entryCount has no entry and goes through relax, so a count of 0 sends every link
            // that way.
            uint32_t* entries = pool->DirectEntriesOfTile(bestRef, entryCount);
            const int linkCount = bestSearch->linkCount;
            const dtSearchLink* next = bestSearch->links;
            for (int k = 0; k < linkCount; ++k)
            {
                // The first kInlineLinks links sit in the polygon itself. Link k beyond them is at
                // overflow[firstOverflow + k - kInlineLinks], so next jumps once and then runs on.
                if (k == dtSearchPolygon::kInlineLinks)
                    next = &overflow[bestSearch->firstOverflow];
                const dtSearchLink link = *next++;
                const dtPolyHandle ref = link.ref;
                const uint32_t index = ref & polyMask;
                // The goal is kept off the short way because its cost includes the final stretch
                // to endPos, which only relax adds.
                if (link.side != dtSearchLink::kInternal || ref == endRef || index >= entryCount)
                {
                    if (ref == 0 || ref == parentRef)
                        continue;
                    const dtTile* neighbourTile;
                    uint32_t neighbourIndex;
                    locate(ref, neighbourTile, neighbourIndex);
                    // PortalOfLink on the search's copies.
                    const bool carryOn = relax(ref, neighbourTile, neighbourIndex, [&](float* left, float* right) -> dtResult
                    {
                        if (bestSearch->IsOffMeshLink())
                        {
                            dtCopy(left, &vertices[bestSearch->vertexIndexes[link.edge & 1] * 3]);
                            dtCopy(right, left);
                            return NAV_SUCCESS;
                        }
                        const dtSearchPolygon* to = neighbourTile->searchPolygons != nullptr ? &neighbourTile->searchPolygons[neighbourIndex] : nullptr;
                        // Towards an off-mesh link, edge does not name an edge of best: it picks
                        // the vertex of the link polygon where the two meet, and 0xFF means there
                        // is none. PortalOfLink gets the same point by searching the link back.
                        if (to != nullptr ? to->IsOffMeshLink() : neighbourTile->polygons[neighbourIndex].IsOffMeshLink())
                        {
                            if (link.edge == 0xFF)
                                return NAV_FAILURE | NAV_INVALID_PARAM;
                            dtCopy(left, &neighbourTile->vertices[neighbourTile->polygons[neighbourIndex].vertexIndexes[link.edge] * 3]);
                            dtCopy(right, left);
                            return NAV_SUCCESS;
                        }
                        return GroundPortal(vertices, *bestSearch, link, left, right);
                    });
                    if (!carryOn)
                    {
                        stopped = true;
                        break;
                    }
                    continue;
                }
                if (ref == parentRef || (copies[index].flags & includeFlags) == 0)
                    continue;
                dtSearchNode* node = pool->GetNodeAt(entries[index], ref);
                if (node == nullptr)
                {
                    status |= NAV_OUT_OF_NODES;
                    continue;
                }
                if ((node->parentAndFlags & (NAV_NODE_OPEN | NAV_NODE_CLOSED)) != 0)
                {
                    // Reached before: relax's steps for a reached node, the heuristic its own.
                    const float heuristic = node->heuristic;
                    if (heuristic < lastBestNodeCost)
                    {
                        lastBestNodeCost = heuristic;
                        lastBestNode = node;
                    }
                    const float cost = best->cost + dtDistance(best->pos, node->pos) * bestCostPerUnit;
                    const float total = cost + heuristic;
                    // Written as a negated comparison to match relax: a NaN total fails the >=
                    // test in both places and is opened in both.
                    if (!(total >= node->total))
                        open(node, cost, total);
                    continue;
                }
                // First reached: relax's steps for a new node.
                float left[3], right[3];
                if (NavFailed(GroundPortal(vertices, *bestSearch, link, left, right)))
                {
                    stopped = true;
                    break;
                }
                PortalEntry(left, right, best->pos, node->pos);
                const float cost = best->cost + dtDistance(best->pos, node->pos) * bestCostPerUnit;
                float distance;
                // The outline shortcut needs a flat polygon and no height query. If it does not
                // apply, or FlatGoalDistance returns false, GoalDistanceForSearch supplies the
                // distance, so distance is set on either route.
                if (!flatGoals || !(copies[index].shape & dtSearchPolygon::kFlat)
                    || !FlatGoalDistance(vertices, copies[index].vertexIndexes, copies[index].vertexCount, endPos, distance))
                    distance = GoalDistanceForSearch(bestTile, index, ref, endPos);
                const float heuristic = distance * kHeuristicScale;
                node->heuristic = heuristic;
                if (heuristic < lastBestNodeCost)
                {
                    lastBestNodeCost = heuristic;
                    lastBestNode = node;
                }
                // A node reached for the first time has no earlier total to beat, so it is opened
                // without a comparison.
                open(node, cost, cost + heuristic);
            }
        }
        else
        {
            const dtPolyLink* links = bestTile->links;
            for (uint32_t i = bestPoly->firstLink; i != NAV_NULL_LINK && !stopped; i = links[i].next)
            {
                const dtPolyLink& link = links[i];
                if (link.ref == 0 || link.ref == parentRef)
                    continue;
                const dtTile* neighbourTile;
                uint32_t neighbourIndex;
                locate(link.ref, neighbourTile, neighbourIndex);
                // The first link to a polygon not reached yet is the first of this polygon's links to it.
                stopped = !relax(link.ref, neighbourTile, neighbourIndex, [&](float* left, float* right)
                {
                    return PortalOfLink(bestTile, *bestPoly, bestRef, link, neighbourTile, neighbourTile->polygons[neighbourIndex], left, right);
                });
            }
        }
        if (stopped)
        {
            keep();
            return NAV_FAILURE;
        }
    }
    // Running out of open nodes also counts as success, even if the goal was never reached;
    // FinishPathSearch tells the cases apart by the last best node. If only maxIter ended the
    // loop, the status stays in progress.
    if (openList->Empty())
        status = NAV_SUCCESS | (status & NAV_STATUS_DETAIL_MASK);
    keep();
    if (doneIters != nullptr)
        *doneIters = iterations;
    return status;
}

// Turns the parent chain round in place and then walks it from the start. For A, B, C with C as
// node, C loses its parent, B points to C and A to B, so the path is written as A, B, C. If
// maxPath is 2, the start end A, B is kept. node must not be null, and the search cannot go on
// afterwards because its tree has been rewritten.
int dtMeshQuery::WritePathFromNode(dtSearchNodePool* pool, dtSearchNode* node, dtPolyHandle* path, int maxPath, dtResult& status)
{
    dtSearchNode* previous = nullptr;
    do
    {
        // The old parent must be fetched before SetParent overwrites it, or the rest of the chain
        // is lost.
        dtSearchNode* next = pool->NodeAtIndex(node->Parent());
        node->SetParent(pool->NodeIndexOf(previous));
        previous = node;
        node = next;
    } while (node != nullptr);

    int count = 0;
    for (node = previous; node != nullptr && maxPath > 0; node = pool->NodeAtIndex(node->Parent()))
    {
        path[count++] = node->id;
        if (count >= maxPath)
        {
            status |= NAV_BUFFER_TOO_SMALL;
            break;
        }
    }
    return count;
}

// Common end of both finish calls. It reports success with the detail flags collected on the way,
// and clears m_Search last, since the handles are still needed to choose the case.
dtResult dtMeshQuery::ReadOutPath(dtSearchNode* node, dtResult status, dtPolyHandle* path, int* pathCount, int maxPath)
{
    int count = 0;
    if (m_Search.startRef == m_Search.endRef)
    {
        if (maxPath > 0)
            path[count++] = m_Search.startRef;
    }
    else if (node != nullptr)
        count = WritePathFromNode(m_NodePool, node, path, maxPath, status);
    ClearSearchState();
    *pathCount = count;
    return NAV_SUCCESS | (status & NAV_STATUS_DETAIL_MASK);
}

// May be called before the search has ended; the path then leads to the node nearest the goal so
// far.
dtResult dtMeshQuery::FinishPathSearch(dtPolyHandle* path, int* pathCount, int maxPath)
{
    *pathCount = 0;
    if (NavFailed(m_Search.status))
    {
        ClearSearchState();
        return NAV_FAILURE;
    }
    dtResult status = m_Search.status;
    // Any end other than the goal is marked as partial. Equal start and goal never built a node,
    // so that case is left out.
    if (m_Search.startRef != m_Search.endRef && m_Search.lastBestNode != nullptr && m_Search.lastBestNode->id != m_Search.endRef)
        status |= NAV_PARTIAL_RESULT;
    return ReadOutPath(m_Search.lastBestNode, status, path, pathCount, maxPath);
}

dtResult dtMeshQuery::FinishPartialPathSearch(const dtPolyHandle* existing, int existingCount, dtPolyHandle* path, int* pathCount, int maxPath)
{
    *pathCount = 0;
    if (existingCount <= 0)
        return NAV_FAILURE;
    if (NavFailed(m_Search.status))
    {
        ClearSearchState();
        return NAV_FAILURE;
    }
    dtSearchNode* node = nullptr;
    if (m_Search.startRef != m_Search.endRef)
    {
        // Searches the existing path from its far end for a polygon this search has a node for.
        // With existing 10, 11, 12 and nodes only for 10 and 11, the new path ends at 11.
        for (int i = existingCount - 1; i >= 0 && node == nullptr; --i)
            node = m_NodePool->FindNode(existing[i]);
        if (node == nullptr)
            return NAV_FAILURE;
    }
    return ReadOutPath(node, m_Search.status, path, pathCount, maxPath);
}

// Both polygons must already be resolved from their handles. The portal follows the direction of
// travel, from one of from's own links, and polygons without such a link give an invalid-parameter
// failure.
dtResult dtMeshQuery::PortalOnResolved(const dtTile* fromTile, const dtPolygon& from, dtPolyHandle fromRef,
    const dtTile* toTile, const dtPolygon& to, dtPolyHandle toRef, float* left, float* right) const
{
    const dtPolyLink* link = FindLinkTo(fromTile, from, toRef);
    if (link == nullptr)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    return PortalOfLink(fromTile, from, fromRef, *link, toTile, to, left, right);
}

// The portal through a link already found: the first of from's links to its neighbour.
dtResult dtMeshQuery::PortalOfLink(const dtTile* fromTile, const dtPolygon& from, dtPolyHandle fromRef, const dtPolyLink& link,
    const dtTile* toTile, const dtPolygon& to, float* left, float* right) const
{
    if (from.IsOffMeshLink())
    {
        // An off-mesh link has two end vertices, and the low bit of edge picks the one that
        // touches the neighbour. Left and right are the same point.
        dtCopy(left, PolyVertex(fromTile, from, link.edge & 1));
        dtCopy(right, left);
        return NAV_SUCCESS;
    }
    if (to.IsOffMeshLink())
    {
        // The ground polygon's link does not say which end of the off-mesh link it touches, so the
        // end is read from the link leading back. If both ends touch this polygon, the first one
        // in the chain is used.
        const dtPolyLink* back = FindLinkTo(toTile, to, fromRef);
        if (back == nullptr)
            return NAV_FAILURE | NAV_INVALID_PARAM;
        dtCopy(left, PolyVertex(toTile, to, back->edge & 1));
        dtCopy(right, left);
        return NAV_SUCCESS;
    }
    if (link.edge >= from.vertexCount)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    const float* va = PolyVertex(fromTile, from, link.edge);
    const float* vb = PolyVertex(fromTile, from, (link.edge + 1) % from.vertexCount);
    dtCopy(left, va);
    dtCopy(right, vb);
    // Follows the same rule as GroundPortal, and the two must stay in step or tiles with and
    // without search copies would place nodes differently. On an edge 10 units long, bounds 64 and
    // 255 give a portal from about 2.51 to 10.
    if (link.side != NAV_SIDE_NONE && !(link.boundsMin == 0 && link.boundsMax == 255))
    {
        const float s = 0.003921569f;
        dtLerp(left, va, vb, dtMax(link.boundsMin * s, 0.0f));
        dtLerp(right, va, vb, dtMin(link.boundsMax * s, 1.0f));
    }
    return NAV_SUCCESS;
}

dtResult dtMeshQuery::PortalEndpoints(dtPolyHandle from, dtPolyHandle to, float* left, float* right, uint8_t* fromType, uint8_t* toType) const
{
    const dtTile *fromTile, *toTile;
    const dtPolygon *fromPoly, *toPoly;
    if (m_Mesh->ResolvePolyHandle(from, &fromTile, &fromPoly) != NAV_SUCCESS || m_Mesh->ResolvePolyHandle(to, &toTile, &toPoly) != NAV_SUCCESS)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    // The types are written before the portal is looked up, so they are filled in even when the
    // polygons turn out not to be linked. Either pointer may be null.
    if (fromType != nullptr)
        *fromType = fromPoly->GetType();
    if (toType != nullptr)
        *toType = toPoly->GetType();
    return PortalOnResolved(fromTile, *fromPoly, from, toTile, *toPoly, to, left, right);
}
