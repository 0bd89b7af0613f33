#include "Runtime/ExportGenerated/AssetBundleBindings.h"

#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"

static MonoObject* AssetBundle_CreateFromMemory(MonoArray* bytes)
{
    (void)bytes;
    return nullptr;
}

static MonoObject* AssetBundle_CreateFromFile(MonoString* path)
{
    (void)path;
    return nullptr;
}

static MonoObject* AssetBundle_get_mainAsset(MonoObject* self)
{
    (void)self;
    return nullptr;
}

static bool AssetBundle_Contains(MonoObject* self, MonoString* name)
{
    (void)self;
    (void)name;
    return false;
}

static MonoObject* AssetBundle_Load(MonoObject* self, MonoString* name, MonoReflectionType* type)
{
    (void)self;
    (void)name;
    if (type == nullptr)
        RaiseNullReferenceException("(null)");
    return nullptr;
}

static MonoObject* AssetBundle_LoadAsync(MonoObject* self, MonoString* name, MonoReflectionType* type)
{
    (void)self;
    (void)name;
    (void)type;
    return nullptr;
}

// An empty KestoEngine.Object[].
static MonoArray* AssetBundle_LoadAll(MonoObject* self, MonoReflectionType* type)
{
    if (type == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    MonoImage* image = mono_class_get_image(mono_object_get_class(self));
    MonoClass* objectClass = mono_class_from_name(image, "KestoEngine", "Object");
    if (objectClass == nullptr)
        return nullptr;
    return mono_array_new(mono_domain_get(), objectClass, 0);
}

static void AssetBundle_Unload(MonoObject* self, bool unloadAllLoadedObjects)
{
    (void)self;
    (void)unloadAllLoadedObjects;
}

static MonoObject* AssetBundleCreateRequest_get_assetBundle(MonoObject* self)
{
    (void)self;
    return nullptr;
}

static void AssetBundleCreateRequest_DisableCompatibilityChecks(MonoObject* self)
{
    (void)self;
}

bool RegisterAssetBundleBindings()
{
    struct Entry { const char* name; const void* function; };
    static const Entry kEntries[] = {
        { "KestoEngine.AssetBundle::CreateFromMemory", (const void*)&AssetBundle_CreateFromMemory },
        { "KestoEngine.AssetBundle::CreateFromFile", (const void*)&AssetBundle_CreateFromFile },
        { "KestoEngine.AssetBundle::get_mainAsset", (const void*)&AssetBundle_get_mainAsset },
        { "KestoEngine.AssetBundle::Contains", (const void*)&AssetBundle_Contains },
        { "KestoEngine.AssetBundle::Load", (const void*)&AssetBundle_Load },
        { "KestoEngine.AssetBundle::LoadAsync", (const void*)&AssetBundle_LoadAsync },
        { "KestoEngine.AssetBundle::LoadAll", (const void*)&AssetBundle_LoadAll },
        { "KestoEngine.AssetBundle::Unload", (const void*)&AssetBundle_Unload },
        { "KestoEngine.AssetBundleCreateRequest::get_assetBundle", (const void*)&AssetBundleCreateRequest_get_assetBundle },
        { "KestoEngine.AssetBundleCreateRequest::DisableCompatibilityChecks",
          (const void*)&AssetBundleCreateRequest_DisableCompatibilityChecks },
    };
    bool ok = true;
    for (const Entry& entry : kEntries)
        ok = RegisterInternalCall(entry.name, entry.function) && ok;
    return ok;
}
