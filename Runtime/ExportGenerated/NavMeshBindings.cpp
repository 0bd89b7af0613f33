/*
 * Implements the navigation calls that scripts make as free functions, and hands them to the
 * runtime as one table of names and addresses. The static queries look up the scene's mesh, layers
 * or settings on every call and fall back to a fixed result when there is none. Link and obstacle
 * calls first turn the managed object into its native one, and do nothing or answer zero when that
 * gives null. Paths work differently: a native record hangs from a pointer slot inside the managed
 * object, made by the constructor, reached through PathRecordOrRaise and given up by the
 * finalizer's call.
 */
#include "Runtime/ExportGenerated/NavMeshBindings.h"

#include <alloca.h>
#include <cmath>
#include <limits>
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/ExportGenerated/NavMeshPathRecord.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/NavMesh/Library/NavMeshTypes.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
// Shared by all path objects and passed along on each slot lookup in GetNavMeshPathSlot.
NativeRecordFieldCache s_PathField;
const float kInfinity = std::numeric_limits<float>::infinity();

// The static queries' record when the scene has no mesh; the mask is not written.
void WriteNoAssetRecord(NavMeshHit& hit)
{
    // An infinite position and distance cannot pass for a point on a mesh, even with a caller that
    // ignores the returned 0.
    hit.position = Vector3f(kInfinity, kInfinity, kInfinity);
    hit.normal = Vector3f(0, 0, 0);
    hit.distance = kInfinity;
    hit.hit = 0;
}

// A missing element class gives null instead of reaching the runtime, so callers test the result
// before they copy into it. A count of 0 gives an empty array, not null.
MonoArray* NewArray(ScriptingClassPtr elementClass, size_t count)
{
    return elementClass != nullptr ? mono_array_new(mono_domain_get(), elementClass, uintptr_t(count)) : nullptr;
}

// Null while there is no scripting manager; NewArray turns that into a null array.
ScriptingClassPtr CommonVector3Class()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().vector3 : nullptr;
}

ScriptingClassPtr CommonInt32Class()
{
    ScriptingManager* manager = GetScriptingManagerPtr();
    return manager != nullptr ? manager->GetCommonClasses().int32 : nullptr;
}

// OffMeshLinkData.

MonoObject* OffMeshLinkData_GetOffMeshLinkInternal(int32_t instanceID)
{
    // The ID is resolved to an object of any class first, so the class test below is what keeps an
    // ID that names something else from being handed out as a link.
    Object* object = PPtr<Object>::FromInstanceID(instanceID).Get();
    if (object == nullptr || !object->IsDerivedFrom(OffMeshLink::GetClassIDStatic()))
        return nullptr;
    return ScriptingObjectOfObject(object);
}

// NavMesh: the asset of the scene's settings, resolved on every call.

MonoBoolean NavMesh_INTERNAL_CALL_Raycast(const Vector3f* source, const Vector3f* target, NavMeshHit* hit, int32_t passableMask)
{
    // Without a mesh the line counts as unobstructed: the record describes its far end, at the
    // full length of the line. From (0, 0, 0) to (3, 0, 4) that is position (3, 0, 4), distance 5
    // and a result of 0. The other two queries report infinity in that case.
    if (NavMesh* mesh = GetSceneNavMesh())
        return mesh->Raycast(*source, *target, *hit, dtAreaFilter(uint32_t(passableMask))) ? 1 : 0;
    hit->position = *target;
    hit->normal = Vector3f(0, 0, 0);
    const Vector3f d(target->x - source->x, target->y - source->y, target->z - source->z);
    hit->distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    hit->hit = 0;
    return 0;
}

MonoBoolean NavMesh_INTERNAL_CALL_CalculatePathInternal(const Vector3f* source, const Vector3f* target, int32_t passableMask, MonoObject* path)
{
    // The path is checked before the mesh, so a bad path argument raises in a scene without a mesh
    // too.
    NavMeshPathData* record = PathRecordOrRaise(path);
    if (record == nullptr)
        return 0;
    NavMesh* mesh = GetSceneNavMesh();
    // Success means at least one polygon in the path. Without a mesh the test stops early and the
    // record is not touched.
    return mesh != nullptr && mesh->CalculatePolygonPath(*source, *target, dtAreaFilter(uint32_t(passableMask)), *record) > 0 ? 1 : 0;
}

