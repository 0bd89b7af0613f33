/*
 * Implements the managed SkinnedMeshRenderer's internal calls as thin wrappers around the native
 * renderer. Each call converts the managed object through Self, does nothing or returns an empty
 * value if that fails, and otherwise forwards to one native method. Bones are copied between
 * managed arrays and native lists, and bounds are passed by pointer as raw records. The start-up
 * runs the registration function once it has been queued by the function at the end.
 */
#include "Runtime/ExportGenerated/Rendering/SkinnedMeshRendererBindings.h"

#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// Bounds cross as the managed record, centre then extent.
static_assert(sizeof(AABB) == 24, "Bounds must match the managed layout");

// Uses the checked conversion, as the renderer is required. Callers must still test the result for
// null before using it.
SkinnedMeshRenderer* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<SkinnedMeshRenderer>(self);
}

MonoArray* SkinnedMeshRenderer_get_bones(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self(self);
    if (renderer == nullptr)
        return nullptr;
    // A short-lived list from the temporary allocator, needed only until the managed array has
    // been built.
    dynamic_array<Object*> bones(kMemTempAlloc);
    for (const PPtr<Transform>& bone : renderer->GetBones())
        bones.push_back(bone.Get());
    // The element class is passed in so that scripts receive an array of Transform and not of a
    // general object type.
    return ObjectsToScriptingArray(ClassIDToScriptingClass(Transform::GetClassIDStatic()), bones.data(), bones.size());
}

// Null elements and gone transforms keep their places as instance ID 0; a null array empties the list.
void SkinnedMeshRenderer_set_bones(MonoObject* self, MonoArray* bones)
{
    SkinnedMeshRenderer* renderer = Self(self);
    if (renderer == nullptr)
        return;
    dynamic_array<PPtr<Transform>> list(kMemTempAlloc);
    // The length cannot be read from a null array, so null is counted as zero elements. SetBones
    // is still called and receives an empty list.
    const size_t count = bones != nullptr ? mono_array_length(bones) : 0;
    // Uses the unchecked conversion, since null elements are allowed here. With bones { A, null, B
    // } the list has three entries and B stays at index 2, which is what vertex bone indices rely
    // on.
    for (size_t i = 0; i < count; ++i)
        list.push_back(PPtr<Transform>(ScriptingObjectToObject<Transform>(mono_array_get(bones, MonoObject*, i))));
    renderer->SetBones(list);
}

MonoObject* SkinnedMeshRenderer_get_rootBone(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self(self);
    return renderer != nullptr ? ScriptingObjectOfObject(renderer->GetRootBone().Get()) : nullptr;
}

void SkinnedMeshRenderer_set_rootBone(MonoObject* self, MonoObject* transform)
{
    // The transform is optional, unlike the renderer, so it goes through the unchecked conversion.
    // Null is stored as an empty reference and clears the root bone.
    if (SkinnedMeshRenderer* renderer = Self(self))
        renderer->SetRootBone(PPtr<Transform>(ScriptingObjectToObject<Transform>(transform)));
}

int SkinnedMeshRenderer_get_quality(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self(self);
    // A failed conversion reads as 0, so a script cannot tell it from a stored quality of 0 by the
    // value alone.
    return renderer != nullptr ? renderer->GetQuality() : 0;
}

void SkinnedMeshRenderer_set_quality(MonoObject* self, int quality)
{
    if (SkinnedMeshRenderer* renderer = Self(self))
        renderer->SetQuality(quality);
}

MonoObject* SkinnedMeshRenderer_get_sharedMesh(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self(self);
    return renderer != nullptr ? ScriptingObjectOfObject(renderer->GetMesh()) : nullptr;
}

void SkinnedMeshRenderer_set_sharedMesh(MonoObject* self, MonoObject* mesh)
{
    // The mesh may be null, so the unchecked conversion is used and the native renderer is given a
    // null mesh.
    if (SkinnedMeshRenderer* renderer = Self(self))
        renderer->SetMesh(ScriptingObjectToObject<Mesh>(mesh));
}

