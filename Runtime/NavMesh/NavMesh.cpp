/*
 * Builds a tiled mesh and a query on it from the serialized blob, then answers path,
 * triangulation, ray, sampling and edge requests through that query. Loading goes through
 * CreateIfNotBuiltSinceRead, so whichever caller arrives first pays for the build. A non-null
 * m_Query implies a mesh, which is why the path methods test the query alone. Points are snapped
 * to a polygon first, mostly within m_QueryExtents, and the snapped point and polygon handle feed
 * the real query. When reading binary data, the heightmap records may be copied out of a resource
 * image instead of the stream.
 */
#include "Runtime/NavMesh/NavMesh.h"

#include <cmath>
#include <limits>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    const float kInfinity = std::numeric_limits<float>::infinity();

    float Distance(const Vector3f& a, const Vector3f& b)
    {
        const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
        return std::sqrt(dx * dx + dy * dy + dz * dz);
    }
}

NavMesh::NavMesh(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_QueryExtents(1, 1, 1), m_MeshData(kMemNavigation), m_Heightmaps(kMemNavigation), m_Mesh(nullptr),
      m_Query(nullptr), m_BuiltSinceRead(false)
{
}

NavMesh::~NavMesh()
{
    Destroy();
}

void NavMesh::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    CreateIfNotBuiltSinceRead();
}

void NavMesh::CreateIfNotBuiltSinceRead()
{
    if (!m_BuiltSinceRead)
        Create();
}

void NavMesh::Create()
{
    // Any earlier mesh goes first, so calling this again replaces it instead of leaking it.
    Destroy();
    // Set before the early return and before any failure, so an empty or refused blob is not tried
    // again until the next read clears the flag.
    m_BuiltSinceRead = true;
    if (m_MeshData.empty())
        return;
    m_Mesh = KESTO_NEW(dtTiledMesh, kMemNavigation)();
    bool built = m_Mesh != nullptr && !NavFailed(m_Mesh->InitFromBlob(m_MeshData.data(), m_MeshData.size()));
    if (built)
    {
        m_Query = dtMeshQuery::Create(m_Mesh, kMaxSearchNodes);
        built = m_Query != nullptr;
    }
    if (!built)
    {
        ErrorStringWithInstanceID("Creating NavMesh failed", GetInstanceID());
        // Releases a mesh that was allocated but refused, or that got no query, so a half-built
        // pair is not left behind.
        Destroy();
        return;
    }
    // The first tile's agent size becomes the half-size of the snapping box: radius 0.5 and height
    // 2 give (0.5, 2, 0.5). Without a usable first tile the box falls back to (1, 1, 1).
    const dtTile* tile = m_Mesh->GetTile(0);
    if (tile != nullptr && tile->header != nullptr)
        m_QueryExtents = Vector3f(tile->header->agentRadius, tile->header->agentHeight, tile->header->agentRadius);
    else
        m_QueryExtents = Vector3f(1, 1, 1);
}

void NavMesh::Destroy()
{
    // A null mesh leaves the crowd alone: only the mesh the crowd runs on takes it down.
    if (m_Mesh != nullptr)
        if (NavMeshManager* manager = GetNavMeshManagerPtr())
            manager->CleanupMeshDependencies(m_Mesh);
    // Runs after the manager has been told and before the mesh is deleted, because the query was
    // created on that mesh. It is null when Create failed before making one.
    if (m_Query != nullptr)
        dtMeshQuery::Destroy(m_Query);
    m_Query = nullptr;
    KESTO_DELETE(m_Mesh, kMemNavigation);
}

int NavMesh::TakeActiveResourceImage(BinaryReadTransfer& transfer)
{
    // The reader offers the active image as a pointer, not as a group number, so each group is
    // activated in turn until the same pointer comes back. If the third group matches, the loop
    // ends with found at 2.
    const ResourceImage* active = transfer.GetActiveResourceImage();
    int found = -1;
    for (int group = 0; active != nullptr && group < kResourceImageCount && found < 0; ++group)
    {
        transfer.SetActiveResourceImage(ResourceImageGroup(group));
        if (transfer.GetActiveResourceImage() == active)
            found = group;
    }
    // The search itself changes the active image. Clearing it makes the caller's reads of the name
    // and blob use the ordinary stream.
    transfer.ClearActiveResourceImage();
    return found;
}