MonoBoolean NavMesh_INTERNAL_CALL_FindClosestEdge(const Vector3f* source, NavMeshHit* hit, int32_t passableMask)
{
    if (NavMesh* mesh = GetSceneNavMesh())
        return mesh->DistanceToEdge(*source, *hit, dtAreaFilter(uint32_t(passableMask))) ? 1 : 0;
    // The record is filled even though the answer is 0, so the script never reads leftovers in its
    // position, normal or distance.
    WriteNoAssetRecord(*hit);
    return 0;
}

MonoBoolean NavMesh_INTERNAL_CALL_SamplePosition(const Vector3f* source, NavMeshHit* hit, float maxDistance, int32_t allowedMask)
{
    // The native call takes the distance last, while here it comes before the mask.
    if (NavMesh* mesh = GetSceneNavMesh())
        return mesh->SamplePosition(*source, *hit, dtAreaFilter(uint32_t(allowedMask)), maxDistance) ? 1 : 0;
    WriteNoAssetRecord(*hit);
    return 0;
}

void NavMesh_SetLayerCost(int32_t layer, float cost)
{
    // A negative layer arrives as a very large index: -1, which GetNavMeshLayerFromName can
    // return, becomes 4294967295.
    if (NavMeshLayers* layers = GetNavMeshLayers())
        layers->SetLayerCost(unsigned(layer), cost);
}

float NavMesh_GetLayerCost(int32_t layer)
{
    NavMeshLayers* layers = GetNavMeshLayers();
    // Without a layers object the cost reads as 0, which a script cannot tell from a stored cost
    // of 0.
    return layers != nullptr ? layers->GetLayerCost(unsigned(layer)) : 0.0f;
}

int32_t NavMesh_GetNavMeshLayerFromName(MonoString* name)
{
    NavMeshLayers* layers = GetNavMeshLayers();
    // Without a layers object the answer is -1 rather than an index.
    return layers != nullptr ? layers->GetLayerFromName(ScriptingStringToStdString(name)) : -1;
}

void NavMesh_AddOffMeshLinks()
{
    if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->AddOffMeshLinks();
}

void NavMesh_RestoreNavMesh()
{
    if (NavMeshSettings* settings = GetNavMeshSettings())
        settings->RestoreNavMesh();
}

void NavMesh_Triangulate(MonoArray** vertices, MonoArray** indices)
{
    // Both lists stay empty when the scene has no mesh, so the script then gets arrays of length 0
    // instead of null.
    dynamic_array<Vector3f> meshVertices(kMemTempAlloc);
    dynamic_array<int> meshIndices(kMemTempAlloc);
    if (NavMesh* mesh = GetSceneNavMesh())
        mesh->Triangulate(meshVertices, meshIndices);
    // Each output is optional and is filled on its own.
    if (vertices != nullptr)
    {
        // The elements are plain floats without references, so one block copy does, with no write
        // barrier per element. It relies on the managed vector having the size and field order of
        // Vector3f.
        MonoArray* array = NewArray(CommonVector3Class(), meshVertices.size());
        if (array != nullptr && !meshVertices.empty())
            memcpy(mono_array_addr_with_size(array, int(sizeof(Vector3f)), 0), meshVertices.data(), meshVertices.size() * sizeof(Vector3f));
        // The output variable holds a managed reference, so it is set through the collector's
        // barrier and not by plain assignment. A failed allocation stores null here.
        mono_gc_wbarrier_generic_store(vertices, reinterpret_cast<MonoObject*>(array));
    }
    if (indices != nullptr)
    {
        // The same block copy as for the vertices, with int elements.
        MonoArray* array = NewArray(CommonInt32Class(), meshIndices.size());
        if (array != nullptr && !meshIndices.empty())
            memcpy(mono_array_addr_with_size(array, int(sizeof(int)), 0), meshIndices.data(), meshIndices.size() * sizeof(int));
        mono_gc_wbarrier_generic_store(indices, reinterpret_cast<MonoObject*>(array));
    }
}

