/*
 * Binds one tiled mesh to the working memory its queries need: two node pools, a heap and the
 * state of a sliced path search. The public methods take polygon handles; the private ones with
 * Resolved in their names take a tile and polygon already looked up, so a handle is not resolved
 * twice. Several const methods still write into the pools through the pointers, so const does not
 * make two calls on one query independent.
 */
#pragma once

#include "Runtime/NavMesh/Library/NavMeshTypes.h"

class dtTiledMesh;
class dtSearchNodePool;
class dtSearchHeap;
struct dtSearchNode;
struct dtTile;

// The surface height of a ground polygon from an outside source.
class dtHeightQuery
{
public:
    virtual ~dtHeightQuery() {}
    virtual dtResult GetHeight(dtPolyHandle polyRef, const float* position, float* height) const = 0;
};

// Queries over one tiled mesh: the sliced path search, straight paths, nearest polygons,
// heights, raycasts, surface movement and wall queries.
class dtMeshQuery
{
public:
    // Null when memory runs out or maxNodes is out of range.
    static dtMeshQuery* Create(const dtTiledMesh* mesh, int maxNodes);
    // The destructor is private, so a query made by Create has to end here; a plain delete does
    // not compile outside the class.
    static void Destroy(dtMeshQuery* query);

    const dtTiledMesh* GetMesh() const { return m_Mesh; }
    // Only the pointer is stored. While it is set, heights of ground polygons come from this
    // object instead of the tile's detail triangles; null switches back to those. Off-mesh links
    // keep their own interpolated height.
    void SetHeightQuery(const dtHeightQuery* heightQuery) { m_HeightQuery = heightQuery; }
    const dtHeightQuery* GetHeightQuery() const { return m_HeightQuery; }

    // Path search.
    dtResult BeginPathSearch(dtPolyHandle startRef, dtPolyHandle endRef, const float* startPos, const float* endPos, const dtAreaFilter* filter);
    dtResult ContinuePathSearch(int maxIter, int* doneIters);
    dtResult FinishPathSearch(dtPolyHandle* path, int* pathCount, int maxPath);
    dtResult FinishPartialPathSearch(const dtPolyHandle* existing, int existingCount, dtPolyHandle* path, int* pathCount, int maxPath);
    dtResult PortalEndpoints(dtPolyHandle from, dtPolyHandle to, float* left, float* right, uint8_t* fromType, uint8_t* toType) const;
    dtResult BuildStraightPath(const float* startPos, const float* endPos, const dtPolyHandle* path, int pathCount,
        float* points, uint8_t* flags, dtPolyHandle* refs, int* count, int maxPoints) const;

    // Surface queries.
    dtResult FindNearestPoly(const float* center, const float* extents, const dtAreaFilter* filter, dtPolyHandle* nearestRef, float* nearestPoint) const;
    dtResult ClosestPointOnPolygon(dtPolyHandle ref, const float* position, float* closest) const;
    // Works like ClosestPointOnPolygon without the height lookup: a position inside the outline
    // comes back unchanged, height included.
    dtResult ClosestPointOnPolygonEdge(dtPolyHandle ref, const float* position, float* closest) const;
    dtResult GetPolyHeight(dtPolyHandle ref, const float* position, float* height) const;
    // An invalid handle gives 0xFFFF, the sixteen low bits all set, so the result alone does not
    // tell a bad handle from such flags.
    uint32_t GetPolyFlags(dtPolyHandle ref) const;
    bool IsPolyPassable(dtPolyHandle ref, const dtAreaFilter* filter) const;
    bool GetEdge(dtPolyHandle ref, int index, float* a, float* b) const;

