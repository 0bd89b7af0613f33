#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/NavMemory.h"
#include "Runtime/NavMesh/Library/SearchNodePool.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include <cstring>
#include <new>

namespace
{
const float kHeuristicScale = 0.999f;

const float* PolyVertex(const dtTile* tile, const dtPolygon& polygon, int i)
{
    return &tile->vertices[polygon.vertexIndexes[i] * 3];
}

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
    if (maxNodes < 1 || maxNodes >= 0xFFFF)
        return nullptr;
    void* memory = dtAllocate(sizeof(dtMeshQuery));
    if (memory == nullptr)
        return nullptr;
    dtMeshQuery* query = new (memory) dtMeshQuery();
    query->m_Mesh = mesh;
    query->m_TinyPool = dtSearchNodePool::Create(64, 32);
    query->m_NodePool = dtSearchNodePool::Create(maxNodes, int(dtNextPowerOfTwo(unsigned(dtMax(1, maxNodes / 4)))));
    query->m_OpenList = dtSearchHeap::Create(maxNodes);
    if (query->m_TinyPool == nullptr || query->m_NodePool == nullptr || query->m_OpenList == nullptr)
    {
        Destroy(query);
        return nullptr;
    }
    return query;
}

void dtMeshQuery::Destroy(dtMeshQuery* query)
{
    if (query == nullptr)
        return;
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
    std::memset(&m_Search, 0, sizeof(m_Search));
}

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
        const int64_t index = int64_t(&polygon - tile->polygons) - tile->header->firstOffMeshPolygon;
        if (index >= 0 && index < tile->header->offMeshCount)
            return tile->offMeshRecords[index].costOverride;
    }
    // Areas above the filter's range share its last cost.
    return filter->areaCost[dtMin<int>(polygon.GetArea(), dtAreaFilter::kAreaCount - 1)];
}

dtResult dtMeshQuery::BeginPathSearch(dtPolyHandle startRef, dtPolyHandle endRef, const float* startPos, const float* endPos, const dtAreaFilter* filter)
{
    ClearSearchState();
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
    if (startRef == endRef)
    {
        m_Search.status = NAV_SUCCESS;
        return m_Search.status;
    }

    m_NodePool->Clear();
    m_OpenList->Clear();
    dtSearchNode* start = m_NodePool->GetNode(startRef);
    float closest[3];
    ClosestPointOnPolygon(startRef, endPos, closest);
    dtCopy(start->pos, startPos);
    start->cost = 0.0f;
    start->total = dtDistance(endPos, closest) * kHeuristicScale;
    start->heuristic = start->total;
    start->id = startRef;
    start->parentAndFlags = NAV_NODE_OPEN;
    m_OpenList->Push(start);
    m_Search.lastBestNode = start;
    m_Search.lastBestNodeCost = start->total;
    m_Search.status = NAV_IN_PROGRESS;
    return m_Search.status;
}

