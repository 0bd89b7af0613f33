/*
 * Builds a collision shape from a mesh and keeps it in step with the mesh, the settings and the
 * transform. Create picks or cooks a kit mesh, CreateShapeFromMesh wraps it in a convex or
 * triangle shape, and Cleanup takes the shape down. The kit mesh is either shared, belonging to
 * the Mesh, or cooked for this collider alone, and m_SharedCookedMesh decides whether the collider
 * must release it. GetShapeMesh finds the kit mesh through the shape, so it must be called before
 * the shape is destroyed.
 */
#include "Runtime/Physics/MeshCollider.h"

#include "Platform/PhysicsKit/Actor.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/PhysicsKit/Shape.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Physics/ComponentTransform.h"
#include "Runtime/Physics/PhysicsConversions.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"

namespace
{
    void OnDidModifyMeshDelete(Object* receiver, int, MessageData&)
    {
        // The shape must go before the mesh's cooked data it may point to.
        static_cast<MeshCollider*>(receiver)->Cleanup();
    }

    void ReleaseKitMesh(PhysicsKit::CookedMesh* mesh)
    {
        PhysicsKit::PhysicsSDK* sdk = GetPhysicsSDK();
        if (mesh == nullptr || sdk == nullptr)
            return;
        if (mesh->isConvex())
            sdk->releaseConvexMesh(*static_cast<PhysicsKit::ConvexMesh*>(mesh));
        else
            sdk->releaseTriangleMesh(*static_cast<PhysicsKit::TriangleMesh*>(mesh));
    }
}

MeshCollider::MeshCollider(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_SmoothSphereCollisions(false), m_Convex(false), m_SharedCookedMesh(false), m_BuiltMesh(0),
      m_MeshNode(this)
{
}

MeshCollider::~MeshCollider()
{
    m_MeshNode.RemoveFromList();
    Cleanup();
}

PhysicsKit::CookedMesh* MeshCollider::GetShapeMesh() const
{
    if (m_Shape == nullptr)
        return nullptr;
    if (PhysicsKit::ConvexShape* convex = m_Shape->isConvexMesh())
        return &convex->getConvexMesh();
    if (PhysicsKit::TriangleMeshShape* triangles = m_Shape->isTriangleMesh())
        return &triangles->getTriangleMesh();
    return nullptr;
}

void MeshCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape != nullptr)
        Cleanup();
    Mesh* mesh = m_Mesh;
    if (mesh == nullptr)
    {
        m_BuiltMesh = 0;
        return;
    }
    // Recorded even when no shape results below, so that SetSharedMesh with the same mesh does not
    // try again.
    m_BuiltMesh = mesh->GetInstanceID();
    if (mesh->GetVertexCount() == 0 || mesh->GetPrimitiveCount() <= 0)
        return;
    Transform* transform = GetTransformPtr();
    Matrix4x4f scale;
    scale.SetIdentity();
    const int type = transform != nullptr ? transform->GetWorldScaleMatrix(scale) : 0;
    const uint32_t scaleBits = uint32_t(type) & (kUniformScaleTransformBit | kNonUniformScaleTransformBit | kOddNegativeScaleTransformBit);
    PhysicsKit::CookedMesh* kitMesh = nullptr;
    CollisionMeshData& data = mesh->GetCollisionMeshData();
    // The scale is baked into the cooked mesh, so a scaled object needs its own cooking. With no
    // scale bit set and fresh data, colliders can share the mesh's cooked form.
    if (scaleBits != 0 || data.IsStale())
    {
        m_SharedCookedMesh = false;
        kitMesh = CollisionMeshData::CreateMesh(*mesh, m_Convex, scale, scaleBits);
    }
    else
    {
        m_SharedCookedMesh = true;
        kitMesh = m_Convex ? static_cast<PhysicsKit::CookedMesh*>(mesh->GetCookedConvexMesh())
                           : static_cast<PhysicsKit::CookedMesh*>(mesh->GetCookedTriangleMesh());
    }
    if (kitMesh == nullptr)
        return;
    mesh->AddUser(m_MeshNode);
    CreateShapeFromMesh(kitMesh, ignoreRigidbody);
    // No shape came of it: a mesh cooked for this collider alone goes again.
    if (m_Shape == nullptr && !m_SharedCookedMesh)
        ReleaseKitMesh(kitMesh);
}