void NavMesh::ReadHeightmapsFromImage(BinaryReadTransfer& transfer, int imageGroup)
{
    int32_t count = 0;
    int32_t offset = 0;
    // The stream holds the count and then the offset; both must be read, in this order, even if
    // the records turn out to be unavailable.
    transfer.GetCachedReader().Read(count);
    transfer.GetCachedReader().Read(offset);
    transfer.SetActiveResourceImage(ResourceImageGroup(imageGroup));
    // The byte count is checked in 64 bits before it is narrowed. At 16 bytes a record, 100
    // records need 1600 bytes, and counts above 268435455 are refused because the product would no
    // longer fit in 32 bits.
    const void* source = count > 0 && uint64_t(count) * sizeof(HeightmapData) <= UINT32_MAX
        ? transfer.GetResourceImageData(uint32_t(offset), uint32_t(count) * uint32_t(sizeof(HeightmapData)))
        : nullptr;
    transfer.ClearActiveResourceImage();
    // Old records are dropped even when there is no source, so a failed read leaves an empty list.
    m_Heightmaps.clear();
    if (source == nullptr)
        return;
    // Leaving the elements uninitialized is enough because the copy below overwrites every byte of
    // them.
    m_Heightmaps.resize_uninitialized(size_t(count));
    memcpy(m_Heightmaps.data(), source, size_t(count) * sizeof(HeightmapData));
}

int NavMesh::CalculatePolygonPath(const Vector3f& source, const Vector3f& target, const dtAreaFilter& filter, NavMeshPathData& path) const
{
    if (m_Query == nullptr)
        return 0;
    dtPolyHandle endRef = 0, startRef = 0;
    Vector3f endPoint, startPoint;
    // The target is snapped first. If either end finds no polygon the method returns 0 with the
    // path record untouched, so callers must look at the result before reading it.
    m_Query->FindNearestPoly(&target.x, &m_QueryExtents.x, &filter, &endRef, &endPoint.x);
    if (endRef == 0)
        return 0;
    m_Query->FindNearestPoly(&source.x, &m_QueryExtents.x, &filter, &startRef, &startPoint.x);
    if (startRef == 0)
        return 0;

    // Works on a copy because the caller's filter is const. When layers exist, their current costs
    // replace the filter's own; its other settings are kept.
    dtAreaFilter layered = filter;
    if (const NavMeshLayers* layers = GetNavMeshLayers())
        for (int i = 0; i < NavMeshLayers::kLayerCount; ++i)
            layered.areaCost[i] = layers->GetLayerCost(unsigned(i));

    int count = 0;
    dtResult status = m_Query->BeginPathSearch(startRef, endRef, &startPoint.x, &endPoint.x, &layered);
    // Each stage runs only if the one before it did not fail, and a failure in any of them ends in
    // the single check below.
    if (!NavFailed(status))
        status = m_Query->ContinuePathSearch(kMaxSearchIterations, nullptr);
    if (!NavFailed(status))
        status = m_Query->FinishPathSearch(path.polygons, &count, NavMeshPathData::kMaxPolygons);
    const bool failed = NavFailed(status);
    if (failed)
        count = 0;
    // Stamps the path with the mesh's change counter at the time of the search, so a later change
    // of the mesh can be noticed by comparing the two.
    path.changeStamp = m_Mesh->GetChangeCounter();
    path.polygonCount = count;
    path.startPosition = startPoint;
    path.endPosition = endPoint;
    if (failed)
    {
        path.status = kPathInvalid;
        return 0;
    }
    // A search that could not reach the target still yields polygons, but the last one is not
    // endRef. Such a path is partial and its count is still returned.
    path.status = count >= 1 && path.polygons[count - 1] != endRef ? kPathPartial : kPathComplete;
    return count;
}

int NavMesh::CalculatePathCorners(const NavMeshPathData& path, Vector3f* corners, int capacity) const
{
    if (m_Query == nullptr)
        return 0;
    int count = 0;
    // Requires room for at least one corner, since the address of the first is taken. Any status
    // other than plain NAV_SUCCESS counts as no corners, a stricter test than NavFailed.
    dtResult status = m_Query->BuildStraightPath(&path.startPosition.x, &path.endPosition.x, path.polygons, path.polygonCount,
        &corners[0].x, nullptr, nullptr, &count, capacity);
    return status == NAV_SUCCESS ? count : 0;
}

void NavMesh::Triangulate(dynamic_array<Vector3f>& vertices, dynamic_array<int>& indices) const
{
    vertices.clear();
    indices.clear();
    if (m_Mesh == nullptr || m_Query == nullptr)
        return;
    for (int slot = 0; slot < m_Mesh->GetTileCapacity(); ++slot)
    {
        const dtTile* tile = m_Mesh->GetTile(slot);
        if (tile == nullptr || tile->header == nullptr)
            continue;
        const dtPolyHandle base = m_Mesh->FirstPolyHandleOfTile(tile);
        for (int p = 0; p < tile->header->polygonCount; ++p)
        {
            const dtPolygon& polygon = tile->polygons[p];
            const int n = polygon.vertexCount;
            if (n < 3)
                continue;
            int output[NAV_MAX_POLY_VERTICES];
            // Maps the polygon's corners to output vertices, reusing an entry when an index
            // repeats within the polygon: indexes 4, 7, 7 map to 0, 1, 1 in an empty list.
            // Vertices are not shared between polygons.
            for (int k = 0; k < n; ++k)
            {
                output[k] = -1;
                for (int seen = 0; seen < k; ++seen)
                    if (polygon.vertexIndexes[seen] == polygon.vertexIndexes[k])
                        output[k] = output[seen];
                if (output[k] >= 0)
                    continue;
                const float* v = &tile->vertices[polygon.vertexIndexes[k] * 3];
                Vector3f vertex(v[0], v[1], v[2]);
                float height = vertex.y;
                // The polygon's handle is the tile's base combined with its index. If no height
                // can be found, the vertex keeps its stored y.
                if (!NavFailed(m_Query->GetPolyHeight(base | dtPolyHandle(p), v, &height)))
                    vertex.y = height;
                output[k] = int(vertices.size());
                vertices.push_back(vertex);
            }
            // Splits the polygon into a fan around its first corner: corners 0, 1, 2, 3 give
            // triangles 0, 1, 2 and 0, 2, 3.
            int previous = output[1];
            for (int k = 2; k < n; ++k)
            {
                indices.push_back(output[0]);
                indices.push_back(previous);
                indices.push_back(output[k]);
                previous = output[k];
            }
        }
    }
}

