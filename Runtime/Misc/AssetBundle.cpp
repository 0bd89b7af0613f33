/*
 * Keeps the table of contents of an asset bundle and answers lookups in it by path and type. Load
 * and LoadAll walk entries of the container and pass them to Match, which loads the asset, tests
 * its type and then loads its slice of the preload table. The type test and the script hash lookup
 * go through two process-wide function pointers, so a scripting layer can supply them.
 * CheckCompatibility compares the hashes stored in the bundle with those of the running player.
 * The bundle also records where its files came from, which UnloadAssetBundle reads to find what to
 * close.
 */
#include "Runtime/Misc/AssetBundle.h"

#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/HookTableDefaults.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/Word.h"

namespace
{
AssetBundle::MatchesTypeFunction* s_MatchesType = nullptr;
AssetBundle::FindScriptHashFunction* s_FindScriptHash = nullptr;

// The meaning of type depends on the hook: with one installed the pointer is handed over
// untouched, without one it must point to an int class ID. A null type matches nothing when there
// is no hook.
bool MatchesType(Object* asset, const void* type)
{
    if (s_MatchesType != nullptr)
        return s_MatchesType(asset, type);
    return type != nullptr && asset->IsDerivedFrom(*static_cast<const int*>(type));
}
} // namespace

void AssetBundle::SetMatchesTypeFunction(MatchesTypeFunction* function) { s_MatchesType = function; }
void AssetBundle::SetFindScriptHashFunction(FindScriptHashFunction* function) { s_FindScriptHash = function; }

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_RuntimeCompatibility(0), m_WebStream(nullptr), m_HasCachedFiles(false), m_CachedVersion(0),
      m_FileEntries(nullptr)
{
}

AssetBundle::~AssetBundle()
{
    // Drops the reference taken in SetWebStream.
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    // The file entries belong to UnloadAssetBundle, which frees them.
}

void AssetBundle::SetWebStream(KestoWebStream* stream)
{
    // Retaining the new stream before releasing the old one keeps a stream alive when it is set
    // again and this bundle holds its last reference.
    if (stream != nullptr)
        stream->Retain();
    if (m_WebStream != nullptr)
        m_WebStream->Release();
    m_WebStream = stream;
}

void AssetBundle::SetCachedFiles(int32_t version, const std::vector<EngineString>& names)
{
    // The flag is kept apart from the names, so an empty list still counts as cached files.
    m_HasCachedFiles = true;
    m_CachedVersion = version;
    m_CachedFileNames = names;
}

void AssetBundle::SetFileEntries(FileEntries* entries)
{
    // Setting the same pointer again must not free the entries that are about to be kept.
    if (m_FileEntries != entries)
        delete m_FileEntries;
    m_FileEntries = entries;
}

AssetBundle::FileEntries* AssetBundle::TakeFileEntries()
{
    FileEntries* entries = m_FileEntries;
    // Clearing the member ends the bundle's ownership, so a later SetFileEntries does not delete
    // what the caller now holds.
    m_FileEntries = nullptr;
    return entries;
}

AssetBundle::range AssetBundle::GetPathRange(const EngineString& path) const
{
    // Keys are stored in lower case, so the query is lowered too: "Assets/HERO.prefab" finds
    // "assets/hero.prefab". Several assets may share one path, hence a range; an unknown path
    // gives an empty one.
    return m_Container.equal_range(ToLower(path));
}

bool AssetBundle::Contains(const EngineString& name) const
{
    range r = GetPathRange(name);
    return r.first != r.second;
}

void AssetBundle::LoadPreloadSlice(int32_t index, int32_t size)
{
    if (index < 0 || size <= 0)
        return;
    // The sum is taken in 64 bits so that a large index plus size cannot overflow, and the end is
    // clamped to the table. With 2 entries, index 1 and size 5 load entry 1 only.
    for (int64_t i = index; i < int64_t(index) + size && i < int64_t(m_PreloadTable.size()); ++i)
        m_PreloadTable[size_t(i)].Get();
}

// Returns the asset itself, or for a game object its first component of the requested type, or
// null. Getting the asset may load it even when its type then fails to match; the preload slice is
// loaded only on a match.
Object* AssetBundle::Match(const AssetInfo& info, const void* type)
{
    Object* asset = info.asset.Get();
    if (asset == nullptr)
        return nullptr;
    if (MatchesType(asset, type))
    {
        LoadPreloadSlice(info.preloadIndex, info.preloadSize);
        return asset;
    }
    if (asset->IsDerivedFrom(Kesto::GameObject::GetClassIDStatic()))
    {
        Kesto::GameObject& go = static_cast<Kesto::GameObject&>(*asset);
        for (int i = 0; i < go.GetComponentCount(); ++i)
        {
            // A component this build cannot load (missing, or of a class it cannot create).
            Object* component = go.GetComponentPtrAtIndex(i);
            if (component == nullptr)
            {
                // There is no component to ask for its class, so the ID comes from the game
                // object's own list.
                WarningString(FormatString("The game object '%s' in the asset bundle has a component that could not be loaded (class %d); it is skipped.",
                    go.GetName(), go.GetComponentClassIDAtIndex(i)).c_str());
                continue;
            }
            if (MatchesType(component, type))
            {
                LoadPreloadSlice(info.preloadIndex, info.preloadSize);
                return component;
            }
        }
    }
    return nullptr;
}

