/*
 * Implements the internal calls behind the managed TerrainData class. A call turns the managed
 * object into the native TerrainData and hands the work to its heightmap, detail, tree or splat
 * database; if there is no native object, it does nothing or answers a zero or null value. Blocks
 * of heights, densities and alpha values are checked for range or size before managed array memory
 * is touched. Prototype lists are copied record by record through fields found by name, while tree
 * instances are copied as raw bytes. A table at the end binds managed names to functions, and
 * AddTerrainDataBindingsRegistration queues it.
 */
#include "Runtime/ExportGenerated/Terrain/TerrainDataBindings.h"

#include <cstdint>
#include <cstring>
#include <type_traits>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingArrays.h"
#include "Runtime/Terrain/TerrainData.h"

// Tree instances cross the border as raw bytes: whole arrays are copied and AddTree reads the
// managed struct in place. A field added or reordered on one side only would shift the data after
// it, and this check catches just a change of size.
static_assert(sizeof(TreeInstance) == 36 && std::is_trivially_copyable<TreeInstance>::value, "TreeInstance must match the managed layout");

namespace
{
const char* const kHeightsOutside = "Trying to access out-of-bounds terrain height information.";
const char* const kAlphamapsOutside = "Trying to access out-of-bounds terrain alphamap information.";

// The common first step of the instance calls. The result can be null, so it is tested before each
// use.
TerrainData* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<TerrainData>(self);
}

MonoBoolean Bool(bool value)
{
    return value ? 1 : 0;
}

// Takes the assembly from the known engine object class and looks it up by name only while that
// class is not set. Answers null if the assembly is not loaded, so callers pass the result on to
// code that copes with null or test it themselves.
MonoClass* EngineClass(const char* name)
{
    MonoClass* engineObject = GetCommonScriptingClasses().engineObject;
    MonoImage* image = engineObject != nullptr ? mono_class_get_image(engineObject) : mono_image_loaded("KestoEngine");
    return image != nullptr ? mono_class_from_name(image, "KestoEngine", name) : nullptr;
}

bool BlockInside(int x, int y, int width, int height, int sizeX, int sizeY)
{
    // The sums are made in 64 bits because x = 1 with a width of 2147483647 would overflow an int
    // and could pass as a negative number. With a size of 33, x = 30 and width 3 just fits and
    // width 4 does not. An empty block is accepted even at the far edge, x = 33 with width 0.
    return x >= 0 && y >= 0 && width >= 0 && height >= 0 && int64_t(x) + width <= sizeX && int64_t(y) + height <= sizeY;
}

// The first element of a rectangular array holding at least count elements of the size; raises
// an argument exception (and answers null) for a null or shorter array.
void* BlockElements(MonoArray* array, int64_t count, size_t elementSize)
{
    // The length of a rectangular array is the total over its dimensions, so only the number of
    // elements counts, not the shape: a block of 20 accepts 4 by 5 as well as 2 by 10.
    if (array == nullptr || int64_t(mono_array_length(array)) < count)
    {
        RaiseArgumentException("The array is smaller than the block: %lld elements are needed", (long long)count);
        return nullptr;
    }
    // An empty block also answers null, but without raising, since there may be no element 0 to
    // point at. Callers therefore take null as nothing to write and return quietly.
    return count > 0 ? mono_array_addr_with_size(array, int(elementSize), 0) : nullptr;
}

// ---- Creation and users

void TerrainData_Internal_Create(MonoObject* self)
{
    Object* created = Object::CreateByClassID(TerrainData::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow);
    // The object is made from a class ID and arrives as the base type, so its real class is
    // confirmed before the downcast.
    TerrainData* terrain = created != nullptr && created->IsDerivedFrom(TerrainData::GetClassIDStatic()) ? static_cast<TerrainData*>(created) : nullptr;
    if (terrain == nullptr)
        return;
    // The defaults are set first, then the heightmap is brought to resolution 0, and only then is
    // the object tied to its managed wrapper and woken. Awake thus sees a finished state and a
    // wrapper that already leads to this object.
    terrain->Reset();
    terrain->GetHeightmap().SetResolution(0);
    AttachScriptingObject(self, terrain);
    terrain->AwakeAfterLoad(4);
}

MonoBoolean TerrainData_HasUser(MonoObject* self, MonoObject* user)
{
    TerrainData* terrain = Self(self);
    // The terrain test comes first, so a missing terrain answers false without looking at the
    // user.
    return Bool(terrain != nullptr && terrain->HasUser(ScriptingObjectToObject<Kesto::GameObject>(user)));
}

void TerrainData_AddUser(MonoObject* self, MonoObject* user)
{
    // Users are game objects. AddUser and RemoveUser convert the wrapper the same way, so a pair
    // of calls names the same native object.
    if (TerrainData* terrain = Self(self))
        terrain->AddUser(ScriptingObjectToObject<Kesto::GameObject>(user));
}

void TerrainData_RemoveUser(MonoObject* self, MonoObject* user)
{
    if (TerrainData* terrain = Self(self))
        terrain->RemoveUser(ScriptingObjectToObject<Kesto::GameObject>(user));
}

// ---- Heightmap

