/*
 * Computes a LOD group's reference point and size from its renderers, and forces one level through
 * the group's manager entry. Bounds go from renderer space through world space into group space
 * and are merged there; the group's setters then pass the result on to the manager.
 */
#include "Runtime/Misc/LODUtility.h"

#include <algorithm>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/LODGroup.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
enum { kRendererClassID = 25 };

const char* const kForceOutsideLODs = "SetLODs: Attempting to force a LOD outside the number available LODs";

bool IsRenderer(Object& object)
{
    // The first check avoids asking about a base class that was never registered.
    return Object::IsClassRegistered(kRendererClassID) && object.IsDerivedFrom(kRendererClassID);
}
}

void RecalculateLODGroupBounds(LODGroup& group)
{
    Transform* groupTransform = group.GetTransform();
    Matrix4x4f worldToLocal;
    if (groupTransform != nullptr)
        worldToLocal = groupTransform->CalculateWorldToLocalMatrix();
    else
        worldToLocal.SetIdentity();

    // An inverted infinite box: the first corner replaces both ends, and if it is still infinite
    // after the loops, no renderer had bounds.
    Vector3f min = Vector3f::infinityVec;
    Vector3f max = -Vector3f::infinityVec;
    for (int level = 0; level < group.GetLODCount(); ++level)
    {
        LOD& lod = group.GetLOD(level);
        for (size_t i = 0; i < lod.renderers.size(); ++i)
        {
            Kesto::Component* renderer = lod.renderers[i].Get();
            if (renderer == nullptr || !IsRenderer(*renderer))
                continue;
            Kesto::GameObject* gameObject = renderer->GetGameObjectPtr();
            if (gameObject == nullptr)
                continue;
            AABB local;
            if (!CalculateLocalAABB(*gameObject, local))
                continue;
            Transform* rendererTransform = QueryTransform(*gameObject);
            Matrix4x4f toGroup = worldToLocal;
            // The right-hand matrix applies first: renderer to world, then world to group.
            if (rendererTransform != nullptr)
                toGroup = worldToLocal * rendererTransform->GetLocalToWorldMatrix();
            AABB inGroup;
            TransformAABBSlow(local, toGroup, inGroup);
            // The transformed box is aligned to the group's axes, so its two extreme corners are
            // enough.
            Vector3f corners[2] = { inGroup.GetMin(), inGroup.GetMax() };
            for (const Vector3f& corner : corners)
            {
                min = Vector3f(std::min(min.x, corner.x), std::min(min.y, corner.y), std::min(min.z, corner.z));
                max = Vector3f(std::max(max.x, corner.x), std::max(max.y, corner.y), std::max(max.z, corner.z));
            }
        }
    }

    float size;
    if (min == Vector3f::infinityVec || max == -Vector3f::infinityVec)
    {
        // Without bounds the group falls back to the origin and size 1, still divided by the scale
        // below.
        group.SetLocalReferencePoint(Vector3f(0.0f, 0.0f, 0.0f));
        size = 1.0f;
    }
    else
    {
        group.SetLocalReferencePoint((min + max) * 0.5f);
        Vector3f extent = max - min;
        size = std::max(extent.x, std::max(extent.y, extent.z));
    }
    // An extent of 14 in a group of scale 2 gives 7. A scale near zero leaves the size undivided,
    // which avoids an infinite result.
    float scale = group.GetWorldSpaceScale();
    if (scale > 0.0001f)
        size /= scale;
    group.SetSize(size);
}

void ForceLODLevel(LODGroup& group, int index)
{
    // The mask holds 32 levels.
    if (index >= group.GetLODCount() || index >= 32)
    {
        WarningString(kForceOutsideLODs);
        return;
    }
    // A group that is not in the manager gets the same warning, even for a valid level.
    LODGroupEntry* entry = FindLODGroupEntry(group);
    if (entry == nullptr)
    {
        WarningString(kForceOutsideLODs);
        return;
    }
    // The mask is replaced, not combined, so one level at most is forced: index 1 gives 2, and a
    // negative index clears it.
    entry->forceLODMask = index >= 0 ? (1 << index) : 0;
}
