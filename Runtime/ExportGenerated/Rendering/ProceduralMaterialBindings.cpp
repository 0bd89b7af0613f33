/*
 * Connects script calls on ProceduralMaterial and ProceduralTexture to the native Substance
 * objects. Most functions turn the wrapper into its native object, convert names and values, and
 * forward one call, with a neutral result when the object is missing. The exceptions are the
 * property descriptions, which are built as managed objects from a locked copy of the inputs, and
 * the pixel read, which sizes its own array. Queue and processor settings go to the one Substance
 * system, which may be absent. A name table, registered through a callback added at most once,
 * makes the functions reachable.
 */
#include "Runtime/ExportGenerated/Rendering/ProceduralMaterialBindings.h"

#include <algorithm>
#include <vector>
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Shaders/Substance/ProceduralMaterial.h"
#include "Runtime/Shaders/Substance/ProceduralTexture.h"
#include "Runtime/Shaders/Substance/SubstanceSystem.h"

namespace
{
// The result can be null, so the functions below test it before use and fall back to a value of
// their own.
ProceduralMaterial* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<ProceduralMaterial>(self);
}

// The same conversion for a generated texture, the other class that has calls in this table.
ProceduralTexture* Output(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<ProceduralTexture>(self);
}

// Properties are looked up by name, so the managed string is converted on each call. The callers
// do this only once they have a material.
EngineString Name(MonoString* name)
{
    return ScriptingStringToStdString(name);
}

// A managed bool crosses as a single byte; this makes sure it is exactly 0 or 1.
MonoBoolean Bool(bool value)
{
    return value ? 1 : 0;
}

// The description class's fields, found once in the class the engine assembly declares.
struct DescriptionFields
{
    // The nine handles stay null until a class is searched, and a handle also stays null when the
    // class has no field of that name.
    MonoClassField* name = nullptr;
    MonoClassField* label = nullptr;
    MonoClassField* group = nullptr;
    MonoClassField* type = nullptr;
    MonoClassField* hasRange = nullptr;
    MonoClassField* minimum = nullptr;
    MonoClassField* maximum = nullptr;
    MonoClassField* step = nullptr;
    MonoClassField* enumOptions = nullptr;

    // Accepts a null class so that an empty set can exist before the managed class is known;
    // Complete() is then false.
    explicit DescriptionFields(MonoClass* klass)
    {
        if (klass == nullptr)
            return;
        // The texts must equal the managed field names. A field renamed on the managed side leaves
        // its handle null, and no descriptions are returned at all.
        name = mono_class_get_field_from_name(klass, "name");
        label = mono_class_get_field_from_name(klass, "label");
        group = mono_class_get_field_from_name(klass, "group");
        type = mono_class_get_field_from_name(klass, "type");
        hasRange = mono_class_get_field_from_name(klass, "hasRange");
        minimum = mono_class_get_field_from_name(klass, "minimum");
        maximum = mono_class_get_field_from_name(klass, "maximum");
        step = mono_class_get_field_from_name(klass, "step");
        enumOptions = mono_class_get_field_from_name(klass, "enumOptions");
    }
    // One missing field is enough to fail, so NewDescription can use the handles without testing
    // them.
    bool Complete() const { return name && label && group && type && hasRange && minimum && maximum && step && enumOptions; }
};

// Reference fields are stored through the runtime, with its write barrier.
void SetStringField(MonoObject* object, MonoClassField* field, const EngineString& text)
{
    MonoString* value = CreateScriptingStringFromStdString(text);
    // For a reference field the runtime expects the object itself; for the value fields set below
    // it expects the address of the value.
    mono_field_set_value(object, field, value);
}

