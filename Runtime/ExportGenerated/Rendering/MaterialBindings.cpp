/*
 * Implements the internal calls behind the managed Material class: creating materials, reading and
 * writing shader properties by name, choosing a pass and handling keywords. A call normally
 * resolves the managed object with Self, turns the property name into a FastPropertyName and
 * forwards to the native material. The creation calls work the other way round, making a native
 * material and attaching it to the managed object they were given. SetPass also records the shader
 * and channels it used for later drawing code. One setter has an extra raw entry that gives up
 * early instead of doing slow work.
 */
#include "Runtime/ExportGenerated/Rendering/MaterialBindings.h"

#include <algorithm>
#include <vector>
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/ExportGenerated/Rendering/LastMaterialPass.h"
#include "Runtime/ExportGenerated/Rendering/ShaderBindings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

using Kesto::Material;

namespace
{
// Turns a managed string into the id form that the material's property functions take. Callers use
// it inside the branch where the material has resolved, so a call on a missing material does not
// resolve the name at all.
FastPropertyName PropertyName(MonoString* name)
{
    return FastPropertyName(ScriptingStringToPropertyName(&name));
}

// Returns null when there is no usable native material, so each caller tests the result and falls
// back to doing nothing or to a neutral value.
Material* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<Material>(self);
}

MonoObject* Material_get_shader(MonoObject* self)
{
    Material* material = Self(self);
    if (material == nullptr)
        return nullptr;
    Shader* shader = material->GetShader();
    // A material without a shader reports the default shader, so scripts do not see null merely
    // because none is assigned. SetPass makes the same substitution when it records the shader.
    return ScriptingObjectOfObject(shader != nullptr ? shader : Shader::GetDefault());
}

void Material_set_shader(MonoObject* self, MonoObject* shader)
{
    // A null shader is passed through to SetShader, not filtered out here.
    if (Material* material = Self(self))
        material->SetShader(ScriptingObjectToObject<Shader>(shader));
}

void Material_INTERNAL_CALL_SetColor(MonoObject* self, MonoString* name, const ColorRGBA* color)
{
    if (Material* material = Self(self))
        material->SetColor(PropertyName(name), *color);
}

ColorRGBA Material_GetColor(MonoObject* self, MonoString* name)
{
    Material* material = Self(self);
    // With no material the result is all zeros, alpha included, which is transparent black and not
    // opaque black.
    return material != nullptr ? material->GetColor(PropertyName(name)) : ColorRGBA(0.0f, 0.0f, 0.0f, 0.0f);
}

void Material_SetTexture(MonoObject* self, MonoString* name, MonoObject* texture)
{
    if (Material* material = Self(self))
        material->SetTexture(PropertyName(name), ScriptingObjectToObject<Texture>(texture));
}

MonoObject* Material_GetTexture(MonoObject* self, MonoString* name)
{
    Material* material = Self(self);
    return material != nullptr ? ScriptingObjectOfObject(material->GetTexture(PropertyName(name))) : nullptr;
}

// The result goes through the out pointer, and only when the material resolves; otherwise the
// caller's vector keeps whatever it held. The scale getter below behaves the same way.
void Material_Internal_GetTextureOffset(MonoObject* self, MonoString* name, Vector2f* offset)
{
    if (Material* material = Self(self))
        *offset = material->GetTextureOffset(PropertyName(name));
}

void Material_Internal_GetTextureScale(MonoObject* self, MonoString* name, Vector2f* scale)
{
    if (Material* material = Self(self))
        *scale = material->GetTextureScale(PropertyName(name));
}

void Material_INTERNAL_CALL_SetTextureOffset(MonoObject* self, MonoString* name, const Vector2f* offset)
{
    if (Material* material = Self(self))
        material->SetTextureOffset(PropertyName(name), *offset);
}

void Material_INTERNAL_CALL_SetTextureScale(MonoObject* self, MonoString* name, const Vector2f* scale)
{
    if (Material* material = Self(self))
        material->SetTextureScale(PropertyName(name), *scale);
}

void Material_INTERNAL_CALL_SetMatrix(MonoObject* self, MonoString* name, const Matrix4x4f* matrix)
{
    if (Material* material = Self(self))
        material->SetMatrix(PropertyName(name), *matrix);
}

