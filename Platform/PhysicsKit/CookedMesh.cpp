/*
 * Turns the points and indices of a cooked stream into Bullet collision shapes and keeps the
 * resulting mesh objects in the SDK's list. Creation reads the stream into a CookedMeshImpl,
 * builds the shapes from it, and only then wraps it in the public mesh object and lists it.
 * Release goes the other way, but a mesh that shapes still use stays listed. Triangle and convex
 * meshes share this code and are told apart by the impl's convex flag.
 */
#include "Platform/PhysicsKit/KitInternal.h"

namespace PhysicsKit
{
    // The triangle shape goes before the mesh interface because it refers to the interface without
    // owning it. A failed Build also ends here, with some of the three still unset.
    CookedMeshImpl::~CookedMeshImpl()
    {
        KitDelete(triangleShape);
        KitDelete(meshInterface);
        KitDelete(hullShape);
    }

    // Needs vertices, triangles and convex to be filled already. On false the caller deletes the
    // impl, which frees whatever was made so far.
    bool CookedMeshImpl::Build()
    {
        for (int i = 0; i < vertices.size(); ++i)
        {
            const Vec3& v = vertices[i];
            bounds.min = Vec3(btMin(bounds.min.x, v.x), btMin(bounds.min.y, v.y), btMin(bounds.min.z, v.z));
            bounds.max = Vec3(btMax(bounds.max.x, v.x), btMax(bounds.max.y, v.y), btMax(bounds.max.z, v.z));
        }
        if (convex)
        {
            // The hull's volume from tetrahedra to the origin over its (outward) triangles; the
            // inertia is the bounding box's, which is close enough for the mass frame.
            float sixfold = 0;
            for (int t = 0; t + 2 < triangles.size(); t += 3)
            {
                const btVector3 a = ToBt(vertices[int(triangles[t])]), b = ToBt(vertices[int(triangles[t + 1])]),
                                c = ToBt(vertices[int(triangles[t + 2])]);
                // Each term is six times a signed tetrahedron volume. For the corners (1,0,0),
                // (0,1,0), (0,0,1) and the origin, only the face away from the origin counts: it
                // adds 1, so the volume is 1/6.
                sixfold += a.dot(b.cross(c));
            }
            // The absolute value gives the same volume when the winding is flipped throughout.
            volume = btFabs(sixfold) / 6.0f;
            const float x = bounds.max.x - bounds.min.x, y = bounds.max.y - bounds.min.y, z = bounds.max.z - bounds.min.z;
            // Inertia for a mass of one: a 2 x 4 x 6 box gives (52, 40, 20) / 12.
            unitInertia = btVector3(y * y + z * z, x * x + z * z, x * x + y * y) / 12.0f;
            hullShape = KitNew<btConvexHullShape>(&vertices[0].x, vertices.size(), int(sizeof(Vec3)));
            return hullShape != nullptr;
        }
        // Bullet keeps these pointers and copies nothing, so both arrays must stay unchanged in
        // size and place while the shape lives. The hull shape above copies its points instead.
        meshInterface = KitNew<btTriangleIndexVertexArray>(triangles.size() / 3, reinterpret_cast<int*>(&triangles[0]),
            int(3 * sizeof(uint32_t)), vertices.size(), &vertices[0].x, int(sizeof(Vec3)));
        if (meshInterface == nullptr)
            return false;
        triangleShape = KitNew<btBvhTriangleMeshShape>(meshInterface, true, true);
        return triangleShape != nullptr;
    }

    void DeleteCookedMesh(CookedMesh* mesh)
    {
        if (mesh == nullptr)
            return;
        // Read first, since isConvex looks into the impl deleted next. The casts below are needed
        // because the base destructor is protected and not virtual.
        const bool convex = mesh->isConvex();
        KitDelete(mesh->impl());
        if (convex)
            KitDelete(static_cast<ConvexMesh*>(mesh));
        else
            KitDelete(static_cast<TriangleMesh*>(mesh));
    }

