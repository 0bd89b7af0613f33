/*
 * Implements the managed Resources calls on top of the resource manager's map from lower-case
 * paths to object references. Load takes the entries of exactly one path and LoadAll filters the
 * whole map by folder; both then pass each reference to ResourceAsType, which loads it and decides
 * whether it fits the requested type. The unloading calls work on live objects instead: one
 * deletes a single asset, the other queues a sweep and returns a managed handle for it.
 * RegisterResourcesBindings ties the functions to their managed names.
 */
#include "Runtime/ExportGenerated/ResourcesBindings.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/ResourceManager.h"
#include "Runtime/Misc/UnloadUnusedAssetsOperation.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Mono/ScriptingExceptionRaisers.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingObjectQueries.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/ScriptingWrappers.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/dynamic_array.h"

// Compares the query with the start of the entry, folding A to Z on both sides, then looks at what
// follows the prefix. Neither string needs a terminating zero.
bool ResourcePathMatchesFolder(const char* entry, size_t entryLength, const char* query, size_t queryLength)
{
    // A shorter entry can't contain the query: "enemies" (7) fails for "enemies/" (8).
    if (entryLength < queryLength)
        return false;
    for (size_t i = 0; i < queryLength; ++i)
    {
        char a = entry[i], b = query[i];
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = char(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    // The prefix must end at a folder border. For "enemies", the entry "enemies/orc" has '/' at
    // index 7 and passes, while "enemiesold" has 'o' there and fails. The order of the tests
    // matters: equal lengths are settled before entry[queryLength] is read, and an empty query
    // before query[queryLength - 1].
    return entryLength == queryLength || queryLength == 0 || entry[queryLength] == '/' || query[queryLength - 1] == '/';
}

namespace
{
// Folds ASCII letters only; other bytes, such as those of multi-byte UTF-8 characters, stay as
// they are.
EngineString LowerCasePath(MonoString* path)
{
    EngineString lower = ScriptingStringToStdString(path);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

// The loaded object of an entry as the requested type: its wrapper when it is of the class, else a
// game object's component of the type; null otherwise.
MonoObject* ResourceAsType(const PPtr<Object>& entry, MonoClass* klass, MonoReflectionType* type)
{
    // Turning the reference into a pointer loads the object if needed; null means that it couldn't
    // be loaded, and the callers skip the entry.
    Object* object = entry;
    if (object == nullptr)
        return nullptr;
    // Done before the type is known to fit, so an entry that is rejected below has had its
    // dependencies preloaded too.
    if (ResourceManager* resources = GetResourceManagerPtr())
        resources->PreloadDependencies(object->GetInstanceID());
    MonoObject* wrapper = ScriptingObjectOfObject(object);
    if (wrapper == nullptr)
        return nullptr;
    MonoClass* wrapperClass = mono_object_get_class(wrapper);
    if (wrapperClass == klass || ScriptingClassIsSubclassOf(wrapperClass, klass))
        return wrapper;
    // Lets a script ask for a component type and get it from a prefab's game object. The cast is
    // valid only after this class check.
    if (object->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()))
        return GetComponentByScriptingType(*static_cast<Kesto::GameObject*>(object), type);
    return nullptr;
}

MonoClass* ClassOfType(MonoReflectionType* type)
{
    return mono_class_from_mono_type(mono_reflection_type_get_type(type));
}

MonoArray* Resources_FindObjectsOfTypeAll(MonoReflectionType* type)
{
    return FindAllObjectsOfType(type, 2);
}

// Returns the first entry of the exact path that fits. If a game object and two textures share
// "textures/hero", asking for a texture passes over the game object and gives the first texture.
MonoObject* Resources_Load(MonoString* path, MonoReflectionType* type)
{
    if (type == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    MonoClass* klass = ClassOfType(type);
    ResourceManager* resources = GetResourceManagerPtr();
    if (klass == nullptr || resources == nullptr)
        return nullptr;
    ResourceManager::range range = resources->GetPathRange(LowerCasePath(path));
    // Copied first: loading an entry may load more objects, never the container itself.
    dynamic_array<PPtr<Object> > entries(kMemTempAlloc);
    for (ResourceManager::iterator i = range.first; i != range.second; ++i)
        entries.push_back(i->second);
    for (const PPtr<Object>& entry : entries)
        if (MonoObject* found = ResourceAsType(entry, klass, type))
            return found;
    return nullptr;
}

// Unlike Load, this scans every entry, so its cost grows with the whole container. An object
// listed under two matching paths appears twice in the result.
MonoArray* Resources_LoadAll(MonoString* path, MonoReflectionType* type)
{
    if (type == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    MonoClass* klass = ClassOfType(type);
    // The array's element class is the base engine object whatever type was asked for.
    MonoClass* objectClass = ClassIDToScriptingClass(0);
    if (klass == nullptr || objectClass == nullptr)
        return nullptr;
    const EngineString query = LowerCasePath(path);
    dynamic_array<PPtr<Object> > entries(kMemTempAlloc);
    if (ResourceManager* resources = GetResourceManagerPtr())
    {
        ResourceManager::range all = resources->GetAll();
        for (ResourceManager::iterator i = all.first; i != all.second; ++i)
            if (ResourcePathMatchesFolder(i->first.data(), i->first.size(), query.data(), query.size()))
                entries.push_back(i->second);
    }
    dynamic_array<MonoObject*> found(kMemTempAlloc);
    for (const PPtr<Object>& entry : entries)
        if (MonoObject* match = ResourceAsType(entry, klass, type))
            found.push_back(match);
    // Created after the matching so that its length is exact; no match gives an empty array, not
    // null.
    MonoArray* array = mono_array_new(mono_domain_get(), objectClass, found.size());
    for (size_t i = 0; i < found.size(); ++i)
        mono_array_setref(array, i, found[i]);
    return array;
}

MonoObject* Resources_GetBuiltinResource(MonoReflectionType* type, MonoString* path)
{
    if (type == nullptr)
    {
        RaiseNullReferenceException("(null)");
        return nullptr;
    }
    return GetBuiltinResource(type, path);
}

// Yields null for every path and type; both arguments are ignored.
MonoObject* Resources_LoadAssetAtPath(MonoString*, MonoReflectionType*)
{
    return nullptr;
}

// Deletes the object in memory but keeps its file mapping, so that a later reference loads it
// again. Game objects and components are refused: deleting one would leave its hierarchy
// pointing at freed memory; so are managers, which the engine keeps using.
void Resources_UnloadAsset(MonoObject* asset)
{
    Object* object = ScriptingObjectToObject(asset);
    if (object == nullptr)
        return;
    if (object->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()) || object->IsDerivedFrom(Kesto::Component::GetClassIDStatic()))
    {
        ErrorStringWithInstanceID("UnloadAsset only unloads assets, not game objects or their components", object->GetInstanceID());
        return;
    }
    // The engine's managers are reachable through the object search but are never assets.
    if (object->IsDerivedFrom(GameManager::GetClassIDStatic()))
    {
        ErrorStringWithInstanceID("UnloadAsset can't unload the engine's managers", object->GetInstanceID());
        return;
    }
    DeleteObjectLocked(object);
}

MonoObject* Resources_UnloadUnusedAssets()
{
    MonoClass* klass = GetCommonScriptingClasses().asyncOperation;
    MonoClassField* field = klass != nullptr ? mono_class_get_field_from_name(klass, "m_Ptr") : nullptr;
    MonoObject* managed = field != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
    // Queued even when the managed handle couldn't be made, so the sweep runs either way.
    UnloadUnusedAssetsOperation* operation = QueueUnloadUnusedAssets();
    if (managed == nullptr)
    {
        // The queue keeps its own reference; without a managed handle ours goes now.
        if (operation != nullptr)
            operation->Release();
        return nullptr;
    }
    // The field takes the raw pointer, and the reference held here goes with it: this path has no
    // Release. Mono copies a value-type field from the given address, hence the address of a
    // local.
    void* pointer = operation;
    mono_field_set_value(managed, field, &pointer);
    return managed;
}
} // namespace

bool RegisterResourcesBindings()
{
    struct Entry
    {
        const char* name;
        const void* function;
    };
    const Entry entries[] = {
        { "KestoEngine.Resources::FindObjectsOfTypeAll", (const void*)&Resources_FindObjectsOfTypeAll },
        { "KestoEngine.Resources::Load", (const void*)&Resources_Load },
        { "KestoEngine.Resources::LoadAll", (const void*)&Resources_LoadAll },
        { "KestoEngine.Resources::GetBuiltinResource", (const void*)&Resources_GetBuiltinResource },
        { "KestoEngine.Resources::LoadAssetAtPath", (const void*)&Resources_LoadAssetAtPath },
        { "KestoEngine.Resources::UnloadAsset", (const void*)&Resources_UnloadAsset },
        { "KestoEngine.Resources::UnloadUnusedAssets", (const void*)&Resources_UnloadUnusedAssets },
    };
    bool ok = true;
    // The call stands before "&& ok" so that one failure doesn't keep the later entries from being
    // registered.
    for (const Entry& entry : entries)
        ok = RegisterInternalCall(entry.name, entry.function) && ok;
    return ok;
}
