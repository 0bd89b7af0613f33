/*
 * Implements the managed Shader class's internal calls and gives other bindings access to the
 * native buffer behind a managed ComputeBuffer. Calls on a shader object first convert it to its
 * native Shader, while the global setters turn a name into a property ID and write to the one
 * shared property sheet. The static functions become reachable from scripts through the table in
 * RegisterShaderBindings, which the start-up runs after AddShaderBindingsRegistration has queued
 * it.
 */
#include "Runtime/ExportGenerated/Rendering/ShaderBindings.h"

#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "External/shaderlang/Library/TexEnv.h"
#include "Runtime/Camera/ShaderWarmup.h"
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Shaders/ComputeBuffer.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Shared by both lookups below, so they resolve the same managed field.
NativeRecordFieldCache s_ComputeBufferField;
}

// Returns the address of the stored pointer, so a caller can replace the native buffer as well as
// read it.
void** GetScriptingComputeBufferSlot(MonoObject* buffer)
{
    return GetNativeRecordSlot(buffer, s_ComputeBufferField);
}

ComputeBuffer* GetScriptingComputeBuffer(MonoObject* buffer)
{
    return GetNativeRecord<ComputeBuffer>(buffer, s_ComputeBufferField);
}

// Uses 0 for no buffer, which lets callers pass the result on without a null check of their own.
uint32_t ScriptingComputeBufferHandle(MonoObject* buffer)
{
    ComputeBuffer* native = GetScriptingComputeBuffer(buffer);
    return native != nullptr ? native->GetHandle() : 0;
}