void MeshCollider::CreateShapeFromMesh(PhysicsKit::CookedMesh* kitMesh, Rigidbody* ignoreRigidbody)
{
    const uint32_t meshFlags = m_SmoothSphereCollisions ? uint32_t(PhysicsKit::kMeshSmoothSphereCollisions) : 0u;
    // m_Convex must match the kind of kitMesh, because the casts below go by it.
    if (m_Convex)
    {
        PhysicsKit::ConvexShapeDesc desc;
        desc.meshData = static_cast<PhysicsKit::ConvexMesh*>(kitMesh);
        desc.meshFlags = meshFlags;
        FinalizeCreate(desc, true, ignoreRigidbody);
    }
    else
    {
        PhysicsKit::TriangleMeshShapeDesc desc;
        desc.meshData = static_cast<PhysicsKit::TriangleMesh*>(kitMesh);
        desc.meshFlags = meshFlags;
        FinalizeCreate(desc, true, ignoreRigidbody);
    }
}

void MeshCollider::Cleanup()
{
    // Comes before the early return, so a collider without a shape leaves the mesh's list too.
    m_MeshNode.RemoveFromList();
    if (m_Shape == nullptr)
        return;
    PhysicsKit::CookedMesh* kitMesh = GetShapeMesh();
    Collider::Cleanup();
    // Only after the shape is gone, as it was still using the mesh.
    if (!m_SharedCookedMesh)
        ReleaseKitMesh(kitMesh);
}

void MeshCollider::ReCreate()
{
    if (m_Shape == nullptr)
        return;
    // Reuses the cooked mesh, so nothing is cooked again; the list membership and the ownership
    // flag stay valid for the new shape.
    PhysicsKit::CookedMesh* kitMesh = GetShapeMesh();
    Collider::Cleanup();
    CreateShapeFromMesh(kitMesh, nullptr);
    if (m_Shape == nullptr)
    {
        // Without a new shape nothing holds the cooked mesh any more.
        m_MeshNode.RemoveFromList();
        if (!m_SharedCookedMesh)
            ReleaseKitMesh(kitMesh);
    }
}

void MeshCollider::ScaleChanged()
{
    Create(nullptr);
}

void MeshCollider::TransformChanged(int mask)
{
    Collider::TransformChanged(mask);
    if (m_Shape == nullptr)
    {
        // No shape may mean an earlier build came to nothing, so it is tried again with the
        // current transform.
        if (IsActive() && GetEnabled())
            Create(nullptr);
        return;
    }
    Rigidbody* body = GetAttachedRigidbody();
    Transform* transform = GetTransformPtr();
    if (body != nullptr && transform != nullptr)
    {
        Transform* bodyTransform = ComponentTransform(*body);
        Matrix4x4f pose;
        if (bodyTransform != nullptr && GetPoseRelativeToBody(*transform, *bodyTransform, pose))
            m_Shape->setLocalPose(KitPose(pose));
        // A collider on a child object moves relative to the body, and a new scale changes its
        // size; either can shift the mass.
        if (&body->GetGameObject() != GetGameObjectPtr() || (mask & kScaleChanged))
            UpdateBodyMassDistribution();
    }
    else
        SyncStaticShapePose();
    if (mask & kScaleChanged)
        ScaleChanged();
}

void MeshCollider::SetSharedMesh(PPtr<Mesh> mesh)
{
    // Compared with the mesh last built, not with m_Mesh, so that AwakeAfterLoad can pass m_Mesh
    // itself and still have a changed mesh noticed.
    if (mesh.GetInstanceID() == m_BuiltMesh)
        return;
    m_Mesh = mesh;
    if (IsActive() && GetEnabled())
        Create(nullptr);
}

