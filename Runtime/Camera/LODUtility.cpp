/*
 * Measures a group from its renderers and forces one of its levels. The bounds are gathered in the
 * group's local space and written back through the group's setters, whereas a forced level goes
 * straight into the group's manager entry. Forcing therefore needs a group that is registered and
 * enabled; measuring doesn't check for that.
 */
#include "Runtime/Camera/LODUtility.h"

#include <algorithm>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const char* const kForceOutsideLODs = "SetLODs: Attempting to force a LOD outside the number available LODs";
}

void RecalculateLODGroupBounds(LODGroup& group)
{
    Kesto::GameObject* groupObject = group.GetGameObjectPtr();
    Transform* groupTransform = groupObject != nullptr ? QueryTransform(*groupObject) : nullptr;
    Matrix4x4f worldToLocal;
    if (groupTransform != nullptr)
        worldToLocal = groupTransform->CalculateWorldToLocalMatrix();
    else
        worldToLocal.SetIdentity();

    // An inverted box: the first corner replaces both ends, and if none arrives the values are
    // still infinite, which the test after the loops detects.
    Vector3f min = Vector3f::infinityVec;
    Vector3f max = -Vector3f::infinityVec;
    for (int level = 0; level < group.GetLODCount(); ++level)
    {
        LOD& lod = group.GetLOD(level);
        for (size_t i = 0; i < lod.renderers.size(); ++i)
        {
            // Looks the renderer up by instance ID, so an entry whose object is missing or of
            // another type is skipped instead of dereferenced.
            Object* object = Object::FindByInstanceID(lod.renderers[i].renderer.GetInstanceID());
            if (object == nullptr || !object->IsDerivedFrom(Renderer::GetClassIDStatic()))
                continue;
            Renderer* renderer = static_cast<Renderer*>(object);
            Kesto::GameObject* gameObject = renderer->GetGameObjectPtr();
            if (gameObject == nullptr)
                continue;
            AABB local;
            if (!CalculateLocalAABB(*gameObject, local))
                continue;
            Transform* rendererTransform = QueryTransform(*gameObject);
            Matrix4x4f toGroup = worldToLocal;
            // Goes from the renderer's space to world and then into the group's. A renderer
            // without a transform counts as already being in world space.
            if (rendererTransform != nullptr)
                toGroup = worldToLocal * rendererTransform->GetLocalToWorldMatrix();
            AABB inGroup;
            TransformAABBSlow(local, toGroup, inGroup);
            Vector3f corners[2] = { inGroup.GetMin(), inGroup.GetMax() };
            for (const Vector3f& corner : corners)
            {
                min = Vector3f(std::min(min.x, corner.x), std::min(min.y, corner.y), std::min(min.z, corner.z));
                max = Vector3f(std::max(max.x, corner.x), std::max(max.y, corner.y), std::max(max.z, corner.z));
            }
        }
    }

    float size;
    // No renderer contributed any bounds, so the group falls back to its origin and a size of 1
    // before scaling.
    if (min == Vector3f::infinityVec || max == -Vector3f::infinityVec)
    {
        group.SetLocalReferencePoint(Vector3f(0.0f, 0.0f, 0.0f));
        size = 1.0f;
    }
    else
    {
        group.SetLocalReferencePoint((min + max) * 0.5f);
        Vector3f extent = max - min;
        size = std::max(extent.x, std::max(extent.y, extent.z));
    }
    float scale = group.GetWorldSpaceScale();
    // The scale is the largest absolute component, so mirrored axes don't turn the size negative;
    // a scale near zero skips the division.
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
    // Index 0 is a disabled group's: it has no entry of its own.
    LODGroupManager* manager = GetLODGroupManagerPtr();
    // Both -1 (unregistered) and 0 (disabled) fail the check below. Writing to entry 0 would
    // affect the slot shared by disabled groups.
    const int entry = group.GetLODGroupManagerIndex();
    if (manager == nullptr || entry <= 0 || entry >= manager->GetLODGroupCount())
    {
        WarningString(kForceOutsideLODs);
        return;
    }
    // Index 1 stores 2. A negative index passes the first check, since it is below the level
    // count, and stores 0, which hands the choice back to the camera.
    manager->GetEntry(entry).forceLODMask = index >= 0 ? (1u << index) : 0u;
}