// Builds one managed description from one native input. The caller must have checked that the
// fields are complete and belong to this same class.
MonoObject* NewDescription(MonoClass* klass, const DescriptionFields& fields, const SubstanceInput& input)
{
    MonoObject* description = mono_object_new(mono_domain_get(), klass);
    if (description == nullptr)
        return nullptr;
    SetStringField(description, fields.name, input.name);
    SetStringField(description, fields.label, input.label);
    SetStringField(description, fields.group, input.group);
    // Copied to a local because the runtime reads the value through its address, by the width of
    // the managed field. The type therefore has to be exactly 4 bytes.
    int32_t type = input.type;
    mono_field_set_value(description, fields.type, &type);
    // The range counts as present only when the clamp flag is set. Minimum and maximum are filled
    // in either way, so a script should look at hasRange before using them.
    MonoBoolean hasRange = Bool((input.flags & kSubstanceInputClamp) != 0);
    mono_field_set_value(description, fields.hasRange, &hasRange);
    float minimum = input.minimum, maximum = input.maximum, step = input.step;
    mono_field_set_value(description, fields.minimum, &minimum);
    mono_field_set_value(description, fields.maximum, &maximum);
    mono_field_set_value(description, fields.step, &step);
    // Only the texts of the options cross, in their stored order. An input that is no enum has no
    // items and passes an empty list on.
    dynamic_array<EngineString> options(kMemTempAlloc);
    for (const SubstanceEnumItem& item : input.enumValues)
        options.push_back(item.text);
    MonoArray* array = StringVectorToScriptingArray(options);
    mono_field_set_value(description, fields.enumOptions, array);
    return description;
}

MonoArray* ProceduralMaterial_GetProceduralPropertyDescriptions(MonoObject* self)
{
    ProceduralMaterial* material = Self(self);
    MonoClass* klass = EngineValueClass(GetCommonScriptingClasses().proceduralPropertyDescription, "ProceduralPropertyDescription");
    if (material == nullptr || klass == nullptr)
        return nullptr;
    // Found again when a domain reload brought another class.
    static MonoClass* s_Class = nullptr;
    // Starts without handles; the comparison below fills it on the first call, since s_Class is
    // null and klass is not.
    static DescriptionFields s_Fields(nullptr);
    // Looking up nine fields by name for each call would be wasteful, so the handles are kept for
    // as long as the class stays the same. Handles of an earlier class must not be used on objects
    // of a new one.
    if (s_Class != klass)
    {
        s_Fields = DescriptionFields(klass);
        s_Class = klass;
    }
    // Gives null instead of an array when the managed class lacks a field, before any object is
    // created.
    if (!s_Fields.Complete())
        return nullptr;
    // A copy taken under the inputs lock: the worker changes values meanwhile.
    std::vector<SubstanceInput> inputs;
    {
        // The inner block ends the lock right after the copy. The managed allocations below thus
        // run without it, and do not hold up the worker.
        Mutex::AutoLock lock(GetSubstanceInputsLock());
        inputs = material->GetInputs();
    }
    MonoArray* result = mono_array_new(mono_domain_get(), klass, inputs.size());
    if (result == nullptr)
        return nullptr;
    // Stored through the runtime because the array holds references that the collector must know
    // of. Descriptions keep the order of the inputs; one that could not be created leaves a null
    // in its slot.
    for (size_t i = 0; i < inputs.size(); ++i)
        mono_array_setref(result, i, NewDescription(klass, s_Fields, inputs[i]));
    return result;
}

MonoBoolean ProceduralMaterial_HasProceduralProperty(MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = Self(self);
    // A missing material answers false, and the short circuit means the name is not even converted
    // then.
    return Bool(material != nullptr && material->HasProceduralProperty(Name(name)));
}

MonoBoolean ProceduralMaterial_GetProceduralBoolean(MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = Self(self);
    return Bool(material != nullptr && material->GetProceduralBoolean(Name(name)));
}

void ProceduralMaterial_SetProceduralBoolean(MonoObject* self, MonoString* name, ScriptingBool value)
{
    if (ProceduralMaterial* material = Self(self))
        material->SetProceduralBoolean(Name(name), ScriptingBoolToBool(value));
}

float ProceduralMaterial_GetProceduralFloat(MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = Self(self);
    // 0 is also an ordinary value, so a script cannot tell a missing material from a property that
    // is 0 by the result alone.
    return material != nullptr ? material->GetProceduralFloat(Name(name)) : 0.0f;
}

void ProceduralMaterial_SetProceduralFloat(MonoObject* self, MonoString* name, float value)
{
    if (ProceduralMaterial* material = Self(self))
        material->SetProceduralFloat(Name(name), value);
}

Vector4f ProceduralMaterial_GetProceduralVector(MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = Self(self);
    // The material has one four-part form for vectors and colours, read as a ColorRGBA. The parts
    // are carried over by position: r, g, b, a become x, y, z, w, so (0.5, 0, 1, 1) keeps its
    // numbers.
    const ColorRGBA value = material != nullptr ? material->GetProceduralVector(Name(name)) : ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
    return Vector4f(value.r, value.g, value.b, value.a);
}

