/*
 * Binds the collider calls that managed code makes to native collider objects. Each hand-written
 * handler turns the managed receiver into a native pointer, tests it for null and only then calls
 * the native method; plain properties use the Get, Set, GetRecord and SetRecord templates
 * instantiated on a member function instead. A table pairs the managed names with these functions.
 * Control starts at AddColliderBindingsRegistration, which only hands over
 * RegisterColliderBindings; the names are bound when that callback runs.
 */
#include "Runtime/ExportGenerated/Physics/ColliderBindings.h"

#include "Runtime/ExportGenerated/Physics/PropertyBindings.h"
#include "Runtime/ExportGenerated/Physics/ScriptingRaycastHit.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/RaycastCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"

using namespace PropertyBindings;

namespace
{
// Converts a receiver to the base Collider type, so one handler serves the box, sphere, mesh,
// capsule and raycast colliders alike. The result can be null, and callers must test it before
// use.
Collider* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Collider>(self);
}

MonoObject* Collider_get_attachedRigidbody(MonoObject* self)
{
    Collider* collider = Self(self);
    return collider != nullptr ? ScriptingObjectOfObject(collider->GetAttachedRigidbody()) : nullptr;
}

MonoObject* Collider_get_sharedMaterial(MonoObject* self)
{
    Collider* collider = Self(self);
    if (collider == nullptr)
        return nullptr;
    PhysicMaterial* material = collider->GetMaterial();
    return ScriptingObjectOfObject(material);
}

// Both setters take the material by its instance id; null clears it.
void Collider_set_sharedMaterial(MonoObject* self, MonoObject* material)
{
    // The reference travels as an instance id rather than a native pointer, so the material is not
    // converted or tested here. With a null receiver the call does nothing.
    if (Collider* collider = Self(self))
        collider->SetMaterial(PPtr<PhysicMaterial>::FromInstanceID(GetInstanceIDOfScriptingObject(material)));
}

// The collider's own material: a copy made on first use (of the shared one, or of the defaults)
// that the collider then uses, so later reads and sharedMaterial see the same instance.
MonoObject* Collider_get_material(MonoObject* self)
{
    Collider* collider = Self(self);
    if (collider == nullptr)
        return nullptr;
    PhysicMaterial* shared = collider->GetMaterial();
    // Example: if the collider uses shared material A, the first read gets a copy B, and since B
    // differs from A it is stored. The next read finds B as the current material and gets B back,
    // so nothing is stored again. Reading this property can therefore change the collider, unlike
    // reading sharedMaterial.
    PhysicMaterial* own = PhysicMaterial::GetInstantiatedMaterial(shared, collider);
    if (own != shared)
        collider->SetMaterial(PPtr<PhysicMaterial>(own));
    return ScriptingObjectOfObject(own);
}

// The result goes through the out parameter, which is written only when the receiver converts;
// otherwise the caller's AABB keeps its previous contents.
void Collider_INTERNAL_get_bounds(MonoObject* self, AABB* bounds)
{
    if (Collider* collider = Self(self))
        *bounds = collider->GetBounds();
}

// The result is zeroed before the receiver is converted; the distance is dropped.
Vector3f Collider_INTERNAL_CALL_ClosestPointOnBounds(MonoObject* self, const Vector3f* position)
{
    Vector3f result = Vector3f::zero;
    if (Collider* collider = Self(self))
    {
        float sqrDistance = 0;
        collider->ClosestPointOnBounds(*position, result, sqrDistance);
    }
    return result;
}

// A hit names the very wrapper the script called.
MonoBoolean Collider_INTERNAL_CALL_Internal_Raycast(MonoObject* self, const Ray* ray, RaycastHit* hitInfo, float distance)
{
    // Runs before either early return, so a null receiver or a miss cannot leave the collider of
    // an earlier hit in a record the script reuses.
    ClearScriptingRaycastHitCollider(hitInfo);
    Collider* collider = Self(self);
    if (collider == nullptr)
        return 0;
    // The native query fills this local, and the caller's record is filled from it only after a
    // hit. On a miss nothing but the clearing above has touched hitInfo.
    RaycastHit hit;
    if (!collider->Raycast(*ray, distance, hit))
        return 0;
    RaycastHitToScripting(hit, self, hitInfo);
    return 1;
}

MonoObject* MeshCollider_get_sharedMesh(MonoObject* self)
{
    // Converts straight to MeshCollider instead of going through Self, because the shared mesh is
    // reached through the derived type.
    MeshCollider* collider = ScriptingObjectToObjectChecked<MeshCollider>(self);
    if (collider == nullptr)
        return nullptr;
    Mesh* mesh = collider->GetSharedMesh();
    return ScriptingObjectOfObject(mesh);
}

void MeshCollider_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    // Passes the mesh by instance id, in the same way as the material setter.
    if (MeshCollider* collider = ScriptingObjectToObjectChecked<MeshCollider>(self))
        collider->SetSharedMesh(PPtr<Mesh>::FromInstanceID(GetInstanceIDOfScriptingObject(mesh)));
}

