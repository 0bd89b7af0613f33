/*
 * Gathers the walls around an agent in two stages: Update asks the mesh query for the polygons in
 * range and their wall segments, drops what is passable or too far, and hands the rest to
 * AddSegmentObstacle, which keeps the nearest eight in order. The distances it passes are squared
 * and measured on the ground plane. An Update either clears the list or rebuilds it from scratch.
 */
#include "Runtime/NavMesh/Library/NearbyWalls.h"
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"

void dtNearbyWalls::Reset()
{
    dtSet(m_Center, FLT_MAX, FLT_MAX, FLT_MAX);
    m_SegmentCount = 0;
}

// Insertion into a sorted list: with distances 1, 4, 9 and a new 4, the scan stops at index 1,
// later entries move up and the new one goes ahead of its equal. A full list loses its last entry.
void dtNearbyWalls::AddSegmentObstacle(float d, const float* segment)
{
    if (m_SegmentCount >= kMaxSegments && d >= m_Segments[kMaxSegments - 1].d)
        return;
    int at = 0;
    while (at < m_SegmentCount && m_Segments[at].d < d)
        at++;
    const int last = dtMin(m_SegmentCount, kMaxSegments - 1);
    for (int i = last; i > at; --i)
        m_Segments[i] = m_Segments[i - 1];
    dtCopy(m_Segments[at].start, &segment[0]);
    dtCopy(m_Segments[at].end, &segment[3]);
    m_Segments[at].d = d;
    m_SegmentCount = dtMin(m_SegmentCount + 1, int(kMaxSegments));
}

void dtNearbyWalls::Update(dtPolyHandle ref, const float* pos, float collisionQueryRange, const dtMeshQuery* query, const dtAreaFilter* filter)
{
    if (ref == 0)
    {
        Reset();
        return;
    }
    dtCopy(m_Center, pos);
    enum { kMaxPolygons = 16, kMaxPolygonSegments = 18 };
    dtPolyHandle polygons[kMaxPolygons];
    int polygonCount = 0;
    query->CollectNearbyPolygons(ref, pos, collisionQueryRange, filter, polygons, nullptr, &polygonCount, kMaxPolygons);
    m_SegmentCount = 0;
    const float rangeSqr = collisionQueryRange * collisionQueryRange;
    for (int p = 0; p < polygonCount; ++p)
    {
        float segments[kMaxPolygonSegments * 6];
        dtPolyHandle refs[kMaxPolygonSegments];
        int count = 0;
        query->PolygonWallSegments(polygons[p], filter, segments, refs, &count, kMaxPolygonSegments);
        for (int k = 0; k < count; ++k)
        {
            // Portals into polygons the agent may not enter count as walls.
            if (refs[k] != 0)
            {
                const dtTile* tile;
                const dtPolygon* polygon;
                query->GetMesh()->ResolvePolyHandleUnchecked(refs[k], &tile, &polygon);
                if (dtMeshQuery::PassesFilter(*polygon, filter))
                    continue;
            }
            const float* segment = &segments[k * 6];
            float t;
            const float distanceSqr = SquaredDistanceToSegment2D(pos, &segment[0], &segment[3], t);
            // A collected polygon can reach into the range while some of its edges lie beyond it,
            // so each segment is tested by itself.
            if (distanceSqr <= rangeSqr)
                AddSegmentObstacle(distanceSqr, segment);
        }
    }
}