int TerrainData_get_heightmapWidth(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    // Also bound as get_heightmapResolution in the table below, so a change here alters both
    // managed properties.
    return terrain != nullptr ? terrain->GetHeightmap().GetWidth() : 0;
}

int TerrainData_get_heightmapHeight(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    return terrain != nullptr ? terrain->GetHeightmap().GetHeight() : 0;
}

void TerrainData_set_heightmapResolution(MonoObject* self, int resolution)
{
    if (TerrainData* terrain = Self(self))
        terrain->GetHeightmap().SetResolution(resolution);
}

Vector3f TerrainData_get_heightmapScale(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    return terrain != nullptr ? terrain->GetHeightmap().GetScale() : Vector3f(0, 0, 0);
}

void TerrainData_INTERNAL_get_size(MonoObject* self, Vector3f* out)
{
    // Structs go out through a pointer. Without a terrain nothing is written, and the caller's
    // variable keeps its value.
    if (TerrainData* terrain = Self(self))
        *out = terrain->GetHeightmap().GetSize();
}

void TerrainData_INTERNAL_set_size(MonoObject* self, const Vector3f* size)
{
    // The size is read through the pointer only once a terrain is found.
    if (TerrainData* terrain = Self(self))
        terrain->GetHeightmap().SetSize(*size);
}

float TerrainData_GetHeight(MonoObject* self, int x, int y)
{
    TerrainData* terrain = Self(self);
    return terrain != nullptr ? terrain->GetHeightmap().GetHeight(x, y) : 0.0f;
}

float TerrainData_GetInterpolatedHeight(MonoObject* self, float x, float y)
{
    TerrainData* terrain = Self(self);
    return terrain != nullptr ? terrain->GetHeightmap().GetInterpolatedHeight(x, y) : 0.0f;
}

float TerrainData_GetSteepness(MonoObject* self, float x, float y)
{
    TerrainData* terrain = Self(self);
    return terrain != nullptr ? terrain->GetHeightmap().GetSteepness(x, y) : 0.0f;
}

Vector3f TerrainData_GetInterpolatedNormal(MonoObject* self, float x, float y)
{
    TerrainData* terrain = Self(self);
    return terrain != nullptr ? terrain->GetHeightmap().GetInterpolatedNormal(x, y) : Vector3f(0, 0, 0);
}

MonoArray* TerrainData_GetHeights(MonoObject* self, int x, int y, int width, int height)
{
    TerrainData* terrain = Self(self);
    if (terrain == nullptr)
        return nullptr;
    Heightmap& heightmap = terrain->GetHeightmap();
    // Checked before the array is made, so a bad block raises without allocating. The test uses
    // the current width and height, which change with the resolution.
    if (!BlockInside(x, y, width, height, heightmap.GetWidth(), heightmap.GetHeight()))
    {
        RaiseKestoException("%s", kHeightsOutside);
        return nullptr;
    }
    // Rows come first: the managed array is [height, width]. In a block 3 wide and 2 high, element
    // [1, 2] lies at 1 * 3 + 2 = 5 in the flat buffer handed to the heightmap.
    MonoArray* heights = CreateScriptingArray2D(uintptr_t(height), uintptr_t(width), mono_get_single_class());
    // For an empty block the array is returned with no elements, and the address of element 0 is
    // not taken.
    if (heights != nullptr && width > 0 && height > 0)
        heightmap.GetHeights(x, y, width, height, reinterpret_cast<float*>(mono_array_addr_with_size(heights, sizeof(float), 0)));
    return heights;
}

// Shared by the immediate and the delayed setter. Range and array length are both checked before
// the first height is written, so a refused call leaves the terrain unchanged.
void SetHeights(MonoObject* self, int x, int y, int width, int height, MonoArray* heights, bool delayLod)
{
    TerrainData* terrain = Self(self);
    if (terrain == nullptr)
        return;
    Heightmap& heightmap = terrain->GetHeightmap();
    if (!BlockInside(x, y, width, height, heightmap.GetWidth(), heightmap.GetHeight()))
    {
        RaiseKestoException("%s", kHeightsOutside);
        return;
    }
    // One factor is widened before multiplying, so the element count itself is computed in 64
    // bits.
    const float* values = static_cast<const float*>(BlockElements(heights, int64_t(width) * height, sizeof(float)));
    if (values == nullptr)
        return;
    heightmap.SetHeights(x, y, width, height, values, delayLod);
    // Trees stand on the ground, so their positions are renewed after the heights change. A
    // delayed write skips this, which keeps a series of small edits cheap; the separate
    // RecalculateTreePositions call can then do it once.
    if (!delayLod)
        terrain->GetTreeDatabase().RecalculateTreePositions();
}

void TerrainData_Internal_SetHeights(MonoObject* self, int x, int y, int width, int height, MonoArray* heights)
{
    SetHeights(self, x, y, width, height, heights, false);
}

void TerrainData_Internal_SetHeightsDelayLOD(MonoObject* self, int x, int y, int width, int height, MonoArray* heights)
{
    SetHeights(self, x, y, width, height, heights, true);
}