namespace
{
// The converter takes the address of the string reference, hence the & on the parameter. The
// number it returns is wrapped as the key type the property sheet expects.
FastPropertyName PropertyName(MonoString* name)
{
    return FastPropertyName(ScriptingStringToPropertyName(&name));
}

// May give null, so each setter tests the result before writing and otherwise does nothing.
ShaderLang::PropertySheet* GlobalSheet()
{
    return ShaderLang::GetGlobalProperties();
}

MonoObject* Shader_Find(MonoString* name)
{
    ScriptMapper* mapper = GetScriptMapperPtr();
    // Before the script mapper exists there is nothing to search, and the script gets null.
    return mapper != nullptr ? ScriptingObjectOfObject(mapper->FindShader(ScriptingStringToStdString(name))) : nullptr;
}

// Searches the built-in resources by type and name and does not go through the script mapper,
// unlike Shader_Find.
MonoObject* Shader_FindBuiltin(MonoString* name)
{
    const EngineString text = ScriptingStringToStdString(name);
    return ScriptingObjectOfObject(GetDefaultResourceTable().GetResource(Shader::GetClassIDStatic(), text.c_str()));
}

MonoBoolean Shader_get_isSupported(MonoObject* self)
{
    Shader* shader = ScriptingObjectToObjectChecked<Shader>(self);
    // A missing shader reads as unsupported. The result is written out as 1 or 0 because
    // MonoBoolean is a byte-sized number and not a C++ bool.
    return shader != nullptr && shader->IsSupported() ? 1 : 0;
}

void Shader_EnableKeyword(MonoString* keyword)
{
    const EngineString name = ScriptingStringToStdString(keyword);
    // Keywords are switched by index in one global set, so the name is translated first. Enable
    // and disable use the same translation and so reach the same entry.
    GlobalShaderKeywords().Enable(GetShaderKeywordIndex(name.c_str()));
}

void Shader_DisableKeyword(MonoString* keyword)
{
    const EngineString name = ScriptingStringToStdString(keyword);
    GlobalShaderKeywords().Disable(GetShaderKeywordIndex(name.c_str()));
}

int Shader_get_maximumLOD(MonoObject* self)
{
    Shader* shader = ScriptingObjectToObjectChecked<Shader>(self);
    return shader != nullptr ? shader->GetMaximumLOD() : 0;
}

void Shader_set_maximumLOD(MonoObject* self, int lod)
{
    if (Shader* shader = ScriptingObjectToObjectChecked<Shader>(self))
        shader->SetMaximumLOD(lod);
}

// The global limit belongs to the class, so this pair takes no object and needs no null check.
int Shader_get_globalMaximumLOD() { return Shader::GetGlobalMaximumLOD(); }
void Shader_set_globalMaximumLOD(int lod) { Shader::SetGlobalMaximumLOD(lod); }

int Shader_get_renderQueue(MonoObject* self)
{
    Shader* shader = ScriptingObjectToObjectChecked<Shader>(self);
    return shader != nullptr ? shader->GetRenderQueue() : 0;
}

// The colour arrives by pointer, as structs do in the INTERNAL_CALL form. Its channels go
// unchanged into x, y, z and w, so (1, 0.5, 0, 1) is stored as exactly that vector.
void Shader_INTERNAL_CALL_SetGlobalColor(MonoString* name, const ColorRGBA* color)
{
    if (ShaderLang::PropertySheet* sheet = GlobalSheet())
        sheet->SetVector(PropertyName(name), Vector4f(color->r, color->g, color->b, color->a));
}

void Shader_SetGlobalFloat(MonoString* name, float value)
{
    if (ShaderLang::PropertySheet* sheet = GlobalSheet())
        sheet->SetFloat(PropertyName(name), value);
}

// The texture is required: null raises.
void Shader_SetGlobalTexture(MonoString* name, MonoObject* texture)
{
    // The conversion comes before the sheet test, so a null texture is reported even when there is
    // no sheet.
    Texture* value = ScriptingObjectToObjectChecked<Texture>(texture);
    if (value == nullptr)
        return;
    if (ShaderLang::PropertySheet* sheet = GlobalSheet())
        sheet->SetTexture(PropertyName(name), value);
}

void Shader_INTERNAL_CALL_SetGlobalMatrix(MonoString* name, const Matrix4x4f* matrix)
{
    // 16 is the number of floats, passed in the matrix's own memory order, column by column.
    if (ShaderLang::PropertySheet* sheet = GlobalSheet())
        sheet->SetMatrix(PropertyName(name), 16, matrix->m_Data);
}

void Shader_SetGlobalTexGenMode(MonoString* name, int mode)
{
    ShaderLang::PropertySheet* sheet = GlobalSheet();
    if (sheet == nullptr)
        return;
    // The mode belongs to a texture entry, so nothing changes when the sheet gives none for this
    // name.
    if (ShaderLang::TexEnv* entry = sheet->GetTexEnv(PropertyName(name)))
        entry->SetTexGen(TexGenMode(mode));
}

void Shader_SetGlobalTextureMatrixName(MonoString* name, MonoString* matrixName)
{
    // Both names are checked before anything is looked up, so a bad second name leaves the entry
    // untouched. The null test must come first, as the length is read from the string object.
    if (name == nullptr || mono_string_length(name) == 0)
    {
        ErrorString("SetGlobalTextureMatrixName: Invalid empty propertyName");
        return;
    }
    if (matrixName == nullptr || mono_string_length(matrixName) == 0)
    {
        ErrorString("SetGlobalTextureMatrixName: Invalid empty matrixName");
        return;
    }
    ShaderLang::PropertySheet* sheet = GlobalSheet();
    // A missing sheet and a missing entry both end as null here and share one exit.
    ShaderLang::TexEnv* entry = sheet != nullptr ? sheet->GetTexEnv(PropertyName(name)) : nullptr;
    if (entry == nullptr)
        return;
    // The entry stores the bare property number, so the index is taken out of the wrapper.
    entry->SetMatrixName(PropertyName(matrixName).index);
    // The entry now refers to a named matrix, so it can no longer be treated as having the
    // identity.
    entry->SetIdentity(false);
}

void Shader_SetGlobalBuffer(MonoString* name, MonoObject* buffer)
{
    // A null buffer gives handle 0, which is still written and so replaces an earlier binding.
    if (ShaderLang::PropertySheet* sheet = GlobalSheet())
        sheet->SetBuffer(PropertyName(name), int(ScriptingComputeBufferHandle(buffer)));
}

int Shader_PropertyToID(MonoString* name)
{
    // Uses the same conversion as PropertyName, so an ID fetched by a script equals the one the
    // setters here derive from that name.
    return ScriptingStringToPropertyName(&name);
}

void Shader_WarmupAllShaders()
{
    WarmupAllShaders();
}

bool RegisterShaderBindings()
{
    // Each name must match the managed namespace, class and method exactly. The cast to const
    // void* drops the signature, so the compiler cannot notice when a function's parameters differ
    // from the managed declaration.
    static const InternalCallEntry kEntries[] = {
        { "KestoEngine.Shader::Find", (const void*)&Shader_Find },
        { "KestoEngine.Shader::FindBuiltin", (const void*)&Shader_FindBuiltin },
        { "KestoEngine.Shader::get_isSupported", (const void*)&Shader_get_isSupported },
        { "KestoEngine.Shader::EnableKeyword", (const void*)&Shader_EnableKeyword },
        { "KestoEngine.Shader::DisableKeyword", (const void*)&Shader_DisableKeyword },
        { "KestoEngine.Shader::get_maximumLOD", (const void*)&Shader_get_maximumLOD },
        { "KestoEngine.Shader::set_maximumLOD", (const void*)&Shader_set_maximumLOD },
        { "KestoEngine.Shader::get_globalMaximumLOD", (const void*)&Shader_get_globalMaximumLOD },
        { "KestoEngine.Shader::set_globalMaximumLOD", (const void*)&Shader_set_globalMaximumLOD },
        { "KestoEngine.Shader::get_renderQueue", (const void*)&Shader_get_renderQueue },
        { "KestoEngine.Shader::INTERNAL_CALL_SetGlobalColor", (const void*)&Shader_INTERNAL_CALL_SetGlobalColor },
        { "KestoEngine.Shader::SetGlobalFloat", (const void*)&Shader_SetGlobalFloat },
        { "KestoEngine.Shader::SetGlobalTexture", (const void*)&Shader_SetGlobalTexture },
        { "KestoEngine.Shader::INTERNAL_CALL_SetGlobalMatrix", (const void*)&Shader_INTERNAL_CALL_SetGlobalMatrix },
        { "KestoEngine.Shader::SetGlobalTexGenMode", (const void*)&Shader_SetGlobalTexGenMode },
        { "KestoEngine.Shader::SetGlobalTextureMatrixName", (const void*)&Shader_SetGlobalTextureMatrixName },
        { "KestoEngine.Shader::SetGlobalBuffer", (const void*)&Shader_SetGlobalBuffer },
        { "KestoEngine.Shader::PropertyToID", (const void*)&Shader_PropertyToID },
        { "KestoEngine.Shader::WarmupAllShaders", (const void*)&Shader_WarmupAllShaders },
    };
    // The count comes from the array itself, so a new row needs no other change.
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
} // namespace

void AddShaderBindingsRegistration()
{
    // The flag lives across calls, so calling this again does not queue the registration twice.
    static bool s_Added = false;
    if (!s_Added)
    {
        s_Added = true;
        AddInternalCallRegistration(RegisterShaderBindings);
    }
}