// The struct comes by pointer, while the getter returns its struct by value. The pointer is read
// only when there is a material.
void ProceduralMaterial_INTERNAL_CALL_SetProceduralVector(MonoObject* self, MonoString* name, const Vector4f* value)
{
    if (ProceduralMaterial* material = Self(self))
        material->SetProceduralVector(Name(name), ColorRGBA(value->x, value->y, value->z, value->w));
}

// Reads the same storage as GetProceduralVector and skips the change of type, so both calls give
// the same four numbers for one name.
ColorRGBA ProceduralMaterial_GetProceduralColor(MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = Self(self);
    return material != nullptr ? material->GetProceduralVector(Name(name)) : ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
}

void ProceduralMaterial_INTERNAL_CALL_SetProceduralColor(MonoObject* self, MonoString* name, const ColorRGBA* value)
{
    if (ProceduralMaterial* material = Self(self))
        material->SetProceduralVector(Name(name), *value);
}

int ProceduralMaterial_GetProceduralEnum(MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = Self(self);
    // Returns -1 and not 0 for a missing material, because 0 could be taken for the index of the
    // first option.
    return material != nullptr ? material->GetProceduralEnum(Name(name)) : -1;
}

void ProceduralMaterial_SetProceduralEnum(MonoObject* self, MonoString* name, int index)
{
    if (ProceduralMaterial* material = Self(self))
        material->SetProceduralEnum(Name(name), index);
}

MonoObject* ProceduralMaterial_GetProceduralTexture(MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = Self(self);
    // The native texture found under the name is returned as its managed object.
    return material != nullptr ? ScriptingObjectOfObject(material->GetProceduralTexture(Name(name))) : nullptr;
}

void ProceduralMaterial_SetProceduralTexture(MonoObject* self, MonoString* name, MonoObject* texture)
{
    if (ProceduralMaterial* material = Self(self))
        material->SetProceduralTexture(Name(name), ScriptingObjectToObject<Texture2D>(texture));
}

MonoBoolean ProceduralMaterial_IsProceduralPropertyCached(MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = Self(self);
    // Asks about the cache mark of one property, which CacheProceduralProperty sets or removes by
    // the same name.
    return Bool(material != nullptr && material->IsProceduralPropertyCached(Name(name)));
}

void ProceduralMaterial_CacheProceduralProperty(MonoObject* self, MonoString* name, ScriptingBool value)
{
    if (ProceduralMaterial* material = Self(self))
        material->CacheProceduralProperty(Name(name), ScriptingBoolToBool(value));
}

void ProceduralMaterial_ClearCache(MonoObject* self)
{
    if (ProceduralMaterial* material = Self(self))
        material->ClearCache();
}

// The level derived from the size set, 4 without a cache.
int ProceduralMaterial_get_cacheSize(MonoObject* self)
{
    ProceduralMaterial* material = Self(self);
    // A missing material gives 0, which differs from the 4 that stands for no cache.
    return material != nullptr ? material->GetProceduralCacheSize() : 0;
}

// Takes a size, while the getter returns the level made from it, so reading the property back need
// not give the number that was set.
void ProceduralMaterial_set_cacheSize(MonoObject* self, int size)
{
    if (ProceduralMaterial* material = Self(self))
        material->SetProceduralCacheSize(size);
}

int ProceduralMaterial_get_animationUpdateRate(MonoObject* self)
{
    ProceduralMaterial* material = Self(self);
    return material != nullptr ? material->GetAnimationUpdateRate() : 0;
}

void ProceduralMaterial_set_animationUpdateRate(MonoObject* self, int rate)
{
    if (ProceduralMaterial* material = Self(self))
        material->SetAnimationUpdateRate(rate);
}

void ProceduralMaterial_RebuildTextures(MonoObject* self)
{
    if (ProceduralMaterial* material = Self(self))
        material->RebuildTextures();
}

void ProceduralMaterial_RebuildTexturesImmediately(MonoObject* self)
{
    if (ProceduralMaterial* material = Self(self))
        material->RebuildTexturesImmediately();
}

MonoBoolean ProceduralMaterial_get_isProcessing(MonoObject* self)
{
    ProceduralMaterial* material = Self(self);
    SubstanceSystem* system = GetSubstanceSystem();
    // Processing is known to the system, not to the material. Without a system nothing can be in
    // progress, and the answer is false.
    return Bool(material != nullptr && system != nullptr && system->IsProcessing(material));
}