MonoArray* TerrainData_ComputeDelayedLod(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    if (terrain == nullptr)
        return nullptr;
    // The finished list is copied into a managed int array. An empty list gives an empty array,
    // not null, and skips the copy because there is no first element.
    const dynamic_array<int> patches = terrain->GetHeightmap().ComputeDelayedLod();
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_int32_class(), patches.size());
    if (array != nullptr && !patches.empty())
        memcpy(mono_array_addr_with_size(array, sizeof(int32_t), 0), patches.data(), patches.size() * sizeof(int32_t));
    return array;
}

int TerrainData_GetAdjustedSize(MonoObject* self, int size)
{
    // The calculation is static and uses nothing from the terrain; the object only decides between
    // the result and 0.
    return Self(self) != nullptr ? Heightmap::GetAdjustedSize(size) : 0;
}

// ---- Detail layers and grass

#define KESTO_DETAIL_FLOAT(Name, Get, Set)                                        \
    float TerrainData_get_##Name(MonoObject* self)                                \
    {                                                                             \
        TerrainData* terrain = Self(self);                                        \
        return terrain != nullptr ? terrain->GetDetailDatabase().Get() : 0.0f;    \
    }                                                                             \
    void TerrainData_set_##Name(MonoObject* self, float value)                    \
    {                                                                             \
        if (TerrainData* terrain = Self(self))                                    \
            terrain->GetDetailDatabase().Set(value);                              \
    }
// Each line generates a getter and a setter named TerrainData_get_ and TerrainData_set_ plus the
// first argument. The table at the end refers to these names, so renaming one here means renaming
// its two entries there.
KESTO_DETAIL_FLOAT(wavingGrassStrength, GetWavingGrassStrength, SetWavingGrassStrength)
KESTO_DETAIL_FLOAT(wavingGrassAmount, GetWavingGrassAmount, SetWavingGrassAmount)
KESTO_DETAIL_FLOAT(wavingGrassSpeed, GetWavingGrassSpeed, SetWavingGrassSpeed)
#undef KESTO_DETAIL_FLOAT

void TerrainData_INTERNAL_get_wavingGrassTint(MonoObject* self, ColorRGBA* out)
{
    // The colour is returned through the pointer, which stays unwritten when there is no terrain.
    if (TerrainData* terrain = Self(self))
        *out = terrain->GetDetailDatabase().GetWavingGrassTint();
}

void TerrainData_INTERNAL_set_wavingGrassTint(MonoObject* self, const ColorRGBA* tint)
{
    if (TerrainData* terrain = Self(self))
        terrain->GetDetailDatabase().SetWavingGrassTint(*tint);
}

int TerrainData_get_detailResolution(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    // One number serves three managed properties: the table binds the detail width and height to
    // this function too, as the detail map is square.
    return terrain != nullptr ? terrain->GetDetailDatabase().GetResolution() : 0;
}

int TerrainData_get_detailResolutionPerPatch(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    return terrain != nullptr ? terrain->GetDetailDatabase().GetResolutionPerPatch() : 0;
}

void TerrainData_SetDetailResolution(MonoObject* self, int resolution, int resolutionPerPatch)
{
    // Both values travel in one call, so the database never sees a new resolution combined with an
    // old patch size.
    if (TerrainData* terrain = Self(self))
        terrain->GetDetailDatabase().SetDetailResolution(resolution, resolutionPerPatch);
}

void TerrainData_ResetDirtyDetails(MonoObject* self)
{
    if (TerrainData* terrain = Self(self))
        terrain->GetDetailDatabase().ResetDirtyDetails();
}

void TerrainData_RefreshPrototypes(MonoObject* self)
{
    if (TerrainData* terrain = Self(self))
    {
        // Grass and trees each keep prototypes of their own, so both databases have to be
        // refreshed.
        terrain->GetDetailDatabase().RefreshPrototypes();
        terrain->GetTreeDatabase().RefreshPrototypes();
    }
}

MonoArray* TerrainData_GetSupportedLayers(MonoObject* self, int x, int y, int width, int height)
{
    TerrainData* terrain = Self(self);
    if (terrain == nullptr)
        return nullptr;
    DetailDatabase& details = terrain->GetDetailDatabase();
    // Asked twice: the first call has no buffer and only yields the count, the second fills an
    // array of exactly that size. The same block must be passed both times, or the array could be
    // too short for the second answer.
    const int count = details.GetSupportedLayers(x, y, width, height, nullptr);
    // A count of 0 or less gives an empty array, and the filling call is then skipped.
    MonoArray* layers = mono_array_new(mono_domain_get(), mono_get_int32_class(), count > 0 ? count : 0);
    if (layers != nullptr && count > 0)
        details.GetSupportedLayers(x, y, width, height, reinterpret_cast<int*>(mono_array_addr_with_size(layers, sizeof(int32_t), 0)));
    return layers;
}

