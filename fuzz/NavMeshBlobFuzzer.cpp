// max_len: 16384
// A navigation mesh blob loaded into a tiled mesh, then a few queries on whatever loaded: nearest
// polygons, a path search with its straight path, raycasts, a slide and the wall queries.
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cstring>

namespace
{
// The results are not checked: the queries only have to run to their end on whatever the blob
// produced. At most the first four slots are visited, which bounds the time per input.
void QueryLoadedTiles(const dtTiledMesh& mesh, dtMeshQuery& query)
{
    const dtAreaFilter filter;
    const float extents[3] = { 50.0f, 50.0f, 50.0f };
    for (int slot = 0; slot < mesh.GetTileCapacity() && slot < 4; ++slot)
    {
        const dtTile* tile = mesh.GetTile(slot);
        if (tile == nullptr || tile->header == nullptr)
            continue;
        const dtTileHeader& header = *tile->header;
        float center[3], far[3];
        for (int axis = 0; axis < 3; ++axis)
        {
            center[axis] = (header.boundsMin[axis] + header.boundsMax[axis]) * 0.5f;
            // One unit past the tile's upper corner on each axis: bounds of 0 to 10 give a centre
            // of 5 and a far point of 11, so the queries head out of the tile.
            far[axis] = header.boundsMax[axis] + 1.0f;
        }
        dtPolyHandle start = 0, end = 0;
        float startPos[3], endPos[3];
        query.FindNearestPoly(center, extents, &filter, &start, startPos);
        query.FindNearestPoly(far, extents, &filter, &end, endPos);
        if (start == 0)
            continue;
        // With no polygon near the far point, the search still gets a valid handle by ending on
        // the start polygon, while the end position stays outside the tile.
        if (end == 0)
        {
            end = start;
            for (int axis = 0; axis < 3; ++axis)
                endPos[axis] = far[axis];
        }
        dtPolyHandle path[64];
        // Starts at zero because BuildStraightPath reads it even when the search could not begin.
        int count = 0;
        if (!NavFailed(query.BeginPathSearch(start, end, startPos, endPos, &filter)))
            query.ContinuePathSearch(256, nullptr);
        query.FinishPathSearch(path, &count, 64);
        // Three floats per corner, with one flag and one handle each, sized for the limit of 16
        // passed below.
        float points[16 * 3];
        uint8_t flags[16];
        dtPolyHandle refs[16];
        int corners = 0;
        query.BuildStraightPath(startPos, endPos, path, count, points, flags, refs, &corners, 16);

        float t, hit[3], normal[3], cost;
        uint32_t mask;
        int crossed = 0;
        // From here path is only an output buffer; its 64 entries cover this limit and the smaller
        // ones of 16 below.
        query.Raycast(start, startPos, far, &filter, &t, hit, normal, path, &crossed, 64);
        query.RaycastWithCost(start, startPos, far, &filter, &t, normal, &mask, &cost);
        float result[3];
        query.SlideAlongSurface(start, startPos, far, &filter, result, path, &crossed, 16);
        dtPolyHandle parents[16];
        query.CollectNearbyPolygons(start, startPos, 10.0f, &filter, path, parents, &crossed, 16);
        // Six floats hold a segment's two end points, so the limit of 16 segments needs 96 of
        // these 108.
        float segments[18 * 6];
        query.PolygonWallSegments(start, &filter, segments, refs, &crossed, 16);
        query.FindClosestEdge(start, startPos, &filter, hit, normal, &mask);
        float height;
        query.GetPolyHeight(start, startPos, &height);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The memory manager is set up once per process, before the first mesh is made.
    static bool s_Started = false;
    if (!s_Started)
    {
        ThreadInitializeMemory();
        s_Started = true;
    }
    // Slot tables of millions of tiles are valid but only cost time here.
    if (size >= sizeof(dtMeshBlobHeader))
    {
        dtMeshBlobHeader header;
        // Copied out because the input has no guaranteed alignment for the header type. Inputs
        // shorter than a header skip this check and still go to InitFromBlob.
        std::memcpy(&header, data, sizeof(header));
        // A capacity of 4096 still runs; 4097 is dropped.
        if (header.params.tileCapacity > (1 << 12))
            return 0;
    }
    dtTiledMesh mesh;
    // The result is not looked at, so the calls below also run on a mesh whose load failed.
    mesh.InitFromBlob(data, size);
    mesh.ActivateAllOffMeshLinks();
    dtMeshQuery* query = dtMeshQuery::Create(&mesh, 512);
    if (query != nullptr)
        QueryLoadedTiles(mesh, *query);
    // The query was created on the local mesh, so it goes first, while that mesh still exists.
    dtMeshQuery::Destroy(query);
    return 0;
}