    bool CookedMesh::isConvex() const { return m_Impl->convex; }
    uint32_t CookedMesh::getNbVertices() const { return uint32_t(m_Impl->vertices.size()); }
    uint32_t CookedMesh::getNbTriangles() const { return uint32_t(m_Impl->triangles.size() / 3); }
    const Vec3* CookedMesh::getVertices() const { return m_Impl->vertices.size() ? &m_Impl->vertices[0] : nullptr; }
    const uint32_t* CookedMesh::getTriangles() const { return m_Impl->triangles.size() ? &m_Impl->triangles[0] : nullptr; }
    Bounds3 CookedMesh::getBounds() const { return m_Impl->bounds; }

    // Returns null when memory runs out or the stream is refused; just the refused stream is
    // reported here. The new mesh belongs to the SDK's list.
    template <class T>
    T* PhysicsSDK::createCookedMesh(const Stream& stream, bool convex)
    {
        CookedMeshImpl* impl = KitNew<CookedMeshImpl>();
        if (impl == nullptr)
            return nullptr;
        impl->convex = convex;
        if (!ReadCookedStream(stream, convex, impl->vertices, impl->triangles))
        {
            KitDelete(impl);
            KIT_BAD_PARAM("%s: the stream is not a cooked %s mesh", convex ? "createConvexMesh" : "createTriangleMesh",
                convex ? "convex" : "triangle");
            return nullptr;
        }
        T* mesh = impl->Build() ? KitNew<T>() : nullptr;
        if (mesh == nullptr)
        {
            KitDelete(impl);
            return nullptr;
        }
        mesh->m_Impl = impl;
        m_Impl->meshes.push_back(mesh);
        return mesh;
    }

    bool PhysicsSDK::releaseCookedMesh(CookedMesh& mesh, bool convex)
    {
        const int index = m_Impl->meshes.findLinearSearch(&mesh);
        // The list is searched first, so a mesh this SDK doesn't hold is turned away before its
        // impl is read.
        if (index == m_Impl->meshes.size() || mesh.isConvex() != convex)
            return false;
        // Returning true here means the mesh was recognised, not that it was deleted.
        if (mesh.impl()->users > 0)
        {
            // Kept until the SDK goes, as the shapes over it still read it.
            KIT_ERROR("%s: shapes still use the mesh", convex ? "releaseConvexMesh" : "releaseTriangleMesh");
            return true;
        }
        m_Impl->meshes.removeAtIndex(index);
        DeleteCookedMesh(&mesh);
        return true;
    }

    uint32_t PhysicsSDK::countCookedMeshes(bool convex) const
    {
        uint32_t count = 0;
        for (int i = 0; i < m_Impl->meshes.size(); ++i)
            count += m_Impl->meshes[i]->isConvex() == convex ? 1 : 0;
        return count;
    }

    TriangleMesh* PhysicsSDK::createTriangleMesh(const Stream& stream)
    {
        return createCookedMesh<TriangleMesh>(stream, false);
    }

    ConvexMesh* PhysicsSDK::createConvexMesh(const Stream& stream)
    {
        return createCookedMesh<ConvexMesh>(stream, true);
    }

    void PhysicsSDK::releaseTriangleMesh(TriangleMesh& mesh)
    {
        if (!releaseCookedMesh(mesh, false))
            KIT_ERROR("releaseTriangleMesh: not a triangle mesh of this SDK");
    }

    void PhysicsSDK::releaseConvexMesh(ConvexMesh& mesh)
    {
        if (!releaseCookedMesh(mesh, true))
            KIT_ERROR("releaseConvexMesh: not a convex mesh of this SDK");
    }

    uint32_t PhysicsSDK::getNbTriangleMeshes() const { return countCookedMeshes(false); }
    uint32_t PhysicsSDK::getNbConvexMeshes() const { return countCookedMeshes(true); }
}