// The detail calls clip the block to the patches themselves; a negative size is empty.
MonoArray* TerrainData_GetDetailLayer(MonoObject* self, int x, int y, int width, int height, int layer)
{
    TerrainData* terrain = Self(self);
    if (terrain == nullptr)
        return nullptr;
    // Tested before the sizes are cast to an unsigned type, where -1 would become an enormous
    // length.
    if (width < 0 || height < 0)
    {
        RaiseArgumentException("The block's width and height must not be negative");
        return nullptr;
    }
    // Laid out as [height, width], like the heights, so the row is the first managed index.
    MonoArray* densities = CreateScriptingArray2D(uintptr_t(height), uintptr_t(width), mono_get_int32_class());
    if (densities != nullptr && width > 0 && height > 0)
        terrain->GetDetailDatabase().GetLayer(x, y, width, height, layer, reinterpret_cast<int*>(mono_array_addr_with_size(densities, sizeof(int32_t), 0)));
    return densities;
}

void TerrainData_Internal_SetDetailLayer(MonoObject* self, int x, int y, int width, int height, int layer, MonoArray* densities)
{
    TerrainData* terrain = Self(self);
    if (terrain == nullptr)
        return;
    // Needed although the array length is checked next: a width of -2 and a height of -3 multiply
    // to 6 and would pass that check as an ordinary block.
    if (width < 0 || height < 0)
    {
        RaiseArgumentException("The block's width and height must not be negative");
        return;
    }
    const int* values = static_cast<const int*>(BlockElements(densities, int64_t(width) * height, sizeof(int32_t)));
    // Null means the array was refused or the block is empty; in both cases the layers stay as
    // they are.
    if (values != nullptr)
        terrain->GetDetailDatabase().SetLayers(x, y, width, height, layer, values);
}

void TerrainData_RemoveDetailPrototype(MonoObject* self, int index)
{
    if (TerrainData* terrain = Self(self))
        terrain->GetDetailDatabase().RemoveDetailPrototype(index);
}

// ---- Prototype records, filled by field name

MonoClassField* Field(MonoClass* klass, const char* name)
{
    // A null class or an unknown name ends as a null field. The accessors below skip null fields,
    // so a field renamed on the managed side is silently not copied, and names here must be kept
    // in step with it.
    return klass != nullptr ? mono_class_get_field_from_name(klass, name) : nullptr;
}

// For value fields only: the runtime is given the address of the value and copies as many bytes as
// the managed field has. T must therefore have the field's size and layout. The cast only removes
// const, which the runtime's signature does not accept.
template<class T>
void SetValue(MonoObject* object, MonoClassField* field, const T& value)
{
    if (field != nullptr)
        mono_field_set_value(object, field, const_cast<T*>(&value));
}

template<class T>
T GetValue(MonoObject* object, MonoClassField* field)
{
    // Value-initialised, so a missing field reads as zero for numbers instead of as an undefined
    // value.
    T value = T();
    if (field != nullptr)
        mono_field_get_value(object, field, &value);
    return value;
}

// Reference fields go through the runtime's setter, which applies the write barrier.
void SetReference(MonoObject* object, MonoClassField* field, Object* target)
{
    // For a reference field the runtime expects the object itself here, not the address of a
    // variable holding it, which is why SetValue can't be used.
    if (field != nullptr)
        mono_field_set_value(object, field, target != nullptr ? ScriptingObjectOfObject(target) : nullptr);
}

MonoObject* GetReference(MonoObject* object, MonoClassField* field)
{
    // Reading differs from writing: the runtime stores the reference into this variable, so its
    // address is passed.
    MonoObject* value = nullptr;
    if (field != nullptr)
        mono_field_get_value(object, field, &value);
    return value;
}

template<class T>
PPtr<T> ReferenceAsPPtr(MonoObject* object, MonoClassField* field)
{
    // Turns the record's wrapper into a native object of type T first, so the prototype holds a
    // native pointer type and no managed reference.
    return PPtr<T>(ScriptingObjectToObject<T>(GetReference(object, field)));
}

