#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"

namespace
{
const float* PolyVertex(const dtTile* tile, const dtPolygon& polygon, int i)
{
    return &tile->vertices[polygon.vertexIndexes[i] * 3];
}

void GatherVertices(const dtTile* tile, const dtPolygon& polygon, float* vertices)
{
    for (int i = 0; i < polygon.vertexCount; ++i)
        dtCopy(&vertices[i * 3], PolyVertex(tile, polygon, i));
}

const float* DetailCorner(const dtTile* tile, const dtPolygon& polygon, const dtDetailSubMesh& sub, uint16_t index)
{
    if (index < polygon.vertexCount)
        return PolyVertex(tile, polygon, index);
    return &tile->detailVertices[(sub.firstDetailVertex + index - polygon.vertexCount) * 3];
}

// The point of the polygon's outline nearest the position, or the position when inside.
void ClosestOnOutline(const float* vertices, int count, const float* position, float* closest)
{
    float ed[NAV_MAX_POLY_VERTICES], et[NAV_MAX_POLY_VERTICES];
    dtCopy(closest, position);
    if (SquaredDistancesToPolygonEdges(position, vertices, count, ed, et))
        return;
    int nearest = 0;
    for (int i = 1; i < count; ++i)
        if (ed[i] < ed[nearest])
            nearest = i;
    dtLerp(closest, &vertices[nearest * 3], &vertices[((nearest + 1) % count) * 3], et[nearest]);
}
}

void dtMeshQuery::ClosestPointInTile(const dtTile* tile, const dtPolygon& polygon, dtPolyHandle ref, const float* position, float* closest) const
{
    float vertices[NAV_MAX_POLY_VERTICES * 3];
    GatherVertices(tile, polygon, vertices);
    ClosestOnOutline(vertices, polygon.vertexCount, position, closest);
    float height;
    if (PolyHeightOnResolved(tile, polygon, ref, closest, &height) == NAV_SUCCESS)
    {
        closest[1] = height;
        return;
    }
    if (!(tile->header->flags & NAV_TILE_HEIGHT_MESH))
        return;
    for (int i = 2; i < polygon.vertexCount; ++i)
        if (ClosestHeightOnTriangle(closest, &vertices[0], &vertices[(i - 1) * 3], &vertices[i * 3], height))
        {
            closest[1] = height;
            return;
        }
}

dtResult dtMeshQuery::ClosestPointOnPolygon(dtPolyHandle ref, const float* position, float* closest) const
{
    const dtTile* tile;
    const dtPolygon* polygon;
    if (m_Mesh->ResolvePolyHandle(ref, &tile, &polygon) != NAV_SUCCESS)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    ClosestPointOnResolved(tile, *polygon, ref, position, closest);
    return NAV_SUCCESS;
}

void dtMeshQuery::ClosestPointOnResolved(const dtTile* tile, const dtPolygon& polygon, dtPolyHandle ref, const float* position, float* closest) const
{
    if (polygon.IsOffMeshLink())
    {
        const float* start = PolyVertex(tile, polygon, 0);
        const float* end = PolyVertex(tile, polygon, 1);
        dtCopy(closest, dtDistanceSqr(position, start) < dtDistanceSqr(position, end) ? start : end);
        return;
    }
    ClosestPointInTile(tile, polygon, ref, position, closest);
}

dtResult dtMeshQuery::ClosestPointOnPolygonEdge(dtPolyHandle ref, const float* position, float* closest) const
{
    const dtTile* tile;
    const dtPolygon* polygon;
    if (m_Mesh->ResolvePolyHandle(ref, &tile, &polygon) != NAV_SUCCESS)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    float vertices[NAV_MAX_POLY_VERTICES * 3];
    GatherVertices(tile, *polygon, vertices);
    ClosestOnOutline(vertices, polygon->vertexCount, position, closest);
    return NAV_SUCCESS;
}

dtResult dtMeshQuery::GetPolyHeight(dtPolyHandle ref, const float* position, float* height) const
{
    const dtTile* tile;
    const dtPolygon* polygon;
    if (m_Mesh->ResolvePolyHandle(ref, &tile, &polygon) != NAV_SUCCESS)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    return PolyHeightOnResolved(tile, *polygon, ref, position, height);
}

