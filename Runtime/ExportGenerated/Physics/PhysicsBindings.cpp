/*
 * Exposes the physics world's settings, casts, overlap tests and collision switches to scripts.
 * Each call that needs the world fetches the manager afresh and has an answer ready for when there
 * is none: zero, false, an empty array or no action. Casts first turn the direction into a unit
 * vector, then ask the manager, then convert native hits into the managed form. Closest-hit casts
 * share one template for these steps, and the others repeat them with their own kind of result.
 * The table near the end ties the managed names to these functions.
 */
#include "Runtime/ExportGenerated/Physics/PhysicsBindings.h"

#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/ExportGenerated/Physics/ScriptingRaycastHit.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

// The queries and settings of the physics world. Directions are normalised here; distances and
// masks go to the manager as given (it maps an infinite distance itself).
namespace
{
// Gives exactly 1 or 0, the form in which a boolean result crosses to managed code.
MonoBoolean Bool(bool value)
{
    return value ? 1 : 0;
}

// Sends an empty native list through the converter that real results use, so both paths build
// their result in the same way.
MonoArray* EmptyHits()
{
    return ConvertNativeRaycastHitsToManaged(dynamic_array<RaycastHit>(kMemTempAlloc));
}

// ---- Settings

void Physics_INTERNAL_get_gravity(Vector3f* value)
{
    // The pointer is fetched on each call and not kept, as there may be no manager at that moment.
    // The caller's variable is written in both cases, with the zero vector as the fallback.
    PhysicsManager* manager = GetPhysicsManagerPtr();
    *value = manager != nullptr ? manager->GetGravity() : Vector3f::zero;
}

// Without a manager the value is dropped with no error, and a later read doesn't give it back. The
// other setters that forward to the manager behave the same way.
void Physics_INTERNAL_set_gravity(const Vector3f* value)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SetGravity(*value);
}

float Physics_get_minPenetrationForPenalty()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // A script can't tell this fallback from a real setting of 0. The scalar getters below share
    // the rule.
    return manager != nullptr ? manager->GetMinPenetrationForPenalty() : 0.0f;
}

void Physics_set_minPenetrationForPenalty(float value)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SetMinPenetrationForPenalty(value);
}

float Physics_get_bounceThreshold()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetBounceThreshold() : 0.0f;
}

void Physics_set_bounceThreshold(float value)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SetBounceThreshold(value);
}

float Physics_get_sleepVelocity()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetSleepVelocity() : 0.0f;
}

void Physics_set_sleepVelocity(float value)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SetSleepVelocity(value);
}

float Physics_get_sleepAngularVelocity()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetSleepAngularVelocity() : 0.0f;
}

void Physics_set_sleepAngularVelocity(float value)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SetSleepAngularVelocity(value);
}

float Physics_get_maxAngularVelocity()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return manager != nullptr ? manager->GetMaxAngularVelocity() : 0.0f;
}

void Physics_set_maxAngularVelocity(float value)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SetMaxAngularVelocity(value);
}

int Physics_get_solverIterationCount()
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // The fallback is an integer 0 here, as the setting is a count and not a float.
    return manager != nullptr ? manager->GetSolverIterationCount() : 0;
}

void Physics_set_solverIterationCount(int value)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->SetSolverIterationCount(value);
}

// A withdrawn setting: nothing is kept.
float Physics_get_penetrationPenaltyForce()
{
    return 0.0f;
}

// The setter stays callable but ignores its argument: after setting 5, the getter still answers 0.
void Physics_set_penetrationPenaltyForce(float)
{
}

// ---- Rays