// Looks up the managed fields once for a whole array, then uses them for each record. Fill writes
// native to managed and Read goes back, so a new field has to be added to the lookup and to both
// directions, or its value is lost on a round trip.
struct DetailPrototypeFields
{
    MonoClassField *prototype, *prototypeTexture, *healthyColor, *dryColor, *minWidth, *maxWidth, *minHeight, *maxHeight, *noiseSpread,
        *bendFactor, *renderMode, *usePrototypeMesh;
    explicit DetailPrototypeFields(MonoClass* k)
        : prototype(Field(k, "m_Prototype")), prototypeTexture(Field(k, "m_PrototypeTexture")), healthyColor(Field(k, "m_HealthyColor")),
          dryColor(Field(k, "m_DryColor")), minWidth(Field(k, "m_MinWidth")), maxWidth(Field(k, "m_MaxWidth")), minHeight(Field(k, "m_MinHeight")),
          maxHeight(Field(k, "m_MaxHeight")), noiseSpread(Field(k, "m_NoiseSpread")), bendFactor(Field(k, "m_BendFactor")),
          renderMode(Field(k, "m_RenderMode")), usePrototypeMesh(Field(k, "m_UsePrototypeMesh"))
    {
    }
    void Fill(MonoObject* o, const DetailPrototype& p) const
    {
        SetReference(o, prototype, p.prototype.Get());
        SetReference(o, prototypeTexture, p.prototypeTexture.Get());
        SetValue(o, healthyColor, p.healthyColor);
        SetValue(o, dryColor, p.dryColor);
        SetValue(o, minWidth, p.minWidth);
        SetValue(o, maxWidth, p.maxWidth);
        SetValue(o, minHeight, p.minHeight);
        SetValue(o, maxHeight, p.maxHeight);
        SetValue(o, noiseSpread, p.noiseSpread);
        SetValue(o, bendFactor, p.bendFactor);
        SetValue(o, renderMode, p.renderMode);
        SetValue(o, usePrototypeMesh, p.usePrototypeMesh);
    }
    void Read(MonoObject* o, DetailPrototype& p) const
    {
        p.prototype = ReferenceAsPPtr<Kesto::GameObject>(o, prototype);
        p.prototypeTexture = ReferenceAsPPtr<Texture2D>(o, prototypeTexture);
        p.healthyColor = GetValue<ColorRGBA>(o, healthyColor);
        p.dryColor = GetValue<ColorRGBA>(o, dryColor);
        p.minWidth = GetValue<float>(o, minWidth);
        p.maxWidth = GetValue<float>(o, maxWidth);
        p.minHeight = GetValue<float>(o, minHeight);
        p.maxHeight = GetValue<float>(o, maxHeight);
        p.noiseSpread = GetValue<float>(o, noiseSpread);
        p.bendFactor = GetValue<float>(o, bendFactor);
        // The mode and the mesh flag are read as 32-bit integers, so their managed fields have to
        // be four bytes wide.
        p.renderMode = GetValue<int32_t>(o, renderMode);
        p.usePrototypeMesh = GetValue<int32_t>(o, usePrototypeMesh);
        // The managed record has no such field, so it is set to 1 on every read. Getting the
        // prototypes and setting them again therefore resets a different native value.
        p.lightmapFactor = 1;
    }
};

// The same scheme for splat layers: two texture references, and two vectors that are copied as
// whole structs.
struct SplatPrototypeFields
{
    MonoClassField *texture, *normalMap, *tileSize, *tileOffset;
    explicit SplatPrototypeFields(MonoClass* k)
        : texture(Field(k, "m_Texture")), normalMap(Field(k, "m_NormalMap")), tileSize(Field(k, "m_TileSize")), tileOffset(Field(k, "m_TileOffset"))
    {
    }
    void Fill(MonoObject* o, const SplatPrototype& p) const
    {
        SetReference(o, texture, p.texture.Get());
        SetReference(o, normalMap, p.normalMap.Get());
        SetValue(o, tileSize, p.tileSize);
        SetValue(o, tileOffset, p.tileOffset);
    }
    void Read(MonoObject* o, SplatPrototype& p) const
    {
        p.texture = ReferenceAsPPtr<Texture2D>(o, texture);
        p.normalMap = ReferenceAsPPtr<Texture2D>(o, normalMap);
        p.tileSize = GetValue<Vector2f>(o, tileSize);
        p.tileOffset = GetValue<Vector2f>(o, tileOffset);
    }
};

// The same scheme for trees, with one reference and one number.
struct TreePrototypeFields
{
    MonoClassField *prefab, *bendFactor;
    explicit TreePrototypeFields(MonoClass* k) : prefab(Field(k, "m_Prefab")), bendFactor(Field(k, "m_BendFactor")) {}
    void Fill(MonoObject* o, const TreePrototype& p) const
    {
        SetReference(o, prefab, p.prefab.Get());
        SetValue(o, bendFactor, p.bendFactor);
    }
    void Read(MonoObject* o, TreePrototype& p) const
    {
        p.prefab = ReferenceAsPPtr<Kesto::GameObject>(o, prefab);
        p.bendFactor = GetValue<float>(o, bendFactor);
    }
};

// A new array of the record class, one new object (its constructor not run) per prototype.
template<class Fields, class Record>
MonoArray* PrototypesToManaged(const char* className, const dynamic_array<Record>& prototypes)
{
    // The result is a snapshot: changing a returned record does not reach the terrain until the
    // array is assigned back through the matching setter.
    MonoClass* klass = EngineClass(className);
    if (klass == nullptr)
        return nullptr;
    const Fields fields(klass);
    MonoDomain* domain = mono_domain_get();
    MonoArray* array = mono_array_new(domain, klass, prototypes.size());
    // The loop condition also covers a failed array allocation, in which case null is returned.
    for (size_t i = 0; array != nullptr && i < prototypes.size(); ++i)
    {
        MonoObject* record = mono_object_new(domain, klass);
        // If an object can't be made, the filling stops and the remaining elements stay null.
        if (record == nullptr)
            break;
        fields.Fill(record, prototypes[i]);
        // Storing goes through the runtime's macro, which tells the collector about the new
        // reference; a plain write into the array would not.
        mono_array_setref(array, i, record);
    }
    return array;
}

