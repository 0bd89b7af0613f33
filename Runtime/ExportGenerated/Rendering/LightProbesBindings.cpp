/*
 * Serves four managed classes: LightProbes, LightmapSettings, GeometryUtility and
 * StaticBatchingUtility. Data crosses the boundary mostly as arrays, so the calls check lengths
 * and element layouts before they take raw element addresses. Probe data is passed as flat floats,
 * lightmaps as objects whose two fields are found by name, and meshes for batching as structs
 * carrying instance IDs. Static batching takes two calls: one creates a mesh and combines the
 * vertices, the other combines the indices into an existing mesh and finishes it. Input for the
 * setters is gathered or checked in full before the engine's settings change.
 */
#include "Runtime/ExportGenerated/Rendering/LightProbesBindings.h"

#include <algorithm>
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/LightProbes.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
// A probe has 27 floats, the 9*3 named in the error messages. The second value caps how many
// planes one box test looks at.
enum { kCoefficientsPerProbe = 27, kMaxTestedPlanes = 32 };

LightProbes* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<LightProbes>(self);
}

// LightProbes.

void LightProbes_INTERNAL_CALL_GetInterpolatedLightProbe(MonoObject* self, const Vector3f* position, MonoObject* rendererObject,
    MonoArray* coefficients)
{
    LightProbes* probes = Self(self);
    if (probes == nullptr)
        return;
    // The length must be exactly 27, since the native code writes through a bare float pointer and
    // cannot see where the array ends.
    if (coefficients == nullptr || mono_array_length(coefficients) != kCoefficientsPerProbe)
    {
        RaiseArgumentException("Coefficients array must have 9*3 elements");
        return;
    }
    float* out = mono_array_addr(coefficients, float, 0);
    // Cleared before the test for cells, so a probe set without tetrahedra yields 27 zeros and not
    // what the script's array held earlier.
    std::fill(out, out + kCoefficientsPerProbe, 0.0f);
    if (probes->GetTetrahedraSize() == 0)
        return;
    // The weights, cell and t are needed by the call but dropped afterwards, so no search state
    // carries over from one query to the next.
    float weights[4];
    float t = 0.0f;
    int cell = -1;
    probes->GetInterpolatedLightProbe(*position, ScriptingObjectToObject<Renderer>(rendererObject), out, cell, weights, t);
}

MonoArray* LightProbes_get_positions(MonoObject* self)
{
    LightProbes* probes = Self(self);
    if (probes == nullptr)
        return nullptr;
    return CreateValueArray(EngineValueClass(GetCommonScriptingClasses().vector3, "Vector3"), probes->GetPositions(),
        size_t(probes->GetPositionsSize()), sizeof(Vector3f));
}

MonoArray* LightProbes_get_coefficients(MonoObject* self)
{
    LightProbes* probes = Self(self);
    if (probes == nullptr)
        return nullptr;
    // The coefficients of all probes go out as one flat run, 27 floats per probe: 4 probes give
    // 108 elements, and probe 2 starts at index 54.
    return CreateValueArray(mono_get_single_class(), probes->GetCoefficients(),
        size_t(probes->GetCoefficientsSize()) * kCoefficientsPerProbe, sizeof(float));
}

void LightProbes_set_coefficients(MonoObject* self, MonoArray* coefficients)
{
    LightProbes* probes = Self(self);
    if (probes == nullptr)
        return;
    const size_t length = coefficients != nullptr ? size_t(mono_array_length(coefficients)) : 0;
    // The length is measured against the number of positions, so scripts can replace coefficients
    // but not change the probe count. With 4 positions only 108 floats are accepted. Null is
    // refused even with no probes, while an empty array then passes.
    if (coefficients == nullptr || length != size_t(probes->GetPositionsSize()) * kCoefficientsPerProbe)
    {
        RaiseArgumentException("Coefficients array must have probeCount*9*3 elements");
        return;
    }
    // An empty array has no element 0 to take the address of, so null is passed with a length of
    // 0.
    probes->SetBakedCoefficients(length != 0 ? mono_array_addr(coefficients, float, 0) : nullptr, int(length));
}

