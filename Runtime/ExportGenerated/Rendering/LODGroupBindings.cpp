/*
 * Connects the managed LODGroup's internal calls to the native component. Each call resolves the
 * managed object to a native LODGroup first; without one, getters give zero or false and setters
 * change nothing. Levels set from scripts arrive as an array of managed structs, whose field
 * offsets are asked of the Mono runtime instead of being fixed in a C++ struct. They are copied,
 * clamped and checked in a local list before the group is touched, so a rejected array leaves the
 * old levels in place. Managed code can reach the calls once the registered callback has run.
 */
#include "Runtime/ExportGenerated/Rendering/LODGroupBindings.h"

#include <atomic>
#include <cmath>
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LODUtility.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
enum { kMaximumLODLevels = 8 };

LODGroup* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<LODGroup>(self);
}

// The element layout of the managed LOD, read from its class by field name.
bool LayoutOf(MonoClass* klass, ScriptingLODLayout& layout)
{
    // When the class or one of its fields is missing, the layout is left as the caller passed it,
    // which for a fresh one means all zeros.
    if (klass == nullptr)
        return false;
    MonoClassField* height = mono_class_get_field_from_name(klass, "screenRelativeTransitionHeight");
    MonoClassField* renderers = mono_class_get_field_from_name(klass, "renderers");
    if (height == nullptr || renderers == nullptr)
        return false;
    uint32_t alignment = 0;
    layout.size = size_t(mono_class_value_size(klass, &alignment));
    // Mono counts a struct's field offsets from the start of its boxed form, header included,
    // while array elements have no header. With a 16-byte header, reported offsets of 16 and 24
    // become 0 and 8 inside the element.
    layout.heightOffset = size_t(mono_field_get_offset(height)) - sizeof(MonoObject);
    layout.renderersOffset = size_t(mono_field_get_offset(renderers)) - sizeof(MonoObject);
    // Both fields must end inside the element, or the copies in LODGroup_SetLODS would read into
    // the next element or past the array.
    return layout.heightOffset + sizeof(float) <= layout.size && layout.renderersOffset + sizeof(void*) <= layout.size;
}

void LODGroup_INTERNAL_get_localReferencePoint(MonoObject* self, Vector3f* out)
{
    if (LODGroup* group = Self(self))
        *out = group->GetLocalReferencePoint();
}

void LODGroup_INTERNAL_set_localReferencePoint(MonoObject* self, const Vector3f* point)
{
    if (LODGroup* group = Self(self))
        group->SetLocalReferencePoint(*point);
}

float LODGroup_get_size(MonoObject* self)
{
    LODGroup* group = Self(self);
    return group != nullptr ? group->GetSize() : 0.0f;
}

void LODGroup_set_size(MonoObject* self, float size)
{
    if (LODGroup* group = Self(self))
        group->SetSize(size);
}

int LODGroup_get_lodCount(MonoObject* self)
{
    LODGroup* group = Self(self);
    return group != nullptr ? group->GetLODCount() : 0;
}

MonoBoolean LODGroup_get_enabled(MonoObject* self)
{
    LODGroup* group = Self(self);
    return group != nullptr && group->GetEnabled();
}

void LODGroup_set_enabled(MonoObject* self, ScriptingBool enabled)
{
    if (LODGroup* group = Self(self))
        group->SetEnabled(ScriptingBoolToBool(enabled));
}

void LODGroup_RecalculateBounds(MonoObject* self)
{
    if (LODGroup* group = Self(self))
        RecalculateLODGroupBounds(*group);
}

float ClampHeight(float height)
{
    // The negated test also catches NaN, for which every comparison is false: NaN and -0.2 both
    // give 0, 0.4 stays, and 1.7 becomes 1.
    if (!(height > 0.0f))
        return 0.0f;
    return height > 1.0f ? 1.0f : height;
}