Matrix4x4f Material_GetMatrix(MonoObject* self, MonoString* name)
{
    Material* material = Self(self);
    // The fallback is the identity and not a zero matrix, so transforming with it leaves points
    // unchanged.
    return material != nullptr ? material->GetMatrix(PropertyName(name)) : Matrix4x4f::identity;
}

void Material_SetFloat(MonoObject* self, MonoString* name, float value)
{
    if (Material* material = Self(self))
        material->SetFloat(PropertyName(name), value);
}

// Raw call: writes at once when nothing can block, load or raise: a bound material whose sheet
// is built, whose shader is in memory (or which has none), and a name this thread resolved
// before. False leaves everything as it was and sends the caller to the full call.
MonoBoolean Material_INTERNAL_TrySetFloat(MonoObject* self, MonoString* name, float value)
{
    // Takes the object already bound to the wrapper, without the checked conversion the other
    // calls use, since raising from a raw call is not allowed. Every refusal below happens before
    // the write, so the caller can simply repeat the request through the full call.
    Material* material = BoundObjectOfScriptingObject<Material>(self);
    // A material whose property sheet is not built yet would need it built first, which is work
    // left to the full call.
    if (material == nullptr || material->GetPropertiesIfBuilt() == nullptr)
        return 0;
    // Reads the shader's instance id from the reference instead of following the reference,
    // because following it could trigger a load.
    const int32_t shader = material->GetShaderPPtr().GetInstanceID();
    // Id 0 means no shader is assigned and passes the test. A nonzero id must be found among the
    // objects in memory: with id 0 the lookup is skipped, while a nonzero id that finds nothing
    // returns 0.
    if (shader != 0 && Object::FindByInstanceID(shader) == nullptr)
        return 0;
    // Starts at an invalid id, so the test below rejects the name both when the lookup fails and
    // when it leaves a negative id.
    int id = -1;
    if (!FindResolvedScriptingPropertyName(name, id) || id < 0)
        return 0;
    // Builds the property name straight from the id, which avoids converting the managed string
    // again.
    material->SetFloat(FastPropertyName(id), value);
    return 1;
}

float Material_GetFloat(MonoObject* self, MonoString* name)
{
    Material* material = Self(self);
    return material != nullptr ? material->GetFloat(PropertyName(name)) : 0.0f;
}

void Material_SetBuffer(MonoObject* self, MonoString* name, MonoObject* buffer)
{
    // The managed buffer is reduced to its handle, and the material stores that integer under the
    // name, not a pointer to the buffer object.
    if (Material* material = Self(self))
        material->SetBuffer(PropertyName(name), int(ScriptingComputeBufferHandle(buffer)));
}

MonoBoolean Material_HasProperty(MonoObject* self, MonoString* name)
{
    Material* material = Self(self);
    // The && binds tighter than the conditional, so this reads as (material exists and has the
    // property) ? 1 : 0.
    return material != nullptr && material->HasProperty(PropertyName(name)) ? 1 : 0;
}

MonoString* Material_GetTag(MonoObject* self, MonoString* tag, ScriptingBool searchFallbacks, MonoString* defaultValue)
{
    Material* material = Self(self);
    if (material == nullptr)
        return nullptr;
    // The flag is inverted on the way in: the managed argument asks to search fallbacks, while the
    // native one has the opposite sense. searchFallbacks true is passed as false, and false as
    // true.
    return CreateScriptingStringFromStdString(material->GetTag(ScriptingStringToStdString(tag),
        !ScriptingBoolToBool(searchFallbacks), ScriptingStringToStdString(defaultValue)));
}

// Writes the blend of start and end into self. All three materials must resolve before Lerp runs,
// so if any of them is missing the target keeps its current values.
void Material_Lerp(MonoObject* self, MonoObject* start, MonoObject* end, float t)
{
    Material* material = Self(self);
    if (material == nullptr)
        return;
    Material* from = ScriptingObjectToObjectChecked<Material>(start);
    if (from == nullptr)
        return;
    Material* to = ScriptingObjectToObjectChecked<Material>(end);
    if (to == nullptr)
        return;
    material->Lerp(*from, *to, t);
}

int Material_get_passCount(MonoObject* self)
{
    Material* material = Self(self);
    return material != nullptr ? material->GetPassCount() : 0;
}