// Takes no object: the queue belongs to the system, so this clears the waiting work of all
// materials, not of a single one.
void ProceduralMaterial_StopRebuilds()
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->ClearProcessingQueue();
}

// Bit 2 of the flags, or any loading behaviour but doing nothing.
MonoBoolean ProceduralMaterial_get_isLoadTimeGenerated(MonoObject* self)
{
    ProceduralMaterial* material = Self(self);
    // Either condition is enough. A material that does nothing on loading still answers true while
    // its animated flag is set.
    return Bool(material != nullptr && ((material->GetFlags() & kProceduralFlagAnimated) != 0
        || material->GetLoadingBehavior() != kProceduralLoadingNothing));
}

void ProceduralMaterial_set_isLoadTimeGenerated(MonoObject* self, ScriptingBool generated)
{
    // Writes the loading behaviour alone and leaves the flags as they are, so after setting false
    // the getter still gives true for a material with the animated flag. Setting true replaces
    // whichever behaviour was chosen before with generating.
    if (ProceduralMaterial* material = Self(self))
        material->SetLoadingBehavior(ScriptingBoolToBool(generated) ? kProceduralLoadingGenerate : kProceduralLoadingNothing);
}

int ProceduralMaterial_get_loadingBehavior(MonoObject* self)
{
    ProceduralMaterial* material = Self(self);
    return material != nullptr ? material->GetLoadingBehavior() : 0;
}

MonoBoolean ProceduralMaterial_get_isSupported()
{
    // A constant: it needs neither a material nor a running system.
    return 1;
}

// A setting of the whole system, shared by all materials, hence no object parameter. Without a
// system it reads as 0, and setting it has no effect.
int ProceduralMaterial_get_substanceProcessorUsage()
{
    SubstanceSystem* system = GetSubstanceSystem();
    return system != nullptr ? system->GetProcessorUsage() : 0;
}

// Half and all of the processor raise the worker's priority.
void ProceduralMaterial_set_substanceProcessorUsage(int usage)
{
    if (SubstanceSystem* system = GetSubstanceSystem())
        system->SetProcessorUsage(usage);
}

MonoString* ProceduralMaterial_get_preset(MonoObject* self)
{
    ProceduralMaterial* material = Self(self);
    // Without a material the script gets a null string, not an empty one.
    return material != nullptr ? CreateScriptingStringFromStdString(material->GetPresetString()) : nullptr;
}

// A malformed preset changes nothing.
void ProceduralMaterial_set_preset(MonoObject* self, MonoString* preset)
{
    if (ProceduralMaterial* material = Self(self))
        material->SetPresetString(ScriptingStringToStdString(preset));
}

MonoArray* ProceduralMaterial_GetGeneratedTextures(MonoObject* self)
{
    ProceduralMaterial* material = Self(self);
    if (material == nullptr)
        return nullptr;
    const std::vector<ProceduralTexture*>& textures = material->GetTextures();
    // A vector of derived pointers cannot be viewed as a vector of Object pointers, so each
    // pointer is converted into a second one. The managed array is typed as Texture, the base
    // class, and its elements keep the material's order.
    std::vector<Object*> objects(textures.begin(), textures.end());
    return ObjectsToScriptingArray(ClassIDToScriptingClass(Texture::GetClassIDStatic()), objects.data(), objects.size());
}

MonoObject* ProceduralMaterial_GetGeneratedTexture(MonoObject* self, MonoString* name)
{
    ProceduralMaterial* material = Self(self);
    // Looks the texture up by its name, where GetGeneratedTextures returns the full list.
    return material != nullptr ? ScriptingObjectOfObject(material->GetGeneratedTexture(Name(name))) : nullptr;
}

MonoBoolean ProceduralMaterial_get_isReadable(MonoObject* self)
{
    ProceduralMaterial* material = Self(self);
    return Bool(material != nullptr && material->IsReadable());
}

// Only the readable bit changes.
void ProceduralMaterial_set_isReadable(MonoObject* self, ScriptingBool readable)
{
    ProceduralMaterial* material = Self(self);
    if (material == nullptr)
        return;
    // Sets or clears the single flag, so that the animated flag and others stored with it survive.
    if (ScriptingBoolToBool(readable))
        material->AddFlags(kProceduralFlagReadable);
    else
        material->ClearFlags(kProceduralFlagReadable);
}

