/*
 * Hands a triangle mesh given as plain arrays to the physics SDK, which builds the CCD skeleton.
 */
#include "Runtime/Physics/PrimitiveColliderUtility.h"

#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Runtime/Physics/PhysicsManager.h"

PhysicsKit::CCDSkeleton* CreateSkeleton(const Vector3f* vertices, uint32_t vertexCount, const uint32_t* triangles,
    uint32_t triangleCount)
{
    PhysicsKit::PhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr)
        return nullptr;
    // Only pointers are stored here, so both arrays must stay valid until createCCDSkeleton has
    // returned.
    PhysicsKit::SimpleTriangleMesh mesh;
    mesh.numVertices = vertexCount;
    mesh.numTriangles = triangleCount;
    mesh.points = vertices;
    mesh.triangles = triangles;
    return sdk->createCCDSkeleton(mesh);
}
