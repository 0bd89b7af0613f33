/*
 * Copies native raycast hits into managed records, one at a time or as a new array, and normalises
 * cast directions. Single hits and array elements both go through the three-argument
 * RaycastHitToScripting, which copies the value bytes and then stores the collider reference. The
 * managed collider is resolved before that copy, since making a wrapper may start a collection.
 */
#include "Runtime/ExportGenerated/Physics/ScriptingRaycastHit.h"

#include <cmath>
#include <cstring>
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
void StoreCollider(RaycastHit* managed, ScriptingObjectPtr collider)
{
    mono_gc_wbarrier_generic_store(&managed->collider, collider);
}
}

void ClearScriptingRaycastHitCollider(RaycastHit* managed)
{
    StoreCollider(managed, nullptr);
}

void RaycastHitToScripting(const RaycastHit& hit, ScriptingObjectPtr collider, RaycastHit* managed)
{
    memcpy(static_cast<void*>(managed), &hit, kRaycastHitValueBytes);
    StoreCollider(managed, collider);
}

void RaycastHitToScripting(const RaycastHit& hit, RaycastHit* managed)
{
    ScriptingObjectPtr collider = ScriptingObjectOfObject(hit.collider);
    RaycastHitToScripting(hit, collider, managed);
}

ScriptingArrayPtr ConvertNativeRaycastHitsToManaged(const dynamic_array<RaycastHit>& hits)
{
    MonoClass* klass = EngineValueClass(GetCommonScriptingClasses().raycastHit, "RaycastHit");
    if (klass == nullptr)
        return nullptr;
    const int elementSize = mono_class_value_size(klass, nullptr);
    // A managed element smaller than the native record would let the copies below run past the end
    // of the array, so no array is made.
    if (elementSize < int(sizeof(RaycastHit)))
        return nullptr;
    const size_t count = hits.size();
    MonoArray* array = mono_array_new(mono_domain_get(), klass, count);
    if (array == nullptr)
        return nullptr;
    for (size_t i = 0; i < count; ++i)
    {
        // The array is held by this frame: a collection while a wrapper is made keeps it in place.
        ScriptingObjectPtr collider = ScriptingObjectOfObject(hits[i].collider);
        RaycastHit* element = reinterpret_cast<RaycastHit*>(mono_array_addr_with_size(array, elementSize, i));
        RaycastHitToScripting(hits[i], collider, element);
    }
    return array;
}

bool NormalizeCastDirection(const Vector3f& direction, Vector3f& unit)
{
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    // The negated test also rejects a NaN length, and unit is then left untouched. A direction of
    // (3, 0, 4) has length 5 and yields (0.6, 0, 0.8).
    if (!(length > 1e-5f))
        return false;
    unit = direction / length;
    return true;
}
