#include "Runtime/ExportGenerated/Animation/AvatarBindings.h"

#include <cstring>
#include "Runtime/Animation/Avatar.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Field offsets inside a value of a managed struct, looked up by name in the runtime's layout
// for the class they were found in; -1 for a missing field.
int ValueFieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, name) : nullptr;
    return field != nullptr ? int(mono_field_get_offset(field)) - int(sizeof(MonoObject)) : -1;
}

MonoClass* FieldClass(MonoClass* klass, const char* name)
{
    MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, name) : nullptr;
    return field != nullptr ? mono_class_from_mono_type(mono_field_get_type(field)) : nullptr;
}

struct Field
{
    const char* name;
    int size;
    int offset;
};

// One managed record kind: its value size and where its fields lie.
template<int N>
struct RecordLayout
{
    MonoClass* klass = nullptr;
    int valueSize = 0;
    bool ok = false;
    Field fields[N];

    // Fills the offsets of the fields (a nested record's fields carry the nested offset).
    void Find(MonoClass* of, MonoClass* nestedClass, const char* nestedName, int nestedFrom)
    {
        klass = of;
        valueSize = of != nullptr ? mono_class_value_size(of, nullptr) : 0;
        ok = of != nullptr;
        const int nestedBase = nestedClass != nullptr ? ValueFieldOffset(of, nestedName) : 0;
        for (int i = 0; i < N; ++i)
        {
            const bool nested = nestedClass != nullptr && i >= nestedFrom;
            const int offset = nested ? ValueFieldOffset(nestedClass, fields[i].name) : ValueFieldOffset(of, fields[i].name);
            fields[i].offset = offset < 0 || nestedBase < 0 ? -1 : offset + (nested ? nestedBase : 0);
            ok = ok && fields[i].offset >= 0 && fields[i].offset + fields[i].size <= valueSize;
        }
    }
    void Read(const uint8_t* record, int index, void* out) const { memcpy(out, record + fields[index].offset, size_t(fields[index].size)); }
    EngineString String(const uint8_t* record, int index) const
    {
        MonoString* text = nullptr;
        Read(record, index, &text);
        return ScriptingStringToStdString(text);
    }
};

enum { kBoneName, kHumanName, kLimitMin, kLimitMax, kLimitCenter, kAxisLength, kUseDefaultValues, kHumanBoneFieldCount };
enum { kSkeletonName, kPosition, kRotation, kScale, kTransformModified, kSkeletonBoneFieldCount };
enum { kHuman, kSkeleton, kArmTwist, kForeArmTwist, kUpperLegTwist, kLegTwist, kArmStretch, kLegStretch, kFeetSpacing,
    kDescriptionFieldCount };

RecordLayout<kHumanBoneFieldCount> s_HumanBone = { nullptr, 0, false,
    { { "boneName", sizeof(void*), -1 }, { "humanName", sizeof(void*), -1 }, { "m_Min", 12, -1 }, { "m_Max", 12, -1 },
      { "m_Center", 12, -1 }, { "m_AxisLength", 4, -1 }, { "m_UseDefaultValues", 4, -1 } } };
RecordLayout<kSkeletonBoneFieldCount> s_SkeletonBone = { nullptr, 0, false,
    { { "name", sizeof(void*), -1 }, { "position", 12, -1 }, { "rotation", 16, -1 }, { "scale", 12, -1 }, { "transformModified", 4, -1 } } };
RecordLayout<kDescriptionFieldCount> s_Description = { nullptr, 0, false,
    { { "m_Human", sizeof(void*), -1 }, { "m_Skeleton", sizeof(void*), -1 }, { "m_ArmTwist", 4, -1 }, { "m_ForeArmTwist", 4, -1 },
      { "m_UpperLegTwist", 4, -1 }, { "m_LegTwist", 4, -1 }, { "m_ArmStretch", 4, -1 }, { "m_LegStretch", 4, -1 },
      { "m_FeetSpacing", 4, -1 } } };

// The elements of a managed struct array: first element, stride and count; false when the
// element class does not have the layout's fields.
template<int N>
bool Elements(MonoArray* array, RecordLayout<N>& layout, void (*find)(RecordLayout<N>&, MonoClass*), const uint8_t*& first,
    int& stride, size_t& count)
{
    count = 0;
    if (array == nullptr)
        return true;
    MonoClass* arrayClass = mono_object_get_class(reinterpret_cast<MonoObject*>(array));
    MonoClass* element = mono_class_get_element_class(arrayClass);
    if (element != layout.klass)
        find(layout, element);
    stride = mono_array_element_size(arrayClass);
    if (!layout.ok || stride < layout.valueSize)
        return false;
    count = mono_array_length(array);
    first = count != 0 ? reinterpret_cast<const uint8_t*>(mono_array_addr_with_size(array, stride, 0)) : nullptr;
    return true;
}