// A query of the closest hit: the record's collider slot is cleared first, so a miss (a
// rejected direction too) leaves it null and the other fields as they were.
template<class Query>
MonoBoolean SingleHit(const Vector3f& direction, RaycastHit* hitInfo, Query query)
{
    // This must come before the early returns below. A script that passes the same record to two
    // casts would otherwise still see the first cast's collider after the second one missed.
    ClearScriptingRaycastHitCollider(hitInfo);
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // The manager is tested first, so the direction isn't looked at when there is no world. Past
    // this line the unit vector is filled in and may be used.
    if (manager == nullptr || !NormalizeCastDirection(direction, unit))
        return 0;
    // The query writes to a local record, and the script's one is filled only after a hit.
    // Whatever a failed query leaves in the local never reaches the script.
    RaycastHit hit;
    if (!query(*manager, unit, hit))
        return 0;
    RaycastHitToScripting(hit, hitInfo);
    return 1;
}

// Supplies only the query itself and leaves the steps around it to SingleHit. The lambda captures
// by reference, which holds because SingleHit runs it before returning and doesn't store it.
MonoBoolean Physics_INTERNAL_CALL_Internal_Raycast(const Vector3f* origin, const Vector3f* direction, RaycastHit* hitInfo,
    float distance, int layerMask)
{
    return SingleHit(*direction, hitInfo, [&](PhysicsManager& manager, const Vector3f& unit, RaycastHit& hit) {
        // The signed mask is reinterpreted bit for bit: -1 from a script becomes 0xFFFFFFFF, with
        // all 32 bits set.
        return manager.Raycast(Ray(*origin, unit), distance, hit, uint32_t(layerMask));
    });
}

// Answers only whether something was hit. With no record to clear or fill, it does its own
// direction check and doesn't go through SingleHit.
MonoBoolean Physics_INTERNAL_CALL_Internal_RaycastTest(const Vector3f* origin, const Vector3f* direction, float distance, int layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || !NormalizeCastDirection(*direction, unit))
        return 0;
    return Bool(manager->RaycastTest(Ray(*origin, unit), distance, uint32_t(layerMask)));
}

// A missing manager or a rejected direction gives a script an empty result to loop over, through
// EmptyHits, and not a bare null pointer from this function.
MonoArray* Physics_INTERNAL_CALL_RaycastAll(const Vector3f* origin, const Vector3f* direction, float distance, int layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || !NormalizeCastDirection(*direction, unit))
        return EmptyHits();
    return ConvertNativeRaycastHitsToManaged(manager->RaycastAll(Ray(*origin, unit), distance, uint32_t(layerMask)));
}

// ---- Capsules and spheres

MonoBoolean Physics_INTERNAL_CALL_Internal_CapsuleCast(const Vector3f* point1, const Vector3f* point2, float radius,
    const Vector3f* direction, RaycastHit* hitInfo, float distance, int layerMask)
{
    // Only the direction is normalised. The two points and the radius reach the manager unchanged,
    // so checks on them are not made here.
    return SingleHit(*direction, hitInfo, [&](PhysicsManager& manager, const Vector3f& unit, RaycastHit& hit) {
        return manager.CapsuleCast(*point1, *point2, radius, unit, hit, distance, uint32_t(layerMask));
    });
}

// Follows the same steps as RaycastAll, with the capsule's points and radius in place of a ray's
// origin.
MonoArray* Physics_INTERNAL_CALL_CapsuleCastAll(const Vector3f* point1, const Vector3f* point2, float radius, const Vector3f* direction,
    float distance, int layerMask)
{
    Vector3f unit;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr || !NormalizeCastDirection(*direction, unit))
        return EmptyHits();
    return ConvertNativeRaycastHitsToManaged(manager->CapsuleCastAll(*point1, *point2, radius, unit, distance, uint32_t(layerMask)));
}