// The managed records in order; false (after raising) at a null element, the database left as
// it was. A null array gives an empty list.
template<class Fields, class Record>
bool PrototypesFromManaged(const char* className, MonoArray* array, dynamic_array<Record>& prototypes)
{
    prototypes.clear();
    // Null and empty arrays are treated alike and succeed with an empty list, which makes the
    // setters clear their prototypes. The class is not even looked up then.
    const size_t count = array != nullptr ? mono_array_length(array) : 0;
    if (count == 0)
        return true;
    const Fields fields(EngineClass(className));
    // The list gets its full size before reading, so each record starts from an initialised state
    // and Read only overwrites the members it knows.
    prototypes.resize_initialized(count);
    for (size_t i = 0; i < count; ++i)
    {
        MonoObject* element = mono_array_get(array, MonoObject*, i);
        if (element == nullptr)
        {
            RaiseNullReferenceException("(null)");
            // Records before the null one are already read, but only into the caller's temporary
            // list, which is then thrown away.
            return false;
        }
        fields.Read(element, prototypes[i]);
    }
    return true;
}

MonoArray* TerrainData_get_detailPrototypes(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    // The record class is named twice, as the field set and as a string. The two must belong
    // together, because the string picks the class whose fields are looked up.
    return terrain != nullptr ? PrototypesToManaged<DetailPrototypeFields>("DetailPrototype", terrain->GetDetailDatabase().GetDetailPrototypes()) : nullptr;
}

void TerrainData_set_detailPrototypes(MonoObject* self, MonoArray* array)
{
    TerrainData* terrain = Self(self);
    // Read into a temporary list first and handed over in one piece, so a null in the third of
    // five records leaves all the old prototypes in place.
    dynamic_array<DetailPrototype> prototypes(kMemTempAlloc);
    if (terrain != nullptr && PrototypesFromManaged<DetailPrototypeFields>("DetailPrototype", array, prototypes))
        terrain->GetDetailDatabase().SetDetailPrototypes(prototypes);
}

MonoArray* TerrainData_get_treePrototypes(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    return terrain != nullptr ? PrototypesToManaged<TreePrototypeFields>("TreePrototype", terrain->GetTreeDatabase().GetTreePrototypes()) : nullptr;
}

void TerrainData_set_treePrototypes(MonoObject* self, MonoArray* array)
{
    TerrainData* terrain = Self(self);
    dynamic_array<TreePrototype> prototypes(kMemTempAlloc);
    // Goes through the tree database's setter and not through its list, so the database can react
    // to the new prototypes.
    if (terrain != nullptr && PrototypesFromManaged<TreePrototypeFields>("TreePrototype", array, prototypes))
        terrain->GetTreeDatabase().SetTreePrototypes(prototypes);
}

MonoArray* TerrainData_get_splatPrototypes(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    return terrain != nullptr ? PrototypesToManaged<SplatPrototypeFields>("SplatPrototype", terrain->GetSplatDatabase().GetSplatPrototypes()) : nullptr;
}

void TerrainData_set_splatPrototypes(MonoObject* self, MonoArray* array)
{
    TerrainData* terrain = Self(self);
    dynamic_array<SplatPrototype> prototypes(kMemTempAlloc);
    // An empty or null array passes this test as well and leaves the terrain without splat layers.
    if (terrain != nullptr && PrototypesFromManaged<SplatPrototypeFields>("SplatPrototype", array, prototypes))
        terrain->GetSplatDatabase().SetSplatPrototypes(prototypes);
}

// ---- Trees

MonoArray* TerrainData_get_treeInstances(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    if (terrain == nullptr)
        return nullptr;
    const dynamic_array<TreeInstance>& trees = terrain->GetTreeDatabase().GetInstances();
    // Copies the instances as one block of 36-byte elements, with no lookup by field as for the
    // prototypes. This is only valid while the layout check at the top holds.
    return CreateValueArray(EngineClass("TreeInstance"), trees.data(), trees.size(), sizeof(TreeInstance));
}

void TerrainData_set_treeInstances(MonoObject* self, MonoArray* array)
{
    TerrainData* terrain = Self(self);
    if (terrain == nullptr)
        return;
    // Unlike the prototype setters, null is an error here. To remove the trees a script has to
    // assign an empty array.
    if (array == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return;
    }
    size_t count = 0;
    // Points straight into the managed array, and count is set by the same call. The elements are
    // copied right away and the pointer is not kept.
    const TreeInstance* trees = static_cast<const TreeInstance*>(ValueArrayElements(array, sizeof(TreeInstance), &count));
    TreeDatabase& database = terrain->GetTreeDatabase();
    database.GetInstances().assign(trees, trees + count);
    // The list was replaced directly, past the database's own AddTree, so it has to be told to
    // bring what it derives from the instances up to date.
    database.UpdateTreeInstances();
}

void TerrainData_RemoveTreePrototype(MonoObject* self, int index)
{
    if (TerrainData* terrain = Self(self))
        terrain->GetTreeDatabase().RemoveTreePrototype(index);
}

// The call to make after delayed height changes, which leave the tree positions alone.
void TerrainData_RecalculateTreePositions(MonoObject* self)
{
    if (TerrainData* terrain = Self(self))
        terrain->GetTreeDatabase().RecalculateTreePositions();
}

MonoBoolean TerrainData_HasTreeInstances(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    return Bool(terrain != nullptr && terrain->GetTreeDatabase().HasTrees());
}

void TerrainData_AddTree(MonoObject* self, const TreeInstance* tree)
{
    // The pointer refers to the managed struct and is read as a native TreeInstance, which again
    // relies on the matching layout.
    if (TerrainData* terrain = Self(self))
        terrain->GetTreeDatabase().AddTree(*tree);
}

