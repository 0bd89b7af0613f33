/*
 * Joins polygons by links: across shared edges inside a tile, across the borders between tiles,
 * and through off-mesh link polygons, whose ends are snapped to nearby ground. Links are taken
 * from the owning tile's free list and pushed onto the front of a polygon's list.
 * LinkInternalEdges empties those lists, so it has to run on a tile before the other linking
 * steps. The border and foreign-end steps work on a pair of tiles and a side. The box and
 * nearest-point queries at the end also serve the linking, which finds the ground near a link's
 * ends with them.
 */
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include <utility>

namespace
{
const float* Vertex(const dtTile* tile, const dtPolygon& polygon, int i)
{
    return &tile->vertices[polygon.vertexIndexes[i] * 3];
}

// The end points of a border segment as (along, height) pairs, ordered along the border.
void SlabEnds(const float* va, const float* vb, int side, float* bmin, float* bmax)
{
    bmin[0] = bmin[1] = bmax[0] = bmax[1] = 0.0f;
    int axis;
    // Sides 0 and 4 face along x, so their borders run along z; for sides 2 and 6 it is the
    // reverse. Other sides leave both points at zero, a segment without length that SlabsOverlap
    // rejects.
    if (side == 0 || side == 4)
        axis = 2;
    else if (side == 2 || side == 6)
        axis = 0;
    else
        return;
    if (va[axis] < vb[axis])
    {
        bmin[0] = va[axis]; bmin[1] = va[1];
        bmax[0] = vb[axis]; bmax[1] = vb[1];
    }
    else
    {
        bmin[0] = vb[axis]; bmin[1] = vb[1];
        bmax[0] = va[axis]; bmax[1] = va[1];
    }
}

// The coordinate across the border, which tells whether two edges lie on the same border plane;
// SlabEnds gives the one along it.
float SlabCoordinate(const float* v, int side)
{
    if (side == 0 || side == 4)
        return v[0];
    if (side == 2 || side == 6)
        return v[2];
    return 0.0f;
}

// Treats both segments as lines of height over the shared stretch and accepts them when they cross
// or come within 2 * py of each other at either end of it.
bool SlabsOverlap(const float* amin, const float* amax, const float* bmin, const float* bmax, float px, float py)
{
    // Shrinking both segments by px at each end keeps edges that merely touch at a corner from
    // counting as neighbours. It also turns away segments of no length before the slopes below
    // divide by that length.
    const float minx = dtMax(amin[0] + px, bmin[0] + px);
    const float maxx = dtMin(amax[0] - px, bmax[0] - px);
    if (minx > maxx)
        return false;
    const float ad = (amax[1] - amin[1]) / (amax[0] - amin[0]);
    const float ak = amin[1] - ad * amin[0];
    const float bd = (bmax[1] - bmin[1]) / (bmax[0] - bmin[0]);
    const float bk = bmin[1] - bd * bmin[0];
    const float dmin = (bd * minx + bk) - (ad * minx + ak);
    const float dmax = (bd * maxx + bk) - (ad * maxx + ak);
    // Opposite signs mean that one line passes through the other inside the stretch, however far
    // apart the ends are.
    if (dmin * dmax < 0.0f)
        return true;
    // The differences are compared squared, so their sign does not matter: with py 0.5 the
    // threshold is 1.0, a height gap of up to 1.0.
    const float threshold = (py * 2.0f) * (py * 2.0f);
    return dmin * dmin <= threshold || dmax * dmax <= threshold;
}

// Stores a fraction of an edge in a byte, clamped to 0..1 and truncated: 0.5 gives 127.
uint8_t LimitByte(float t)
{
    if (t < 0.0f)
        return 0;
    if (t > 1.0f)
        return 255;
    return uint8_t(t * 255.0f);
}
}

uint32_t dtTiledMesh::AllocateLink(dtTile* tile)
{
    if (tile->linksFreeList == NAV_NULL_LINK)
        return NAV_NULL_LINK;
    const uint32_t link = tile->linksFreeList;
    tile->linksFreeList = tile->links[link].next;
    return link;
}

