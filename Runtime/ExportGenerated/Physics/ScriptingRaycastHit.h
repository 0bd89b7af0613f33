#pragma once

#include "Runtime/Physics/RaycastHit.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/dynamic_array.h"

// The managed RaycastHit has the native record's layout, its last slot a reference to the
// collider's managed object. Only the value fields are copied; the reference is resolved first
// and stored through the collector's write barrier, so a collection never sees a native pointer
// in a managed slot, wherever the record lives (stack, heap object, array).

// Bytes of the record before the collider slot.
const size_t kRaycastHitValueBytes = offsetof(RaycastHit, collider);

// Clears the collider slot of a script's record (a miss leaves the other fields as they were).
void ClearScriptingRaycastHitCollider(RaycastHit* managed);
// Fills a script's record from a native hit; the collider slot gets the managed object given.
void RaycastHitToScripting(const RaycastHit& hit, ScriptingObjectPtr collider, RaycastHit* managed);
// Fills a script's record from a native hit, the collider slot with its collider's managed
// object (made when missing).
void RaycastHitToScripting(const RaycastHit& hit, RaycastHit* managed);

// A new managed RaycastHit array of exactly the hits, in their order, each collider slot holding
// the managed object of the hit's collider; null only when the class is missing.
ScriptingArrayPtr ConvertNativeRaycastHitsToManaged(const dynamic_array<RaycastHit>& hits);

// Whether a cast direction is long enough to query with; when it is, unit is it normalised.
bool NormalizeCastDirection(const Vector3f& direction, Vector3f& unit);
