/*
 * Answers where a position lies on the mesh surface: the closest point on a polygon, the height
 * there, and the nearest polygon around a center. The public methods resolve a handle and pass the
 * tile and polygon on; the closest point is found first on the outline and then given a height,
 * from the height query when one is set or else from the tile's triangles. FindNearestPoly repeats
 * this over the polygons of several tiles and shrinks its search box as it finds nearer ones.
 */
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/OutlineDistances.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"

namespace
{
const float* PolyVertex(const dtTile* tile, const dtPolygon& polygon, int i)
{
    return &tile->vertices[polygon.vertexIndexes[i] * 3];
}

void VertexPointers(const dtTile* tile, const dtPolygon& polygon, const float** vertices)
{
    for (int i = 0; i < polygon.vertexCount; ++i)
        vertices[i] = PolyVertex(tile, polygon, i);
}

// The point of the polygon's outline nearest the position, or the position when inside.
void ClosestOnOutline(const float* const* vertices, int count, const float* position, float* closest)
{
    // Edge i runs from vertex i to the next, and there are slots for eight edges, so count must
    // not pass 8.
    float ed[8], et[8];
    dtCopy(closest, position);
    if (EdgeDistances(vertices, count, position, ed, et))
        return;
    // The strict comparison keeps the lower edge on a tie. The last edge closes the outline: with
    // 4 vertices, edge 3 runs from vertex 3 to vertex 0.
    int nearest = 0;
    for (int i = 1; i < count; ++i)
        if (ed[i] < ed[nearest])
            nearest = i;
    dtLerp(closest, vertices[nearest], vertices[nearest + 1 < count ? nearest + 1 : 0], et[nearest]);
}

// The tile form of the closest point on a ground polygon whose detail triangles are the fan
// of its own vertices: the height of the first fan triangle that holds the outline point (on a
// height mesh the greatest). When none holds it, the polygon's fan (the same triangles) holds
// it neither and the height stays.
void ClosestOnFanPolygon(const float* const* vertices, int count, bool heightMesh, const float* position, float* closest)
{
    ClosestOnOutline(vertices, count, position, closest);
    bool found = false;
    float best = -FLT_MAX;
    for (int i = 2; i < count; ++i)
    {
        float height;
        if (!ClosestHeightOnTriangle(closest, vertices[0], vertices[i - 1], vertices[i], height))
            continue;
        if (!heightMesh)
        {
            closest[1] = height;
            return;
        }
        if (!found || height > best)
            best = height;
        found = true;
    }
    if (found)
        closest[1] = best;
}
}

// Finds the outline point first and the height second, because the height is looked up at the
// clamped point rather than at position, which may lie outside the polygon.
void dtMeshQuery::ClosestPointInTile(const dtTile* tile, const dtPolygon& polygon, dtPolyHandle ref, const float* position, float* closest) const
{
    const float* vertices[NAV_MAX_POLY_VERTICES];
    VertexPointers(tile, polygon, vertices);
    // The index comes from the address, so polygon has to be an element of tile->polygons; a
    // reference to a copy would give a meaningless index.
    const uint32_t index = uint32_t(&polygon - tile->polygons);
    if (m_HeightQuery == nullptr && tile->searchPolygons != nullptr && (tile->searchPolygons[index].shape & dtSearchPolygon::kFanDetail))
    {
        ClosestOnFanPolygon(vertices, polygon.vertexCount, (tile->header->flags & NAV_TILE_HEIGHT_MESH) != 0, position, closest);
        return;
    }
    ClosestOnOutline(vertices, polygon.vertexCount, position, closest);
    float height;
    if (PolyHeightOnResolved(tile, polygon, ref, closest, &height) == NAV_SUCCESS)
    {
        closest[1] = height;
        return;
    }
    // Without a height, a tile that has no height mesh keeps the height from the outline step. One
    // that has it tries the polygon's own fan, whose corners are the polygon's vertices rather
    // than detail vertices.
    if (!(tile->header->flags & NAV_TILE_HEIGHT_MESH))
        return;
    for (int i = 2; i < polygon.vertexCount; ++i)
        if (ClosestHeightOnTriangle(closest, vertices[0], vertices[i - 1], vertices[i], height))
        {
            closest[1] = height;
            return;
        }
}

