#pragma once

#include <cstdint>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Matrix4x4f;
class MemoryStream;
class Mesh;
namespace PhysicsKit
{
    class CookedMesh;
    class ConvexMesh;
    class PhysicsSDK;
    class Stream;
    class TriangleMesh;
}

// A mesh's cooked physics data: the kit's triangle mesh and convex mesh, shared by the mesh
// colliders that use the mesh unscaled, and the cooking itself for colliders that need their
// own copy. Meshes that ask for it cook on the loading thread into streams, which become kit
// meshes at the main-thread awake.
class CollisionMeshData
{
public:
    CollisionMeshData() = default;
    ~CollisionMeshData();
    CollisionMeshData(const CollisionMeshData&) = delete;
    CollisionMeshData& operator=(const CollisionMeshData&) = delete;

    // The held kit mesh, cooked (identity, no flags) when there is none; null when cooking
    // fails, tried again on the next call.
    PhysicsKit::TriangleMesh* GetSharedTriangleMesh(Mesh& mesh);
    PhysicsKit::ConvexMesh* GetSharedConvexMesh(Mesh& mesh);

    // A kit mesh of its own for the caller (null on failure). flags are the transform type bits
    // (1 uniform, 2 non-uniform, 4 mirrored): not 0 transforms the points by the matrix, 4 also
    // flips the triangles.
    static PhysicsKit::CookedMesh* CreateMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t flags);
    static bool CookMesh(Mesh& mesh, bool convex, const Matrix4x4f& matrix, uint32_t flags, PhysicsKit::Stream& stream);
    // Positions welded where they are equal, and the triangles of every sub-mesh.
    static bool ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices);
    // The same, welded in order of first occurrence, with the welded vertex of every mesh vertex.
    static bool ExtractCollisionData(Mesh& mesh, dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices,
        dynamic_array<uint16_t>& remap);

    // The mesh changed after its kit meshes were made: colliders cook their own copy.
    void MarkStale();
    bool IsStale() const { return m_Stale; }

    // Loading thread: cooks what the usage flags ask for (2 convex, 4 triangles) into streams.
    void AwakeOnLoadingThread(Mesh& mesh);
    // Main thread: turns the streams into kit meshes when the mesh was read on the loading thread.
    void AwakeAfterLoad(int mode);
    // Releases both kit meshes (and any stream still held).
    void Cleanup();

    PhysicsKit::TriangleMesh* GetTriangleMesh() const { return m_TriangleMesh; }
    PhysicsKit::ConvexMesh* GetConvexMesh() const { return m_ConvexMesh; }
    bool HoldsCookedStreams() const { return m_TriangleStream != nullptr || m_ConvexStream != nullptr; }

private:
    PhysicsKit::ConvexMesh* m_ConvexMesh = nullptr;
    PhysicsKit::TriangleMesh* m_TriangleMesh = nullptr;
    MemoryStream* m_ConvexStream = nullptr;
    MemoryStream* m_TriangleStream = nullptr;
    bool m_Stale = false;
};

// The physics kit's SDK comes from the physics module (null while physics is down).
typedef PhysicsKit::PhysicsSDK* CollisionMeshSDKGetter();
void SetCollisionMeshSDKGetter(CollisionMeshSDKGetter* getter);
PhysicsKit::PhysicsSDK* GetCollisionMeshSDK();
