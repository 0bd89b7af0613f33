#include "Runtime/ExportGenerated/AssetBundleBindings.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/ExportGenerated/AsyncOperationBindings.h"
#include "Runtime/ExportGenerated/ObjectBindings.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/AssetBundleCreateRequest.h"
#include "Runtime/Misc/AssetBundleLoading.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingWrappers.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
AssetBundle* Self(MonoObject* self)
{
    return ScriptingObjectToObjectChecked<AssetBundle>(self);
}

EngineString LowerCaseName(MonoString* name)
{
    EngineString lower = ScriptingStringToStdString(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

MonoClass* ClassOfType(MonoReflectionType* type)
{
    return mono_class_from_mono_type(mono_reflection_type_get_type(type));
}

MonoClass* EngineClass(ScriptingClassPtr common, const char* name)
{
    if (common != nullptr)
        return common;
    MonoManager* manager = GetMonoManagerPtr();
    return manager != nullptr ? manager->GetEngineClass(name, true) : nullptr;
}

// The entry's asset when its wrapper is of the type; else, for a game object, its first
// component of the type; with both set, the asset and the component each count.
void MatchesOfEntry(const AssetInfo& info, AssetBundle& bundle, MonoClass* klass, MonoReflectionType* type, bool both,
    dynamic_array<MonoObject*>& out)
{
    Object* asset = info.asset;
    if (asset == nullptr)
        return;
    MonoObject* wrapper = ScriptingObjectOfObject(asset);
    bool taken = false;
    if (wrapper != nullptr)
    {
        MonoClass* wrapperClass = mono_object_get_class(wrapper);
        if (wrapperClass == klass || ScriptingClassIsSubclassOf(wrapperClass, klass))
        {
            bundle.LoadPreloadSlice(info.preloadIndex, info.preloadSize);
            out.push_back(wrapper);
            taken = true;
        }
    }
    if ((taken && !both) || !asset->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()))
        return;
    if (MonoObject* component = GetComponentByScriptingType(*static_cast<Kesto::GameObject*>(asset), type))
    {
        bundle.LoadPreloadSlice(info.preloadIndex, info.preloadSize);
        out.push_back(component);
    }
}

MonoObject* AssetBundle_CreateFromMemory(MonoArray* bytes)
{
    if (bytes == nullptr)
        return nullptr;
    size_t length = 0;
    const void* data = ValueArrayElements(bytes, 1, &length);
    AssetBundleCreateRequest* request =
        KESTO_NEW(AssetBundleCreateRequest, kMemFile)(static_cast<const uint8_t*>(data), length);
    return CreateScriptingAsyncOperationOfClass(request,
        EngineClass(GetCommonScriptingClasses().assetBundleCreateRequest, "AssetBundleCreateRequest"));
}

MonoObject* AssetBundle_CreateFromFile(MonoString* path)
{
    return ScriptingObjectOfObject(LoadAssetBundleFromFile(ScriptingStringToStdString(path)));
}

MonoObject* AssetBundle_get_mainAsset(MonoObject* self)
{
    AssetBundle* bundle = Self(self);
    return bundle != nullptr ? ScriptingObjectOfObject(bundle->GetMainAsset()) : nullptr;
}

MonoBoolean AssetBundle_Contains(MonoObject* self, MonoString* name)
{
    AssetBundle* bundle = Self(self);
    return bundle != nullptr && bundle->Contains(LowerCaseName(name)) ? 1 : 0;
}

MonoObject* AssetBundle_Load(MonoObject* self, MonoString* name, MonoReflectionType* type)
{
    if (type == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    AssetBundle* bundle = Self(self);
    MonoClass* klass = bundle != nullptr ? ClassOfType(type) : nullptr;
    if (klass == nullptr)
        return nullptr;
    AssetBundle::range range = bundle->GetPathRange(LowerCaseName(name));
    // Copied first: loading an asset may load more objects, never the container itself.
    dynamic_array<AssetInfo> entries(kMemTempAlloc);
    for (AssetBundle::iterator i = range.first; i != range.second; ++i)
        entries.push_back(i->second);
    dynamic_array<MonoObject*> found(kMemTempAlloc);
    for (const AssetInfo& entry : entries)
    {
        MatchesOfEntry(entry, *bundle, klass, type, false, found);
        if (!found.empty())
            return found[0];
    }
    return nullptr;
}

MonoObject* AssetBundle_LoadAsync(MonoObject* self, MonoString* name, MonoReflectionType* type)
{
    AssetBundle* bundle = Self(self);
    if (bundle == nullptr)
        return nullptr;
    MonoClass* klass = EngineClass(GetCommonScriptingClasses().assetBundleRequest, "AssetBundleRequest");
    MonoObject* request = CreateScriptingAsyncOperationOfClass(QueueAssetBundleAssetLoad(*bundle, LowerCaseName(name)), klass);
    if (request == nullptr)
        return nullptr;
    MonoClassField* bundleField = mono_class_get_field_from_name(klass, "bundle");
    MonoClassField* pathField = mono_class_get_field_from_name(klass, "path");
    MonoClassField* typeField = mono_class_get_field_from_name(klass, "type");
    if (bundleField != nullptr)
        mono_field_set_value(request, bundleField, &self);
    if (pathField != nullptr)
        mono_field_set_value(request, pathField, &name);
    if (typeField != nullptr)
        mono_field_set_value(request, typeField, &type);
    return request;
}

MonoArray* AssetBundle_LoadAll(MonoObject* self, MonoReflectionType* type)
{
    if (type == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    AssetBundle* bundle = Self(self);
    MonoClass* klass = bundle != nullptr ? ClassOfType(type) : nullptr;
    MonoClass* objectClass = ClassIDToScriptingClass(0);
    if (klass == nullptr || objectClass == nullptr)
        return nullptr;
    dynamic_array<AssetInfo> entries(kMemTempAlloc);
    AssetBundle::range all = bundle->GetAll();
    for (AssetBundle::iterator i = all.first; i != all.second; ++i)
        entries.push_back(i->second);
    dynamic_array<MonoObject*> found(kMemTempAlloc);
    for (const AssetInfo& entry : entries)
        MatchesOfEntry(entry, *bundle, klass, type, true, found);
    MonoArray* array = mono_array_new(mono_domain_get(), objectClass, found.size());
    for (size_t i = 0; array != nullptr && i < found.size(); ++i)
        mono_array_setref(array, i, found[i]);
    return array;
}

void AssetBundle_Unload(MonoObject* self, ScriptingBool unloadAllLoadedObjects)
{
    if (AssetBundle* bundle = Self(self))
        UnloadAssetBundle(bundle, ScriptingBoolToBool(unloadAllLoadedObjects));
}

// A request made without its native operation raises like a missing receiver.
AssetBundleCreateRequest* Request(MonoObject* self)
{
    AssetBundleCreateRequest* request = static_cast<AssetBundleCreateRequest*>(GetAsyncOperationOfScriptingObject(self));
    if (request == nullptr)
        RaiseNullReferenceExceptionNoMessage();
    return request;
}

MonoObject* AssetBundleCreateRequest_get_assetBundle(MonoObject* self)
{
    AssetBundleCreateRequest* request = Request(self);
    return request != nullptr ? ScriptingObjectOfObject(request->GetAssetBundle()) : nullptr;
}

void AssetBundleCreateRequest_DisableCompatibilityChecks(MonoObject* self)
{
    if (AssetBundleCreateRequest* request = Request(self))
        request->DisableCompatibilityChecks();
}
} // namespace

bool RegisterAssetBundleBindings()
{
    static const InternalCallEntry kEntries[] = {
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
    return RegisterInternalCallEntries(kEntries, sizeof(kEntries) / sizeof(kEntries[0]));
}