int TerrainData_INTERNAL_CALL_RemoveTrees(MonoObject* self, const Vector2f* position, float radius, int prototype)
{
    TerrainData* terrain = Self(self);
    // The position comes by pointer and is read only if there is a terrain. The database's result
    // is passed on, with 0 standing for no terrain.
    return terrain != nullptr ? terrain->GetTreeDatabase().RemoveTrees(*position, radius, prototype) : 0;
}

// ---- Splat layers

int TerrainData_get_alphamapLayers(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    // The layer count is the third dimension of the alphamap arrays below, so scripts can size
    // their arrays with it.
    return terrain != nullptr ? terrain->GetSplatDatabase().GetDepth() : 0;
}

int TerrainData_get_alphamapResolution(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    // The alphamap is square, so the managed width and height are bound to this function as well.
    return terrain != nullptr ? terrain->GetSplatDatabase().GetAlphamapResolution() : 0;
}

void TerrainData_set_alphamapResolution(MonoObject* self, int resolution)
{
    if (TerrainData* terrain = Self(self))
        terrain->GetSplatDatabase().SetAlphamapResolution(resolution);
}

int TerrainData_get_baseMapResolution(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    return terrain != nullptr ? terrain->GetSplatDatabase().GetBaseMapResolution() : 0;
}

void TerrainData_set_baseMapResolution(MonoObject* self, int resolution)
{
    if (TerrainData* terrain = Self(self))
        terrain->GetSplatDatabase().SetBaseMapResolution(resolution);
}

MonoArray* TerrainData_GetAlphamaps(MonoObject* self, int x, int y, int width, int height)
{
    TerrainData* terrain = Self(self);
    if (terrain == nullptr)
        return nullptr;
    SplatDatabase& splats = terrain->GetSplatDatabase();
    const int resolution = splats.GetAlphamapResolution();
    // The same resolution bounds both directions. With a resolution of 512, x = 500 allows a width
    // of up to 12.
    if (!BlockInside(x, y, width, height, resolution, resolution))
    {
        RaiseKestoException("%s", kAlphamapsOutside);
        return nullptr;
    }
    const int layers = splats.GetDepth();
    // The order is [height, width, layers], so the weights of one point lie side by side. With 3
    // columns and 4 layers, element [1, 2, 3] is number (1 * 3 + 2) * 4 + 3 = 23 in the flat
    // buffer.
    MonoArray* alphamaps = CreateScriptingArray3D(uintptr_t(height), uintptr_t(width), uintptr_t(layers), mono_get_single_class());
    // A terrain without splat layers gives an array whose last dimension is 0, and nothing is read
    // into it.
    if (alphamaps != nullptr && width > 0 && height > 0 && layers > 0)
        splats.GetAlphamaps(x, y, width, height, reinterpret_cast<float*>(mono_array_addr_with_size(alphamaps, sizeof(float), 0)));
    return alphamaps;
}

void TerrainData_Internal_SetAlphamaps(MonoObject* self, int x, int y, int width, int height, MonoArray* alphamaps)
{
    TerrainData* terrain = Self(self);
    if (terrain == nullptr)
        return;
    SplatDatabase& splats = terrain->GetSplatDatabase();
    const int resolution = splats.GetAlphamapResolution();
    if (!BlockInside(x, y, width, height, resolution, resolution))
    {
        RaiseKestoException("%s", kAlphamapsOutside);
        return;
    }
    // The array must cover every layer, not just the points: a block of 16 by 16 with 4 layers
    // needs 1024 floats. Without layers the count is 0 and nothing is set.
    const float* values = static_cast<const float*>(BlockElements(alphamaps, int64_t(width) * height * splats.GetDepth(), sizeof(float)));
    if (values != nullptr)
        splats.SetAlphamaps(x, y, width, height, values);
}

void TerrainData_RecalculateBasemapIfDirty(MonoObject* self)
{
    if (TerrainData* terrain = Self(self))
        terrain->GetSplatDatabase().RecalculateBasemapIfDirty();
}

void TerrainData_SetBasemapDirty(MonoObject* self, ScriptingBool dirty)
{
    // The managed flag is converted explicitly instead of relying on its representation matching a
    // native bool.
    if (TerrainData* terrain = Self(self))
        terrain->GetSplatDatabase().SetBasemapDirty(ScriptingBoolToBool(dirty));
}

// Null for an index outside the alpha textures.
MonoObject* TerrainData_GetAlphamapTexture(MonoObject* self, int index)
{
    TerrainData* terrain = Self(self);
    // A missing terrain and an index without a texture both end as null here, and the script gets
    // null for either.
    Texture2D* texture = terrain != nullptr ? terrain->GetSplatDatabase().GetAlphamapTexture(index) : nullptr;
    return texture != nullptr ? ScriptingObjectOfObject(texture) : nullptr;
}

int TerrainData_get_alphamapTextureCount(MonoObject* self)
{
    TerrainData* terrain = Self(self);
    return terrain != nullptr ? terrain->GetSplatDatabase().GetAlphamapTextureCount() : 0;
}

