/*
 * Preloads what a bundled asset needs, either queued or at once, and takes a bundle apart again.
 * Both preload functions look the asset up by name and skip the work when it is already in memory.
 * Unloading holds the preload lock throughout, since it destroys objects and closes files that a
 * loading operation could be using. Its order matters: objects go first, then the bundle, then the
 * file streams, and last the extra reference to the web stream.
 */
#include "Runtime/Misc/AssetBundleLoading.h"

#include <set>
#include <vector>
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
enum { kAssetBundleAssetPreload = 3 };

// The asset an operation is about; false when the bundle has no such name.
bool FindAsset(AssetBundle& bundle, const EngineString& name, AssetInfo& info)
{
    if (name.empty())
    {
        // The main asset is reported as found even if the bundle has none; its default preload
        // size of 0 then makes the callers do nothing.
        info = bundle.m_MainAsset;
        return true;
    }
    AssetBundle::range range = bundle.GetPathRange(name);
    if (range.first == range.second)
        return false;
    // Of several assets with the same path, the first one decides.
    info = range.first->second;
    return true;
}

bool IsLoaded(const AssetInfo& info)
{
    // Searches the objects in memory only, so asking does not trigger a load.
    return Object::FindByInstanceID(info.asset.GetInstanceID()) != nullptr;
}
} // namespace

PreloadManagerOperation* QueueAssetBundleAssetLoad(AssetBundle& bundle, const EngineString& name)
{
    AssetInfo info;
    if (!FindAsset(bundle, name, info) || IsLoaded(info) || info.preloadSize <= 0 || info.preloadIndex < 0)
        return CreateCompletedOperation();
    PreloadLevelOperation* operation = new PreloadLevelOperation();
    operation->SetLevel(EngineString(), EngineString(), -1, kAssetBundleAssetPreload, false);
    const AssetBundle::PreloadTable& table = bundle.m_PreloadTable;
    // The operation gets copies of the instance IDs, clamped to the table as in LoadPreloadSlice:
    // index 0 and size 2 on a table of 2 queue both entries.
    for (int64_t i = info.preloadIndex; i < int64_t(info.preloadIndex) + info.preloadSize && i < int64_t(table.size()); ++i)
        operation->GetPreloadList().push_back(table[size_t(i)].GetInstanceID());
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

void PreloadAssetBundleAsset(AssetBundle& bundle, const EngineString& name)
{
    AssetInfo info;
    if (!FindAsset(bundle, name, info) || IsLoaded(info) || info.preloadSize <= 0)
        return;
    bundle.LoadPreloadSlice(info.preloadIndex, info.preloadSize);
}

void UnloadAssetBundle(AssetBundle* bundle, bool unloadAllObjects)
{
    if (bundle == nullptr)
        return;
    PreloadManager& preload = GetPreloadManager();
    preload.LockPreloading();

    std::vector<EngineString> names;
    AssetBundle::FileEntries* ownedEntries = nullptr;
    KestoWebStream* stream = bundle->GetWebStream();
    FileStream* fileStream = stream != nullptr ? stream->GetFileStream() : nullptr;
    // The file names come from one source, tried in this order: the in-memory web stream, the
    // cached file names, the entries of a bundle file on disk.
    if (fileStream != nullptr && fileStream->IsMemoryStream())
    {
        for (const FileStreamEntry& entry : fileStream->GetEntries())
            names.push_back(entry.name);
    }
    else if (bundle->HasCachedFiles())
        names = bundle->GetCachedFileNames();
    else if (bundle->GetFileEntries() != nullptr)
    {
        // The bundle's destructor does not free the entries, so ownership moves here and they are
        // deleted at the end.
        ownedEntries = bundle->TakeFileEntries();
        for (const AssetBundleFileEntry& entry : *ownedEntries)
            names.push_back(entry.name);
    }
    else
    {
        // With no source of names the bundle is left alive, and the lock must be given back before
        // returning.
        ErrorString("Resource file has already been unloaded.");
        preload.UnlockPreloading();
        return;
    }

    // The stream's blocks stay alive until its files are closed.
    if (stream != nullptr)
        stream->Retain();
    const int32_t bundleID = bundle->GetInstanceID();
    PersistentManager& pm = GetPersistentManager();
    for (const EngineString& name : names)
    {
        if (unloadAllObjects)
        {
            std::set<int32_t> ids;
            pm.GetLoadedInstanceIDsAtPath(name, ids);
            // Components added after loading belong to no file and are missing from ids. They are
            // removed in a pass of their own, while the objects that hold them still exist.
            for (int32_t id : ids)
                if (Object* object = Object::FindByInstanceID(id))
                    DestroyComponentsAddedAfterLoad(*object);
            for (int32_t id : ids)
                if (id != bundleID)
                    DestroyObjectByInstanceID(id);
        }
        // Runs in both modes. Objects that stay loaded lose their link to the file here.
        pm.RemoveObjectsFromPath(name);
    }
    // This releases the bundle's own reference to the stream, which is why an extra one was taken
    // above.
    DestroyObjectByInstanceID(bundleID);
    for (const EngineString& name : names)
        pm.UnloadStream(name);
    if (stream != nullptr)
        stream->Release();
    delete ownedEntries;
    preload.UnlockPreloading();
}