// Exactly the colliders the manager found, in its order.
MonoArray* Physics_INTERNAL_CALL_OverlapSphere(const Vector3f* position, float radius, int layerMask)
{
    // The element class is needed for the empty array as well, so it is looked up before the
    // manager. The two failures differ: no class gives null, no manager gives an array of length
    // 0.
    MonoClass* colliderClass = ClassIDToScriptingClass(Collider::GetClassIDStatic());
    if (colliderClass == nullptr)
        return nullptr;
    PhysicsManager* manager = GetPhysicsManagerPtr();
    if (manager == nullptr)
        return mono_array_new(mono_domain_get(), colliderClass, 0);
    // The const reference keeps the list usable to the end of the function, even if the manager
    // returns it by value.
    const dynamic_array<Collider*>& colliders = manager->OverlapSphere(*position, radius, uint32_t(layerMask));
    MonoArray* array = mono_array_new(mono_domain_get(), colliderClass, colliders.size());
    if (array == nullptr)
        return nullptr;
    // The array was made with exactly this many slots, so each index is in range. References go in
    // through mono_array_setref, which tells the garbage collector about the store; a plain write
    // would bypass that.
    for (size_t i = 0; i < colliders.size(); ++i)
        mono_array_setref(array, i, ScriptingObjectOfObject(colliders[i]));
    return array;
}

MonoBoolean Physics_INTERNAL_CALL_CheckSphere(const Vector3f* position, float radius, int layerMask)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // The && stops at a null manager, so the call is made only when there is a world, and the
    // answer is otherwise false.
    return Bool(manager != nullptr && manager->CheckSphere(*position, radius, uint32_t(layerMask)));
}

MonoBoolean Physics_INTERNAL_CALL_CheckCapsule(const Vector3f* start, const Vector3f* end, float radius, int layerMask)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    return Bool(manager != nullptr && manager->CheckCapsule(*start, *end, radius, uint32_t(layerMask)));
}

// ---- Collision switches

// Both colliders are required, the first one tested first.
void Physics_IgnoreCollision(MonoObject* collider1, MonoObject* collider2, ScriptingBool ignore)
{
    // Each conversion is followed by its own return, so when the first collider fails the second
    // isn't converted and can't raise a further exception.
    Collider* first = ScriptingObjectToObjectChecked<Collider>(collider1);
    if (first == nullptr)
        return;
    Collider* second = ScriptingObjectToObjectChecked<Collider>(collider2);
    if (second == nullptr)
        return;
    // Both pointers are known to be non-null here, which the dereferences below rely on.
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->IgnoreCollision(*first, *second, ScriptingBoolToBool(ignore));
}

// The layer numbers pass through as given, with no range test at this level.
void Physics_IgnoreLayerCollision(int layer1, int layer2, ScriptingBool ignore)
{
    if (PhysicsManager* manager = GetPhysicsManagerPtr())
        manager->IgnoreLayerCollision(layer1, layer2, ScriptingBoolToBool(ignore));
}

MonoBoolean Physics_GetIgnoreLayerCollision(int layer1, int layer2)
{
    PhysicsManager* manager = GetPhysicsManagerPtr();
    // Without a manager no pair of layers counts as ignored.
    return Bool(manager != nullptr && manager->GetIgnoreLayerCollision(layer1, layer2));
}

// ---- RaycastHit

// A null or gone collider gives (0, 0), never an exception.
void RaycastHit_INTERNAL_CALL_CalculateRaycastTexCoord(Vector2f* value, MonoObject* collider, const Vector2f* uv, const Vector3f* point,
    int face, int textureCoord)
{
    *value = RaycastHit::CalculateRaycastTexCoord(ScriptingObjectToObject<Collider>(collider), *uv, *point, uint32_t(face), textureCoord);
}