void LODGroup_SetLODS(MonoObject* self, MonoArray* lods)
{
    // A null array counts as zero levels and goes on to set an empty list; it is not treated as an
    // error.
    size_t count = lods != nullptr ? size_t(mono_array_length(lods)) : 0;
    if (count > kMaximumLODLevels)
    {
        WarningString(FormatString("SetLODs: Attempting to set more then the maximum number of LODS (%i) clamping",
            int(kMaximumLODLevels)).c_str());
        // Only the first eight levels are kept, so a ninth is neither read nor checked for order.
        count = kMaximumLODLevels;
    }
    ScriptingLODLayout layout;
    const int elementSize = lods != nullptr ? mono_array_element_size(mono_object_get_class((MonoObject*)lods)) : 0;
    // The stride Mono reports for the array must equal the size of the struct the offsets came
    // from. If they differ, or the fields are not found, no element is read.
    if (lods != nullptr && (!LayoutOf(mono_class_get_element_class(mono_object_get_class((MonoObject*)lods)), layout)
        || size_t(elementSize) != layout.size))
        count = 0;

    LODGroup::LODArray list(kMemDynamicArray);
    list.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        const char* element = mono_array_addr_with_size(lods, elementSize, i);
        float height = 0.0f;
        memcpy(&height, element + layout.heightOffset, sizeof(height));
        list[i].screenRelativeHeight = ClampHeight(height);
        // Heights must fall strictly from one level to the next, and they are compared after
        // clamping. 0.6, 0.3, 0.1 passes; 1.5, 1.2 fails because both have become 1. Returning
        // here drops the local list and leaves the group as it was.
        if (i > 0 && list[i].screenRelativeHeight >= list[i - 1].screenRelativeHeight)
        {
            ErrorString("SetLODs: Attempting to set LOD where the screen relative size is greater then or equal to a higher detail LOD level.");
            return;
        }
        MonoArray* renderers = nullptr;
        // The reference is copied out bytewise, since its offset is known only at run time. A null
        // renderer array gives a level with no renderers.
        memcpy(&renderers, element + layout.renderersOffset, sizeof(renderers));
        const size_t rendererCount = renderers != nullptr ? size_t(mono_array_length(renderers)) : 0;
        list[i].renderers.resize(rendererCount);
        for (size_t r = 0; r < rendererCount; ++r)
            list[i].renderers[r].renderer = PPtr<Renderer>(ScriptingObjectToObject<Renderer>(mono_array_get(renderers, MonoObject*, r)));
    }
    LODGroup* group = Self(self);
    if (group == nullptr)
        return;
    group->SetLODs(list);
    // Bounds depend on the renderers just assigned, so they are recalculated after SetLODs, not
    // before.
    RecalculateLODGroupBounds(*group);
}

void LODGroup_ForceLOD(MonoObject* self, int index)
{
    if (LODGroup* group = Self(self))
        ForceLODLevel(*group, index);
}

bool RegisterLODGroupBindings()
{
    // Addresses are stored as untyped pointers, so the compiler cannot check a function against
    // its managed declaration. A changed parameter list has to be changed on both sides.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.LODGroup::INTERNAL_get_localReferencePoint", (const void*)&LODGroup_INTERNAL_get_localReferencePoint },
        { "KestoEngine.LODGroup::INTERNAL_set_localReferencePoint", (const void*)&LODGroup_INTERNAL_set_localReferencePoint },
        { "KestoEngine.LODGroup::get_size", (const void*)&LODGroup_get_size },
        { "KestoEngine.LODGroup::set_size", (const void*)&LODGroup_set_size },
        { "KestoEngine.LODGroup::get_lodCount", (const void*)&LODGroup_get_lodCount },
        { "KestoEngine.LODGroup::get_enabled", (const void*)&LODGroup_get_enabled },
        { "KestoEngine.LODGroup::set_enabled", (const void*)&LODGroup_set_enabled },
        { "KestoEngine.LODGroup::RecalculateBounds", (const void*)&LODGroup_RecalculateBounds },
        { "KestoEngine.LODGroup::SetLODS", (const void*)&LODGroup_SetLODS },
        { "KestoEngine.LODGroup::ForceLOD", (const void*)&LODGroup_ForceLOD },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

ScriptingLODLayout GetScriptingLODLayout()
{
    ScriptingLODLayout layout;
    // Without a MonoManager the engine image is looked up by name among the images already loaded;
    // nothing is loaded here.
    MonoImage* engine = GetMonoManagerPtr() != nullptr ? GetMonoManager().GetEngineImage() : nullptr;
    if (engine == nullptr)
        engine = mono_image_loaded("KestoEngine");
    if (engine != nullptr)
        LayoutOf(mono_class_from_name(engine, "KestoEngine", "LOD"), layout);
    return layout;
}

void AddLODGroupBindingsRegistration()
{
    // The flag makes repeated calls harmless, so the callback is added once however many callers
    // there are.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterLODGroupBindings);
    }
}
