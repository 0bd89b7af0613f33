#pragma once

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Utilities/LinkedList.h"

namespace PhysicsKit
{
    class CookedMesh;
}

// A collider over a mesh's triangles, or with convex set over their hull. Unscaled colliders
// share the mesh's cooked data; a scaled one cooks its own copy with the scale in it. While it
// has a shape the collider is among the mesh's users, which tell it when the data goes.
class MeshCollider : public Collider
{
    KESTO_DECLARE_OBJECT_CLASS(MeshCollider, Collider, 64, false)
public:
    MeshCollider(MemoryLabel label, ObjectCreationMode mode);
    ~MeshCollider() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void Reset() override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    void Cleanup() override;
    void ReCreate() override;
    void TransformChanged(int mask) override;
    Vector2f GetHitTextureCoord(const Vector2f& barycentric, const Vector3f& point, uint32_t faceID, int uvChannel) override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    void SetConvex(bool convex);
    bool GetConvex() const { return m_Convex; }
    void SetSmoothSphereCollisions(bool smooth);
    bool GetSmoothSphereCollisions() const { return m_SmoothSphereCollisions; }
    // A shape around an already cooked kit mesh.
    void CreateShapeFromMesh(PhysicsKit::CookedMesh* kitMesh, Rigidbody* ignoreRigidbody);

    bool GetUsesSharedCookedMesh() const { return m_SharedCookedMesh; }
    int GetBuiltMesh() const { return m_BuiltMesh; }
    bool IsInMeshUserList() const { return m_MeshNode.IsInList(); }

    static void InitializeClass();
    static void CleanupClass() {}

private:
    PhysicsKit::CookedMesh* GetShapeMesh() const;

    bool m_SmoothSphereCollisions;
    bool m_Convex;
    bool m_SharedCookedMesh;
    PPtr<Mesh> m_Mesh;
    int m_BuiltMesh;
    ListNode<Object> m_MeshNode;
};

template<class TransferFunction>
void MeshCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_SmoothSphereCollisions, "m_SmoothSphereCollisions");
    transfer.Transfer(m_Convex, "m_Convex");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
}

void RegisterClass_MeshCollider();
