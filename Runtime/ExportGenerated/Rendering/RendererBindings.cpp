/*
 * Gives scripts access to a renderer's materials, flags, matrices, bounds, static batch and light
 * probe settings, and lets them draw one subset at once. Managed objects are converted at the
 * boundary, and a renderer that can't be found yields a neutral result or no action. Material
 * setters size the slot list before filling it, and shared and instantiated materials are read
 * through different native calls. The immediate draw depends on a pass recorded earlier by
 * Material.SetPass. A table of names and functions is registered through a callback added once,
 * ahead of scripting start-up.
 */
#include "Runtime/ExportGenerated/Rendering/RendererBindings.h"

#include <algorithm>
#include <cstring>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/ExportGenerated/Rendering/LastMaterialPass.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/RendererBounds.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/LogAssert.h"

using Kesto::Material;

namespace
{
// Callers check for null, because the checked conversion doesn't always produce a renderer.
// Optional arguments such as a batch root, a probe anchor or a material use the unchecked
// conversion, so a script can pass null to clear them.
Renderer* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Renderer>(self);
}

MonoObject* Renderer_get_staticBatchRootTransform(MonoObject* self)
{
    Renderer* renderer = Self(self);
    if (renderer == nullptr)
        return nullptr;
    Transform* root = renderer->GetStaticBatchRoot();
    return ScriptingObjectOfObject(root);
}

// A null transform is passed on as no root, which is how a script removes it.
void Renderer_set_staticBatchRootTransform(MonoObject* self, MonoObject* transform)
{
    if (Renderer* renderer = Self(self))
        renderer->SetStaticBatchRoot(ScriptingObjectToObject<Transform>(transform));
}

// Zero doubles as the answer for a missing renderer and for one outside a static batch;
// get_isPartOfStaticBatch relies on the same meaning.
int Renderer_get_staticBatchIndex(MonoObject* self)
{
    Renderer* renderer = Self(self);
    return renderer != nullptr ? renderer->GetStaticBatchIndex() : 0;
}

// Assigns which mesh subset a material slot draws, growing the slot list when the index lies past
// its end. With 2 materials, index 4 and subset 2, the list grows to 5 slots and slot 4 draws
// subset 2. A negative index is ignored.
void Renderer_SetSubsetIndex(MonoObject* self, int index, int subset)
{
    Renderer* renderer = Self(self);
    if (renderer == nullptr || index < 0)
        return;
    // Grows or keeps the count but does not shrink it: index 1 on a renderer with 3 materials
    // leaves 3. It has to come before SetSubsetIndex so that the slot exists.
    renderer->SetMaterialCount(std::max(index + 1, renderer->GetMaterialCount()));
    renderer->SetSubsetIndex(index, uint32_t(subset));
}

// Derived from the batch index, so there is no separate flag that could get out of step with it.
MonoBoolean Renderer_get_isPartOfStaticBatch(MonoObject* self)
{
    Renderer* renderer = Self(self);
    return renderer != nullptr && renderer->GetStaticBatchIndex() != 0 ? 1 : 0;
}

// Matrices come back through a pointer supplied by the managed side. Without a renderer nothing is
// written, so the caller's value stays as it was.
void Renderer_INTERNAL_get_worldToLocalMatrix(MonoObject* self, Matrix4x4f* matrix)
{
    if (Renderer* renderer = Self(self))
        *matrix = renderer->GetWorldToLocalMatrix();
}

void Renderer_INTERNAL_get_localToWorldMatrix(MonoObject* self, Matrix4x4f* matrix)
{
    if (Renderer* renderer = Self(self))
        *matrix = renderer->GetLocalToWorldMatrix();
}

MonoBoolean Renderer_get_enabled(MonoObject* self)
{
    Renderer* renderer = Self(self);
    return renderer != nullptr && renderer->GetEnabled() ? 1 : 0;
}

void Renderer_set_enabled(MonoObject* self, ScriptingBool enabled)
{
    if (Renderer* renderer = Self(self))
        renderer->SetEnabled(ScriptingBoolToBool(enabled));
}

MonoBoolean Renderer_get_castShadows(MonoObject* self)
{
    Renderer* renderer = Self(self);
    return renderer != nullptr && renderer->GetCastShadows() ? 1 : 0;
}

void Renderer_set_castShadows(MonoObject* self, ScriptingBool value)
{
    if (Renderer* renderer = Self(self))
        renderer->SetCastShadows(ScriptingBoolToBool(value));
}

MonoBoolean Renderer_get_receiveShadows(MonoObject* self)
{
    Renderer* renderer = Self(self);
    return renderer != nullptr && renderer->GetReceiveShadows() ? 1 : 0;
}

