#pragma once

#include <cstring>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/NavMesh/NavMeshRecords.h"
#include "Runtime/Serialize/TransferFunctions/BinaryReadTransfer.h"
#include "Runtime/Utilities/dynamic_array.h"

class dtTiledMesh;
class dtMeshQuery;
struct dtAreaFilter;

// A terrain whose height field refines the mesh's heights.
struct HeightmapData
{
    Vector3f position;
    PPtr<Object> terrainData;

    static const char* GetTypeString() { return "HeightmapData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position");
        transfer.Transfer(terrainData, "terrainData");
    }
};
static_assert(sizeof(HeightmapData) == 16, "HeightmapData is stored packed");

// A scene's baked navigation data: the mesh blob and the terrains under it. Loading builds the
// run-time mesh and a query on it; the scene-wide navigation queries run here.
class NavMesh : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(NavMesh, NamedObject, 194, false)
public:
    enum { kMaxSearchNodes = 2048, kMaxSearchIterations = 65535 };

    NavMesh(MemoryLabel label, ObjectCreationMode mode);
    ~NavMesh() override;

    void AwakeAfterLoad(int mode) override;

    // Builds the run-time mesh and query from the blob; logs "Creating NavMesh failed" when the
    // blob is refused.
    void Create();
    // Frees them, telling the navigation manager first.
    void Destroy();
    // Builds once per load: the scene's settings may need the mesh before the asset is awoken.
    void CreateIfNotBuiltSinceRead();

    int CalculatePolygonPath(const Vector3f& source, const Vector3f& target, const dtAreaFilter& filter, NavMeshPathData& path) const;
    int CalculatePathCorners(const NavMeshPathData& path, Vector3f* corners, int capacity) const;
    void Triangulate(dynamic_array<Vector3f>& vertices, dynamic_array<int>& indices) const;
    bool Raycast(const Vector3f& source, const Vector3f& target, NavMeshHit& hit, const dtAreaFilter& filter) const;
    bool SamplePosition(const Vector3f& position, NavMeshHit& hit, const dtAreaFilter& filter, float maximumDistance) const;
    bool DistanceToEdge(const Vector3f& position, NavMeshHit& hit, const dtAreaFilter& filter) const;

    dtTiledMesh* GetMesh() const { return m_Mesh; }
    dtMeshQuery* GetQuery() const { return m_Query; }
    const Vector3f& GetQueryExtents() const { return m_QueryExtents; }
    dynamic_array<uint8_t>& GetMeshData() { return m_MeshData; }
    dynamic_array<HeightmapData>& GetHeightmaps() { return m_Heightmaps; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    // The group of the reader's active resource image (-1 for none), which is put aside.
    static int TakeActiveResourceImage(BinaryReadTransfer& transfer);
    // The count and image offset of the records, which are copied from the image.
    void ReadHeightmapsFromImage(BinaryReadTransfer& transfer, int imageGroup);

    Vector3f m_QueryExtents;
    dynamic_array<uint8_t> m_MeshData;
    dynamic_array<HeightmapData> m_Heightmaps;
    dtTiledMesh* m_Mesh;
    dtMeshQuery* m_Query;
    bool m_BuiltSinceRead;
};

template<class TransferFunction>
void NavMesh::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsReading())
        m_BuiltSinceRead = false;
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // The terrains' records, not the name or the blob, may lie in the file's resource image.
        const int imageGroup = TakeActiveResourceImage(transfer);
        Super::Transfer(transfer);
        transfer.Transfer(m_MeshData, "m_MeshData");
        transfer.Align();
        if (imageGroup >= 0)
            ReadHeightmapsFromImage(transfer, imageGroup);
        else
            transfer.Transfer(m_Heightmaps, "m_Heightmaps");
        return;
    }
    Super::Transfer(transfer);
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_MeshData, "m_MeshData");
        transfer.Align();
    }
    transfer.Transfer(m_Heightmaps, "m_Heightmaps");
}

void RegisterClass_NavMesh();