dtResult dtMeshQuery::PolyHeightOnResolved(const dtTile* tile, const dtPolygon& resolved, dtPolyHandle ref, const float* position, float* height) const
{
    const dtPolygon* polygon = &resolved;
    if (polygon->IsOffMeshLink())
    {
        const float* start = PolyVertex(tile, *polygon, 0);
        const float* end = PolyVertex(tile, *polygon, 1);
        const float d0 = dtDistance(position, start);
        const float d1 = dtDistance(position, end);
        const float sum = d0 + d1;
        if (height != nullptr)
            *height = sum > 0.0f ? start[1] + (end[1] - start[1]) * d0 / sum : start[1];
        return NAV_SUCCESS;
    }
    if (m_HeightQuery != nullptr)
    {
        float h = 0.0f;
        const dtResult status = m_HeightQuery->GetHeight(ref, position, &h);
        if (height != nullptr && !NavFailed(status))
            *height = h;
        return status;
    }
    const int32_t index = int32_t(polygon - tile->polygons);
    if (index >= tile->header->detailSubMeshCount)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    const dtDetailSubMesh& sub = tile->detailSubMeshes[index];
    const bool heightMesh = (tile->header->flags & NAV_TILE_HEIGHT_MESH) != 0;
    bool found = false;
    float best = -FLT_MAX;
    for (int t = 0; t < sub.triangleCount; ++t)
    {
        const uint16_t* corners = &tile->detailTriangles[(sub.firstDetailTriangle + t) * NAV_DETAIL_TRIANGLE_WORDS];
        float h;
        if (!ClosestHeightOnTriangle(position, DetailCorner(tile, *polygon, sub, corners[0]),
                DetailCorner(tile, *polygon, sub, corners[1]), DetailCorner(tile, *polygon, sub, corners[2]), h))
            continue;
        if (!heightMesh)
        {
            if (height != nullptr)
                *height = h;
            return NAV_SUCCESS;
        }
        if (!found || h > best)
            best = h;
        found = true;
    }
    if (!found)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    if (height != nullptr)
        *height = best;
    return NAV_SUCCESS;
}

uint32_t dtMeshQuery::GetPolyFlags(dtPolyHandle ref) const
{
    const dtTile* tile;
    const dtPolygon* polygon;
    if (m_Mesh->ResolvePolyHandle(ref, &tile, &polygon) != NAV_SUCCESS)
        return 0xFFFF;
    return polygon->flags;
}

bool dtMeshQuery::IsPolyPassable(dtPolyHandle ref, const dtAreaFilter* filter) const
{
    const dtTile* tile;
    const dtPolygon* polygon;
    return m_Mesh->ResolvePolyHandle(ref, &tile, &polygon) == NAV_SUCCESS && PassesFilter(*polygon, filter);
}

bool dtMeshQuery::GetEdge(dtPolyHandle ref, int index, float* a, float* b) const
{
    const dtTile* tile;
    const dtPolygon* polygon;
    if (m_Mesh->ResolvePolyHandle(ref, &tile, &polygon) != NAV_SUCCESS || index < 0 || index >= polygon->vertexCount)
        return false;
    dtCopy(a, PolyVertex(tile, *polygon, index));
    dtCopy(b, PolyVertex(tile, *polygon, (index + 1) % polygon->vertexCount));
    return true;
}

