#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/TransferFunctions/SerializeTraits.h"
#include "Runtime/Utilities/EngineString.h"

class KestoWebStream;

// One asset of a bundle: its slice of the preload table and the asset itself.
struct AssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    PPtr<Object> asset;

    static const char* GetTypeString() { return "AssetInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(preloadIndex);
        TRANSFER(preloadSize);
        TRANSFER(asset);
    }
};

// A script class a bundle uses and its serialization hash when the bundle was built.
struct AssetBundleScriptInfo
{
    EngineString className;
    EngineString nameSpace;
    EngineString assemblyName;
    uint32_t hash = 0;

    static const char* GetTypeString() { return "AssetBundleScriptInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TRANSFER(className);
        TRANSFER(nameSpace);
        TRANSFER(assemblyName);
        TRANSFER(hash);
    }
};

// A contained file of an uncompressed bundle file on disk: its position in that file.
struct AssetBundleFileEntry
{
    EngineString name;
    uint64_t offset = 0;
    uint64_t size = 0;
};

// The table of contents of an asset bundle: lower-case asset paths to assets, the objects each
// asset needs, and what decides whether the bundle suits this player.
class AssetBundle : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(AssetBundle, NamedObject, 142, false)
public:
    typedef std::multimap<EngineString, AssetInfo, std::less<EngineString>,
        stl_allocator<std::pair<const EngineString, AssetInfo> > > Container;
    typedef Container::const_iterator iterator;
    typedef std::pair<iterator, iterator> range;
    typedef std::vector<PPtr<Object>, stl_allocator<PPtr<Object> > > PreloadTable;
    typedef std::vector<AssetBundleScriptInfo, stl_allocator<AssetBundleScriptInfo> > ScriptCompatibility;
    typedef std::vector<std::pair<int, uint32_t>, stl_allocator<std::pair<int, uint32_t> > > ClassCompatibility;
    typedef std::vector<AssetBundleFileEntry> FileEntries;

    // Whether an asset is of the requested script-side type (decided by the scripting bridge,
    // where the type is a scripting class; without it the type is a ClassID and derivation
    // decides).
    typedef bool MatchesTypeFunction(Object* asset, const void* type);
    // Finds a loaded script class and its serialization hash; false when there is none.
    typedef bool FindScriptHashFunction(const EngineString& className, const EngineString& nameSpace,
        const EngineString& assemblyName, uint32_t& hash);
    static void SetMatchesTypeFunction(MatchesTypeFunction* function);
    static void SetFindScriptHashFunction(FindScriptHashFunction* function);

    AssetBundle(MemoryLabel label, ObjectCreationMode mode);
    ~AssetBundle() override;

    bool IsKeptOutOfDependencyWalk() const override { return true; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    range GetPathRange(const EngineString& path) const;
    range GetAll() const { return range(m_Container.begin(), m_Container.end()); }
    bool Contains(const EngineString& name) const;
    Object* Load(const EngineString& name, const void* type);
    void LoadAll(const void* type, std::vector<Object*>& out);
    Object* GetMainAsset();
    // Dereferences a slice of the preload table (loading each object).
    void LoadPreloadSlice(int32_t index, int32_t size);

    static bool CheckCompatibility(AssetBundle& bundle, const EngineString& name, EngineString& error);

    // Where the bundle's files came from.
    KestoWebStream* GetWebStream() const { return m_WebStream; }
    void SetWebStream(KestoWebStream* stream);
    bool HasCachedFiles() const { return m_HasCachedFiles; }
    int32_t GetCachedVersion() const { return m_CachedVersion; }
    const std::vector<EngineString>& GetCachedFileNames() const { return m_CachedFileNames; }
    void SetCachedFiles(int32_t version, const std::vector<EngineString>& names);
    FileEntries* GetFileEntries() const { return m_FileEntries; }
    // Takes ownership; frees the previous entries.
    void SetFileEntries(FileEntries* entries);
    // Hands the entries to the caller (who frees them).
    FileEntries* TakeFileEntries();

    Container m_Container;
    PreloadTable m_PreloadTable;
    AssetInfo m_MainAsset;
    ScriptCompatibility m_ScriptCompatibility;
    ClassCompatibility m_ClassCompatibility;
    uint32_t m_RuntimeCompatibility;

private:
    Object* Match(const AssetInfo& info, const void* type);

    KestoWebStream* m_WebStream;
    bool m_HasCachedFiles;
    int32_t m_CachedVersion;
    std::vector<EngineString> m_CachedFileNames;
    FileEntries* m_FileEntries;
};

void RegisterClass_AssetBundle();

// The type argument of Load/LoadAll when no scripting bridge decides: a ClassID.
inline const void* ClassIDAsType(const int& classID) { return &classID; }

template<class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(3);
    TRANSFER(m_PreloadTable);
    typedef std::pair<EngineString, AssetInfo> StoredPair;
    dynamic_array<StoredPair> pairs(kMemTempAlloc);
    if (!transfer.IsReading())
    {
        pairs.reserve(m_Container.size());
        for (Container::const_iterator i = m_Container.begin(); i != m_Container.end(); ++i)
            pairs.push_back(StoredPair(i->first, i->second));
    }
    transfer.TransferWithTypeString(pairs, "m_Container", "map");
    if (transfer.ChangesData())
    {
        m_Container.clear();
        for (size_t i = 0; i < pairs.size(); ++i)
            m_Container.insert(m_Container.end(), Container::value_type(pairs[i].first, pairs[i].second));
    }
    TRANSFER(m_MainAsset);
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        return;
    TRANSFER(m_ScriptCompatibility);
    TRANSFER(m_ClassCompatibility);
    TRANSFER(m_RuntimeCompatibility);
}