// Pushes a link onto the front of the polygon's list, so the list reads in reverse order of
// adding. The link must come from the tile that owns the polygon, as list indexes refer to that
// tile's array. When the free list is empty, the link is dropped without a report.
void dtTiledMesh::AddLink(dtTile* tile, dtPolygon& polygon, dtPolyHandle ref, uint8_t edge, uint8_t side, uint8_t boundsMin, uint8_t boundsMax)
{
    const uint32_t index = AllocateLink(tile);
    if (index == NAV_NULL_LINK)
        return;
    dtPolyLink& link = tile->links[index];
    link.ref = ref;
    link.edge = edge;
    link.side = side;
    link.boundsMin = boundsMin;
    link.boundsMax = boundsMax;
    link.next = polygon.firstLink;
    polygon.firstLink = index;
}

void dtTiledMesh::LinkInternalEdges(dtTile* tile)
{
    const dtPolyHandle base = FirstPolyHandleOfTile(tile);
    for (int32_t p = 0; p < tile->header->polygonCount; ++p)
    {
        dtPolygon& polygon = tile->polygons[p];
        // Off-mesh polygons need this reset too, before they are skipped, because later steps push
        // onto their lists.
        polygon.firstLink = NAV_NULL_LINK;
        if (polygon.IsOffMeshLink())
            continue;
        // Going from the last edge to the first leaves the finished list in ascending edge order.
        for (int j = polygon.vertexCount - 1; j >= 0; --j)
        {
            const uint16_t neighbour = polygon.edgeNeighbours[j];
            if (neighbour == 0 || (neighbour & NAV_EXT_LINK))
                continue;
            // Neighbours are stored one higher than their index, as 0 means no neighbour: a stored
            // 5 is polygon 4.
            AddLink(tile, polygon, base | dtPolyHandle(neighbour - 1), uint8_t(j), NAV_SIDE_NONE, 0, 0);
        }
    }
}

// Ties each off-mesh link of the tile to ground in the same tile: its start, and its end too when
// the record names no side. Ends with a side are left to LinkForeignOffMeshEnds.
void dtTiledMesh::AnchorOffMeshStarts(dtTile* tile)
{
    const dtPolyHandle base = FirstPolyHandleOfTile(tile);
    for (int32_t k = 0; k < tile->header->offMeshCount; ++k)
    {
        const dtOffMeshRecord& record = tile->offMeshRecords[k];
        dtPolygon& linkPolygon = tile->polygons[record.poly];
        const float extents[3] = { record.radius, tile->header->agentClimb, record.radius };
        for (int end = 0; end < 2; ++end)
        {
            if (end == 1 && record.side != NAV_SIDE_NONE)
                continue;
            const float* point = end == 0 ? record.start : record.end;
            float nearest[3];
            const dtPolyHandle ground = NearestPolygonInTile(tile, point, extents, nearest);
            // The search box reaches further at its corners than the radius, and candidates are
            // chosen by bounds alone, so the distance is tested again. With radius 1, a point 0.9
            // away on both x and z gives 1.62 and is refused.
            if (ground == 0 || dtDistanceSqr2D(nearest, point) > record.radius * record.radius)
                continue;
            // The link polygon's vertex moves onto the ground found, so OffMeshLinkEndpoints
            // returns the snapped point, not the record's.
            dtCopy(&tile->vertices[linkPolygon.vertexIndexes[end] * 3], nearest);
            AddLink(tile, linkPolygon, ground, uint8_t(end), NAV_SIDE_NONE, 0, 0);
            // The way from the ground into the link exists at the start in every case, but at the
            // end only if the link can be used both ways.
            if (end == 0 || (record.flags & NAV_OFFMESH_BIDIRECTIONAL))
            {
                uint32_t salt, tileIndex, polyIndex;
                DecodePolyHandle(ground, salt, tileIndex, polyIndex);
                AddLink(tile, tile->polygons[polyIndex], base | record.poly, 0xFF, NAV_SIDE_NONE, 0, 0);
            }
        }
    }
}