bool RegisterTerrainDataBindings()
{
// Builds the managed name and the function name from one word, so an entry can't bind a call to a
// differently named function by mistake.
#define KESTO_ENTRY(Name) { "KestoEngine.TerrainData::" #Name, (const void*)&TerrainData_##Name }
// Binds a second managed name to an existing function, for properties that share one value, such
// as the alphamap's width and height.
#define KESTO_ENTRY_AS(Name, Function) { "KestoEngine.TerrainData::" #Name, (const void*)&TerrainData_##Function }
    // Functions are stored as untyped pointers, so the compiler does not compare them with the
    // managed declarations. Parameters and return type of each function must be kept equal to its
    // managed counterpart by hand.
    static const InternalCallEntry kEntries[] = {
        KESTO_ENTRY(Internal_Create),
        KESTO_ENTRY(HasUser),
        KESTO_ENTRY(AddUser),
        KESTO_ENTRY(RemoveUser),
        KESTO_ENTRY(get_heightmapWidth),
        KESTO_ENTRY(get_heightmapHeight),
        KESTO_ENTRY_AS(get_heightmapResolution, get_heightmapWidth),
        KESTO_ENTRY(set_heightmapResolution),
        KESTO_ENTRY(get_heightmapScale),
        KESTO_ENTRY(INTERNAL_get_size),
        KESTO_ENTRY(INTERNAL_set_size),
        KESTO_ENTRY(GetHeight),
        KESTO_ENTRY(GetInterpolatedHeight),
        KESTO_ENTRY(GetSteepness),
        KESTO_ENTRY(GetInterpolatedNormal),
        KESTO_ENTRY(GetHeights),
        KESTO_ENTRY(Internal_SetHeights),
        KESTO_ENTRY(Internal_SetHeightsDelayLOD),
        KESTO_ENTRY(ComputeDelayedLod),
        KESTO_ENTRY(GetAdjustedSize),
        KESTO_ENTRY(get_wavingGrassStrength),
        KESTO_ENTRY(set_wavingGrassStrength),
        KESTO_ENTRY(get_wavingGrassAmount),
        KESTO_ENTRY(set_wavingGrassAmount),
        KESTO_ENTRY(get_wavingGrassSpeed),
        KESTO_ENTRY(set_wavingGrassSpeed),
        KESTO_ENTRY(INTERNAL_get_wavingGrassTint),
        KESTO_ENTRY(INTERNAL_set_wavingGrassTint),
        KESTO_ENTRY_AS(get_detailWidth, get_detailResolution),
        KESTO_ENTRY_AS(get_detailHeight, get_detailResolution),
        KESTO_ENTRY(get_detailResolution),
        KESTO_ENTRY(get_detailResolutionPerPatch),
        KESTO_ENTRY(SetDetailResolution),
        KESTO_ENTRY(ResetDirtyDetails),
        KESTO_ENTRY(RefreshPrototypes),
        KESTO_ENTRY(get_detailPrototypes),
        KESTO_ENTRY(set_detailPrototypes),
        KESTO_ENTRY(GetSupportedLayers),
        KESTO_ENTRY(GetDetailLayer),
        KESTO_ENTRY(Internal_SetDetailLayer),
        KESTO_ENTRY(RemoveDetailPrototype),
        KESTO_ENTRY(get_treeInstances),
        KESTO_ENTRY(set_treeInstances),
        KESTO_ENTRY(get_treePrototypes),
        KESTO_ENTRY(set_treePrototypes),
        KESTO_ENTRY(RemoveTreePrototype),
        KESTO_ENTRY(RecalculateTreePositions),
        KESTO_ENTRY(HasTreeInstances),
        KESTO_ENTRY(AddTree),
        KESTO_ENTRY(INTERNAL_CALL_RemoveTrees),
        KESTO_ENTRY(get_alphamapLayers),
        KESTO_ENTRY(get_alphamapResolution),
        KESTO_ENTRY_AS(get_alphamapWidth, get_alphamapResolution),
        KESTO_ENTRY_AS(get_alphamapHeight, get_alphamapResolution),
        KESTO_ENTRY(set_alphamapResolution),
        KESTO_ENTRY(get_baseMapResolution),
        KESTO_ENTRY(set_baseMapResolution),
        KESTO_ENTRY(GetAlphamaps),
        KESTO_ENTRY(Internal_SetAlphamaps),
        KESTO_ENTRY(RecalculateBasemapIfDirty),
        KESTO_ENTRY(SetBasemapDirty),
        KESTO_ENTRY(GetAlphamapTexture),
        KESTO_ENTRY(get_alphamapTextureCount),
        KESTO_ENTRY(get_splatPrototypes),
        KESTO_ENTRY(set_splatPrototypes),
    };
#undef KESTO_ENTRY_AS
#undef KESTO_ENTRY
    // The number of entries is taken from the array itself, so a new row needs no other change.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddTerrainDataBindingsRegistration()
{
    // Makes repeated calls harmless, so several callers can each ask for the bindings. The flag is
    // initialised with a constant and is therefore valid even when the call comes from another
    // file's static initialiser.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        // Only hands over the function. The internal calls are registered when that function is
        // run, not here.
        AddInternalCallRegistration(RegisterTerrainDataBindings);
    }
}