bool RegisterPhysicsBindings()
{
    // Each row must pair a managed name with the function of matching arguments, because the cast
    // to an untyped pointer hides a mismatch from the compiler.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Physics::INTERNAL_get_gravity", (const void*)&Physics_INTERNAL_get_gravity },
        { "KestoEngine.Physics::INTERNAL_set_gravity", (const void*)&Physics_INTERNAL_set_gravity },
        { "KestoEngine.Physics::get_minPenetrationForPenalty", (const void*)&Physics_get_minPenetrationForPenalty },
        { "KestoEngine.Physics::set_minPenetrationForPenalty", (const void*)&Physics_set_minPenetrationForPenalty },
        { "KestoEngine.Physics::get_bounceThreshold", (const void*)&Physics_get_bounceThreshold },
        { "KestoEngine.Physics::set_bounceThreshold", (const void*)&Physics_set_bounceThreshold },
        { "KestoEngine.Physics::get_sleepVelocity", (const void*)&Physics_get_sleepVelocity },
        { "KestoEngine.Physics::set_sleepVelocity", (const void*)&Physics_set_sleepVelocity },
        { "KestoEngine.Physics::get_sleepAngularVelocity", (const void*)&Physics_get_sleepAngularVelocity },
        { "KestoEngine.Physics::set_sleepAngularVelocity", (const void*)&Physics_set_sleepAngularVelocity },
        { "KestoEngine.Physics::get_maxAngularVelocity", (const void*)&Physics_get_maxAngularVelocity },
        { "KestoEngine.Physics::set_maxAngularVelocity", (const void*)&Physics_set_maxAngularVelocity },
        { "KestoEngine.Physics::get_solverIterationCount", (const void*)&Physics_get_solverIterationCount },
        { "KestoEngine.Physics::set_solverIterationCount", (const void*)&Physics_set_solverIterationCount },
        { "KestoEngine.Physics::get_penetrationPenaltyForce", (const void*)&Physics_get_penetrationPenaltyForce },
        { "KestoEngine.Physics::set_penetrationPenaltyForce", (const void*)&Physics_set_penetrationPenaltyForce },
        { "KestoEngine.Physics::INTERNAL_CALL_Internal_Raycast", (const void*)&Physics_INTERNAL_CALL_Internal_Raycast },
        { "KestoEngine.Physics::INTERNAL_CALL_Internal_RaycastTest", (const void*)&Physics_INTERNAL_CALL_Internal_RaycastTest },
        { "KestoEngine.Physics::INTERNAL_CALL_RaycastAll", (const void*)&Physics_INTERNAL_CALL_RaycastAll },
        { "KestoEngine.Physics::INTERNAL_CALL_Internal_CapsuleCast", (const void*)&Physics_INTERNAL_CALL_Internal_CapsuleCast },
        { "KestoEngine.Physics::INTERNAL_CALL_CapsuleCastAll", (const void*)&Physics_INTERNAL_CALL_CapsuleCastAll },
        { "KestoEngine.Physics::INTERNAL_CALL_OverlapSphere", (const void*)&Physics_INTERNAL_CALL_OverlapSphere },
        { "KestoEngine.Physics::INTERNAL_CALL_CheckSphere", (const void*)&Physics_INTERNAL_CALL_CheckSphere },
        { "KestoEngine.Physics::INTERNAL_CALL_CheckCapsule", (const void*)&Physics_INTERNAL_CALL_CheckCapsule },
        { "KestoEngine.Physics::IgnoreCollision", (const void*)&Physics_IgnoreCollision },
        { "KestoEngine.Physics::IgnoreLayerCollision", (const void*)&Physics_IgnoreLayerCollision },
        { "KestoEngine.Physics::GetIgnoreLayerCollision", (const void*)&Physics_GetIgnoreLayerCollision },
        { "KestoEngine.RaycastHit::INTERNAL_CALL_CalculateRaycastTexCoord", (const void*)&RaycastHit_INTERNAL_CALL_CalculateRaycastTexCoord },
    };
    // Sixteen calls for the eight settings, eight casts and volume tests, three collision switches
    // and one for RaycastHit: 16 + 8 + 3 + 1 = 28. Adding a row without changing the number stops
    // the build.
    static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 28, "the managed Physics and RaycastHit declare 28 internal calls");
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddPhysicsBindingsRegistration()
{
    // Repeated calls are harmless to the list: the first one sets the flag and adds the function,
    // and later ones skip the block.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterPhysicsBindings);
    }
}
