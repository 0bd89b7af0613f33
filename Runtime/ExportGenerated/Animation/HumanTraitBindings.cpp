/*
 * Forwards the managed HumanTrait calls to the static functions and constants of the native
 * HumanTrait. No state is kept between calls apart from the registration guard, and HasCollider is
 * the one call that needs an avatar. Name lists are copied into new managed arrays, while numbers
 * pass straight through.
 */
#include "Runtime/ExportGenerated/Animation/HumanTraitBindings.h"

#include "Runtime/Animation/Avatar.h"
#include "Runtime/Animation/HumanTrait.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// A new managed array of a copy of the names, on every call.
MonoArray* NamesArray(const std::vector<EngineString>& names)
{
    // The string conversion is given a dynamic_array, while the tables are std::vectors, hence
    // this copy. It uses the temporary allocator and is gone when the function returns.
    dynamic_array<EngineString> copy(kMemTempAlloc);
    copy.reserve(names.size());
    for (const EngineString& name : names)
        copy.push_back(name);
    return StringVectorToScriptingArray(copy);
}

int HumanTrait_get_MuscleCount() { return HumanTrait::kMuscleCount; }
// Managed code may change the array it gets without touching the native table. A loop over the
// names should fetch the array once, since reading the property again builds another.
MonoArray* HumanTrait_get_MuscleName() { return NamesArray(HumanTrait::GetMuscleNames()); }
int HumanTrait_get_BoneCount() { return HumanTrait::kBoneCount; }
MonoArray* HumanTrait_get_BoneName() { return NamesArray(HumanTrait::GetBoneNames()); }
// Bone, axis and muscle numbers go on unchanged in these calls; how out-of-range values are
// treated is decided in HumanTrait.
int HumanTrait_MuscleFromBone(int bone, int axis) { return HumanTrait::MuscleFromBone(bone, axis); }
int HumanTrait_BoneFromMuscle(int muscle) { return HumanTrait::BoneFromMuscle(muscle); }
MonoBoolean HumanTrait_RequiredBone(int bone) { return HumanTrait::RequiredBone(bone) ? 1 : 0; }
int HumanTrait_get_RequiredBoneCount() { return HumanTrait::RequiredBoneCount(); }
float HumanTrait_GetMuscleDefaultMin(int muscle) { return HumanTrait::GetMuscleDefaultMin(muscle); }
float HumanTrait_GetMuscleDefaultMax(int muscle) { return HumanTrait::GetMuscleDefaultMax(muscle); }

MonoBoolean HumanTrait_HasCollider(MonoObject* avatar, int bone)
{
    Avatar* native = ScriptingObjectToObjectChecked<Avatar>(avatar);
    // Without a native avatar the answer is false, and HumanTrait isn't asked.
    return native != nullptr && HumanTrait::HasCollider(*native, bone) ? 1 : 0;
}

bool RegisterHumanTraitBindings()
{
    // The casts hide the signatures from the compiler, so a changed function must be matched by
    // hand with its managed declaration.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.HumanTrait::get_MuscleCount", (const void*)&HumanTrait_get_MuscleCount },
        { "KestoEngine.HumanTrait::get_MuscleName", (const void*)&HumanTrait_get_MuscleName },
        { "KestoEngine.HumanTrait::get_BoneCount", (const void*)&HumanTrait_get_BoneCount },
        { "KestoEngine.HumanTrait::get_BoneName", (const void*)&HumanTrait_get_BoneName },
        { "KestoEngine.HumanTrait::MuscleFromBone", (const void*)&HumanTrait_MuscleFromBone },
        { "KestoEngine.HumanTrait::BoneFromMuscle", (const void*)&HumanTrait_BoneFromMuscle },
        { "KestoEngine.HumanTrait::RequiredBone", (const void*)&HumanTrait_RequiredBone },
        { "KestoEngine.HumanTrait::get_RequiredBoneCount", (const void*)&HumanTrait_get_RequiredBoneCount },
        { "KestoEngine.HumanTrait::HasCollider", (const void*)&HumanTrait_HasCollider },
        { "KestoEngine.HumanTrait::GetMuscleDefaultMin", (const void*)&HumanTrait_GetMuscleDefaultMin },
        { "KestoEngine.HumanTrait::GetMuscleDefaultMax", (const void*)&HumanTrait_GetMuscleDefaultMax },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddHumanTraitBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        // The flag makes repeated calls harmless: the function is queued once.
        s_Added = true;
        AddInternalCallRegistration(RegisterHumanTraitBindings);
    }
}