void Renderer_set_receiveShadows(MonoObject* self, ScriptingBool value)
{
    if (Renderer* renderer = Self(self))
        renderer->SetReceiveShadows(ScriptingBoolToBool(value));
}

// Goes through GetAndAssignInstantiatedMaterial, unlike get_sharedMaterial, which reads slot 0
// with GetMaterial. Use the shared getter when the renderer's assignment must stay as it is.
MonoObject* Renderer_get_material(MonoObject* self)
{
    Renderer* renderer = Self(self);
    return renderer != nullptr ? ScriptingObjectOfObject(renderer->GetAndAssignInstantiatedMaterial(0)) : nullptr;
}

// Replaces slot 0 and leaves other slots alone. The table binds this function to both set_material
// and set_sharedMaterial, so a change here affects both properties.
void Renderer_set_material(MonoObject* self, MonoObject* material)
{
    Renderer* renderer = Self(self);
    if (renderer == nullptr)
        return;
    // Makes sure slot 0 exists: a renderer with no slots gets 1, and one with 3 keeps 3.
    renderer->SetMaterialCount(std::max(1, renderer->GetMaterialCount()));
    renderer->SetMaterial(PPtr<Material>(ScriptingObjectToObject<Material>(material)), 0);
}

MonoObject* Renderer_get_sharedMaterial(MonoObject* self)
{
    Renderer* renderer = Self(self);
    // An empty list is answered with null here, before slot 0 is read.
    if (renderer == nullptr || renderer->GetMaterialCount() == 0)
        return nullptr;
    Material* material = renderer->GetMaterial(0);
    return ScriptingObjectOfObject(material);
}

// Returns a new array with one element per slot. Empty slots stay in as null, so positions in the
// array match the renderer's slot numbers.
MonoArray* Renderer_get_sharedMaterials(MonoObject* self)
{
    Renderer* renderer = Self(self);
    if (renderer == nullptr)
        return nullptr;
    const int count = renderer->GetMaterialCount();
    dynamic_array<Object*> materials(kMemTempAlloc);
    for (int i = 0; i < count; ++i)
    {
        // The typed local turns what GetMaterial returns into a plain Material pointer first,
        // which can then be stored as an Object pointer.
        Material* material = renderer->GetMaterial(i);
        materials.push_back(material);
    }
    return ObjectsToScriptingArray(ClassIDToScriptingClass(Material::GetClassIDStatic()), materials.data(), materials.size());
}

// Replaces the whole list: the slot count becomes the array's length, so a shorter array drops
// slots and an empty one removes them all. The table also uses this function for set_materials.
void Renderer_set_sharedMaterials(MonoObject* self, MonoArray* materials)
{
    Renderer* renderer = Self(self);
    if (renderer == nullptr)
        return;
    if (materials == nullptr)
    {
        // A null array raises a managed exception, unlike an empty one, which is valid. The return
        // keeps the length from being read from a null array and leaves the materials unchanged.
        RaiseNullReferenceException("material array is null");
        return;
    }
    const int count = int(mono_array_length(materials));
    // Sizing comes first so that every index in the loop refers to an existing slot; a null
    // element is stored as no material.
    renderer->SetMaterialCount(count);
    for (int i = 0; i < count; ++i)
        renderer->SetMaterial(PPtr<Material>(ScriptingObjectToObject<Material>(mono_array_get(materials, MonoObject*, i))), i);
}

// Same shape as get_sharedMaterials, but each slot is read through
// GetAndAssignInstantiatedMaterial, so the result holds what get_material would give for slot 0
// and its counterparts for the rest.
MonoArray* Renderer_get_materials(MonoObject* self)
{
    Renderer* renderer = Self(self);
    if (renderer == nullptr)
        return nullptr;
    const int count = renderer->GetMaterialCount();
    dynamic_array<Object*> materials(kMemTempAlloc);
    for (int i = 0; i < count; ++i)
        materials.push_back(renderer->GetAndAssignInstantiatedMaterial(i));
    return ObjectsToScriptingArray(ClassIDToScriptingClass(Material::GetClassIDStatic()), materials.data(), materials.size());
}

// The box is worked out from the renderer's GameObject at the time of the call, not read from a
// stored value. It is set to a zero box at the origin first, which is what a renderer without a
// GameObject reports.
void Renderer_INTERNAL_get_bounds(MonoObject* self, AABB* bounds)
{
    Renderer* renderer = Self(self);
    if (renderer == nullptr)
        return;
    *bounds = AABB(Vector3f::zero, Vector3f::zero);
    if (Kesto::GameObject* go = renderer->GetGameObjectPtr())
        CalculateWorldAABB(*go, *bounds);
}