Object* AssetBundle::Load(const EngineString& name, const void* type)
{
    range r = GetPathRange(name);
    // Assets sharing a path are tried in container order, and one of the wrong type does not end
    // the search.
    for (iterator i = r.first; i != r.second; ++i)
        if (Object* found = Match(i->second, type))
            return found;
    return nullptr;
}

void AssetBundle::LoadAll(const void* type, std::vector<Object*>& out)
{
    // An entry adds at most one object, so a prefab with two matching components contributes only
    // the first. Results are appended; what out already holds stays.
    for (iterator i = m_Container.begin(); i != m_Container.end(); ++i)
        if (Object* found = Match(i->second, type))
            out.push_back(found);
}

Object* AssetBundle::GetMainAsset()
{
    // The lookup by ID tells whether the asset is in memory without loading it, so the slice is
    // walked only when it is not.
    if (Object::FindByInstanceID(m_MainAsset.asset.GetInstanceID()) == nullptr)
        LoadPreloadSlice(m_MainAsset.preloadIndex, m_MainAsset.preloadSize);
    return m_MainAsset.asset.Get();
}

// Tests scripts, then classes, then the runtime flag, and stops at the first group that fails.
// Within a group every mismatch is logged before the method returns, while error gets a single
// summary that uses name only as text.
bool AssetBundle::CheckCompatibility(AssetBundle& bundle, const EngineString& name, EngineString& error)
{
    bool scriptsMatch = true;
    for (const AssetBundleScriptInfo& script : bundle.m_ScriptCompatibility)
    {
        uint32_t loaded = 0;
        // A script that is not loaded has nothing to compare with and does not reject the bundle.
        // The same holds for all scripts when no hook is installed.
        if (s_FindScriptHash == nullptr || !s_FindScriptHash(script.className, script.nameSpace, script.assemblyName, loaded))
            continue;
        if (loaded == script.hash)
            continue;
        EngineString fullName = script.nameSpace.empty() ? script.className : script.nameSpace + "." + script.className;
        WarningString(FormatString("AssetBundle loading failed because the %s script serialization hash does not match. Supported: %08x, loading: %08x\n",
            fullName.c_str(), loaded, script.hash).c_str());
        scriptsMatch = false;
    }
    if (!scriptsMatch)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it references scripts that are not compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.", name.c_str());
        return false;
    }
    bool classesMatch = true;
    BuildSettings* settings = GetBuildSettingsPtr();
    for (const std::pair<int, uint32_t>& entry : bundle.m_ClassCompatibility)
    {
        // A hash of 0 stands for a class the player has no hash for, which is accepted; without
        // build settings that applies to every class.
        uint32_t player = settings != nullptr ? settings->GetClassHash(entry.first) : 0;
        if (player == 0 || player == entry.second)
            continue;
        const EngineString& className = Object::GetClassNameByID(entry.first);
        WarningString(FormatString("AssetBundle loading failed because the %s class serialization hash does not match. Supported: %08x, loading: %08x\n",
            className.c_str(), player, entry.second).c_str());
        classesMatch = false;
    }
    if (!classesMatch)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it contains run-time classes of incompatible version. Rebuild the AssetBundle to fix this error.", name.c_str());
        return false;
    }
    if (bundle.m_RuntimeCompatibility == 0)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it is not compatible with this newer version of the Kesto runtime. Rebuild the AssetBundle to fix this error.", name.c_str());
        return false;
    }
    return true;
}

KESTO_IMPLEMENT_OBJECT_CLASS(AssetBundle)
KESTO_IMPLEMENT_CLASS_REGISTRATION(AssetBundle, nullptr, nullptr, nullptr)

namespace
{
    void ListAssetBundleSlotsAtDefault(dynamic_array<const char*>& out)
    {
        // Reports the hooks that are still null, by name.
        if (s_MatchesType == nullptr)
            out.push_back("matchesType");
        if (s_FindScriptHash == nullptr)
            out.push_back("findScriptHash");
    }
    KESTO_REGISTER_HOOK_TABLE(AssetBundleSlots, ListAssetBundleSlotsAtDefault);
}