// Finds polygons of the tile with an edge on the given side that meets the segment va-vb. Writes
// up to max handles, each with the overlap as a low and high coordinate along the border, and
// returns how many were written.
int dtTiledMesh::FindBorderPartners(const float* va, const float* vb, const dtTile* tile, int side, dtPolyHandle* handles, float* ranges, int max) const
{
    float amin[2], amax[2];
    SlabEnds(va, vb, side, amin, amax);
    const float apos = SlabCoordinate(va, side);
    const dtPolyHandle base = FirstPolyHandleOfTile(tile);
    const uint16_t wanted = uint16_t(NAV_EXT_LINK | side);
    int count = 0;
    for (int32_t p = 0; p < tile->header->polygonCount; ++p)
    {
        const dtPolygon& polygon = tile->polygons[p];
        if (polygon.IsOffMeshLink())
            continue;
        for (int j = 0; j < polygon.vertexCount; ++j)
        {
            if (polygon.edgeNeighbours[j] != wanted)
                continue;
            const float* vc = Vertex(tile, polygon, j);
            const float* vd = Vertex(tile, polygon, (j + 1) % polygon.vertexCount);
            if (std::fabs(apos - SlabCoordinate(vc, side)) > 0.01f)
                continue;
            float bmin[2], bmax[2];
            SlabEnds(vc, vd, side, bmin, bmax);
            if (!SlabsOverlap(amin, amax, bmin, bmax, 0.01f, tile->header->agentClimb))
                continue;
            if (count < max)
            {
                handles[count] = base | dtPolyHandle(p);
                ranges[count * 2 + 0] = dtMax(amin[0], bmin[0]);
                ranges[count * 2 + 1] = dtMin(amax[0], bmax[0]);
                count++;
            }
            // A polygon is reported at most once, for its first matching edge.
            break;
        }
    }
    return count;
}

// Adds links from tile's border edges to target's polygons, in that direction only; the links back
// need a call with the tiles exchanged. A side of -1 takes edges of every outward side.
void dtTiledMesh::LinkBorderEdges(dtTile* tile, dtTile* target, int side)
{
    for (int32_t p = 0; p < tile->header->polygonCount; ++p)
    {
        dtPolygon& polygon = tile->polygons[p];
        if (polygon.IsOffMeshLink())
            continue;
        for (int j = 0; j < polygon.vertexCount; ++j)
        {
            const uint16_t neighbour = polygon.edgeNeighbours[j];
            if (!(neighbour & NAV_EXT_LINK))
                continue;
            const int dir = neighbour & 0xFF;
            if (side != -1 && dir != side)
                continue;
            const float* va = Vertex(tile, polygon, j);
            const float* vb = Vertex(tile, polygon, (j + 1) % polygon.vertexCount);
            enum { kMaxPartners = 4 };
            dtPolyHandle partners[kMaxPartners];
            float ranges[kMaxPartners * 2];
            const int count = FindBorderPartners(va, vb, target, OppositeSide(dir), partners, ranges, kMaxPartners);
            for (int k = 0; k < count; ++k)
            {
                const int axis = (dir == 0 || dir == 4) ? 2 : 0;
                // Turns the overlap into fractions of the edge from va to vb. An edge may run
                // against the axis, hence the swap: from 10 to 0 with overlap 2..6, the fractions
                // are 0.8 and 0.4, stored as 102 and 204.
                float tmin = (ranges[k * 2 + 0] - va[axis]) / (vb[axis] - va[axis]);
                float tmax = (ranges[k * 2 + 1] - va[axis]) / (vb[axis] - va[axis]);
                if (tmin > tmax)
                    std::swap(tmin, tmax);
                AddLink(tile, polygon, partners[k], uint8_t(j), uint8_t(dir), LimitByte(tmin), LimitByte(tmax));
            }
        }
    }
}

// Ties the ends of target's off-mesh links to ground in tile. The records belong to target, while
// the polygons they land on belong to tile.
void dtTiledMesh::LinkForeignOffMeshEnds(dtTile* tile, dtTile* target, int side)
{
    // Records name the side as seen from target, so the side seen from tile is turned round.
    const int wantedSide = side == -1 ? int(NAV_SIDE_NONE) : OppositeSide(side);
    const dtPolyHandle targetBase = FirstPolyHandleOfTile(target);
    for (int32_t k = 0; k < target->header->offMeshCount; ++k)
    {
        const dtOffMeshRecord& record = target->offMeshRecords[k];
        if (record.side != wantedSide)
            continue;
        const float extents[3] = { record.radius, target->header->agentClimb, record.radius };
        float nearest[3];
        const dtPolyHandle ground = NearestPolygonInTile(tile, record.end, extents, nearest);
        if (ground == 0 || dtDistanceSqr2D(nearest, record.end) > record.radius * record.radius)
            continue;
        dtPolygon& linkPolygon = target->polygons[record.poly];
        dtCopy(&target->vertices[linkPolygon.vertexIndexes[1] * 3], nearest);
        // This link lives in target's array and the return link below in tile's, so each tile
        // spends one from its own free list.
        AddLink(target, linkPolygon, ground, 1, uint8_t(wantedSide), 0, 0);
        if (record.flags & NAV_OFFMESH_BIDIRECTIONAL)
        {
            uint32_t salt, tileIndex, polyIndex;
            DecodePolyHandle(ground, salt, tileIndex, polyIndex);
            AddLink(tile, tile->polygons[polyIndex], targetBase | record.poly, 0xFF, side == -1 ? NAV_SIDE_NONE : uint8_t(side), 0, 0);
        }
    }
}