int LightProbes_get_count(MonoObject* self)
{
    LightProbes* probes = Self(self);
    return probes != nullptr ? probes->GetPositionsSize() : 0;
}

int LightProbes_get_cellCount(MonoObject* self)
{
    LightProbes* probes = Self(self);
    return probes != nullptr ? probes->GetTetrahedraSize() : 0;
}

// LightmapSettings: LightmapData is a class of two texture references, looked up by name.

struct LightmapDataClass
{
    MonoClass* klass = nullptr;
    MonoClassField* lightmap = nullptr;
    MonoClassField* indirect = nullptr;
};

// The lookup runs on every call and nothing is cached. Members that are not found stay null, and
// callers must test them before use.
LightmapDataClass FindLightmapDataClass()
{
    LightmapDataClass found;
    found.klass = GetCommonEngineClass("LightmapData");
    if (found.klass != nullptr)
    {
        found.lightmap = mono_class_get_field_from_name(found.klass, "m_Lightmap");
        found.indirect = mono_class_get_field_from_name(found.klass, "m_IndirectLightmap");
    }
    return found;
}

MonoArray* LightmapSettings_get_lightmaps()
{
    const LightmapDataClass data = FindLightmapDataClass();
    LightmapSettings* settings = GetLightmapSettings();
    if (data.klass == nullptr || data.lightmap == nullptr || data.indirect == nullptr)
        return nullptr;
    // Without settings the result is an empty array; null is returned when the managed class or
    // its fields are not found.
    const size_t count = settings != nullptr ? settings->GetLightmaps().size() : 0;
    MonoArray* array = mono_array_new(mono_domain_get(), data.klass, count);
    for (size_t i = 0; i < count && array != nullptr; ++i)
    {
        const LightmapData& record = settings->GetLightmaps()[i];
        MonoObject* element = mono_object_new(mono_domain_get(), data.klass);
        // If an object cannot be created the loop stops, and the array is returned with its
        // remaining elements null.
        if (element == nullptr)
            break;
        Texture2D* lightmap = record.m_Lightmap.Get();
        Texture2D* indirect = record.m_IndirectLightmap.Get();
        // Stored through the runtime so the collector sees the references.
        mono_field_set_value(element, data.lightmap, lightmap != nullptr ? ScriptingObjectOfObject(lightmap) : nullptr);
        mono_field_set_value(element, data.indirect, indirect != nullptr ? ScriptingObjectOfObject(indirect) : nullptr);
        // Storing through setref applies the collector's write barrier, which a plain pointer
        // store into the array would miss.
        mono_array_setref(array, i, element);
    }
    return array;
}

PPtr<Texture2D> TextureReference(MonoObject* texture)
{
    return PPtr<Texture2D>(ScriptingObjectToObject<Texture2D>(texture));
}

void LightmapSettings_set_lightmaps(MonoArray* lightmaps)
{
    const LightmapDataClass data = FindLightmapDataClass();
    // A null array gives zero records, so assigning null from a script clears the lightmaps.
    const size_t count = lightmaps != nullptr ? size_t(mono_array_length(lightmaps)) : 0;
    dynamic_array<LightmapData> records(kMemDynamicArray);
    records.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        MonoObject* element = mono_array_get(lightmaps, MonoObject*, i);
        // One null element rejects the whole assignment. The records are still local at this
        // point, so the current lightmaps stay as they are.
        if (element == nullptr || data.lightmap == nullptr || data.indirect == nullptr)
        {
            RaiseNullReferenceException("(null)");
            return;
        }
        MonoObject* lightmap = nullptr;
        MonoObject* indirect = nullptr;
        mono_field_get_value(element, data.lightmap, &lightmap);
        mono_field_get_value(element, data.indirect, &indirect);
        records[i].m_Lightmap = TextureReference(lightmap);
        records[i].m_IndirectLightmap = TextureReference(indirect);
    }
    // Reached only after every element has been read, so the settings receive the complete list in
    // one step.
    if (LightmapSettings* settings = GetLightmapSettings())
        settings->SetLightmaps(records);
}