void MeshCollider::SetConvex(bool convex)
{
    m_Convex = convex;
    if (m_Shape != nullptr)
        Create(nullptr);
}

void MeshCollider::SetSmoothSphereCollisions(bool smooth)
{
    m_SmoothSphereCollisions = smooth;
    if (m_Shape != nullptr)
        Create(nullptr);
}

void MeshCollider::AwakeAfterLoad(int mode)
{
    if (m_Shape != nullptr)
    {
        // Fields can have changed without their setters here, so the existing shape is compared
        // with them and rebuilt on a mismatch.
        const bool shapeIsConvex = m_Shape->isConvexMesh() != nullptr;
        if (shapeIsConvex != m_Convex)
            Create(nullptr);
        // The rebuild may have left no shape. If there is one, its kind now agrees with m_Convex,
        // so the matching cast is not null.
        if (m_Shape != nullptr)
        {
            const uint32_t flags = m_Convex ? m_Shape->isConvexMesh()->getMeshFlags() : m_Shape->isTriangleMesh()->getMeshFlags();
            if (((flags & PhysicsKit::kMeshSmoothSphereCollisions) != 0) != m_SmoothSphereCollisions)
                Create(nullptr);
        }
        SetSharedMesh(m_Mesh);
    }
    Super::AwakeAfterLoad(mode);
}

void MeshCollider::Reset()
{
    Super::Reset();
    Kesto::GameObject* go = GetGameObjectPtr();
    // A mesh already assigned is kept; just an empty reference is filled from the object's
    // MeshFilter.
    if (go != nullptr && m_Mesh.GetInstanceID() == 0)
    {
        if (MeshFilter* filter = static_cast<MeshFilter*>(go->QueryComponentDerivedFrom(MeshFilter::GetClassIDStatic())))
        {
            m_Mesh = filter->GetSharedMesh();
            if (IsActive() && GetEnabled())
                Create(nullptr);
        }
    }
    m_SmoothSphereCollisions = false;
    m_Convex = false;
}

Vector2f MeshCollider::GetHitTextureCoord(const Vector2f& barycentric, const Vector3f&, uint32_t faceID, int uvChannel)
{
    Mesh* mesh = m_Mesh;
    uint32_t corners[3];
    if (mesh == nullptr || !mesh->GetTriangle(faceID, corners))
        return Vector2f(0, 0);
    const VertexData& data = mesh->GetVertexData();
    ShaderChannel channel = kShaderChannelTexCoord0;
    // Channel 1 falls back to the first set when the mesh has no second one.
    if (uvChannel == 1 && data.HasChannel(kShaderChannelTexCoord1))
        channel = kShaderChannelTexCoord1;
    else if (!data.HasChannel(kShaderChannelTexCoord0))
        return Vector2f(0, 0);
    for (uint32_t corner : corners)
        if (corner >= mesh->GetVertexCount())
            return Vector2f(0, 0);
    StrideIterator<Vector2f> uv = data.MakeStrideIterator<Vector2f>(channel);
    const float u = barycentric.x, v = barycentric.y;
    // The first corner takes the remaining weight: for barycentric (0.25, 0.5) the corners count
    // 0.25, 0.25 and 0.5.
    return uv[corners[0]] * (1 - u - v) + uv[corners[1]] * u + uv[corners[2]] * v;
}

void MeshCollider::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnDidModifyMeshDelete, &OnDidModifyMeshDelete, MessageIdentifier::kNoParameter);
}

KESTO_IMPLEMENT_OBJECT_CLASS(MeshCollider)
KESTO_IMPLEMENT_CLASS_REGISTRATION(MeshCollider, &MeshCollider::InitializeClass, nullptr, &MeshCollider::CleanupClass)