// A missing renderer reads as -1 and not 0, because 0 is a usable index into a list of lightmaps.
int Renderer_get_lightmapIndex(MonoObject* self)
{
    Renderer* renderer = Self(self);
    return renderer != nullptr ? renderer->GetLightmapIndexInt() : -1;
}

void Renderer_set_lightmapIndex(MonoObject* self, int index)
{
    if (Renderer* renderer = Self(self))
        renderer->SetLightmapIndexInt(index);
}

void Renderer_INTERNAL_get_lightmapTilingOffset(MonoObject* self, Vector4f* value)
{
    if (Renderer* renderer = Self(self))
        *value = renderer->GetLightmapST();
}

void Renderer_INTERNAL_set_lightmapTilingOffset(MonoObject* self, const Vector4f* value)
{
    Renderer* renderer = Self(self);
    // An equal value is skipped, so assigning the same tiling and offset every frame doesn't call
    // the renderer's setter.
    if (renderer != nullptr && !(renderer->GetLightmapST() == *value))
        renderer->SetLightmapST(*value);
}

MonoBoolean Renderer_get_isVisible(MonoObject* self)
{
    Renderer* renderer = Self(self);
    return renderer != nullptr && renderer->IsVisibleInScene() ? 1 : 0;
}

MonoBoolean Renderer_get_useLightProbes(MonoObject* self)
{
    Renderer* renderer = Self(self);
    return renderer != nullptr && renderer->GetUseLightProbes() ? 1 : 0;
}

void Renderer_set_useLightProbes(MonoObject* self, ScriptingBool value)
{
    if (Renderer* renderer = Self(self))
        renderer->SetUseLightProbes(ScriptingBoolToBool(value));
}

MonoObject* Renderer_get_lightProbeAnchor(MonoObject* self)
{
    Renderer* renderer = Self(self);
    if (renderer == nullptr)
        return nullptr;
    Transform* anchor = renderer->GetLightProbeAnchor();
    return ScriptingObjectOfObject(anchor);
}

// Null is allowed and clears the anchor.
void Renderer_set_lightProbeAnchor(MonoObject* self, MonoObject* transform)
{
    if (Renderer* renderer = Self(self))
        renderer->SetLightProbeAnchor(ScriptingObjectToObject<Transform>(transform));
}

// The managed block keeps its native block in its first field; a null block, or one without a
// native block, clears the renderer's copy.
void Renderer_SetPropertyBlock(MonoObject* self, MonoObject* block)
{
    Renderer* renderer = Self(self);
    if (renderer == nullptr)
        return;
    // Static, so what is learned about the managed block's field is kept between calls. The
    // renderer takes the block by reference and stores its own copy, so the script may change or
    // drop its block afterwards.
    static NativeRecordFieldCache s_BlockField;
    MaterialPropertyBlock* native = GetNativeRecord<MaterialPropertyBlock>(block, s_BlockField);
    if (native == nullptr)
        renderer->ClearPropertyBlock();
    else
        renderer->SetPropertyBlock(*native);
}