// Makes a pass current for drawing that follows. Returns 1 only when the native SetPass yields
// channel assignments; a bad index, a pass that should not be rendered and a null result all
// return 0.
MonoBoolean Material_SetPass(MonoObject* self, int pass)
{
    Material* material = Self(self);
    if (material == nullptr)
        return 0;
    const int count = material->GetPassCount();
    // Valid passes run from 0 to count - 1. With 3 passes, 2 is accepted while 3 and -1 are
    // reported; with none, every index is rejected.
    if (pass < 0 || pass >= count)
    {
        // Passing the instance id ties the logged error to this particular material.
        ErrorStringWithInstanceID(FormatString("Trying to access pass %d, but material '%s' subshader (0) has only %d valid passes.",
                                      pass, material->GetName(), count).c_str(),
            material->GetInstanceID());
        return 0;
    }
    // A refused pass is not logged here, and the last recorded pass stays as it was, because this
    // returns before RecordLastMaterialPass.
    if (!CheckShouldRenderPass(pass, *material))
        return 0;
    Shader* shader = material->GetShader();
    const ChannelAssigns* channels = material->SetPass(pass, 0);
    // Recorded even when channels is null, so the record always reflects the latest SetPass
    // attempt that got this far and not an earlier success. The default shader stands in for a
    // missing one, so the shader recorded comes from the same choice as get_shader.
    RecordLastMaterialPass(shader != nullptr ? shader : Shader::GetDefault(), channels);
    return channels != nullptr ? 1 : 0;
}

// Reads the actual queue, whereas the setter below writes the custom one; the two go through
// different material functions.
int Material_get_renderQueue(MonoObject* self)
{
    Material* material = Self(self);
    return material != nullptr ? material->GetActualRenderQueue() : 0;
}

void Material_set_renderQueue(MonoObject* self, int queue)
{
    if (Material* material = Self(self))
        material->SetCustomRenderQueue(queue);
}

// Builds a material from shader source text. Here self is the managed object waiting for its
// native half, so it is not resolved through Self but given to AttachScriptingObject. If creation
// returns null, nothing is attached.
void Material_Internal_CreateWithString(MonoObject* self, MonoString* contents)
{
    const EngineString source = ScriptingStringToStdString(contents);
    if (Material* material = Material::CreateMaterialFromSource(source.c_str(), 0))
        AttachScriptingObject(self, material);
}

void Material_Internal_CreateWithShader(MonoObject* self, MonoObject* shaderObject)
{
    Shader* shader = ScriptingObjectToObjectChecked<Shader>(shaderObject);
    // Creation takes the shader by reference, so a missing one must stop here; the managed object
    // is then left without a native material.
    if (shader == nullptr)
        return;
    if (Material* material = Material::CreateMaterial(*shader, 0))
        AttachScriptingObject(self, material);
}

void Material_Internal_CreateWithMaterial(MonoObject* self, MonoObject* sourceObject)
{
    Material* source = ScriptingObjectToObjectChecked<Material>(sourceObject);
    if (source == nullptr)
        return;
    // The copy is a new native material, and it is the copy, not the source, that gets attached to
    // self.
    if (Material* material = Material::CreateMaterialCopy(*source, 0))
        AttachScriptingObject(self, material);
}

void Material_CopyPropertiesFromMaterial(MonoObject* self, MonoObject* other)
{
    Material* material = Self(self);
    if (material == nullptr)
        return;
    // The unchecked conversion lets a null source come back as a plain null, so this function can
    // report it with its own message against the target material.
    Material* source = ScriptingObjectToObject<Material>(other);
    if (source == nullptr)
    {
        ErrorStringWithInstanceID("Trying to copy properties from null material.", material->GetInstanceID());
        return;
    }
    material->CopyPropertiesFromMaterial(*source);
}

MonoArray* Material_get_shaderKeywords(MonoObject* self)
{
    Material* material = Self(self);
    if (material == nullptr)
        return nullptr;
    const std::vector<EngineString>& keywords = material->GetShaderKeywords();
    // The keywords are copied from the material's std::vector because the array conversion takes a
    // dynamic_array. The copy uses the temporary allocator, as it is needed only until the managed
    // array has been made.
    dynamic_array<EngineString> names(kMemTempAlloc);
    for (const EngineString& keyword : keywords)
        names.push_back(keyword);
    return StringVectorToScriptingArray(names);
}

void Material_set_shaderKeywords(MonoObject* self, MonoArray* keywords)
{
    Material* material = Self(self);
    if (material == nullptr)
        return;
    std::vector<EngineString> names;
    // A null array counts as empty, so assigning null from a script hands SetShaderKeywords an
    // empty list instead of being ignored.
    const uintptr_t count = keywords != nullptr ? mono_array_length(keywords) : 0;
    for (uintptr_t i = 0; i < count; ++i)
        names.push_back(ScriptingStringToStdString(mono_array_get(keywords, MonoString*, i)));
    material->SetShaderKeywords(names);
}