bool NavMesh::Raycast(const Vector3f& source, const Vector3f& target, NavMeshHit& hit, const dtAreaFilter& filter) const
{
    if (m_Query == nullptr)
        return false;
    dtPolyHandle startRef = 0;
    Vector3f start;
    if (m_Query->FindNearestPoly(&source.x, &m_QueryExtents.x, &filter, &startRef, &start.x) != NAV_SUCCESS || startRef == 0)
        return false;
    float t = 0.0f;
    Vector3f normal;
    uint32_t mask = 0;
    float cost = 0.0f;
    if (NavFailed(m_Query->RaycastWithCost(startRef, &start.x, &target.x, &filter, &t, &normal.x, &mask, &cost)))
        return false;
    // t is the fraction of the way from the snapped start to the target; 1 or more means nothing
    // blocked the ray. With start x 0, target x 10 and t 0.3, the hit lies at x 3.
    if (t < 1.0f)
    {
        hit.position = Vector3f(start.x + (target.x - start.x) * t, start.y + (target.y - start.y) * t, start.z + (target.z - start.z) * t);
        hit.mask = int32_t(mask);
        hit.hit = 1;
    }
    else
    {
        hit.position = target;
        hit.mask = 0;
        hit.hit = 0;
    }
    // Measured from the caller's source, not from the snapped start, so it includes any snapping
    // offset.
    hit.distance = Distance(hit.position, source);
    hit.normal = normal;
    return hit.hit != 0;
}

bool NavMesh::SamplePosition(const Vector3f& position, NavMeshHit& hit, const dtAreaFilter& filter, float maximumDistance) const
{
    if (m_Query == nullptr)
        return false;
    const Vector3f extents(maximumDistance, maximumDistance, maximumDistance);
    dtPolyHandle ref = 0;
    Vector3f nearest;
    m_Query->FindNearestPoly(&position.x, &extents.x, &filter, &ref, &nearest.x);
    if (ref != 0)
    {
        const float d = Distance(position, nearest);
        // The search box reaches further at its corners than the allowed distance. With a maximum
        // of 2, a point offset by (1.5, 1.5, 0) is inside the box but about 2.12 away, so it is
        // rejected.
        if (d <= maximumDistance)
        {
            hit.position = nearest;
            hit.distance = d;
            hit.mask = int32_t(m_Query->GetPolyFlags(ref));
            hit.hit = 1;
            return true;
        }
    }
    // A miss overwrites the record with infinities, whereas a missing query returns earlier and
    // leaves it as it was.
    hit.position = Vector3f(kInfinity, kInfinity, kInfinity);
    hit.distance = kInfinity;
    hit.mask = 0;
    hit.hit = 0;
    return false;
}

bool NavMesh::DistanceToEdge(const Vector3f& position, NavMeshHit& hit, const dtAreaFilter& filter) const
{
    if (m_Query == nullptr)
        return false;
    dtPolyHandle ref = 0;
    Vector3f nearest;
    if (m_Query->FindNearestPoly(&position.x, &m_QueryExtents.x, &filter, &ref, &nearest.x) != NAV_SUCCESS || ref == 0)
        return false;
    uint32_t mask = 0;
    dtResult status = m_Query->FindClosestEdge(ref, &nearest.x, &filter, &hit.position.x, &hit.normal.x, &mask);
    hit.mask = int32_t(mask);
    hit.distance = Distance(hit.position, position);
    // The record is filled in whatever the status, so hit.hit, not the position, tells whether an
    // edge was found.
    hit.hit = status == NAV_SUCCESS ? 1 : 0;
    return hit.hit != 0;
}

KESTO_IMPLEMENT_OBJECT_CLASS(NavMesh)
KESTO_IMPLEMENT_CLASS_REGISTRATION(NavMesh, nullptr, nullptr, nullptr)
