/*
 * Lets scripts create a physics material and read or write its properties. Creation has its own
 * function, while the property calls are instances of the shared templates, which convert the
 * managed receiver and forward to one native getter or setter. The add function queues the
 * register function, and that one hands the whole name-to-function table over when it is run.
 */
#include "Runtime/ExportGenerated/Physics/PhysicMaterialBindings.h"

#include "Runtime/BaseClasses/CreateObjectFromCode.h"
#include "Runtime/ExportGenerated/Physics/PropertyBindings.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Scripting/ScriptingStrings.h"

using namespace PropertyBindings;

namespace
{
// A script's new material: made with the defaults, awoken (its kit material exists), named
// (null gives ""), then bound to the managed object the constructor runs for.
void PhysicMaterial_Internal_CreateDynamicsMaterial(MonoObject* self, MonoString* name)
{
    PhysicMaterial* material = CreateObjectFromCode<PhysicMaterial>(4, kMemPhysics);
    // Leaving here means neither the naming nor the attaching runs, so this call binds nothing to
    // the managed object.
    if (material == nullptr)
        return;
    // The temporary string lives until the end of this statement, so the pointer from c_str() is
    // valid for the whole call.
    material->SetName(ScriptingStringToStdString(name).c_str());
    AttachScriptingObject(self, material);
}

bool RegisterPhysicMaterialBindings()
{
    // The functions are stored as untyped pointers, so the compiler can't check a row against its
    // managed declaration. A changed signature must be changed on both sides.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.PhysicMaterial::Internal_CreateDynamicsMaterial", (const void*)&PhysicMaterial_Internal_CreateDynamicsMaterial },
        { "KestoEngine.PhysicMaterial::get_dynamicFriction", (const void*)&Get<&PhysicMaterial::GetDynamicFriction> },
        { "KestoEngine.PhysicMaterial::set_dynamicFriction", (const void*)&Set<&PhysicMaterial::SetDynamicFriction> },
        { "KestoEngine.PhysicMaterial::get_staticFriction", (const void*)&Get<&PhysicMaterial::GetStaticFriction> },
        { "KestoEngine.PhysicMaterial::set_staticFriction", (const void*)&Set<&PhysicMaterial::SetStaticFriction> },
        { "KestoEngine.PhysicMaterial::get_bounciness", (const void*)&Get<&PhysicMaterial::GetBounciness> },
        { "KestoEngine.PhysicMaterial::set_bounciness", (const void*)&Set<&PhysicMaterial::SetBounciness> },
        { "KestoEngine.PhysicMaterial::INTERNAL_get_frictionDirection2", (const void*)&GetRecord<&PhysicMaterial::GetFrictionDirection2> },
        { "KestoEngine.PhysicMaterial::INTERNAL_set_frictionDirection2", (const void*)&SetRecord<&PhysicMaterial::SetFrictionDirection2> },
        { "KestoEngine.PhysicMaterial::get_dynamicFriction2", (const void*)&Get<&PhysicMaterial::GetDynamicFriction2> },
        { "KestoEngine.PhysicMaterial::set_dynamicFriction2", (const void*)&Set<&PhysicMaterial::SetDynamicFriction2> },
        { "KestoEngine.PhysicMaterial::get_staticFriction2", (const void*)&Get<&PhysicMaterial::GetStaticFriction2> },
        { "KestoEngine.PhysicMaterial::set_staticFriction2", (const void*)&Set<&PhysicMaterial::SetStaticFriction2> },
        { "KestoEngine.PhysicMaterial::get_frictionCombine", (const void*)&Get<&PhysicMaterial::GetFrictionCombine> },
        { "KestoEngine.PhysicMaterial::set_frictionCombine", (const void*)&Set<&PhysicMaterial::SetFrictionCombine> },
        { "KestoEngine.PhysicMaterial::get_bounceCombine", (const void*)&Get<&PhysicMaterial::GetBounceCombine> },
        { "KestoEngine.PhysicMaterial::set_bounceCombine", (const void*)&Set<&PhysicMaterial::SetBounceCombine> },
    };
    // One creation call plus eight properties with a getter and a setter each: 1 + 8 * 2 = 17.
    static_assert(sizeof(kEntries) / sizeof(kEntries[0]) == 17, "the managed PhysicMaterial declares 17 internal calls");
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddPhysicMaterialBindingsRegistration()
{
    // The flag lives across calls, so a second call adds nothing and the table is queued once.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterPhysicMaterialBindings);
    }
}