int LightmapSettings_get_lightmapsMode()
{
    LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetLightmapsMode() : 0;
}

void LightmapSettings_set_lightmapsMode(int mode)
{
    if (LightmapSettings* settings = GetLightmapSettings())
        settings->SetLightmapsMode(mode);
}

int LightmapSettings_get_bakedColorSpace()
{
    LightmapSettings* settings = GetLightmapSettings();
    return settings != nullptr ? settings->GetBakedColorSpace() : 0;
}

// The baked colour space belongs to the bake; scripts cannot change it.
void LightmapSettings_set_bakedColorSpace(int)
{
}

MonoObject* LightmapSettings_get_lightProbes()
{
    LightmapSettings* settings = GetLightmapSettings();
    LightProbes* probes = settings != nullptr ? settings->GetLightProbes() : nullptr;
    return probes != nullptr ? ScriptingObjectOfObject(probes) : nullptr;
}

void LightmapSettings_set_lightProbes(MonoObject* probes)
{
    if (LightmapSettings* settings = GetLightmapSettings())
        settings->SetLightProbes(ScriptingObjectToObject<LightProbes>(probes));
}

// GeometryUtility.

// The six planes go into the array's first elements, never past its end.
void GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes(MonoArray* planes, const Matrix4x4f* worldToClip)
{
    const size_t length = planes != nullptr ? size_t(mono_array_length(planes)) : 0;
    // Extraction always fills all six planes, so it works on a local array and copies only what
    // fits. A managed array of 4 gets the first 4; in one of 10 the last 4 elements keep their
    // values.
    Plane extracted[kPlaneFrustumCount];
    ExtractProjectionPlanes(*worldToClip, extracted);
    const size_t count = std::min<size_t>(length, kPlaneFrustumCount);
    for (size_t i = 0; i < count; ++i)
        mono_array_set(planes, Plane, i, extracted[i]);
}

MonoBoolean GeometryUtility_INTERNAL_CALL_TestPlanesAABB(MonoArray* planes, const AABB* bounds)
{
    // The minimum is taken at full width before narrowing to int, so a huge length cannot turn
    // negative. Of 40 planes only the first 32 are tested.
    const int length = planes != nullptr ? int(std::min<uintptr_t>(mono_array_length(planes), kMaxTestedPlanes)) : 0;
    // With no planes there is nothing to reject the box, so it counts as inside. This also avoids
    // taking the address of element 0 in an empty array.
    if (length == 0)
        return 1;
    return IntersectAABBPlaneSet(mono_array_addr(planes, Plane, 0), length, *bounds);
}

// StaticBatchingUtility.

Mesh* MeshOfInstanceID(int32_t instanceID)
{
    // An ID that finds no object, or an object that is not a mesh, gives null. Both combine calls
    // store that null in the input and keep its slot, so inputs stay aligned with the script's
    // array.
    return dynamic_cast<Mesh*>(Object::FindByInstanceID(instanceID));
}

MonoObject* StaticBatchingUtility_InternalCombineVertices(MonoArray* meshes, MonoString* name)
{
    size_t count = 0;
    // The elements are read in place as native structs, so ScriptingMeshInstance must match the
    // managed struct byte for byte; its size is passed along with the array.
    const ScriptingMeshInstance* elements =
        static_cast<const ScriptingMeshInstance*>(ValueArrayElements(meshes, sizeof(ScriptingMeshInstance), &count));
    CombineInstances inputs(kMemTempAlloc);
    inputs.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        inputs[i].mesh = MeshOfInstanceID(elements[i].meshInstanceID);
        inputs[i].transform = elements[i].transform;
        inputs[i].lightmapTilingOffset = elements[i].lightmapTilingOffset;
    }
    Mesh* combined = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (combined == nullptr)
        return nullptr;
    // The new mesh is reset and awakened while still empty, before any vertices are combined into
    // it.
    combined->Reset();
    combined->AwakeAfterLoad(0);
    // The converted name is held in a local because both later calls use its character pointer.
    const EngineString meshName = ScriptingStringToStdString(name);
    CombineMeshVertices(inputs, meshName.c_str(), *combined, true);
    combined->SetName(meshName.c_str());
    return ScriptingObjectOfObject(combined);
}

