/*
 * Answers bounds queries for game objects and ray segments, and holds the shared raycast
 * interface. The two game object queries try a usable renderer first, then the mesh of the mesh
 * filter, and otherwise write a zero box and return false. The segment helpers work on plain
 * arrays and touch no shared state.
 */
#include "Runtime/Filters/RendererBounds.h"

#include <limits>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Intersection.h"

namespace
{
// Null until SetRaycastInterface is called; the pointer is stored as given and not deleted here.
IRaycast* s_Raycast = nullptr;

// The first renderer that counts for the bounds: on an active object and renderable (being
// disabled does not matter).
Renderer* FindBoundsRenderer(Kesto::GameObject& gameObject)
{
    Renderer* renderer = static_cast<Renderer*>(gameObject.QueryComponentDerivedFrom(Renderer::GetClassIDStatic()));
    if (renderer == nullptr || !renderer->IsRenderable())
        return nullptr;
    Kesto::GameObject* go = renderer->GetGameObjectPtr();
    return go != nullptr && go->IsActive() ? renderer : nullptr;
}

Mesh* FindFilterMesh(Kesto::GameObject& gameObject)
{
    MeshFilter* filter = static_cast<MeshFilter*>(gameObject.QueryComponentDerivedFrom(MeshFilter::GetClassIDStatic()));
    return filter != nullptr ? static_cast<Mesh*>(filter->GetSharedMesh()) : nullptr;
}

Transform* FindTransform(Kesto::GameObject& gameObject)
{
    return static_cast<Transform*>(gameObject.QueryComponentExactClass(Transform::GetClassIDStatic()));
}

const AABB kZeroBox(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

bool CalculateWorldAABB(Kesto::GameObject& gameObject, AABB& out)
{
    if (Renderer* renderer = FindBoundsRenderer(gameObject))
    {
        out = renderer->GetWorldAABB();
        return true;
    }
    Mesh* mesh = FindFilterMesh(gameObject);
    Transform* transform = FindTransform(gameObject);
    // The mesh box is in local space, so without a transform it cannot be placed and the query
    // fails; CalculateLocalAABB can use the mesh alone.
    if (mesh != nullptr && transform != nullptr)
    {
        TransformAABB(mesh->GetLocalAABB(), transform->GetLocalToWorldMatrix(), out);
        return true;
    }
    out = kZeroBox;
    return false;
}

bool CalculateLocalAABB(Kesto::GameObject& gameObject, AABB& out)
{
    Transform* transform = FindTransform(gameObject);
    if (Renderer* renderer = FindBoundsRenderer(gameObject); renderer != nullptr && transform != nullptr)
    {
        // The cached matrix and local box are read directly below, so pending changes have to be
        // resolved first.
        if (renderer->IsTransformDirty() || renderer->IsBoundsDirty())
            renderer->UpdateTransformInfoAndClearDirty();
        const TransformInfo& info = renderer->GetTransformInfo();
        // The renderer's matrix may come from a static batch root instead of this object's
        // transform. The box therefore goes to world space first and from there into the object's
        // own space.
        const Matrix4x4f toLocal = transform->CalculateWorldToLocalMatrix() * info.worldMatrix;
        TransformAABB(info.localAABB, toLocal, out);
        return true;
    }
    if (Mesh* mesh = FindFilterMesh(gameObject))
    {
        out = mesh->GetLocalAABB();
        return true;
    }
    out = kZeroBox;
    return false;
}

void CalculateSegmentsBounds(const RaySegment* segments, int count, MinMaxAABB& out)
{
    // Starts inverted so that the first point sets both corners. With a count of 0 the box stays
    // inverted, with its minimum above its maximum.
    const float inf = std::numeric_limits<float>::infinity();
    out.m_Min = Vector3f(inf, inf, inf);
    out.m_Max = Vector3f(-inf, -inf, -inf);
    for (int i = 0; i < count; ++i)
    {
        out.Encapsulate(segments[i].start);
        out.Encapsulate(segments[i].end);
    }
}

bool SegmentIntersectsAnyBox(const RaySegment& segment, const AABB* boxes, int count)
{
    // The segment is tested as its enclosing box, so a diagonal one can report a box that its line
    // misses. From (0, 0, 0) to (4, -2, 0) the centre is (2, -1, 0), and Abs turns the half vector
    // into the extent (2, 1, 0).
    const Vector3f half = (segment.end - segment.start) * 0.5f;
    const AABB box(segment.start + half, Abs(half));
    for (int i = 0; i < count; ++i)
        if (IntersectAABBAABB(box, boxes[i]))
            return true;
    return false;
}

IRaycast* GetRaycastInterface()
{
    return s_Raycast;
}

void SetRaycastInterface(IRaycast* raycast)
{
    s_Raycast = raycast;
}
