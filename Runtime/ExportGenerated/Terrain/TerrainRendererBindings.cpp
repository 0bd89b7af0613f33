/*
 * Connects the managed terrain renderer, wind zone, tree and terrain collider classes to their
 * native counterparts through internal calls. Terrain, detail and tree renderers are plain native
 * objects whose address sits in a field of the managed wrapper: the constructor call allocates one
 * and stores it, later calls fetch it from there, and Dispose or Cleanup deletes it and clears the
 * field. Wind zones, trees and colliders are engine objects instead, so their calls go through the
 * checked scripting object conversion and own nothing. A single table maps managed method names to
 * these functions, and it is handed to the start-up through a registration callback.
 */
#include "Runtime/ExportGenerated/Terrain/TerrainRendererBindings.h"

#include <type_traits>
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Utilities/MemoryManager.h"

// TreeRenderer_Render reads the managed caller's struct directly through a pointer, with no
// field-by-field conversion, so both sides must agree on its bytes. Adding a four-byte field on
// the native side alone would make it 24 bytes and stop the build here instead of shifting the
// values at run time.
static_assert(sizeof(TreeRenderArguments) == 20 && std::is_trivially_copyable<TreeRenderArguments>::value,
    "RenderArguments must match the native tree arguments");

namespace
{
// The renderer wrappers keep the native address in their one field, "nativeRenderer"; one cache
// per wrapper class.
template<class T>
NativeRecordFieldCache& FieldCache()
{
    // A function-local static in a template exists once per T, so the field found for
    // TerrainRenderer is never used on a DetailRenderer or TreeRenderer object.
    static NativeRecordFieldCache s_Cache;
    return s_Cache;
}

// Reads the address without raising, so null is an ordinary result. Dispose, Cleanup and the
// neighbour arguments rely on that; calls that need a renderer go through Live. T must match the
// wrapper's class, since it selects the field cache and the type of the returned pointer.
template<class T>
T* GetNative(MonoObject* self)
{
    return GetNativeRecord<T>(self, FieldCache<T>());
}

// Writes through the address of the wrapper's field, using the same cache as GetNative. Storing
// null marks the wrapper as released, which is what Live later detects. Nothing is deleted here:
// freeing the previous renderer is up to the caller.
template<class T>
void SetNative(MonoObject* self, T* native)
{
    if (void** slot = GetNativeRecordSlot(self, FieldCache<T>()))
        *slot = native;
}

// The live native renderer; a null receiver or one already released raises a null reference
// with an empty message.
template<class T>
T* Live(MonoObject* self)
{
    // Callers still test the result, so no native method is reached with a null pointer even if
    // control comes back from the raise.
    T* renderer = GetNative<T>(self);
    if (renderer == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return renderer;
}

// Refers to the terrain data by instance ID and not by address. A null data object becomes ID 0
// and raises nothing, so the constructors and setters that use this accept null.
PPtr<TerrainData> DataReference(MonoObject* data)
{
    return PPtr<TerrainData>::FromInstanceID(data != nullptr ? GetInstanceIDOfScriptingObject(data) : 0);
}

// Lets a getter hand back managed null when the native side has no object, keeping null away from
// the wrapper lookup.
MonoObject* Wrapper(Object* object)
{
    return object != nullptr ? ScriptingObjectOfObject(object) : nullptr;
}

// ---- TerrainRenderer

void TerrainRenderer_INTERNAL_CALL_TerrainRenderer(MonoObject* self, int, MonoObject* data, const Vector3f* position, int lightmapIndex)
{
    // The receiver is tested before the allocation, because without a wrapper there would be no
    // field to own the new renderer. The unnamed int is not used, but it has to stay in the
    // signature so that the arguments after it line up with the managed call.
    if (self == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    // The kMemTerrain label has to match the one given to KESTO_DELETE in Dispose.
    SetNative(self, KESTO_NEW(TerrainRenderer, kMemTerrain)(DataReference(data), *position, lightmapIndex));
}

// Uses GetNative and not Live, so disposing twice is harmless: the second call finds null and does
// nothing.
void TerrainRenderer_Dispose(MonoObject* self)
{
    if (TerrainRenderer* renderer = GetNative<TerrainRenderer>(self))
    {
        // The field is cleared before the delete, so the wrapper no longer holds the address while
        // the destructor runs.
        SetNative<TerrainRenderer>(self, nullptr);
        KESTO_DELETE(renderer, kMemTerrain);
    }
}

void TerrainRenderer_ReloadPrecomputedError(MonoObject* self)
{
    if (TerrainRenderer* renderer = Live<TerrainRenderer>(self))
        renderer->ReloadPrecomputedError();
}

void TerrainRenderer_ReloadBounds(MonoObject* self)
{
    if (TerrainRenderer* renderer = Live<TerrainRenderer>(self))
        renderer->ReloadBounds();
}

void TerrainRenderer_ReloadAll(MonoObject* self)
{
    if (TerrainRenderer* renderer = Live<TerrainRenderer>(self))
        renderer->ReloadAll();
}

// The receiver is checked first and the camera second, so a released renderer is reported even
// when the camera is missing too. The native method takes the camera by reference, hence nothing
// is drawn unless the conversion gives one.
void TerrainRenderer_Internal_RenderStep1(MonoObject* self, MonoObject* camera, int maximumLevel, float pixelError, float baseMapDistance)
{
    TerrainRenderer* renderer = Live<TerrainRenderer>(self);
    if (renderer == nullptr)
        return;
    if (Camera* native = ScriptingObjectToObjectChecked<Camera>(camera))
        renderer->RenderStep1(*native, maximumLevel, pixelError, baseMapDistance);
}

void TerrainRenderer_RenderStep2(MonoObject* self)
{
    if (TerrainRenderer* renderer = Live<TerrainRenderer>(self))
        renderer->RenderStep2();
}

// Only the camera is required. The material is passed on as a pointer without a test here, so
// RenderStep3 is the one to deal with a null.
void TerrainRenderer_RenderStep3(MonoObject* self, MonoObject* camera, int layer, ScriptingBool castShadows, MonoObject* material)
{
    TerrainRenderer* renderer = Live<TerrainRenderer>(self);
    if (renderer == nullptr)
        return;
    if (Camera* native = ScriptingObjectToObjectChecked<Camera>(camera))
        renderer->RenderStep3(*native, layer, ScriptingBoolToBool(castShadows), ScriptingObjectToObject<Kesto::Material>(material));
}

// Only the receiver has to be live. The four neighbours are read with GetNative, so a side with no
// terrain, or one whose renderer was released, is passed as null. A terrain on the left edge of a
// grid, for example, gives null for left and real renderers for the others. The order is left,
// top, right, bottom on both sides of the call.
void TerrainRenderer_SetNeighbors(MonoObject* self, MonoObject* left, MonoObject* top, MonoObject* right, MonoObject* bottom)
{
    if (TerrainRenderer* renderer = Live<TerrainRenderer>(self))
        renderer->SetNeighbors(GetNative<TerrainRenderer>(left), GetNative<TerrainRenderer>(top),
            GetNative<TerrainRenderer>(right), GetNative<TerrainRenderer>(bottom));
}

// A missing receiver raises, while a renderer without data simply returns null.
MonoObject* TerrainRenderer_get_terrainData(MonoObject* self)
{
    TerrainRenderer* renderer = Live<TerrainRenderer>(self);
    return renderer != nullptr ? Wrapper(renderer->GetTerrainData()) : nullptr;
}

void TerrainRenderer_set_terrainData(MonoObject* self, MonoObject* data)
{
    if (TerrainRenderer* renderer = Live<TerrainRenderer>(self))
        renderer->SetTerrainData(DataReference(data));
}

int TerrainRenderer_get_lightmapIndex(MonoObject* self)
{
    TerrainRenderer* renderer = Live<TerrainRenderer>(self);
    // The fallback is -1 and not 0, because 0 could be read as a real index. The detail and tree
    // getters use the same value.
    return renderer != nullptr ? renderer->GetLightmapIndex() : -1;
}

void TerrainRenderer_set_lightmapIndex(MonoObject* self, int index)
{
    if (TerrainRenderer* renderer = Live<TerrainRenderer>(self))
        renderer->SetLightmapIndex(index);
}

void TerrainRenderer_SetLightmapSize(MonoObject* self, int)
{
    // The size is ignored. The call is made only for its check, so a released wrapper raises here
    // as it does in the other methods.
    Live<TerrainRenderer>(self);
}

// ---- DetailRenderer

void DetailRenderer_INTERNAL_CALL_DetailRenderer(MonoObject* self, MonoObject* data, const Vector3f* position, int lightmapIndex)
{
    if (self == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    // The data goes in as a reference and may be null, unlike in the tree renderer's constructor,
    // which needs the terrain object itself.
    SetNative(self, KESTO_NEW(DetailRenderer, kMemTerrain)(DataReference(data), *position, lightmapIndex));
}

// Like the terrain version, a repeated call finds null and returns.
void DetailRenderer_Dispose(MonoObject* self)
{
    if (DetailRenderer* renderer = GetNative<DetailRenderer>(self))
    {
        SetNative<DetailRenderer>(self, nullptr);
        // The renderer's own Dispose has to run while the object still exists, so it comes between
        // clearing the field and the delete.
        renderer->Dispose();
        KESTO_DELETE(renderer, kMemTerrain);
    }
}

void DetailRenderer_Render(MonoObject* self, MonoObject* camera, float viewDistance, int layer, float density)
{
    DetailRenderer* renderer = Live<DetailRenderer>(self);
    if (renderer == nullptr)
        return;
    if (Camera* native = ScriptingObjectToObjectChecked<Camera>(camera))
        renderer->Render(*native, viewDistance, layer, density);
}

int DetailRenderer_get_lightmapIndex(MonoObject* self)
{
    DetailRenderer* renderer = Live<DetailRenderer>(self);
    return renderer != nullptr ? renderer->GetLightmapIndex() : -1;
}

void DetailRenderer_set_lightmapIndex(MonoObject* self, int index)
{
    if (DetailRenderer* renderer = Live<DetailRenderer>(self))
        renderer->SetLightmapIndex(index);
}

void DetailRenderer_ReloadAllDetails(MonoObject* self)
{
    if (DetailRenderer* renderer = Live<DetailRenderer>(self))
        renderer->ReloadAllDetails();
}

void DetailRenderer_ReloadDirtyDetails(MonoObject* self)
{
    if (DetailRenderer* renderer = Live<DetailRenderer>(self))
        renderer->ReloadDirtyDetails();
}

// ---- TreeRenderer

void TreeRenderer_INTERNAL_CALL_TreeRenderer(MonoObject* self, MonoObject* data, const Vector3f* position, int lightmapIndex)
{
    // The tree renderer is built from the terrain's tree database and not from a reference to the
    // data, so a live TerrainData is needed at once. This test comes before the receiver test, so
    // when both are missing the data is what gets handled first. Without data no renderer is made
    // and the field is left untouched.
    TerrainData* terrain = ScriptingObjectToObjectChecked<TerrainData>(data);
    if (terrain == nullptr)
        return;
    if (self == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    SetNative(self, KESTO_NEW(TreeRenderer, kMemTerrain)(terrain->GetTreeDatabase(), *position, lightmapIndex));
}

// The tree renderer's counterpart of Dispose. After it the field is null, so a second call deletes
// nothing and any later call through Live raises.
void TreeRenderer_Cleanup(MonoObject* self)
{
    if (TreeRenderer* renderer = GetNative<TreeRenderer>(self))
        KESTO_DELETE(renderer, kMemTerrain);
    SetNative<TreeRenderer>(self, nullptr);
}

void TreeRenderer_ReloadTrees(MonoObject* self)
{
    if (TreeRenderer* renderer = Live<TreeRenderer>(self))
        renderer->ReloadTrees();
}

// Upper limit on the lights passed to one tree render call.
const int kMaximumTreeLights = 16;

// The renderer and the camera must both resolve before any light is gathered. The args pointer
// refers to the caller's struct, whose layout is pinned by the assertion at the top.
void TreeRenderer_Render(MonoObject* self, MonoObject* camera, MonoArray* lights, const TreeRenderArguments* args)
{
    TreeRenderer* renderer = Live<TreeRenderer>(self);
    if (renderer == nullptr)
        return;
    Camera* native = ScriptingObjectToObjectChecked<Camera>(camera);
    if (native == nullptr)
        return;
    // Temporary memory, because the list is needed only until Render returns.
    dynamic_array<Light*> nativeLights(kMemTempAlloc);
    // A null array counts as empty, so trees can be rendered with no lights.
    const size_t count = lights != nullptr ? mono_array_length(lights) : 0;
    // Takes lights from the front and drops the rest: with 20 in the array, entries 0 to 15 are
    // passed on and 16 to 19 are not, so the caller's order decides which ones count. Entries are
    // appended one for one without filtering, which keeps native index i equal to managed index i.
    for (size_t i = 0; i < count && i < size_t(kMaximumTreeLights); ++i)
        nativeLights.push_back(ScriptingObjectToObject<Light>(mono_array_get(lights, MonoObject*, i)));
    renderer->Render(*native, nativeLights, *args);
}

// Light and camera are both passed by reference, so each must convert before the call. They are
// tested in turn after the renderer, and the first one missing ends the call with nothing drawn.
void TreeRenderer_RenderShadowCasters(MonoObject* self, MonoObject* light, MonoObject* camera, float shadowDistance, int maxCount, int layer)
{
    TreeRenderer* renderer = Live<TreeRenderer>(self);
    if (renderer == nullptr)
        return;
    Light* nativeLight = ScriptingObjectToObjectChecked<Light>(light);
    if (nativeLight == nullptr)
        return;
    if (Camera* nativeCamera = ScriptingObjectToObjectChecked<Camera>(camera))
        renderer->RenderShadowCasters(*nativeLight, *nativeCamera, shadowDistance, maxCount, layer);
}

// The tree is read from the caller's struct through the pointer, so the native and managed layouts
// of TreeInstance must agree.
void TreeRenderer_InjectTree(MonoObject* self, const TreeInstance* tree)
{
    if (TreeRenderer* renderer = Live<TreeRenderer>(self))
        renderer->InjectTree(*tree);
}

// Position, radius and prototype go through unchanged. Any special meaning of a value, such as a
// negative prototype, is for RemoveTrees to decide.
void TreeRenderer_INTERNAL_CALL_RemoveTrees(MonoObject* self, const Vector3f* position, float radius, int prototype)
{
    if (TreeRenderer* renderer = Live<TreeRenderer>(self))
        renderer->RemoveTrees(*position, radius, prototype);
}

void TreeRenderer_InvalidateImposters(MonoObject* self)
{
    if (TreeRenderer* renderer = Live<TreeRenderer>(self))
        renderer->InvalidateImposters();
}

int TreeRenderer_get_lightmapIndex(MonoObject* self)
{
    TreeRenderer* renderer = Live<TreeRenderer>(self);
    return renderer != nullptr ? renderer->GetLightmapIndex() : -1;
}

void TreeRenderer_set_lightmapIndex(MonoObject* self, int index)
{
    if (TreeRenderer* renderer = Live<TreeRenderer>(self))
        renderer->SetLightmapIndex(index);
}

// ---- WindZone: plain fields, no clamping

#define KESTO_WIND_SETTING(Name, Type, Get, Set)                          \
    Type WindZone_get_##Name(MonoObject* self)                            \
    {                                                                     \
        WindZone* zone = ScriptingObjectToObjectChecked<WindZone>(self);  \
        return zone != nullptr ? zone->Get() : Type();                    \
    }                                                                     \
    void WindZone_set_##Name(MonoObject* self, Type value)                \
    {                                                                     \
        if (WindZone* zone = ScriptingObjectToObjectChecked<WindZone>(self)) \
            zone->Set(value);                                             \
    }
// Each line defines a getter and a setter; this one gives WindZone_get_mode and WindZone_set_mode,
// the names the table below builds from its entries. A getter without a zone returns Type(), so 0
// for the mode and 0.0 for the floats, and a setter without one does nothing.
KESTO_WIND_SETTING(mode, int, GetMode, SetMode)
KESTO_WIND_SETTING(radius, float, GetRadius, SetRadius)
KESTO_WIND_SETTING(windMain, float, GetWindMain, SetWindMain)
KESTO_WIND_SETTING(windTurbulence, float, GetWindTurbulence, SetWindTurbulence)
KESTO_WIND_SETTING(windPulseMagnitude, float, GetWindPulseMagnitude, SetWindPulseMagnitude)
KESTO_WIND_SETTING(windPulseFrequency, float, GetWindPulseFrequency, SetWindPulseFrequency)
#undef KESTO_WIND_SETTING

// ---- Tree: the data reference is not kept in the player

MonoObject* Tree_get_data(MonoObject* self)
{
    // The result is dropped on purpose: the conversion runs only for its check of the receiver.
    ScriptingObjectToObjectChecked<Tree>(self);
    return nullptr;
}

void Tree_set_data(MonoObject* self, MonoObject*)
{
    // The assigned value is ignored, so reading the property back still gives null.
    ScriptingObjectToObjectChecked<Tree>(self);
}

// ---- TerrainCollider

MonoObject* TerrainCollider_get_terrainData(MonoObject* self)
{
    // Colliders are engine objects, so the receiver is converted from its scripting object and not
    // read from a renderer field.
    TerrainCollider* collider = ScriptingObjectToObjectChecked<TerrainCollider>(self);
    return collider != nullptr ? Wrapper(collider->GetTerrainData()) : nullptr;
}

// The same data again leaves the physics shape alone.
void TerrainCollider_set_terrainData(MonoObject* self, MonoObject* data)
{
    // Null data is passed on as a reference with ID 0, so a script can clear the collider's
    // terrain.
    if (TerrainCollider* collider = ScriptingObjectToObjectChecked<TerrainCollider>(self))
        collider->SetTerrainData(DataReference(data));
}

// Runs when the start-up processes its registrations, and returns the result of registering the
// table. A new binding needs both a function and a row here, since managed code finds these
// functions only by the names in the table.
bool RegisterTerrainRendererBindings()
{
// Builds the managed name and the function from the same two words, so they cannot drift apart:
// KESTO_ENTRY(Tree, get_data) gives "KestoEngine.Tree::get_data" paired with &Tree_get_data. A
// function that doesn't follow the Class_Name pattern fails to compile here.
#define KESTO_ENTRY(Class, Name) { "KestoEngine." #Class "::" #Name, (const void*)&Class##_##Name }
    // Static, so the rows remain valid after this function returns.
    static const InternalCallEntry kEntries[] = {
        KESTO_ENTRY(TerrainRenderer, INTERNAL_CALL_TerrainRenderer),
        KESTO_ENTRY(TerrainRenderer, Dispose),
        KESTO_ENTRY(TerrainRenderer, ReloadPrecomputedError),
        KESTO_ENTRY(TerrainRenderer, ReloadBounds),
        KESTO_ENTRY(TerrainRenderer, ReloadAll),
        KESTO_ENTRY(TerrainRenderer, Internal_RenderStep1),
        KESTO_ENTRY(TerrainRenderer, RenderStep2),
        KESTO_ENTRY(TerrainRenderer, RenderStep3),
        KESTO_ENTRY(TerrainRenderer, SetNeighbors),
        KESTO_ENTRY(TerrainRenderer, get_terrainData),
        KESTO_ENTRY(TerrainRenderer, set_terrainData),
        KESTO_ENTRY(TerrainRenderer, get_lightmapIndex),
        KESTO_ENTRY(TerrainRenderer, set_lightmapIndex),
        KESTO_ENTRY(TerrainRenderer, SetLightmapSize),
        KESTO_ENTRY(DetailRenderer, INTERNAL_CALL_DetailRenderer),
        KESTO_ENTRY(DetailRenderer, Dispose),
        KESTO_ENTRY(DetailRenderer, Render),
        KESTO_ENTRY(DetailRenderer, get_lightmapIndex),
        KESTO_ENTRY(DetailRenderer, set_lightmapIndex),
        KESTO_ENTRY(DetailRenderer, ReloadAllDetails),
        KESTO_ENTRY(DetailRenderer, ReloadDirtyDetails),
        KESTO_ENTRY(TreeRenderer, INTERNAL_CALL_TreeRenderer),
        KESTO_ENTRY(TreeRenderer, ReloadTrees),
        KESTO_ENTRY(TreeRenderer, Render),
        KESTO_ENTRY(TreeRenderer, RenderShadowCasters),
        KESTO_ENTRY(TreeRenderer, Cleanup),
        KESTO_ENTRY(TreeRenderer, InjectTree),
        KESTO_ENTRY(TreeRenderer, INTERNAL_CALL_RemoveTrees),
        KESTO_ENTRY(TreeRenderer, InvalidateImposters),
        KESTO_ENTRY(TreeRenderer, get_lightmapIndex),
        KESTO_ENTRY(TreeRenderer, set_lightmapIndex),
        KESTO_ENTRY(WindZone, get_mode),
        KESTO_ENTRY(WindZone, set_mode),
        KESTO_ENTRY(WindZone, get_radius),
        KESTO_ENTRY(WindZone, set_radius),
        KESTO_ENTRY(WindZone, get_windMain),
        KESTO_ENTRY(WindZone, set_windMain),
        KESTO_ENTRY(WindZone, get_windTurbulence),
        KESTO_ENTRY(WindZone, set_windTurbulence),
        KESTO_ENTRY(WindZone, get_windPulseMagnitude),
        KESTO_ENTRY(WindZone, set_windPulseMagnitude),
        KESTO_ENTRY(WindZone, get_windPulseFrequency),
        KESTO_ENTRY(WindZone, set_windPulseFrequency),
        KESTO_ENTRY(Tree, get_data),
        KESTO_ENTRY(Tree, set_data),
        KESTO_ENTRY(TerrainCollider, get_terrainData),
        KESTO_ENTRY(TerrainCollider, set_terrainData),
    };
#undef KESTO_ENTRY
    // The count comes from the array itself, so rows can be added or removed without changing a
    // number.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

// The one function here visible to other files. It only queues the callback; the names are
// registered when that callback runs.
void AddTerrainRendererBindingsRegistration()
{
    // Makes repeated calls harmless: the first one adds the callback and later ones return without
    // adding it again.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterTerrainRendererBindings);
    }
}
