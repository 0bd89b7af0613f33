/*
 * Serves the managed AvatarBuilder and Avatar from native Avatar objects, and turns a managed
 * human description into its native form. A description is read in three stages: the runtime's
 * classes are compared with the filed records, the outer struct is copied whole, and its two
 * arrays are then walked element by element. The result of the comparison stays in a file-wide
 * cache until one of the class pointers changes. AddAvatarBindingsRegistration queues the function
 * that hands the table of calls to the runtime.
 */
#include "Runtime/ExportGenerated/Animation/AvatarBindings.h"

#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <type_traits>
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/HumanDescriptionRecords.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"

// A record member with its own copy constructor or destructor would make the memcpy calls below
// undefined, so such a change must fail to compile.
static_assert(std::is_trivially_copyable_v<MonoHumanDescription> && std::is_trivially_copyable_v<MonoHumanBone> &&
        std::is_trivially_copyable_v<MonoSkeletonBone>,
    "the description records are copied as bytes");

namespace
{
// Field offsets inside a value of a managed struct, looked up by name in the runtime's layout
// for the class they were found in; -1 for a missing field.
int ValueFieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, name) : nullptr;
    // Mono counts a field's offset from the start of the boxed object, header included. With a
    // 16-byte header, a field reported at 24 lies at 8 inside the value.
    return field != nullptr ? int(mono_field_get_offset(field)) - int(sizeof(MonoObject)) : -1;
}

// A managed field's name, spelled as in the managed class, and the offset the filed record expects
// for it.
struct FieldAt
{
    const char* name;
    size_t offset;
};

// The runtime's layout of a value class is the filed record's: the value size, and each named
// field (the references among them) where the record keeps it.
bool IsFiledLayout(MonoClass* klass, size_t size, std::initializer_list<FieldAt> fields)
{
    // The null test must come first, as the Mono queries need a class. Comparing the whole size
    // also notices an added field that makes the struct larger, even if the list doesn't name it.
    if (klass == nullptr || !mono_class_is_valuetype(klass) || mono_class_value_size(klass, nullptr) != int(size))
        return false;
    // A renamed or removed field gives -1, which equals no record offset, so it fails here like a
    // moved one.
    for (const FieldAt& field : fields)
        if (ValueFieldOffset(klass, field.name) != int(field.offset))
            return false;
    return true;
}

// The description classes, checked against the filed records once per domain (class pointers
// that change are checked again).
struct DescriptionClasses
{
    MonoClass* description = nullptr;
    MonoClass* humanBone = nullptr;
    MonoClass* skeletonBone = nullptr;
    bool ok = false;
};
// Starts with null classes and ok false, so lookups that find none of the three classes match it
// and report failure without a layout walk.
DescriptionClasses s_Classes;

const DescriptionClasses& CheckedDescriptionClasses()
{
    MonoClass* description = GetCommonEngineClass("HumanDescription");
    MonoClass* humanBone = GetCommonEngineClass("HumanBone");
    MonoClass* skeletonBone = GetCommonEngineClass("SkeletonBone");
    if (description == s_Classes.description && humanBone == s_Classes.humanBone && skeletonBone == s_Classes.skeletonBone)
        return s_Classes;
    // The pointers are stored before the check, so a failed result is cached too and isn't worked
    // out again on the next call.
    s_Classes.description = description;
    s_Classes.humanBone = humanBone;
    s_Classes.skeletonBone = skeletonBone;
    // The limit's class is taken from the type of the bone's field. It stays null when the bone
    // class or the field is missing, and IsFiledLayout then refuses it.
    MonoClass* limit = nullptr;
    if (MonoClassField* field = humanBone != nullptr ? mono_class_get_field_from_name(humanBone, "limit") : nullptr)
        limit = mono_class_from_mono_type(mono_field_get_type(field));
    // The limit is checked separately because the bone's own check covers where the limit starts,
    // not how its fields are arranged inside. The first mismatch ends the chain.
    s_Classes.ok =
        IsFiledLayout(description, sizeof(MonoHumanDescription),
            { { "m_Human", offsetof(MonoHumanDescription, human) }, { "m_Skeleton", offsetof(MonoHumanDescription, skeleton) },
              { "m_FeetSpacing", offsetof(MonoHumanDescription, feetSpacing) } }) &&
        IsFiledLayout(humanBone, sizeof(MonoHumanBone),
            { { "boneName", offsetof(MonoHumanBone, boneName) }, { "humanName", offsetof(MonoHumanBone, humanName) },
              { "limit", offsetof(MonoHumanBone, limit) } }) &&
        IsFiledLayout(limit, sizeof(MonoHumanLimit),
            { { "m_Min", offsetof(MonoHumanLimit, min) }, { "m_Max", offsetof(MonoHumanLimit, max) },
              { "m_Center", offsetof(MonoHumanLimit, center) }, { "m_AxisLength", offsetof(MonoHumanLimit, axisLength) },
              { "m_UseDefaultValues", offsetof(MonoHumanLimit, useDefaultValues) } }) &&
        IsFiledLayout(skeletonBone, sizeof(MonoSkeletonBone),
            { { "name", offsetof(MonoSkeletonBone, name) }, { "position", offsetof(MonoSkeletonBone, position) },
              { "rotation", offsetof(MonoSkeletonBone, rotation) }, { "scale", offsetof(MonoSkeletonBone, scale) },
              { "transformModified", offsetof(MonoSkeletonBone, transformModified) } });
    return s_Classes;
}