void FindHumanBone(RecordLayout<kHumanBoneFieldCount>& layout, MonoClass* klass)
{
    layout.Find(klass, FieldClass(klass, "limit"), "limit", kLimitMin);
}

void FindSkeletonBone(RecordLayout<kSkeletonBoneFieldCount>& layout, MonoClass* klass) { layout.Find(klass, nullptr, nullptr, 0); }

Avatar* AvatarSelf(MonoObject* self) { return ScriptingObjectToObjectChecked<Avatar>(self); }

MonoObject* AvatarBuilder_BuildHumanAvatar(MonoObject* go, void* description)
{
    Avatar* avatar = AvatarBuilder::NewAvatar();
    HumanDescription native;
    if (description != nullptr && !HumanDescriptionFromScripting(description, native))
        ErrorString("The human description's managed layout is not the one the avatar builder reads");
    Kesto::GameObject* gameObject = ScriptingObjectToObjectChecked<Kesto::GameObject>(go);
    if (gameObject == nullptr || avatar == nullptr)
        return nullptr;
    AvatarBuilder::BuildHumanAvatar(*avatar, *gameObject, native);
    return ScriptingObjectOfObject(avatar);
}

MonoObject* AvatarBuilder_BuildGenericAvatar(MonoObject* go, MonoString* rootMotionTransformName)
{
    Avatar* avatar = AvatarBuilder::NewAvatar();
    EngineString name = ScriptingStringToStdString(rootMotionTransformName);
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
    out = HumanDescription();
    MonoClass* descriptionClass = GetCommonEngineClass("HumanDescription");
    if (descriptionClass != s_Description.klass)
        s_Description.Find(descriptionClass, nullptr, nullptr, 0);
    if (!s_Description.ok || managed == nullptr)
        return false;
    const uint8_t* record = static_cast<const uint8_t*>(managed);
    float* floats[7] = { &out.m_ArmTwist, &out.m_ForeArmTwist, &out.m_UpperLegTwist, &out.m_LegTwist, &out.m_ArmStretch,
        &out.m_LegStretch, &out.m_FeetSpacing };
    for (int i = 0; i < 7; ++i)
        s_Description.Read(record, kArmTwist + i, floats[i]);
    MonoArray* human = nullptr;
    MonoArray* skeleton = nullptr;
    s_Description.Read(record, kHuman, &human);
    s_Description.Read(record, kSkeleton, &skeleton);

    const uint8_t* first = nullptr;
    int stride = 0;
    size_t count = 0;
    if (!Elements(human, s_HumanBone, &FindHumanBone, first, stride, count))
        return false;
    out.m_Human.resize_initialized(count, HumanBone());
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* element = first + i * size_t(stride);
        HumanBone& bone = out.m_Human[i];
        bone.m_BoneName = s_HumanBone.String(element, kBoneName);
        bone.m_HumanName = s_HumanBone.String(element, kHumanName);
        s_HumanBone.Read(element, kLimitMin, &bone.m_Limit.m_Min);
        s_HumanBone.Read(element, kLimitMax, &bone.m_Limit.m_Max);
        s_HumanBone.Read(element, kLimitCenter, &bone.m_Limit.m_Center);
        s_HumanBone.Read(element, kAxisLength, &bone.m_Limit.m_Length);
        int32_t useDefaults = 0;
        s_HumanBone.Read(element, kUseDefaultValues, &useDefaults);
        bone.m_Limit.m_Modified = useDefaults != 1;
    }
    if (!Elements(skeleton, s_SkeletonBone, &FindSkeletonBone, first, stride, count))
        return false;
    out.m_Skeleton.resize_initialized(count, SkeletonBone());
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t* element = first + i * size_t(stride);
        SkeletonBone& bone = out.m_Skeleton[i];
        bone.m_Name = s_SkeletonBone.String(element, kSkeletonName);
        s_SkeletonBone.Read(element, kPosition, &bone.m_Position);
        s_SkeletonBone.Read(element, kRotation, &bone.m_Rotation);
        s_SkeletonBone.Read(element, kScale, &bone.m_Scale);
        int32_t modified = 0;
        s_SkeletonBone.Read(element, kTransformModified, &modified);
        bone.m_TransformModified = modified != 0;
    }
    return true;
}

void AddAvatarBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterAvatarBindings);
    }
}