// Chooses by what the polygon allows: with a height query, or detail that is not a fan, it takes
// the full closest point; a flat polygon may get its distance from FlatGoalDistance without one;
// when that returns false, the fan supplies the point to measure to.
float dtMeshQuery::GoalDistanceForSearch(const dtTile* tile, uint32_t index, dtPolyHandle ref, const float* goal) const
{
    const dtSearchPolygon& search = tile->searchPolygons[index];
    float closest[3];
    if (m_HeightQuery != nullptr || !(search.shape & dtSearchPolygon::kFanDetail))
    {
        ClosestPointOnResolved(tile, tile->polygons[index], ref, goal, closest);
        return dtDistance(goal, closest);
    }
    float distance;
    if ((search.shape & dtSearchPolygon::kFlat) && FlatGoalDistance(tile->vertices, search.vertexIndexes, search.vertexCount, goal, distance))
        return distance;
    const float* vertices[NAV_MAX_POLY_VERTICES];
    for (int i = 0; i < search.vertexCount; ++i)
        vertices[i] = &tile->vertices[search.vertexIndexes[i] * 3];
    ClosestOnFanPolygon(vertices, search.vertexCount, (tile->header->flags & NAV_TILE_HEIGHT_MESH) != 0, goal, closest);
    return dtDistance(goal, closest);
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
        // An off-mesh link is answered with the nearer of its two end points; at equal distances
        // that is end.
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
    const float* vertices[NAV_MAX_POLY_VERTICES];
    VertexPointers(tile, *polygon, vertices);
    ClosestOnOutline(vertices, polygon->vertexCount, position, closest);
    return NAV_SUCCESS;
}

// A null height is allowed and turns the call into a test of whether there is a height at the
// position.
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
        // The height is blended by the distances to the two ends, wherever the position is. With
        // start at height 0, end at height 8, d0 = 1 and d1 = 3 it is 0 + 8 * 1 / 4 = 2. When both
        // ends lie on the position the sum is 0 and cannot divide, so the start's height is used.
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
        // The outside source's status is handed back as it is, and the caller's height is written
        // only when that status is not a failure.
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
    const int ownCount = polygon->vertexCount;
    // Corner numbers below the polygon's vertex count name its own vertices, and the rest count on
    // into the detail vertices. With 5 own vertices and firstDetailVertex 40, corner 7 is detail
    // vertex 40 + 7 - 5 = 42.
    auto corner = [&](uint16_t i) {
        return i < ownCount ? PolyVertex(tile, *polygon, i) : &tile->detailVertices[(sub.firstDetailVertex + i - ownCount) * 3];
    };
    const uint16_t* corners = &tile->detailTriangles[size_t(sub.firstDetailTriangle) * NAV_DETAIL_TRIANGLE_WORDS];
    bool found = false;
    float best = -FLT_MAX;
    for (int t = 0; t < sub.triangleCount; ++t, corners += NAV_DETAIL_TRIANGLE_WORDS)
    {
        float h;
        if (!ClosestHeightOnTriangle(position, corner(corners[0]), corner(corners[1]), corner(corners[2]), h))
            continue;
        // On a height mesh the loop has to see every triangle to find the greatest height;
        // otherwise the first one that holds the position is enough.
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
    // On false, a and b stay as the caller left them. FindClosestEdge relies on this range check
    // when its edge number is -1.
    if (m_Mesh->ResolvePolyHandle(ref, &tile, &polygon) != NAV_SUCCESS || index < 0 || index >= polygon->vertexCount)
        return false;
    dtCopy(a, PolyVertex(tile, *polygon, index));
    dtCopy(b, PolyVertex(tile, *polygon, (index + 1) % polygon->vertexCount));
    return true;
}

// Improves the best result so far instead of returning one: the distance, handle and point carry
// over from tile to tile, and so does the shrinking box.
void dtMeshQuery::SearchTileForNearest(const dtTile* tile, const float* center, const dtAreaFilter* filter, float* boundsMin, float* boundsMax,
    float& nearestDistanceSqr, dtPolyHandle& nearestRef, float* nearestPoint) const
{
    const dtPolyHandle base = m_Mesh->FirstPolyHandleOfTile(tile);
    const dtTileHeader& header = *tile->header;
    auto consider = [&](int32_t index)
    {
        const dtPolygon& polygon = tile->polygons[index];
        // PassesFilter lets activated off-mesh links through, so they have to be turned away here
        // to keep the result a ground polygon.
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
    // Nothing farther than the best distance can win, so the box is cut to that distance around
    // center and can only shrink. With center 10, extent 5 and a best distance of 2, one axis goes
    // from 5..15 to 8..12.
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

// Finding nothing is still a success: the handle is then 0 and the point is center. Both outputs
// may be null.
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
    // The cell under center goes first: a hit there shrinks the box, and the cell range below is
    // worked out from the shrunken box, so fewer cells are left to visit.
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
        // Dividing the capacity avoids a product that could overflow. With capacity 100 and width
        // 30 the limit is 100 / 30 = 3 rows: 3 rows mean 90 cell visits, while 4 go over to the
        // slot loop.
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