// OffMeshLink.

OffMeshLink* LinkSelf(MonoObject* self)
{
    // The result may be null, and every caller tests it before use.
    return ScriptingObjectToObjectChecked<OffMeshLink>(self);
}

MonoBoolean OffMeshLink_get_activated(MonoObject* self)
{
    OffMeshLink* link = LinkSelf(self);
    // The && binds tighter than the ?:, so a missing link and a link that is not activated both
    // give 0.
    return link != nullptr && link->GetActivated() ? 1 : 0;
}

void OffMeshLink_set_activated(MonoObject* self, MonoBoolean value)
{
    // Any non-zero byte from the managed side counts as true.
    if (OffMeshLink* link = LinkSelf(self))
        link->SetActivated(value != 0);
}

MonoBoolean OffMeshLink_get_occupied(MonoObject* self)
{
    OffMeshLink* link = LinkSelf(self);
    return link != nullptr && link->GetOccupied() ? 1 : 0;
}

float OffMeshLink_get_costOverride(MonoObject* self)
{
    OffMeshLink* link = LinkSelf(self);
    // A missing link reads as an override of 0.
    return link != nullptr ? link->GetCostOverride() : 0.0f;
}

void OffMeshLink_set_costOverride(MonoObject* self, float value)
{
    if (OffMeshLink* link = LinkSelf(self))
        link->SetCostOverride(value);
}

// NavMeshPath: owns its record.