// Each element of a managed array of the class, copied into its filed record by the runtime's
// value size; false when the array holds another class.
template<class Record, class F>
bool ForEachElement(MonoArray* array, MonoClass* elementClass, F f)
{
    // No array counts as success: f isn't called and the caller's list stays as it was.
    if (array == nullptr)
        return true;
    MonoClass* arrayClass = mono_object_get_class(reinterpret_cast<MonoObject*>(array));
    // The element size is the stride of the walk below, so it must equal the record's size
    // exactly; a difference would shift the elements after the first.
    if (mono_class_get_element_class(arrayClass) != elementClass || mono_array_element_size(arrayClass) != int(sizeof(Record)))
        return false;
    const size_t count = mono_array_length(array);
    for (size_t i = 0; i < count; ++i)
    {
        Record record;
        memcpy(&record, mono_array_addr_with_size(array, int(sizeof(Record)), i), sizeof(Record));
        // The count goes along with the element so that f can size its list at index 0. An empty
        // array never reaches f.
        f(i, count, record);
    }
    return true;
}

Avatar* AvatarSelf(MonoObject* self) { return ScriptingObjectToObjectChecked<Avatar>(self); }

MonoObject* AvatarBuilder_BuildHumanAvatar(MonoObject* go, void* description)
{
    Avatar* avatar = AvatarBuilder::NewAvatar();
    HumanDescription native;
    // A failed conversion is logged but doesn't end the call. After a layout mismatch the build
    // goes on with a default description, the same one a null description gives.
    if (description != nullptr && !HumanDescriptionFromScripting(description, native))
        ErrorString("The human description's managed layout is not the one the avatar builder reads");
    Kesto::GameObject* gameObject = ScriptingObjectToObjectChecked<Kesto::GameObject>(go);
    if (gameObject == nullptr || avatar == nullptr)
        return nullptr;
    AvatarBuilder::BuildHumanAvatar(*avatar, *gameObject, native);
    // The wrapper is returned without looking at how the build went; managed code can ask isValid.
    return ScriptingObjectOfObject(avatar);
}

MonoObject* AvatarBuilder_BuildGenericAvatar(MonoObject* go, MonoString* rootMotionTransformName)
{
    Avatar* avatar = AvatarBuilder::NewAvatar();
    EngineString name = ScriptingStringToStdString(rootMotionTransformName);
    // Cuts the name at its first embedded null character: "Hips", a null and "x" come in as six
    // characters and leave as "Hips".
    name.resize(strlen(name.c_str()));
    Kesto::GameObject* gameObject = ScriptingObjectToObjectChecked<Kesto::GameObject>(go);
    if (gameObject == nullptr || avatar == nullptr)
        return nullptr;
    AvatarBuilder::BuildGenericAvatar(*avatar, *gameObject, name);
    return ScriptingObjectOfObject(avatar);
}

MonoBoolean Avatar_get_isValid(MonoObject* self)
{
    Avatar* avatar = AvatarSelf(self);
    return avatar != nullptr && avatar->IsValid() ? 1 : 0;
}

MonoBoolean Avatar_get_isHuman(MonoObject* self)
{
    Avatar* avatar = AvatarSelf(self);
    return avatar != nullptr && avatar->IsHuman() ? 1 : 0;
}