bool RegisterMaterialBindings()
{
    // Names must match the managed declarations exactly, and the casts hide any signature mismatch
    // from the compiler. The managed name can differ from the function's: INTERNAL_SetFloat is
    // served by Material_SetFloat.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Material::get_shader", (const void*)&Material_get_shader },
        { "KestoEngine.Material::set_shader", (const void*)&Material_set_shader },
        { "KestoEngine.Material::INTERNAL_CALL_SetColor", (const void*)&Material_INTERNAL_CALL_SetColor },
        { "KestoEngine.Material::GetColor", (const void*)&Material_GetColor },
        { "KestoEngine.Material::SetTexture", (const void*)&Material_SetTexture },
        { "KestoEngine.Material::GetTexture", (const void*)&Material_GetTexture },
        { "KestoEngine.Material::Internal_GetTextureOffset", (const void*)&Material_Internal_GetTextureOffset },
        { "KestoEngine.Material::Internal_GetTextureScale", (const void*)&Material_Internal_GetTextureScale },
        { "KestoEngine.Material::INTERNAL_CALL_SetTextureOffset", (const void*)&Material_INTERNAL_CALL_SetTextureOffset },
        { "KestoEngine.Material::INTERNAL_CALL_SetTextureScale", (const void*)&Material_INTERNAL_CALL_SetTextureScale },
        { "KestoEngine.Material::INTERNAL_CALL_SetMatrix", (const void*)&Material_INTERNAL_CALL_SetMatrix },
        { "KestoEngine.Material::GetMatrix", (const void*)&Material_GetMatrix },
        { "KestoEngine.Material::INTERNAL_SetFloat", (const void*)&Material_SetFloat },
        { "KestoEngine.Material::GetFloat", (const void*)&Material_GetFloat },
        { "KestoEngine.Material::SetBuffer", (const void*)&Material_SetBuffer },
        { "KestoEngine.Material::HasProperty", (const void*)&Material_HasProperty },
        { "KestoEngine.Material::GetTag", (const void*)&Material_GetTag },
        { "KestoEngine.Material::Lerp", (const void*)&Material_Lerp },
        { "KestoEngine.Material::get_passCount", (const void*)&Material_get_passCount },
        { "KestoEngine.Material::SetPass", (const void*)&Material_SetPass },
        { "KestoEngine.Material::get_renderQueue", (const void*)&Material_get_renderQueue },
        { "KestoEngine.Material::set_renderQueue", (const void*)&Material_set_renderQueue },
        { "KestoEngine.Material::Internal_CreateWithString", (const void*)&Material_Internal_CreateWithString },
        { "KestoEngine.Material::Internal_CreateWithShader", (const void*)&Material_Internal_CreateWithShader },
        { "KestoEngine.Material::Internal_CreateWithMaterial", (const void*)&Material_Internal_CreateWithMaterial },
        { "KestoEngine.Material::CopyPropertiesFromMaterial", (const void*)&Material_CopyPropertiesFromMaterial },
        { "KestoEngine.Material::get_shaderKeywords", (const void*)&Material_get_shaderKeywords },
        { "KestoEngine.Material::set_shaderKeywords", (const void*)&Material_set_shaderKeywords },
    };
    // Kept apart from the table above because raw calls are registered through a different
    // function. Anything added here must keep to the limits stated at
    // Material_INTERNAL_TrySetFloat: no blocking, loading or raising.
    static const InternalCallEntry kRawEntries[] = {
        { "KestoEngine.Material::INTERNAL_TrySetFloat", (const void*)&Material_INTERNAL_TrySetFloat },
    };
    // The raw result is stored first so that both tables are always registered. If raw is false,
    // the line below still registers the ordinary entries and only then returns false; testing raw
    // first in the && would skip them.
    const bool raw = RegisterRawInternalCallEntries(kRawEntries, sizeof(kRawEntries) / sizeof(kRawEntries[0]));
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0])) && raw;
}
} // namespace

// Queues RegisterMaterialBindings on the first call only; later calls find the flag set and return
// without queuing it again.
void AddMaterialBindingsRegistration()
{
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterMaterialBindings);
    }
}