    // Walks across polygons.
    dtResult Raycast(dtPolyHandle startRef, const float* startPos, const float* endPos, const dtAreaFilter* filter,
        float* t, float* hitPos, float* hitNormal, dtPolyHandle* path, int* pathCount, int maxPath) const;
    dtResult RaycastWithCost(dtPolyHandle startRef, const float* startPos, const float* endPos, const dtAreaFilter* filter,
        float* t, float* hitNormal, uint32_t* hitMask, float* pathCost) const;
    dtResult SlideAlongSurface(dtPolyHandle startRef, const float* startPos, const float* endPos, const dtAreaFilter* filter,
        float* resultPos, dtPolyHandle* visited, int* visitedCount, int maxVisited) const;
    dtResult CollectNearbyPolygons(dtPolyHandle startRef, const float* centerPos, float radius, const dtAreaFilter* filter,
        dtPolyHandle* resultRef, dtPolyHandle* resultParent, int* resultCount, int maxResult) const;
    // Each segment takes six floats, two end points. With segmentRefs null only walls are written;
    // otherwise portals are too, and a wall has handle 0.
    dtResult PolygonWallSegments(dtPolyHandle ref, const dtAreaFilter* filter, float* segments, dtPolyHandle* segmentRefs, int* count, int maxSegments) const;
    dtResult FindClosestEdge(dtPolyHandle startRef, const float* centerPos, const dtAreaFilter* filter, float* hitPos, float* hitNormal, uint32_t* hitMask) const;

    // A polygon passes a filter when its flags share a bit with the include mask and it is a
    // ground polygon or an activated off-mesh link.
    static bool PassesFilter(const dtPolygon& polygon, const dtAreaFilter* filter);

    // The path search's nodes, as the last search left them.
    const dtSearchNodePool* GetNodePoolForTesting() const { return m_NodePool; }

private:
    dtMeshQuery() = default;
    ~dtMeshQuery();
    void ClearSearchState();
    float CostPerUnit(const dtTile* tile, const dtPolygon& polygon, const dtAreaFilter* filter) const;
    void ClosestPointInTile(const dtTile* tile, const dtPolygon& polygon, dtPolyHandle ref, const float* position, float* closest) const;
    void ClosestPointOnResolved(const dtTile* tile, const dtPolygon& polygon, dtPolyHandle ref, const float* position, float* closest) const;
    // The distance from the goal to ClosestPointOnResolved's point of a polygon of a tile with
    // search polygons, read from those where it can be.
    float GoalDistanceForSearch(const dtTile* tile, uint32_t index, dtPolyHandle ref, const float* goal) const;
    dtResult PolyHeightOnResolved(const dtTile* tile, const dtPolygon& polygon, dtPolyHandle ref, const float* position, float* height) const;
    void SearchTileForNearest(const dtTile* tile, const float* center, const dtAreaFilter* filter, float* boundsMin, float* boundsMax,
        float& nearestDistanceSqr, dtPolyHandle& nearestRef, float* nearestPoint) const;
    dtResult PortalOnResolved(const dtTile* fromTile, const dtPolygon& from, dtPolyHandle fromRef,
        const dtTile* toTile, const dtPolygon& to, dtPolyHandle toRef, float* left, float* right) const;
    dtResult PortalOfLink(const dtTile* fromTile, const dtPolygon& from, dtPolyHandle fromRef, const dtPolyLink& link,
        const dtTile* toTile, const dtPolygon& to, float* left, float* right) const;
    dtResult ReadOutPath(dtSearchNode* node, dtResult status, dtPolyHandle* path, int* pathCount, int maxPath);
    // Takes the pool as a parameter because nodes name their parents by index within one pool;
    // SlideAlongSurface passes the tiny pool here.
    static int WritePathFromNode(dtSearchNodePool* pool, dtSearchNode* node, dtPolyHandle* path, int maxPath, dtResult& status);

    const dtTiledMesh* m_Mesh = nullptr;
    const dtHeightQuery* m_HeightQuery = nullptr;
    // Cleared at the start of SlideAlongSurface and CollectNearbyPolygons, so the nodes of one
    // call are gone after the next.
    dtSearchNodePool* m_TinyPool = nullptr;
    // FindClosestEdge clears this pool and the open list for its own search, so path search nodes
    // do not outlive a call to it.
    dtSearchNodePool* m_NodePool = nullptr;
    dtSearchHeap* m_OpenList = nullptr;

    // What a sliced path search has to remember between calls. The nodes and the filter are held
    // by pointer, so the filter has to stay alive while the search runs.
    struct SearchState
    {
        dtResult status;
        dtSearchNode* lastBestNode;
        float lastBestNodeCost;
        dtPolyHandle startRef;
        dtPolyHandle endRef;
        float startPos[3];
        float endPos[3];
        const dtAreaFilter* filter;
    };
    SearchState m_Search {};
};