dtResult dtMeshQuery::ContinuePathSearch(int maxIter, int* doneIters)
{
    int iterations = 0;
    if (doneIters != nullptr)
        *doneIters = 0;
    if (!NavInProgress(m_Search.status))
        return m_Search.status;
    if (!m_Mesh->IsValidPolyHandle(m_Search.startRef) || !m_Mesh->IsValidPolyHandle(m_Search.endRef))
    {
        m_Search.status = NAV_FAILURE;
        return m_Search.status;
    }
    const dtAreaFilter* filter = m_Search.filter;
    while (iterations < maxIter && !m_OpenList->Empty())
    {
        iterations++;
        dtSearchNode* best = m_OpenList->Pop();
        best->parentAndFlags = (best->parentAndFlags & ~NAV_NODE_OPEN) | NAV_NODE_CLOSED;
        if (best->id == m_Search.endRef)
        {
            m_Search.lastBestNode = best;
            m_Search.status = NAV_SUCCESS | (m_Search.status & NAV_STATUS_DETAIL_MASK);
            if (doneIters != nullptr)
                *doneIters = iterations;
            return m_Search.status;
        }
        const dtTile* bestTile;
        const dtPolygon* bestPoly;
        dtPolyHandle parentRef = 0;
        bool resolved = m_Mesh->ResolvePolyHandle(best->id, &bestTile, &bestPoly) == NAV_SUCCESS;
        if (resolved && best->Parent() != 0)
        {
            parentRef = m_NodePool->NodeAtIndex(best->Parent())->id;
            resolved = m_Mesh->IsValidPolyHandle(parentRef);
        }
        if (!resolved)
        {
            m_Search.status = NAV_FAILURE;
            if (doneIters != nullptr)
                *doneIters = iterations;
            return m_Search.status;
        }

        const float bestCostPerUnit = CostPerUnit(bestTile, *bestPoly, filter);
        for (uint32_t i = bestPoly->firstLink; i != NAV_NULL_LINK; i = bestTile->links[i].next)
        {
            const dtPolyLink& link = bestTile->links[i];
            const dtPolyHandle neighbourRef = link.ref;
            if (neighbourRef == 0 || neighbourRef == parentRef)
                continue;
            const dtTile* neighbourTile;
            const dtPolygon* neighbourPoly;
            m_Mesh->ResolvePolyHandleUnchecked(neighbourRef, &neighbourTile, &neighbourPoly);
            if (!PassesFilter(*neighbourPoly, filter))
                continue;
            dtSearchNode* node = m_NodePool->GetNode(neighbourRef);
            if (node == nullptr)
            {
                m_Search.status |= NAV_OUT_OF_NODES;
                continue;
            }
            const bool reached = node->IsOpen() || node->IsClosed();
            if (!reached)
            {
                float left[3], right[3];
                // The first link to a polygon not reached yet is the first of this polygon's links to it.
                if (NavFailed(PortalOfLink(bestTile, *bestPoly, best->id, link, neighbourTile, *neighbourPoly, left, right)))
                    return NAV_FAILURE;
                float edge[3], toParent[3];
                dtSub(edge, right, left);
                const float lengthSqr = dtLengthSqr(edge);
                if (lengthSqr > 0.0001f)
                {
                    dtSub(toParent, best->pos, left);
                    const float t = dtClamp(dtDot(edge, toParent) / lengthSqr, 0.05f, 0.95f);
                    dtMad(node->pos, left, edge, t);
                }
                else
                    dtCopy(node->pos, left);
            }

            float cost = best->cost + dtDistance(best->pos, node->pos) * bestCostPerUnit;
            float heuristic;
            if (neighbourRef == m_Search.endRef)
            {
                cost += dtDistance(m_Search.endPos, node->pos) * CostPerUnit(neighbourTile, *neighbourPoly, filter);
                heuristic = 0.0f;
            }
            else if (reached)
                heuristic = node->heuristic;
            else
            {
                float closest[3];
                ClosestPointOnResolved(neighbourTile, *neighbourPoly, neighbourRef, m_Search.endPos, closest);
                heuristic = dtDistance(m_Search.endPos, closest) * kHeuristicScale;
                node->heuristic = heuristic;
            }
            if (heuristic < m_Search.lastBestNodeCost)
            {
                m_Search.lastBestNodeCost = heuristic;
                m_Search.lastBestNode = node;
            }
            const float total = cost + heuristic;
            if (reached && total >= node->total)
                continue;
            node->SetParent(m_NodePool->NodeIndexOf(best));
            node->id = neighbourRef;
            node->cost = cost;
            node->total = total;
            node->parentAndFlags &= ~NAV_NODE_CLOSED;
            if (node->IsOpen())
                m_OpenList->Modify(node);
            else
            {
                node->parentAndFlags |= NAV_NODE_OPEN;
                m_OpenList->Push(node);
            }
        }
    }
    if (m_OpenList->Empty())
        m_Search.status = NAV_SUCCESS | (m_Search.status & NAV_STATUS_DETAIL_MASK);
    if (doneIters != nullptr)
        *doneIters = iterations;
    return m_Search.status;
}

int dtMeshQuery::WritePathFromNode(dtSearchNodePool* pool, dtSearchNode* node, dtPolyHandle* path, int maxPath, dtResult& status)
{
    dtSearchNode* previous = nullptr;
    do
    {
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

dtResult dtMeshQuery::FinishPathSearch(dtPolyHandle* path, int* pathCount, int maxPath)
{
    *pathCount = 0;
    if (NavFailed(m_Search.status))
    {
        ClearSearchState();
        return NAV_FAILURE;
    }
    dtResult status = m_Search.status;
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
        for (int i = existingCount - 1; i >= 0 && node == nullptr; --i)
            node = m_NodePool->FindNode(existing[i]);
        if (node == nullptr)
            return NAV_FAILURE;
    }
    return ReadOutPath(node, m_Search.status, path, pathCount, maxPath);
}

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
        dtCopy(left, PolyVertex(fromTile, from, link.edge & 1));
        dtCopy(right, left);
        return NAV_SUCCESS;
    }
    if (to.IsOffMeshLink())
    {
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
    if (fromType != nullptr)
        *fromType = fromPoly->GetType();
    if (toType != nullptr)
        *toType = toPoly->GetType();
    return PortalOnResolved(fromTile, *fromPoly, from, toTile, *toPoly, to, left, right);
}
