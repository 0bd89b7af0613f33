#pragma once

#include "Platform/PhysicsKit/PhysicsKitTypes.h"

// The SDK's mesh objects, made from cooked streams and shared by the shapes that use them.
// Both hold their points and triangles (three 32-bit indices each); the triangle mesh keeps a
// bounding-volume tree over them, the convex mesh its hull.
namespace PhysicsKit
{
    struct CookedMeshImpl;

    class CookedMesh
    {
    public:
        bool isConvex() const;
        uint32_t getNbVertices() const;
        uint32_t getNbTriangles() const;
        const Vec3* getVertices() const;
        const uint32_t* getTriangles() const;
        Bounds3 getBounds() const;

        CookedMeshImpl* impl() const { return m_Impl; }

    protected:
        PHYSICSKIT_MADE_BY_KIT;
        friend class PhysicsSDK;
        CookedMesh() = default;
        ~CookedMesh() = default;
        CookedMeshImpl* m_Impl = nullptr;
    };

    class TriangleMesh : public CookedMesh
    {
    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend class PhysicsSDK;
        TriangleMesh() = default;
        ~TriangleMesh() = default;
    };

    class ConvexMesh : public CookedMesh
    {
    private:
        PHYSICSKIT_MADE_BY_KIT;
        friend class PhysicsSDK;
        ConvexMesh() = default;
        ~ConvexMesh() = default;
    };
}
