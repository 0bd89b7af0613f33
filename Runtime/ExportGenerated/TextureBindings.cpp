#include "Runtime/ExportGenerated/TextureBindings.h"

#include <cstdint>
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"

namespace
{
// The engine object behind the wrapper; null (after raising) for null, destroyed or unbound ones.
// The caller returns at once on null.
template<class T>
T* Self(MonoObject* self)
{
    T* object = ScriptingObjectToObject<T>(self);
    if (object == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return object;
}

int Texture_Internal_GetWidth(MonoObject* texture)
{
    Texture* self = Self<Texture>(texture);
    return self != nullptr ? self->GetDataWidth() : 0;
}

int Texture_Internal_GetHeight(MonoObject* texture)
{
    Texture* self = Self<Texture>(texture);
    return self != nullptr ? self->GetDataHeight() : 0;
}

void Texture2D_Internal_Create(MonoObject* mono, int width, int height, int format, MonoBoolean mipmap,
    MonoBoolean linear, intptr_t nativeTex)
{
    if (mono == nullptr)
    {
        RaiseNullReferenceExceptionNoMessage();
        return;
    }
    Object* created = Object::CreateByClassID(Texture2D::GetClassIDStatic(), 0, kMemTexture, kRegisterNow);
    Texture2D* texture = created != nullptr && created->IsDerivedFrom(Texture2D::GetClassIDStatic())
        ? static_cast<Texture2D*>(created) : nullptr;
    if (texture == nullptr || !texture->InitTexture(width, height, format, mipmap ? Texture2D::kMipmapMask : 0, 1, nativeTex))
    {
        if (created != nullptr)
            DestroySingleObject(created);
        RaiseKestoException("Failed to create texture because of invalid parameters.");
        return;
    }
    texture->SetStoredColorSpace(linear ? 0 : 1);
    texture->AwakeAfterLoad(4);
    AttachScriptingObject(mono, texture);
}

int Texture2D_get_mipmapCount(MonoObject* texture)
{
    Texture2D* self = Self<Texture2D>(texture);
    return self != nullptr ? self->CountDataMipmaps() : 0;
}

int Texture2D_get_format(MonoObject* texture)
{
    Texture2D* self = Self<Texture2D>(texture);
    return self != nullptr ? self->GetTextureFormat() : 0;
}
} // namespace

bool RegisterTextureBindings()
{
    bool ok = RegisterInternalCall("KestoEngine.Texture::Internal_GetWidth", (const void*)&Texture_Internal_GetWidth);
    ok = RegisterInternalCall("KestoEngine.Texture::Internal_GetHeight", (const void*)&Texture_Internal_GetHeight) && ok;
    ok = RegisterInternalCall("KestoEngine.Texture2D::Internal_Create", (const void*)&Texture2D_Internal_Create) && ok;
    ok = RegisterInternalCall("KestoEngine.Texture2D::get_mipmapCount", (const void*)&Texture2D_get_mipmapCount) && ok;
    ok = RegisterInternalCall("KestoEngine.Texture2D::get_format", (const void*)&Texture2D_get_format) && ok;
    return ok;
}