// Draws one subset with the pass the last Material.SetPass bound, under the renderer's own
// matrix; the device's view and world matrices are restored afterwards.
void Renderer_Render(MonoObject* self, int subsetIndex)
{
    Renderer* renderer = Self(self);
    if (renderer == nullptr)
        return;
    // Filled in by GetLastMaterialPass. It is dereferenced further down, which is valid because
    // the function leaves early when no pass is recorded.
    const ChannelAssigns* channels = nullptr;
    // A pass counts as missing if none was set, if its set-up failed or if its shader has been
    // destroyed since. A missing device ends in the same message, and nothing is drawn.
    if (GetLastMaterialPass(&channels) == nullptr || !HasGfxDevice())
    {
        ErrorString("Render requires material.SetPass before!");
        return;
    }
    GfxDevice& device = GetGfxDevice();
    float savedView[16];
    float savedWorld[16];
    // The matrices are copied out, since the device hands back pointers to its own state and the
    // draw below replaces that state. Each array holds 16 floats, so sizeof gives the full 64
    // bytes.
    memcpy(savedView, device.GetViewMatrix(), sizeof(savedView));
    memcpy(savedWorld, device.GetWorldMatrix(), sizeof(savedWorld));
    Matrix4x4f matrix;
    Matrix4x4f scaleMatrix;
    float uniformScale = 1.0f;
    // The transform yields both the matrix and a type that describes its scaling, and the device
    // needs the two together. The scale matrix and uniform scale are further outputs of the call
    // that aren't used here.
    const int type = renderer->GetTransform().CalculateTransformMatrixScaleParts(matrix, scaleMatrix, uniformScale);
    SetWorldMatrixAndType(matrix, type);
    renderer->Render(subsetIndex, *channels);
    // Any early return added between the save and this point would leave the renderer's matrix in
    // place for later immediate draws.
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

// The names must match the managed declarations exactly, and the pointer casts hide the signatures
// from the compiler. Two functions appear twice: the single and the array material setters each
// serve the shared and the plain property.
bool RegisterRendererBindings()
{
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Renderer::get_staticBatchRootTransform", (const void*)&Renderer_get_staticBatchRootTransform },
        { "KestoEngine.Renderer::set_staticBatchRootTransform", (const void*)&Renderer_set_staticBatchRootTransform },
        { "KestoEngine.Renderer::get_staticBatchIndex", (const void*)&Renderer_get_staticBatchIndex },
        { "KestoEngine.Renderer::SetSubsetIndex", (const void*)&Renderer_SetSubsetIndex },
        { "KestoEngine.Renderer::get_isPartOfStaticBatch", (const void*)&Renderer_get_isPartOfStaticBatch },
        { "KestoEngine.Renderer::INTERNAL_get_worldToLocalMatrix", (const void*)&Renderer_INTERNAL_get_worldToLocalMatrix },
        { "KestoEngine.Renderer::INTERNAL_get_localToWorldMatrix", (const void*)&Renderer_INTERNAL_get_localToWorldMatrix },
        { "KestoEngine.Renderer::get_enabled", (const void*)&Renderer_get_enabled },
        { "KestoEngine.Renderer::set_enabled", (const void*)&Renderer_set_enabled },
        { "KestoEngine.Renderer::get_castShadows", (const void*)&Renderer_get_castShadows },
        { "KestoEngine.Renderer::set_castShadows", (const void*)&Renderer_set_castShadows },
        { "KestoEngine.Renderer::get_receiveShadows", (const void*)&Renderer_get_receiveShadows },
        { "KestoEngine.Renderer::set_receiveShadows", (const void*)&Renderer_set_receiveShadows },
        { "KestoEngine.Renderer::get_material", (const void*)&Renderer_get_material },
        { "KestoEngine.Renderer::set_material", (const void*)&Renderer_set_material },
        { "KestoEngine.Renderer::get_sharedMaterial", (const void*)&Renderer_get_sharedMaterial },
        { "KestoEngine.Renderer::set_sharedMaterial", (const void*)&Renderer_set_material },
        { "KestoEngine.Renderer::get_sharedMaterials", (const void*)&Renderer_get_sharedMaterials },
        { "KestoEngine.Renderer::set_sharedMaterials", (const void*)&Renderer_set_sharedMaterials },
        { "KestoEngine.Renderer::get_materials", (const void*)&Renderer_get_materials },
        { "KestoEngine.Renderer::set_materials", (const void*)&Renderer_set_sharedMaterials },
        { "KestoEngine.Renderer::INTERNAL_get_bounds", (const void*)&Renderer_INTERNAL_get_bounds },
        { "KestoEngine.Renderer::get_lightmapIndex", (const void*)&Renderer_get_lightmapIndex },
        { "KestoEngine.Renderer::set_lightmapIndex", (const void*)&Renderer_set_lightmapIndex },
        { "KestoEngine.Renderer::INTERNAL_get_lightmapTilingOffset", (const void*)&Renderer_INTERNAL_get_lightmapTilingOffset },
        { "KestoEngine.Renderer::INTERNAL_set_lightmapTilingOffset", (const void*)&Renderer_INTERNAL_set_lightmapTilingOffset },
        { "KestoEngine.Renderer::get_isVisible", (const void*)&Renderer_get_isVisible },
        { "KestoEngine.Renderer::get_useLightProbes", (const void*)&Renderer_get_useLightProbes },
        { "KestoEngine.Renderer::set_useLightProbes", (const void*)&Renderer_set_useLightProbes },
        { "KestoEngine.Renderer::get_lightProbeAnchor", (const void*)&Renderer_get_lightProbeAnchor },
        { "KestoEngine.Renderer::set_lightProbeAnchor", (const void*)&Renderer_set_lightProbeAnchor },
        { "KestoEngine.Renderer::Render", (const void*)&Renderer_Render },
        { "KestoEngine.Renderer::SetPropertyBlock", (const void*)&Renderer_SetPropertyBlock },
    };
    // Dividing the table's size by that of one row gives the row count, so it follows the table
    // when rows are added.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

// The flag is set before the callback is added, and repeated calls return without adding a second
// one.
void AddRendererBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterRendererBindings);
    }
}