void StaticBatchingUtility_InternalCombineIndices(MonoArray* submeshes, MonoObject* combinedObject)
{
    Mesh* combined = ScriptingObjectToObject<Mesh>(combinedObject);
    // Without a target mesh the call ends before the submesh array is looked at.
    if (combined == nullptr)
        return;
    size_t count = 0;
    const ScriptingSubMeshInstance* elements =
        static_cast<const ScriptingSubMeshInstance*>(ValueArrayElements(submeshes, sizeof(ScriptingSubMeshInstance), &count));
    CombineInstances inputs(kMemTempAlloc);
    inputs.resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        inputs[i].mesh = MeshOfInstanceID(elements[i].meshInstanceID);
        // Unlike the vertex step, each input here also carries a vertex offset and a submesh
        // index, which tie its indices to a place in the combined mesh.
        inputs[i].vertexOffset = elements[i].vertexOffset;
        inputs[i].subMeshIndex = elements[i].subMeshIndex;
        inputs[i].transform = elements[i].transform;
    }
    CombineMeshIndices(inputs, *combined, false, true);
    // Both flags are set after the indices have been combined and before AwakeAfterLoad, so that
    // call sees the finished mesh with its final settings.
    combined->SetIsReadable(false);
    combined->SetKeepIndices(true);
    combined->AwakeAfterLoad(0);
}

bool RegisterLightProbesBindings()
{
    // The table covers all four managed classes, so a single callback registers them together.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.LightProbes::INTERNAL_CALL_GetInterpolatedLightProbe", (const void*)&LightProbes_INTERNAL_CALL_GetInterpolatedLightProbe },
        { "KestoEngine.LightProbes::get_positions", (const void*)&LightProbes_get_positions },
        { "KestoEngine.LightProbes::get_coefficients", (const void*)&LightProbes_get_coefficients },
        { "KestoEngine.LightProbes::set_coefficients", (const void*)&LightProbes_set_coefficients },
        { "KestoEngine.LightProbes::get_count", (const void*)&LightProbes_get_count },
        { "KestoEngine.LightProbes::get_cellCount", (const void*)&LightProbes_get_cellCount },
        { "KestoEngine.LightmapSettings::get_lightmaps", (const void*)&LightmapSettings_get_lightmaps },
        { "KestoEngine.LightmapSettings::set_lightmaps", (const void*)&LightmapSettings_set_lightmaps },
        { "KestoEngine.LightmapSettings::get_lightmapsMode", (const void*)&LightmapSettings_get_lightmapsMode },
        { "KestoEngine.LightmapSettings::set_lightmapsMode", (const void*)&LightmapSettings_set_lightmapsMode },
        { "KestoEngine.LightmapSettings::get_bakedColorSpace", (const void*)&LightmapSettings_get_bakedColorSpace },
        { "KestoEngine.LightmapSettings::set_bakedColorSpace", (const void*)&LightmapSettings_set_bakedColorSpace },
        { "KestoEngine.LightmapSettings::get_lightProbes", (const void*)&LightmapSettings_get_lightProbes },
        { "KestoEngine.LightmapSettings::set_lightProbes", (const void*)&LightmapSettings_set_lightProbes },
        { "KestoEngine.GeometryUtility::INTERNAL_CALL_Internal_ExtractPlanes", (const void*)&GeometryUtility_INTERNAL_CALL_Internal_ExtractPlanes },
        { "KestoEngine.GeometryUtility::INTERNAL_CALL_TestPlanesAABB", (const void*)&GeometryUtility_INTERNAL_CALL_TestPlanesAABB },
        { "KestoEngine.StaticBatchingUtility::InternalCombineVertices", (const void*)&StaticBatchingUtility_InternalCombineVertices },
        { "KestoEngine.StaticBatchingUtility::InternalCombineIndices", (const void*)&StaticBatchingUtility_InternalCombineIndices },
    };
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddLightProbesBindingsRegistration()
{
    // The static flag lets several start-up paths call this without adding the callback twice.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterLightProbesBindings);
    }
}