int ProceduralTexture_GetProceduralOutputType(MonoObject* self)
{
    ProceduralTexture* texture = Output(self);
    // A missing texture gives 0, a plain number that carries no error of its own.
    return texture != nullptr ? texture->GetType() : 0;
}

MonoObject* ProceduralTexture_GetProceduralMaterial(MonoObject* self)
{
    ProceduralTexture* texture = Output(self);
    // The way back from a generated texture to the material that owns its settings.
    return texture != nullptr ? ScriptingObjectOfObject(texture->GetSubstanceMaterial()) : nullptr;
}

MonoBoolean ProceduralTexture_HasBeenGenerated(MonoObject* self)
{
    ProceduralTexture* texture = Output(self);
    return Bool(texture != nullptr && texture->HasBeenGenerated());
}

// max(1, width) x max(1, height) colours, filled from the kept pixels of the block that fit in
// the array; zeros with the texture's warning when it keeps none.
MonoArray* ProceduralTexture_GetPixels32(MonoObject* self, int x, int y, int blockWidth, int blockHeight)
{
    ProceduralTexture* texture = Output(self);
    MonoClass* color32 = EngineValueClass(GetCommonScriptingClasses().color32, "Color32");
    if (texture == nullptr || color32 == nullptr)
        return nullptr;
    // Sizes below 1 are raised to 1, so a block of -5 x 0 becomes 1 x 1 and the array has at least
    // one element to point at. The position x, y is passed on unchanged.
    const int width = std::max(1, blockWidth), height = std::max(1, blockHeight);
    // Multiplied in 64 bits: 65536 x 65536 is 4294967296, which would wrap to 0 in 32 bits and
    // give an array far too small for the block.
    const uint64_t count = uint64_t(width) * uint64_t(height);
    MonoArray* pixels = mono_array_new(mono_domain_get(), color32, uintptr_t(count));
    if (pixels == nullptr)
        return nullptr;
    ColorRGBA32* out = reinterpret_cast<ColorRGBA32*>(mono_array_addr_with_size(pixels, sizeof(ColorRGBA32), 0));
    // The last argument tells the texture how many colours the array can take. It is an int, so
    // larger counts are cut to 2147483647; a plain conversion of 4294967296 would have given 0.
    texture->GetPixels32(x, y, width, height, out, int(std::min<uint64_t>(count, uint64_t(INT32_MAX))));
    return pixels;
}

