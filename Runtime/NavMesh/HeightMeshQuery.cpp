/*
 * Answers height queries for a navigation polygon by comparing two candidate surfaces with a probe
 * raised above the given position. GetHeight builds the probe and asks the detail mesh and the
 * terrains independently; each reports whether it found anything, and its height counts only then.
 * A null query or heightmap pointer switches off the matching source.
 */
#include "Runtime/NavMesh/HeightMeshQuery.h"

#include <cmath>
#include <limits>
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/Utilities/EngineServiceSlots.h"

namespace
{
    const float* TileVertex(const dtTile* tile, const dtPolygon& polygon, uint16_t index)
    {
        return &tile->vertices[polygon.vertexIndexes[index] * 3];
    }

    float Distance3(const float* a, const float* b)
    {
        const float dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
}

dtResult HeightMeshQuery::GetHeight(dtPolyHandle ref, const float* position, float* height) const
{
    const float probe[3] = { position[0], position[1] + verticalTolerance, position[2] };
    float detail = 0.0f, terrain = 0.0f;
    const bool hasDetail = GetDetailHeight(ref, probe, detail);
    const bool hasTerrain = GetTerrainHeight(probe, terrain);
    // A tie goes to the terrain. With position height 1 and tolerance 0.5 the probe is at 1.5;
    // detail 1.1 is 0.4 away and terrain 1.3 is 0.2 away, so 1.3 is returned.
    if (hasDetail && hasTerrain)
        *height = std::fabs(probe[1] - terrain) <= std::fabs(probe[1] - detail) ? terrain : detail;
    else if (hasDetail)
        *height = detail;
    else if (hasTerrain)
        *height = terrain;
    else
    {
        *height = position[1];
        return NAV_FAILURE;
    }
    return NAV_SUCCESS;
}

bool HeightMeshQuery::GetDetailHeight(dtPolyHandle ref, const float* probe, float& height) const
{
    if (query == nullptr || query->GetMesh() == nullptr)
        return false;
    const dtTile* tile = nullptr;
    const dtPolygon* polygon = nullptr;
    if (query->GetMesh()->ResolvePolyHandle(ref, &tile, &polygon) != NAV_SUCCESS)
        return false;
    // A link is treated as a segment between two vertices, its height weighted by the distances to
    // them: heights 0 and 1 at distances 1 and 3 give 0.25. The check on the sum avoids dividing
    // by zero when both ends coincide with the probe.
    if (polygon->IsOffMeshLink())
    {
        const float* a = TileVertex(tile, *polygon, 0);
        const float* b = TileVertex(tile, *polygon, 1);
        const float da = Distance3(probe, a), db = Distance3(probe, b);
        height = da + db > 0.0f ? a[1] + (b[1] - a[1]) * da / (da + db) : a[1];
        return true;
    }
    const int32_t index = int32_t(polygon - tile->polygons);
    if (index >= tile->header->detailSubMeshCount)
        return false;
    const dtDetailSubMesh& sub = tile->detailSubMeshes[index];
    float bestDifference = std::numeric_limits<float>::infinity();
    bool found = false;
    for (int t = 0; t < sub.triangleCount; ++t)
    {
        const uint16_t* corners = &tile->detailTriangles[(sub.firstDetailTriangle + t) * NAV_DETAIL_TRIANGLE_WORDS];
        const float* v[3];
        // Corner numbers below the polygon's vertex count name its own vertices; higher ones name
        // the sub-mesh's extra vertices. With 4 polygon vertices, corner 5 is extra vertex 1.
        for (int k = 0; k < 3; ++k)
            v[k] = corners[k] < polygon->vertexCount ? TileVertex(tile, *polygon, corners[k])
                                                     : &tile->detailVertices[(sub.firstDetailVertex + corners[k] - polygon->vertexCount) * 3];
        float h = 0.0f;
        if (!ClosestHeightOnTriangle(probe, v[0], v[1], v[2], h))
            continue;
        // Unlike in the terrain search, a surface above the probe counts too.
        const float difference = std::fabs(probe[1] - h);
        if (difference < bestDifference)
        {
            bestDifference = difference;
            height = h;
            found = true;
        }
    }
    return found;
}

// The highest listed terrain surface below the probe, through the terrain manager.
bool HeightMeshQuery::GetTerrainHeight(const float* probe, float& height) const
{
    const ITerrainManager* terrains = GetTerrainManager();
    if (heightmaps == nullptr || terrains == nullptr || heightmaps->empty())
        return false;
    const Vector3f point(probe[0], probe[1], probe[2]);
    float best = -std::numeric_limits<float>::infinity();
    bool found = false;
    for (const HeightmapData& entry : *heightmaps)
    {
        float h = 0.0f;
        const Object* terrain = Object::FindOrLoadObjectThreaded(entry.terrainData.GetInstanceID());
        // Strictly below the probe: with the probe at 5, surfaces at 3, 4 and 6 give 4.
        if (terrains->GetInterpolatedHeight(terrain, entry.position, point, h) && h < probe[1] && h > best)
        {
            best = h;
            found = true;
        }
    }
    if (found)
        height = best;
    return found;
}