bool RegisterColliderBindings()
{
    // Keys have the form Namespace.Class::Method and must match the managed declarations exactly.
    // The cast to const void* drops the signature, so the compiler cannot check a function against
    // its managed counterpart; parameters and return type have to be kept in step by hand. In this
    // table set_material and set_sharedMaterial share one function, while their getters differ.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Collider::get_enabled", (const void*)&Get<&Collider::GetEnabled> },
        { "KestoEngine.Collider::set_enabled", (const void*)&Set<&Collider::SetEnabled> },
        { "KestoEngine.Collider::get_attachedRigidbody", (const void*)&Collider_get_attachedRigidbody },
        { "KestoEngine.Collider::get_isTrigger", (const void*)&Get<&Collider::GetIsTrigger> },
        { "KestoEngine.Collider::set_isTrigger", (const void*)&Set<&Collider::SetIsTrigger> },
        { "KestoEngine.Collider::get_sharedMaterial", (const void*)&Collider_get_sharedMaterial },
        { "KestoEngine.Collider::set_sharedMaterial", (const void*)&Collider_set_sharedMaterial },
        { "KestoEngine.Collider::set_material", (const void*)&Collider_set_sharedMaterial },
        { "KestoEngine.Collider::get_material", (const void*)&Collider_get_material },
        { "KestoEngine.Collider::INTERNAL_get_bounds", (const void*)&Collider_INTERNAL_get_bounds },
        { "KestoEngine.Collider::INTERNAL_CALL_ClosestPointOnBounds", (const void*)&Collider_INTERNAL_CALL_ClosestPointOnBounds },
        { "KestoEngine.Collider::INTERNAL_CALL_Internal_Raycast", (const void*)&Collider_INTERNAL_CALL_Internal_Raycast },
        { "KestoEngine.BoxCollider::INTERNAL_get_center", (const void*)&GetRecord<&BoxCollider::GetCenter> },
        { "KestoEngine.BoxCollider::INTERNAL_set_center", (const void*)&SetRecord<&BoxCollider::SetCenter> },
        { "KestoEngine.BoxCollider::INTERNAL_get_size", (const void*)&GetRecord<&BoxCollider::GetSize> },
        { "KestoEngine.BoxCollider::INTERNAL_set_size", (const void*)&SetRecord<&BoxCollider::SetSize> },
        { "KestoEngine.SphereCollider::INTERNAL_get_center", (const void*)&GetRecord<&SphereCollider::GetCenter> },
        { "KestoEngine.SphereCollider::INTERNAL_set_center", (const void*)&SetRecord<&SphereCollider::SetCenter> },
        { "KestoEngine.SphereCollider::get_radius", (const void*)&Get<&SphereCollider::GetRadius> },
        { "KestoEngine.SphereCollider::set_radius", (const void*)&Set<&SphereCollider::SetRadius> },
        { "KestoEngine.MeshCollider::get_sharedMesh", (const void*)&MeshCollider_get_sharedMesh },
        { "KestoEngine.MeshCollider::set_sharedMesh", (const void*)&MeshCollider_set_sharedMesh },
        { "KestoEngine.MeshCollider::get_convex", (const void*)&Get<&MeshCollider::GetConvex> },
        { "KestoEngine.MeshCollider::set_convex", (const void*)&Set<&MeshCollider::SetConvex> },
        { "KestoEngine.MeshCollider::get_smoothSphereCollisions", (const void*)&Get<&MeshCollider::GetSmoothSphereCollisions> },
        { "KestoEngine.MeshCollider::set_smoothSphereCollisions", (const void*)&Set<&MeshCollider::SetSmoothSphereCollisions> },
        { "KestoEngine.CapsuleCollider::INTERNAL_get_center", (const void*)&GetRecord<&CapsuleCollider::GetCenter> },
        { "KestoEngine.CapsuleCollider::INTERNAL_set_center", (const void*)&SetRecord<&CapsuleCollider::SetCenter> },
        { "KestoEngine.CapsuleCollider::get_radius", (const void*)&Get<&CapsuleCollider::GetRadius> },
        { "KestoEngine.CapsuleCollider::set_radius", (const void*)&Set<&CapsuleCollider::SetRadius> },
        { "KestoEngine.CapsuleCollider::get_height", (const void*)&Get<&CapsuleCollider::GetHeight> },
        { "KestoEngine.CapsuleCollider::set_height", (const void*)&Set<&CapsuleCollider::SetHeight> },
        { "KestoEngine.CapsuleCollider::get_direction", (const void*)&Get<&CapsuleCollider::GetDirection> },
        { "KestoEngine.CapsuleCollider::set_direction", (const void*)&Set<&CapsuleCollider::SetDirection> },
        { "KestoEngine.RaycastCollider::INTERNAL_get_center", (const void*)&GetRecord<&RaycastCollider::GetCenter> },
        { "KestoEngine.RaycastCollider::INTERNAL_set_center", (const void*)&SetRecord<&RaycastCollider::SetCenter> },
        { "KestoEngine.RaycastCollider::get_length", (const void*)&Get<&RaycastCollider::GetLength> },
        { "KestoEngine.RaycastCollider::set_length", (const void*)&Set<&RaycastCollider::SetLength> },
    };
    // Adds up as 12 for Collider, 4 box, 4 sphere, 6 mesh, 8 capsule and 4 raycast. It checks the
    // number only, so a misspelt name still compiles.
    static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 38, "the managed Collider and its five primitive colliders declare 38 internal calls");
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddColliderBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        // Set before the registration is added, so any later call skips it and the callback is
        // handed over once.
        s_Added = true;
        AddInternalCallRegistration(RegisterColliderBindings);
    }
}
