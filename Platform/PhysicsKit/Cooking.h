#pragma once

#include "Platform/PhysicsKit/Descriptors.h"

// Mesh cooking: a description of points (and triangles) in, the kit's cooked form out into a
// stream, from which the SDK makes the mesh objects (PhysicsSDK::createTriangleMesh and
// createConvexMesh). Cooking needs no SDK and may run on any thread.
namespace PhysicsKit
{
    class Stream;

    enum MeshFlags
    {
        kMeshFlipNormals = 1,   // every triangle's winding reversed
        kMesh16BitIndices = 2,  // the triangles are 16-bit indices; otherwise 32-bit
    };

    enum ConvexFlags
    {
        kConvexFlipNormals = 1,
        kConvex16BitIndices = 2,
        kConvexComputeHull = 4, // the points are a cloud; the hull is computed from them
    };

    // The most points and triangles a cooked mesh may have.
    static const uint32_t kMaxCookedVertices = 1u << 22;
    static const uint32_t kMaxCookedTriangles = 1u << 22;

    // The points (and triangles) of a mesh to cook, with flags of the enumerations above; the
    // indices may be 16-bit here.
    struct ConvexMeshDesc : SimpleTriangleMesh
    {
        bool isValid() const;
    };

    struct TriangleMeshDesc : SimpleTriangleMesh
    {
        uint32_t materialIndexStride = 0;
        const void* materialIndices = nullptr;
        uint32_t heightFieldVerticalAxis = 255; // 255: not a height field
        float heightFieldVerticalExtent = 0;
        float convexEdgeThreshold = 0.001f;

        bool isValid() const;
    };

    // False (and nothing usable in the stream) for an invalid description or a hull that
    // cannot be computed.
    bool CookConvexMesh(const ConvexMeshDesc& desc, Stream& stream);
    bool CookTriangleMesh(const TriangleMeshDesc& desc, Stream& stream);
}