void NavMeshPath_ctor(MonoObject* self)
{
    // The slot holds a native pointer that the collector does not follow, so it is written
    // directly, without a write barrier. The record therefore lives until DestroyNavMeshPath gives
    // it up.
    NavMeshPathData** slot = GetNavMeshPathSlot(self);
    if (slot == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    // The corner cache, the second field, is still null in the new object.
    *slot = KESTO_NEW(NavMeshPathData, kMemNavigation)();
}

void DeleteNavMeshPathRecord(void* record)
{
    // The record comes back as an untyped pointer. Its type must be restored before the delete so
    // that the right destructor runs, and the label must match the one used in NavMeshPath_ctor.
    NavMeshPathData* path = static_cast<NavMeshPathData*>(record);
    KESTO_DELETE(path, kMemNavigation);
}

// The finalizer's call, on the collector's thread: the slot is emptied, so that a later call
// finds no record, and the record is freed on the main thread.
void NavMeshPath_DestroyNavMeshPath(MonoObject* self)
{
    ReleaseNativeRecordOnMainThread(reinterpret_cast<void**>(GetNavMeshPathSlot(self)), &DeleteNavMeshPathRecord);
}

MonoArray* NavMeshPath_CalculateCornersInternal(MonoObject* self)
{
    // On null the exception has already been raised, and the returned null only ends the call.
    NavMeshPathData* record = PathRecordOrRaise(self);
    if (record == nullptr)
        return nullptr;
    NavMesh* mesh = GetSceneNavMesh();
    const int count = record->polygonCount;
    // No mesh or no polygons means no corners: the script gets an empty array and needs no null
    // test for this case.
    if (mesh == nullptr || count < 1)
        return NewArray(CommonVector3Class(), 0);
    // Two more places than polygons: a path of 3 polygons gets room for 5 corners, 60 bytes at 12
    // bytes each.
    const int capacity = count + 2;
    const size_t bytes = size_t(capacity) * sizeof(Vector3f);
    // Small buffers on the stack, with room to align them to 16 bytes.
    const bool onStack = bytes + 15 < 2000;
    // The limit lets up to 165 corners (1980 bytes, 1995 with the spare 15) stay on the stack,
    // which is a path of 163 polygons; longer ones go to the heap. The alloca has to stay in this
    // function, because its memory ends with the function that calls it.
    void* buffer = onStack ? alloca(bytes + 15) : AllocateWithLabel(bytes, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
    // Rounds up to the next multiple of 16: a buffer at 0x1008 gives corners at 0x1010, 8 bytes in
    // and within the spare 15. The heap block is requested at that alignment already, so it keeps
    // its address.
    Vector3f* corners = reinterpret_cast<Vector3f*>((reinterpret_cast<uintptr_t>(buffer) + 15) & ~uintptr_t(15));
    const int found = mesh->CalculatePathCorners(*record, corners, capacity);
    // Sized by the corners found, not by the capacity, so the script sees no unused places at the
    // end.
    MonoArray* array = NewArray(CommonVector3Class(), size_t(found));
    if (array != nullptr && found > 0)
        memcpy(mono_array_addr_with_size(array, int(sizeof(Vector3f)), 0), corners, size_t(found) * sizeof(Vector3f));
    // The stack buffer goes away by itself on return. The heap block is freed through the pointer
    // the allocator returned, after the copy has been made.
    if (!onStack)
        FreeWithLabel(buffer, kMemTempAlloc);
    return array;
}

void NavMeshPath_ClearCornersInternal(MonoObject* self)
{
    // Only the count is reset. That is enough for CalculateCornersInternal to return an empty
    // array, while the status keeps its last value.
    if (NavMeshPathData* record = PathRecordOrRaise(self))
        record->polygonCount = 0;
}

int32_t NavMeshPath_get_status(MonoObject* self)
{
    NavMeshPathData* record = PathRecordOrRaise(self);
    // The invalid status is only a filler for the case where an exception was raised.
    return record != nullptr ? record->status : kPathInvalid;
}

// NavMeshObstacle.

NavMeshObstacle* ObstacleSelf(MonoObject* self)
{
    // As with LinkSelf, null is possible and is left to the callers.
    return ScriptingObjectToObjectChecked<NavMeshObstacle>(self);
}

float NavMeshObstacle_get_height(MonoObject* self)
{
    NavMeshObstacle* obstacle = ObstacleSelf(self);
    // A missing obstacle reads as a height of 0, and the setter below then does nothing.
    return obstacle != nullptr ? obstacle->GetHeight() : 0.0f;
}

void NavMeshObstacle_set_height(MonoObject* self, float value)
{
    if (NavMeshObstacle* obstacle = ObstacleSelf(self))
        obstacle->SetHeight(value);
}

float NavMeshObstacle_get_radius(MonoObject* self)
{
    NavMeshObstacle* obstacle = ObstacleSelf(self);
    return obstacle != nullptr ? obstacle->GetRadius() : 0.0f;
}

void NavMeshObstacle_set_radius(MonoObject* self, float value)
{
    if (NavMeshObstacle* obstacle = ObstacleSelf(self))
        obstacle->SetRadius(value);
}

void NavMeshObstacle_INTERNAL_get_velocity(MonoObject* self, Vector3f* value)
{
    // Without an obstacle the output is not written, so the caller's variable keeps what it held.
    if (NavMeshObstacle* obstacle = ObstacleSelf(self))
        *value = obstacle->GetVelocity();
}

void NavMeshObstacle_INTERNAL_set_velocity(MonoObject* self, const Vector3f* value)
{
    if (NavMeshObstacle* obstacle = ObstacleSelf(self))
        obstacle->SetVelocity(*value);
}
} // namespace

// Outside the unnamed namespace, like PathRecordOrRaise, because NavMeshPathRecord.h offers both
// to other bindings.
NavMeshPathData** GetNavMeshPathSlot(MonoObject* path)
{
    return reinterpret_cast<NavMeshPathData**>(GetNativeRecordSlot(path, s_PathField));
}

NavMeshPathData* PathRecordOrRaise(MonoObject* path)
{
    // Tested apart from the missing record so that the two cases raise different messages.
    if (path == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    NavMeshPathData** slot = GetNavMeshPathSlot(path);
    // The slot itself must be tested before it is read. It holds null once DestroyNavMeshPath has
    // emptied it.
    if (slot == nullptr || *slot == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return nullptr;
    }
    return *slot;
}

bool RegisterNavMeshBindings()
{
    // The cast to an untyped pointer removes the signature, so the compiler cannot notice when a
    // function's parameters differ from its managed declaration. Change both together, and keep
    // each name in the form namespace, class, two colons, method.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.OffMeshLinkData::GetOffMeshLinkInternal", (const void*)&OffMeshLinkData_GetOffMeshLinkInternal },
        { "KestoEngine.NavMesh::INTERNAL_CALL_Raycast", (const void*)&NavMesh_INTERNAL_CALL_Raycast },
        { "KestoEngine.NavMesh::INTERNAL_CALL_CalculatePathInternal", (const void*)&NavMesh_INTERNAL_CALL_CalculatePathInternal },
        { "KestoEngine.NavMesh::INTERNAL_CALL_FindClosestEdge", (const void*)&NavMesh_INTERNAL_CALL_FindClosestEdge },
        { "KestoEngine.NavMesh::INTERNAL_CALL_SamplePosition", (const void*)&NavMesh_INTERNAL_CALL_SamplePosition },
        { "KestoEngine.NavMesh::SetLayerCost", (const void*)&NavMesh_SetLayerCost },
        { "KestoEngine.NavMesh::GetLayerCost", (const void*)&NavMesh_GetLayerCost },
        { "KestoEngine.NavMesh::GetNavMeshLayerFromName", (const void*)&NavMesh_GetNavMeshLayerFromName },
        { "KestoEngine.NavMesh::AddOffMeshLinks", (const void*)&NavMesh_AddOffMeshLinks },
        { "KestoEngine.NavMesh::RestoreNavMesh", (const void*)&NavMesh_RestoreNavMesh },
        { "KestoEngine.NavMesh::Triangulate", (const void*)&NavMesh_Triangulate },
        { "KestoEngine.OffMeshLink::get_activated", (const void*)&OffMeshLink_get_activated },
        { "KestoEngine.OffMeshLink::set_activated", (const void*)&OffMeshLink_set_activated },
        { "KestoEngine.OffMeshLink::get_occupied", (const void*)&OffMeshLink_get_occupied },
        { "KestoEngine.OffMeshLink::get_costOverride", (const void*)&OffMeshLink_get_costOverride },
        { "KestoEngine.OffMeshLink::set_costOverride", (const void*)&OffMeshLink_set_costOverride },
        { "KestoEngine.NavMeshPath::.ctor", (const void*)&NavMeshPath_ctor },
        { "KestoEngine.NavMeshPath::DestroyNavMeshPath", (const void*)&NavMeshPath_DestroyNavMeshPath },
        { "KestoEngine.NavMeshPath::CalculateCornersInternal", (const void*)&NavMeshPath_CalculateCornersInternal },
        { "KestoEngine.NavMeshPath::ClearCornersInternal", (const void*)&NavMeshPath_ClearCornersInternal },
        { "KestoEngine.NavMeshPath::get_status", (const void*)&NavMeshPath_get_status },
        { "KestoEngine.NavMeshObstacle::get_height", (const void*)&NavMeshObstacle_get_height },
        { "KestoEngine.NavMeshObstacle::set_height", (const void*)&NavMeshObstacle_set_height },
        { "KestoEngine.NavMeshObstacle::get_radius", (const void*)&NavMeshObstacle_get_radius },
        { "KestoEngine.NavMeshObstacle::set_radius", (const void*)&NavMeshObstacle_set_radius },
        { "KestoEngine.NavMeshObstacle::INTERNAL_get_velocity", (const void*)&NavMeshObstacle_INTERNAL_get_velocity },
        { "KestoEngine.NavMeshObstacle::INTERNAL_set_velocity", (const void*)&NavMeshObstacle_INTERNAL_set_velocity },
    };
    // The count comes from the table itself, so a new entry needs no other change.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