void dtMeshQuery::SearchTileForNearest(const dtTile* tile, const float* center, const dtAreaFilter* filter, float* boundsMin, float* boundsMax,
    float& nearestDistanceSqr, dtPolyHandle& nearestRef, float* nearestPoint) const
{
    const dtPolyHandle base = m_Mesh->FirstPolyHandleOfTile(tile);
    const dtTileHeader& header = *tile->header;
    auto consider = [&](int32_t index)
    {
        const dtPolygon& polygon = tile->polygons[index];
        if (polygon.IsOffMeshLink() || !PassesFilter(polygon, filter))
            return;
        const dtPolyHandle ref = base | dtPolyHandle(index);
        float closest[3];
        ClosestPointInTile(tile, polygon, ref, center, closest);
        const float d = dtDistanceSqr(center, closest);
        if (d < nearestDistanceSqr)
        {
            nearestDistanceSqr = d;
            nearestRef = ref;
            dtCopy(nearestPoint, closest);
        }
    };
    if (tile->boundsNodes != nullptr)
        WalkBoundsTree(tile, boundsMin, boundsMax, consider);
    else
    {
        for (int32_t p = 0; p < header.polygonCount; ++p)
            consider(p);
    }
    if (nearestRef != 0)
    {
        const float d = std::sqrt(nearestDistanceSqr);
        for (int axis = 0; axis < 3; ++axis)
        {
            boundsMin[axis] = dtMax(boundsMin[axis], center[axis] - d);
            boundsMax[axis] = dtMin(boundsMax[axis], center[axis] + d);
        }
    }
}

dtResult dtMeshQuery::FindNearestPoly(const float* center, const float* extents, const dtAreaFilter* filter, dtPolyHandle* nearestRef, float* nearestPoint) const
{
    float boundsMin[3], boundsMax[3], nearest[3];
    dtSub(boundsMin, center, extents);
    dtAdd(boundsMax, center, extents);
    dtCopy(nearest, center);
    float nearestDistanceSqr = FLT_MAX;
    dtPolyHandle ref = 0;

    enum { kMaxLayers = 32 };
    const dtTile* tiles[kMaxLayers];
    int tx, ty;
    m_Mesh->TileCoordinatesAt(center, tx, ty);
    int count = m_Mesh->TilesInCell(tx, ty, tiles, kMaxLayers);
    for (int i = 0; i < count; ++i)
        SearchTileForNearest(tiles[i], center, filter, boundsMin, boundsMax, nearestDistanceSqr, ref, nearest);

    int minX, minY, maxX, maxY;
    m_Mesh->TileCoordinatesAt(boundsMin, minX, minY);
    m_Mesh->TileCoordinatesAt(boundsMax, maxX, maxY);
    if (!(minX == tx && maxX == tx && minY == ty && maxY == ty) && minY <= maxY)
    {
        // Cells without tiles need no visit.
        int usedMinX, usedMinY, usedMaxX, usedMaxY;
        m_Mesh->GetUsedCells(usedMinX, usedMinY, usedMaxX, usedMaxY);
        minX = dtMax(minX, usedMinX);
        minY = dtMax(minY, usedMinY);
        maxX = dtMin(maxX, usedMaxX);
        maxY = dtMin(maxY, usedMaxY);
        auto searchCell = [&](int x, int y) {
            if (x == tx && y == ty)
                return;
            count = m_Mesh->TilesInCell(x, y, tiles, kMaxLayers);
            for (int i = 0; i < count; ++i)
                SearchTileForNearest(tiles[i], center, filter, boundsMin, boundsMax, nearestDistanceSqr, ref, nearest);
        };
        // A mesh without tiles has an empty used range; sides are checked before their product.
        const int64_t width = int64_t(maxX) - minX + 1, height = int64_t(maxY) - minY + 1;
        const int64_t capacity = m_Mesh->GetTileCapacity();
        if (width > 0 && height > 0 && width <= capacity && height <= capacity / width)
        {
            for (int y = minY; y <= maxY; ++y)
                for (int x = minX; x <= maxX; ++x)
                    searchCell(x, y);
        }
        else
        {
            // Tiles spread far apart: the cells that hold one are found through the slots.
            for (int slot = 0; slot < m_Mesh->GetTileCapacity(); ++slot)
            {
                const dtTile* tile = m_Mesh->GetTile(slot);
                if (tile->header == nullptr || (tile->header->x == tx && tile->header->y == ty))
                    continue;
                if (tile->header->x >= minX && tile->header->x <= maxX && tile->header->y >= minY && tile->header->y <= maxY)
                    SearchTileForNearest(tile, center, filter, boundsMin, boundsMax, nearestDistanceSqr, ref, nearest);
            }
        }
    }
    if (nearestRef != nullptr)
        *nearestRef = ref;
    if (nearestPoint != nullptr)
        dtCopy(nearestPoint, nearest);
    return NAV_SUCCESS;
}