MonoBoolean SkinnedMeshRenderer_get_updateWhenOffscreen(MonoObject* self)
{
    SkinnedMeshRenderer* renderer = Self(self);
    return renderer != nullptr && renderer->GetUpdateWhenOffscreen() ? 1 : 0;
}

void SkinnedMeshRenderer_set_updateWhenOffscreen(MonoObject* self, ScriptingBool value)
{
    // The incoming flag has its own type and is converted to a C++ bool before the renderer sees
    // it.
    if (SkinnedMeshRenderer* renderer = Self(self))
        renderer->SetUpdateWhenOffscreen(ScriptingBoolToBool(value));
}

// The result is written through the caller's pointer, so the caller's record stays as it was when
// there is no renderer. The copy fills all 24 bytes: three floats of centre, then three of extent.
void SkinnedMeshRenderer_INTERNAL_get_localBounds(MonoObject* self, AABB* value)
{
    if (SkinnedMeshRenderer* renderer = Self(self))
        *value = renderer->GetLocalAABB();
}

void SkinnedMeshRenderer_INTERNAL_set_localBounds(MonoObject* self, const AABB* value)
{
    if (SkinnedMeshRenderer* renderer = Self(self))
        renderer->SetLocalAABB(*value);
}

void SkinnedMeshRenderer_BakeMesh(MonoObject* self, MonoObject* mesh)
{
    SkinnedMeshRenderer* renderer = Self(self);
    if (renderer == nullptr)
        return;
    // The destination is required, unlike the mesh in the sharedMesh setter, so it is checked too.
    // Both objects are converted before baking starts, so a missing one leaves the destination
    // unchanged.
    Mesh* destination = ScriptingObjectToObjectChecked<Mesh>(mesh);
    if (destination == nullptr)
        return;
    SkinnedMeshRenderer::BakeMesh(*renderer, *destination);
}

bool RegisterSkinnedMeshRendererBindings()
{
    // The names are matched as text against the managed class, and the property accessors need
    // their get_ or set_ prefix. The two bounds calls carry the INTERNAL_ prefix because they pass
    // a pointer in place of the struct.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.SkinnedMeshRenderer::get_bones", (const void*)&SkinnedMeshRenderer_get_bones },
        { "KestoEngine.SkinnedMeshRenderer::set_bones", (const void*)&SkinnedMeshRenderer_set_bones },
        { "KestoEngine.SkinnedMeshRenderer::get_rootBone", (const void*)&SkinnedMeshRenderer_get_rootBone },
        { "KestoEngine.SkinnedMeshRenderer::set_rootBone", (const void*)&SkinnedMeshRenderer_set_rootBone },
        { "KestoEngine.SkinnedMeshRenderer::get_quality", (const void*)&SkinnedMeshRenderer_get_quality },
        { "KestoEngine.SkinnedMeshRenderer::set_quality", (const void*)&SkinnedMeshRenderer_set_quality },
        { "KestoEngine.SkinnedMeshRenderer::get_sharedMesh", (const void*)&SkinnedMeshRenderer_get_sharedMesh },
        { "KestoEngine.SkinnedMeshRenderer::set_sharedMesh", (const void*)&SkinnedMeshRenderer_set_sharedMesh },
        { "KestoEngine.SkinnedMeshRenderer::get_updateWhenOffscreen", (const void*)&SkinnedMeshRenderer_get_updateWhenOffscreen },
        { "KestoEngine.SkinnedMeshRenderer::set_updateWhenOffscreen", (const void*)&SkinnedMeshRenderer_set_updateWhenOffscreen },
        { "KestoEngine.SkinnedMeshRenderer::INTERNAL_get_localBounds", (const void*)&SkinnedMeshRenderer_INTERNAL_get_localBounds },
        { "KestoEngine.SkinnedMeshRenderer::INTERNAL_set_localBounds", (const void*)&SkinnedMeshRenderer_INTERNAL_set_localBounds },
        { "KestoEngine.SkinnedMeshRenderer::BakeMesh", (const void*)&SkinnedMeshRenderer_BakeMesh },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddSkinnedMeshRendererBindingsRegistration()
{
    // Keeps repeated calls from queuing the same registration again.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterSkinnedMeshRendererBindings);
    }
}