bool RegisterProceduralMaterialBindings()
{
    // Keys must match the managed declarations exactly. The function types are lost in the casts,
    // so parameters have to be kept in step by hand; StopRebuilds, get_isSupported and the two
    // processor usage calls take no object and so belong to static managed methods.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.ProceduralMaterial::GetProceduralPropertyDescriptions", (const void*)&ProceduralMaterial_GetProceduralPropertyDescriptions },
        { "KestoEngine.ProceduralMaterial::HasProceduralProperty", (const void*)&ProceduralMaterial_HasProceduralProperty },
        { "KestoEngine.ProceduralMaterial::GetProceduralBoolean", (const void*)&ProceduralMaterial_GetProceduralBoolean },
        { "KestoEngine.ProceduralMaterial::SetProceduralBoolean", (const void*)&ProceduralMaterial_SetProceduralBoolean },
        { "KestoEngine.ProceduralMaterial::GetProceduralFloat", (const void*)&ProceduralMaterial_GetProceduralFloat },
        { "KestoEngine.ProceduralMaterial::SetProceduralFloat", (const void*)&ProceduralMaterial_SetProceduralFloat },
        { "KestoEngine.ProceduralMaterial::GetProceduralVector", (const void*)&ProceduralMaterial_GetProceduralVector },
        { "KestoEngine.ProceduralMaterial::INTERNAL_CALL_SetProceduralVector", (const void*)&ProceduralMaterial_INTERNAL_CALL_SetProceduralVector },
        { "KestoEngine.ProceduralMaterial::GetProceduralColor", (const void*)&ProceduralMaterial_GetProceduralColor },
        { "KestoEngine.ProceduralMaterial::INTERNAL_CALL_SetProceduralColor", (const void*)&ProceduralMaterial_INTERNAL_CALL_SetProceduralColor },
        { "KestoEngine.ProceduralMaterial::GetProceduralEnum", (const void*)&ProceduralMaterial_GetProceduralEnum },
        { "KestoEngine.ProceduralMaterial::SetProceduralEnum", (const void*)&ProceduralMaterial_SetProceduralEnum },
        { "KestoEngine.ProceduralMaterial::GetProceduralTexture", (const void*)&ProceduralMaterial_GetProceduralTexture },
        { "KestoEngine.ProceduralMaterial::SetProceduralTexture", (const void*)&ProceduralMaterial_SetProceduralTexture },
        { "KestoEngine.ProceduralMaterial::IsProceduralPropertyCached", (const void*)&ProceduralMaterial_IsProceduralPropertyCached },
        { "KestoEngine.ProceduralMaterial::CacheProceduralProperty", (const void*)&ProceduralMaterial_CacheProceduralProperty },
        { "KestoEngine.ProceduralMaterial::ClearCache", (const void*)&ProceduralMaterial_ClearCache },
        { "KestoEngine.ProceduralMaterial::get_cacheSize", (const void*)&ProceduralMaterial_get_cacheSize },
        { "KestoEngine.ProceduralMaterial::set_cacheSize", (const void*)&ProceduralMaterial_set_cacheSize },
        { "KestoEngine.ProceduralMaterial::get_animationUpdateRate", (const void*)&ProceduralMaterial_get_animationUpdateRate },
        { "KestoEngine.ProceduralMaterial::set_animationUpdateRate", (const void*)&ProceduralMaterial_set_animationUpdateRate },
        { "KestoEngine.ProceduralMaterial::RebuildTextures", (const void*)&ProceduralMaterial_RebuildTextures },
        { "KestoEngine.ProceduralMaterial::RebuildTexturesImmediately", (const void*)&ProceduralMaterial_RebuildTexturesImmediately },
        { "KestoEngine.ProceduralMaterial::get_isProcessing", (const void*)&ProceduralMaterial_get_isProcessing },
        { "KestoEngine.ProceduralMaterial::StopRebuilds", (const void*)&ProceduralMaterial_StopRebuilds },
        { "KestoEngine.ProceduralMaterial::get_isLoadTimeGenerated", (const void*)&ProceduralMaterial_get_isLoadTimeGenerated },
        { "KestoEngine.ProceduralMaterial::set_isLoadTimeGenerated", (const void*)&ProceduralMaterial_set_isLoadTimeGenerated },
        { "KestoEngine.ProceduralMaterial::get_loadingBehavior", (const void*)&ProceduralMaterial_get_loadingBehavior },
        { "KestoEngine.ProceduralMaterial::get_isSupported", (const void*)&ProceduralMaterial_get_isSupported },
        { "KestoEngine.ProceduralMaterial::get_substanceProcessorUsage", (const void*)&ProceduralMaterial_get_substanceProcessorUsage },
        { "KestoEngine.ProceduralMaterial::set_substanceProcessorUsage", (const void*)&ProceduralMaterial_set_substanceProcessorUsage },
        { "KestoEngine.ProceduralMaterial::get_preset", (const void*)&ProceduralMaterial_get_preset },
        { "KestoEngine.ProceduralMaterial::set_preset", (const void*)&ProceduralMaterial_set_preset },
        { "KestoEngine.ProceduralMaterial::GetGeneratedTextures", (const void*)&ProceduralMaterial_GetGeneratedTextures },
        { "KestoEngine.ProceduralMaterial::GetGeneratedTexture", (const void*)&ProceduralMaterial_GetGeneratedTexture },
        { "KestoEngine.ProceduralMaterial::get_isReadable", (const void*)&ProceduralMaterial_get_isReadable },
        { "KestoEngine.ProceduralMaterial::set_isReadable", (const void*)&ProceduralMaterial_set_isReadable },
        { "KestoEngine.ProceduralTexture::GetProceduralOutputType", (const void*)&ProceduralTexture_GetProceduralOutputType },
        { "KestoEngine.ProceduralTexture::GetProceduralMaterial", (const void*)&ProceduralTexture_GetProceduralMaterial },
        { "KestoEngine.ProceduralTexture::HasBeenGenerated", (const void*)&ProceduralTexture_HasBeenGenerated },
        { "KestoEngine.ProceduralTexture::GetPixels32", (const void*)&ProceduralTexture_GetPixels32 },
    };
    // The count comes from the array itself, so a new entry needs no other change here.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

// Only hands over the callback; the table is registered when that callback is run. Further calls
// find the flag set and do nothing.
void AddProceduralMaterialBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterProceduralMaterialBindings);
    }
}