void Avatar_SetMuscleMinMax(MonoObject* self, int muscle, float minimum, float maximum)
{
    // Without a native avatar the call does nothing. The muscle index is passed on as given, with
    // no range check at this level.
    if (Avatar* avatar = AvatarSelf(self))
        avatar->SetMuscleMinMax(muscle, minimum, maximum);
}

void Avatar_SetParameter(MonoObject* self, int parameter, float value)
{
    if (Avatar* avatar = AvatarSelf(self))
        avatar->SetParameter(parameter, value);
}

bool RegisterAvatarBindings()
{
    // The functions are stored as untyped pointers, so the compiler can't compare them with the
    // managed declarations. Names, parameter order and return types must be kept in step by hand.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.AvatarBuilder::BuildHumanAvatar", (const void*)&AvatarBuilder_BuildHumanAvatar },
        { "KestoEngine.AvatarBuilder::BuildGenericAvatar", (const void*)&AvatarBuilder_BuildGenericAvatar },
        { "KestoEngine.Avatar::get_isValid", (const void*)&Avatar_get_isValid },
        { "KestoEngine.Avatar::get_isHuman", (const void*)&Avatar_get_isHuman },
        { "KestoEngine.Avatar::SetMuscleMinMax", (const void*)&Avatar_SetMuscleMinMax },
        { "KestoEngine.Avatar::SetParameter", (const void*)&Avatar_SetParameter },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

bool HumanDescriptionFromScripting(const void* managed, HumanDescription& out)
{
    // Reset before anything can fail, so values from an earlier use of the caller's object don't
    // survive, even when the result is false.
    out = HumanDescription();
    const DescriptionClasses& classes = CheckedDescriptionClasses();
    if (!classes.ok || managed == nullptr)
        return false;
    MonoHumanDescription description;
    // The copy's human and skeleton members are still references to managed arrays; the floats can
    // be used directly.
    memcpy(&description, managed, sizeof(description));
    out.m_ArmTwist = description.armTwist;
    out.m_ForeArmTwist = description.foreArmTwist;
    out.m_UpperLegTwist = description.upperLegTwist;
    out.m_LegTwist = description.legTwist;
    out.m_ArmStretch = description.armStretch;
    out.m_LegStretch = description.legStretch;
    out.m_FeetSpacing = description.feetSpacing;
    // Both arrays are converted before the results are combined, so a mismatch in the bones
    // doesn't leave out the skeleton.
    const bool human = ForEachElement<MonoHumanBone>(description.human, classes.humanBone,
        [&out](size_t i, size_t count, const MonoHumanBone& record) {
            // Sized once, at the first element, so the index below is in range for the rest of the
            // walk.
            if (i == 0)
                out.m_Human.resize_initialized(count, HumanBone());
            HumanBone& bone = out.m_Human[i];
            bone.m_BoneName = ScriptingStringToStdString(record.boneName);
            bone.m_HumanName = ScriptingStringToStdString(record.humanName);
            bone.m_Limit.m_Min = record.limit.min;
            bone.m_Limit.m_Max = record.limit.max;
            bone.m_Limit.m_Center = record.limit.center;
            bone.m_Limit.m_Length = record.limit.axisLength;
            // Compared with exactly 1, not with nonzero: 1 gives false, while 0 and 2 both give
            // true.
            bone.m_Limit.m_Modified = record.limit.useDefaultValues != 1;
        });
    const bool skeleton = ForEachElement<MonoSkeletonBone>(description.skeleton, classes.skeletonBone,
        [&out](size_t i, size_t count, const MonoSkeletonBone& record) {
            if (i == 0)
                out.m_Skeleton.resize_initialized(count, SkeletonBone());
            SkeletonBone& bone = out.m_Skeleton[i];
            bone.m_Name = ScriptingStringToStdString(record.name);
            bone.m_Position = record.position;
            bone.m_Rotation = record.rotation;
            bone.m_Scale = record.scale;
            // Here any nonzero byte means true, unlike the limit's flag above.
            bone.m_TransformModified = record.transformModified != 0;
        });
    return human && skeleton;
}

void AddAvatarBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        // Set on the first call, so later calls don't queue the same function again.
        s_Added = true;
        AddInternalCallRegistration(RegisterAvatarBindings);
    }
}