// Gathers polygons whose bounds meet the box, not their exact shape, and drops those past max.
// With a bounds tree the box is first clamped to the tile, so a box outside it can still return
// polygons at its rim; callers needing precision must measure the distance themselves.
int dtTiledMesh::CollectTilePolygons(const dtTile* tile, const float* qmin, const float* qmax, dtPolyHandle* out, int max) const
{
    const dtPolyHandle base = FirstPolyHandleOfTile(tile);
    const dtTileHeader& header = *tile->header;
    int count = 0;
    if (tile->boundsNodes != nullptr)
    {
        WalkBoundsTree(tile, qmin, qmax, [&](int32_t index) {
            if (count < max)
                out[count++] = base | dtPolyHandle(index);
        });
        return count;
    }
    for (int32_t p = 0; p < header.polygonCount && count < max; ++p)
    {
        const dtPolygon& polygon = tile->polygons[p];
        if (polygon.IsOffMeshLink())
            continue;
        float pmin[3], pmax[3];
        dtCopy(pmin, Vertex(tile, polygon, 0));
        dtCopy(pmax, pmin);
        for (int v = 1; v < polygon.vertexCount; ++v)
        {
            const float* vertex = Vertex(tile, polygon, v);
            for (int axis = 0; axis < 3; ++axis)
            {
                pmin[axis] = dtMin(pmin[axis], vertex[axis]);
                pmax[axis] = dtMax(pmax[axis], vertex[axis]);
            }
        }
        if (qmin[0] <= pmax[0] && qmax[0] >= pmin[0] && qmin[1] <= pmax[1] && qmax[1] >= pmin[1] && qmin[2] <= pmax[2] && qmax[2] >= pmin[2])
            out[count++] = base | dtPolyHandle(p);
    }
    return count;
}

// Measures against the fan of the polygon's own vertices, (0, 1, 2), (0, 2, 3) and so on, not its
// detail triangles. With fewer than three vertices there is no triangle and the point itself comes
// back.
void dtTiledMesh::ClosestPointOnPolygonInTile(const dtTile* tile, int polygonIndex, const float* point, float* closest) const
{
    const dtPolygon& polygon = tile->polygons[polygonIndex];
    float best = FLT_MAX;
    dtCopy(closest, point);
    for (int k = 1; k + 1 < polygon.vertexCount; ++k)
    {
        float candidate[3];
        ClosestPointOnTriangle(candidate, point, Vertex(tile, polygon, 0), Vertex(tile, polygon, k), Vertex(tile, polygon, k + 1));
        const float d = dtDistanceSqr(candidate, point);
        if (d < best)
        {
            best = d;
            dtCopy(closest, candidate);
        }
    }
}

// Returns 0 and leaves nearest unwritten when no ground polygon is found. The extents are half
// sizes and only choose candidates, at most 128, so the point returned may lie outside the box.
dtPolyHandle dtTiledMesh::NearestPolygonInTile(const dtTile* tile, const float* center, const float* extents, float* nearest) const
{
    float qmin[3], qmax[3];
    dtSub(qmin, center, extents);
    dtAdd(qmax, center, extents);
    enum { kMaxCandidates = 128 };
    dtPolyHandle candidates[kMaxCandidates];
    const int count = CollectTilePolygons(tile, qmin, qmax, candidates, kMaxCandidates);
    dtPolyHandle best = 0;
    float bestDistance = FLT_MAX;
    for (int i = 0; i < count; ++i)
    {
        uint32_t salt, tileIndex, polyIndex;
        DecodePolyHandle(candidates[i], salt, tileIndex, polyIndex);
        // A link polygon has no area of its own to stand on.
        if (tile->polygons[polyIndex].IsOffMeshLink())
            continue;
        float closest[3];
        ClosestPointOnPolygonInTile(tile, int(polyIndex), center, closest);
        const float d = dtDistanceSqr(center, closest);
        // On equal distances the candidate collected first is kept.
        if (d < bestDistance)
        {
            bestDistance = d;
            best = candidates[i];
            if (nearest != nullptr)
                dtCopy(nearest, closest);
        }
    }
    return best;
}
