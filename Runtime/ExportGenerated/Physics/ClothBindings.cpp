/*
 * Connects the managed Cloth, InteractiveCloth, SkinnedCloth and ClothRenderer classes to their
 * native counterparts. Simple properties go through the shared property templates, and the
 * functions here handle what those do not: arrays, object references and calls with several
 * arguments. Arrays leave as new managed copies, and coefficient arrays come in only if their
 * length fits the cloth. A receiver that does not resolve yields null or no action.
 * AddClothBindingsRegistration adds the step that hands the table to the runtime.
 */
#include "Runtime/ExportGenerated/Physics/ClothBindings.h"

#include <algorithm>
#include "Runtime/ExportGenerated/Physics/PropertyBindings.h"
#include "Runtime/Filters/Mesh/ClothRenderer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/SkinnedCloth.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Utilities/LogAssert.h"

using namespace PropertyBindings;
using Kesto::Cloth;
using Kesto::ClothConstrainCoefficients;
using Kesto::InteractiveCloth;
using Kesto::SkinnedCloth;

namespace
{
// A new array of the cloth's current simulated vertex count (empty before it was simulated).
MonoArray* SimulatedVectors(MonoObject* self, const dynamic_array<Vector3f>& (Cloth::*buffer)() const)
{
    // The caller passes a member function that picks the buffer, so positions and normals share
    // the same checks and length rule.
    Cloth* cloth = ScriptingObjectToObjectChecked<Cloth>(self);
    if (cloth == nullptr)
        return nullptr;
    const dynamic_array<Vector3f>& vectors = (cloth->*buffer)();
    // The buffer may be longer than the number of vertices now simulated, so the smaller count
    // wins: 100 stored vectors with 80 simulated give an array of 80. Taking the minimum also
    // keeps the copy inside the buffer when it is the shorter one.
    const size_t count = std::min<size_t>(cloth->GetSimulatedVertexCount(), vectors.size());
    // The vectors are copied as raw records, so Vector3f must have the size and field order of the
    // managed Vector3.
    return CreateValueArray(EngineValueClass(GetCommonScriptingClasses().vector3, "Vector3"), vectors.data(), count, sizeof(Vector3f));
}

MonoArray* Cloth_get_vertices(MonoObject* self)
{
    // Each read builds a new array, so it costs a full copy, and changes a script makes to the
    // result do not reach the cloth.
    return SimulatedVectors(self, &Cloth::GetPositions);
}

MonoArray* Cloth_get_normals(MonoObject* self)
{
    // Cut to the same simulated count as the vertices, which lets a script pair both arrays by
    // index as long as each buffer holds that many vectors.
    return SimulatedVectors(self, &Cloth::GetNormals);
}

MonoObject* InteractiveCloth_get_mesh(MonoObject* self)
{
    InteractiveCloth* cloth = ScriptingObjectToObjectChecked<InteractiveCloth>(self);
    if (cloth == nullptr)
        return nullptr;
    Mesh* mesh = cloth->GetMesh();
    return ScriptingObjectOfObject(mesh);
}

void InteractiveCloth_set_mesh(MonoObject* self, MonoObject* mesh)
{
    // The mesh is passed on as a reference built from its instance ID; no native mesh pointer is
    // looked up here.
    if (InteractiveCloth* cloth = ScriptingObjectToObjectChecked<InteractiveCloth>(self))
        cloth->SetMesh(PPtr<Mesh>::FromInstanceID(GetInstanceIDOfScriptingObject(mesh)));
}

void InteractiveCloth_INTERNAL_CALL_AddForceAtPosition(MonoObject* self, const Vector3f* force, const Vector3f* position, float radius,
    int mode)
{
    // The two vectors arrive by pointer and are read only once the cloth has resolved. The radius
    // and the mode, a plain int, go to the cloth unchanged.
    if (InteractiveCloth* cloth = ScriptingObjectToObjectChecked<InteractiveCloth>(self))
        cloth->AddForceAtPosition(*force, *position, radius, mode);
}

// A null or gone collider is ignored.
void InteractiveCloth_AttachToCollider(MonoObject* self, MonoObject* collider, ScriptingBool tearable, ScriptingBool twoWayInteraction)
{
    // The receiver takes the checked conversion and the collider the plain one, so a missing cloth
    // raises while a missing collider does not. Both flags arrive as ScriptingBool and are turned
    // into C++ booleans first.
    if (InteractiveCloth* cloth = ScriptingObjectToObjectChecked<InteractiveCloth>(self))
        cloth->AttachToCollider(ScriptingObjectToObject<Collider>(collider), ScriptingBoolToBool(tearable),
            ScriptingBoolToBool(twoWayInteraction));
}

void InteractiveCloth_DetachFromCollider(MonoObject* self, MonoObject* collider)
{
    // Uses the same plain conversion for the collider as attaching does, so both calls look it up
    // alike.
    if (InteractiveCloth* cloth = ScriptingObjectToObjectChecked<InteractiveCloth>(self))
        cloth->DetachFromCollider(ScriptingObjectToObject<Collider>(collider));
}

MonoArray* SkinnedCloth_get_coefficients(MonoObject* self)
{
    SkinnedCloth* cloth = ScriptingObjectToObjectChecked<SkinnedCloth>(self);
    if (cloth == nullptr)
        return nullptr;
    // The array's length is the cloth's own coefficient count, the very number the setter demands.
    // A script can thus read the array, edit it and give it back.
    const dynamic_array<ClothConstrainCoefficients>& coefficients = cloth->GetCoefficients();
    // Copied as raw records, so ClothConstrainCoefficients must match the managed
    // ClothSkinningCoefficient in size and field order.
    return CreateValueArray(GetCommonEngineClass("ClothSkinningCoefficient"), coefficients.data(), coefficients.size(),
        sizeof(ClothConstrainCoefficients));
}

// Exactly one record per vertex, else nothing changes (a null array counts as empty).
void SkinnedCloth_set_coefficients(MonoObject* self, MonoArray* coefficients)
{
    SkinnedCloth* cloth = ScriptingObjectToObjectChecked<SkinnedCloth>(self);
    if (cloth == nullptr)
        return;
    size_t count = 0;
    // The record size is the stride for reading the managed array; the call returns the first
    // element's address and fills in the count.
    const void* records = ValueArrayElements(coefficients, sizeof(ClothConstrainCoefficients), &count);
    // The length is compared before anything is stored. For a cloth with 200 coefficients only an
    // array of 200 passes; 199, 201 and a null array are refused, and the current coefficients
    // stay. A null array is accepted only when the cloth has none itself.
    if (count != cloth->GetCoefficients().size())
    {
        // Reported as an error message, after which the call returns normally to the script.
        ErrorString("Number of coefficients must match number of vertices!");
        return;
    }
    // The records point into the managed array and are handed over together with the count that
    // was just checked.
    cloth->SetCoefficients(static_cast<const ClothConstrainCoefficients*>(records), count);
}

void SkinnedCloth_SetEnabledFading(MonoObject* self, ScriptingBool enabled, float interpolationTime)
{
    // Passes a time along with the switch, unlike the plain enabled property, which is bound to
    // Behaviour::SetEnabled in the table below.
    if (SkinnedCloth* cloth = ScriptingObjectToObjectChecked<SkinnedCloth>(self))
        cloth->SetEnabledFading(ScriptingBoolToBool(enabled), interpolationTime);
}

bool RegisterClothBindings()
{
    // The enabled entries name Cloth as a second template argument because the member function
    // alone belongs to Behaviour, while the managed property is declared on Cloth. The names must
    // match the managed declarations exactly. The addresses are stored untyped, so a wrong
    // signature would compile and go wrong only when a script makes the call.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Cloth::get_bendingStiffness", (const void*)&Get<&Cloth::GetBendingStiffness> },
        { "KestoEngine.Cloth::set_bendingStiffness", (const void*)&Set<&Cloth::SetBendingStiffness> },
        { "KestoEngine.Cloth::get_stretchingStiffness", (const void*)&Get<&Cloth::GetStretchingStiffness> },
        { "KestoEngine.Cloth::set_stretchingStiffness", (const void*)&Set<&Cloth::SetStretchingStiffness> },
        { "KestoEngine.Cloth::get_damping", (const void*)&Get<&Cloth::GetDamping> },
        { "KestoEngine.Cloth::set_damping", (const void*)&Set<&Cloth::SetDamping> },
        { "KestoEngine.Cloth::get_thickness", (const void*)&Get<&Cloth::GetThickness> },
        { "KestoEngine.Cloth::set_thickness", (const void*)&Set<&Cloth::SetThickness> },
        { "KestoEngine.Cloth::INTERNAL_get_externalAcceleration", (const void*)&GetRecord<&Cloth::GetExternalAcceleration> },
        { "KestoEngine.Cloth::INTERNAL_set_externalAcceleration", (const void*)&SetRecord<&Cloth::SetExternalAcceleration> },
        { "KestoEngine.Cloth::INTERNAL_get_randomAcceleration", (const void*)&GetRecord<&Cloth::GetRandomAcceleration> },
        { "KestoEngine.Cloth::INTERNAL_set_randomAcceleration", (const void*)&SetRecord<&Cloth::SetRandomAcceleration> },
        { "KestoEngine.Cloth::get_useGravity", (const void*)&Get<&Cloth::GetUseGravity> },
        { "KestoEngine.Cloth::set_useGravity", (const void*)&Set<&Cloth::SetUseGravity> },
        { "KestoEngine.Cloth::get_selfCollision", (const void*)&Get<&Cloth::GetSelfCollision> },
        { "KestoEngine.Cloth::set_selfCollision", (const void*)&Set<&Cloth::SetSelfCollision> },
        { "KestoEngine.Cloth::get_enabled", (const void*)&Get<&Behaviour::GetEnabled, Cloth> },
        { "KestoEngine.Cloth::set_enabled", (const void*)&Set<&Behaviour::SetEnabled, Cloth> },
        { "KestoEngine.Cloth::get_vertices", (const void*)&Cloth_get_vertices },
        { "KestoEngine.Cloth::get_normals", (const void*)&Cloth_get_normals },

        { "KestoEngine.InteractiveCloth::get_mesh", (const void*)&InteractiveCloth_get_mesh },
        { "KestoEngine.InteractiveCloth::set_mesh", (const void*)&InteractiveCloth_set_mesh },
        { "KestoEngine.InteractiveCloth::get_friction", (const void*)&Get<&InteractiveCloth::GetFriction> },
        { "KestoEngine.InteractiveCloth::set_friction", (const void*)&Set<&InteractiveCloth::SetFriction> },
        { "KestoEngine.InteractiveCloth::get_density", (const void*)&Get<&InteractiveCloth::GetDensity> },
        { "KestoEngine.InteractiveCloth::set_density", (const void*)&Set<&InteractiveCloth::SetDensity> },
        { "KestoEngine.InteractiveCloth::get_pressure", (const void*)&Get<&InteractiveCloth::GetPressure> },
        { "KestoEngine.InteractiveCloth::set_pressure", (const void*)&Set<&InteractiveCloth::SetPressure> },
        { "KestoEngine.InteractiveCloth::get_collisionResponse", (const void*)&Get<&InteractiveCloth::GetCollisionResponse> },
        { "KestoEngine.InteractiveCloth::set_collisionResponse", (const void*)&Set<&InteractiveCloth::SetCollisionResponse> },
        { "KestoEngine.InteractiveCloth::get_tearFactor", (const void*)&Get<&InteractiveCloth::GetTearFactor> },
        { "KestoEngine.InteractiveCloth::set_tearFactor", (const void*)&Set<&InteractiveCloth::SetTearFactor> },
        { "KestoEngine.InteractiveCloth::get_attachmentTearFactor", (const void*)&Get<&InteractiveCloth::GetAttachmentTearFactor> },
        { "KestoEngine.InteractiveCloth::set_attachmentTearFactor", (const void*)&Set<&InteractiveCloth::SetAttachmentTearFactor> },
        { "KestoEngine.InteractiveCloth::get_attachmentResponse", (const void*)&Get<&InteractiveCloth::GetAttachmentResponse> },
        { "KestoEngine.InteractiveCloth::set_attachmentResponse", (const void*)&Set<&InteractiveCloth::SetAttachmentResponse> },
        { "KestoEngine.InteractiveCloth::get_isTeared", (const void*)&Get<&InteractiveCloth::GetIsTeared> },
        { "KestoEngine.InteractiveCloth::INTERNAL_CALL_AddForceAtPosition", (const void*)&InteractiveCloth_INTERNAL_CALL_AddForceAtPosition },
        { "KestoEngine.InteractiveCloth::AttachToCollider", (const void*)&InteractiveCloth_AttachToCollider },
        { "KestoEngine.InteractiveCloth::DetachFromCollider", (const void*)&InteractiveCloth_DetachFromCollider },

        { "KestoEngine.SkinnedCloth::get_coefficients", (const void*)&SkinnedCloth_get_coefficients },
        { "KestoEngine.SkinnedCloth::set_coefficients", (const void*)&SkinnedCloth_set_coefficients },
        { "KestoEngine.SkinnedCloth::get_worldVelocityScale", (const void*)&Get<&SkinnedCloth::GetWorldVelocityScale> },
        { "KestoEngine.SkinnedCloth::set_worldVelocityScale", (const void*)&Set<&SkinnedCloth::SetWorldVelocityScale> },
        { "KestoEngine.SkinnedCloth::get_worldAccelerationScale", (const void*)&Get<&SkinnedCloth::GetWorldAccelerationScale> },
        { "KestoEngine.SkinnedCloth::set_worldAccelerationScale", (const void*)&Set<&SkinnedCloth::SetWorldAccelerationScale> },
        { "KestoEngine.SkinnedCloth::SetEnabledFading", (const void*)&SkinnedCloth_SetEnabledFading },

        { "KestoEngine.ClothRenderer::get_pauseWhenNotVisible", (const void*)&Get<&ClothRenderer::GetPauseWhenNotVisible> },
        { "KestoEngine.ClothRenderer::set_pauseWhenNotVisible", (const void*)&Set<&ClothRenderer::SetPauseWhenNotVisible> },
    };
    // The four classes contribute 20, 20, 7 and 2 entries. A managed call added or removed needs
    // both its row and this number changed, otherwise the build stops.
    static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 49, "the managed cloth classes declare 49 internal calls");
    // The length is worked out from the array itself, so it follows the table without a second
    // number to keep.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddClothBindingsRegistration()
{
    static bool s_Added = false;
    // The flag lets several callers ask for the cloth calls while the registration is added once.
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterClothBindings);
    }
}
