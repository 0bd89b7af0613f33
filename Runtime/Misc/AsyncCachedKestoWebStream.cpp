#include "Runtime/Misc/AsyncCachedKestoWebStream.h"

#include <atomic>
#include <vector>
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "Runtime/Misc/AssetBundle.h"
#include "Runtime/Misc/CachingManager.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
enum { kAssetBundleClassID = 142, kCRCPieceSize = 65536 };

uint32_t CachedFilesCRC(const EngineString& folder, const std::vector<EngineString>& names)
{
    uint32_t crc = 0;
    std::vector<uint8_t> buffer(kCRCPieceSize);
    for (const EngineString& name : names)
    {
        File file;
        if (!file.Open(folder + "/" + name, kReadPermission))
            continue; // the open failure is logged; the file is passed over
        const int64_t length = GetFileLength(folder + "/" + name);
        int64_t position = 0;
        while (position < length)
        {
            size_t read = file.Read(position, buffer.data(), buffer.size());
            if (read == 0)
                break;
            crc = WebStreamCRC32(crc, buffer.data(), read);
            position += int64_t(read);
        }
    }
    return crc;
}
} // namespace

AsyncCachedKestoWebStream::AsyncCachedKestoWebStream(const EngineString& url, int32_t version, uint32_t crc)
    : m_AssetBundle(0), m_LoadedBundle(nullptr), m_URL(url), m_Version(version), m_CRC(crc), m_NameClash(false)
{
}

void AsyncCachedKestoWebStream::Perform()
{
    LoadCachedAssetBundle(*this);
    SetProgress(1.0f);
}

void AsyncCachedKestoWebStream::IntegrateMainThread()
{
    GetPersistentManager().IntegrateAllThreadedObjects();
    if (m_LoadedBundle != nullptr)
    {
        if (m_LoadedBundle->GetInstanceID() == 0)
        {
            Object::AllocateInstanceID(m_LoadedBundle);
            m_LoadedBundle->AwakeAfterLoad(2);
        }
        m_AssetBundle = m_LoadedBundle->GetInstanceID();
        m_LoadedBundle = nullptr;
    }
    std::atomic_thread_fence(std::memory_order_release);
    SetDone(true);
}

AssetBundle* AsyncCachedKestoWebStream::GetAssetBundle() const
{
    return m_AssetBundle != 0 ? PPtr<AssetBundle>::FromInstanceID(m_AssetBundle).Get() : nullptr;
}

AsyncCachedKestoWebStream* StartCachedLoad(const EngineString& url, int32_t version, uint32_t crc)
{
    AsyncCachedKestoWebStream* operation = new AsyncCachedKestoWebStream(url, version, crc);
    GetPreloadManager().AddToQueue(operation);
    return operation;
}

void LoadCachedAssetBundle(AsyncCachedKestoWebStream& operation)
{
    CachingManager& caching = GetCachingManager();
    const EngineString folder = caching.GetCachedFolder(operation.GetURL(), operation.GetVersion());
    int64_t time;
    std::vector<EngineString> names;
    if (!ReadCachedFolderInfo(folder, time, names) || names.empty())
    {
        operation.SetError("Could not read __info file.");
        return;
    }
    const int64_t now = GetCacheTimeNow();
    WriteCachedFolderInfo(folder, names, now);
    caching.GetCurrentCache().UpdateEntryTime(folder, now);

    if (operation.GetCRC() != 0)
    {
        uint32_t crc = CachedFilesCRC(folder, names);
        if (crc != operation.GetCRC())
        {
            DeleteFileOrDirectory(folder);
            operation.SetError(FormatString("CRC Mismatch. Expected %lx, got %lx. Will not load cached AssetBundle",
                (unsigned long)operation.GetCRC(), (unsigned long)crc));
            return;
        }
    }

    PersistentManager& pm = GetPersistentManager();
    {
        pm.Lock();
        for (size_t i = 0; i < names.size(); ++i)
        {
            bool clash = pm.IsStreamLoaded(names[i]);
            if (clash || !pm.LoadExternalStream(names[i], folder + "/" + names[i], kSerializedFileFromPlayerFile, 0))
            {
                for (size_t j = 0; j < i; ++j)
                    pm.UnloadStream(names[j]);
                pm.Unlock();
                if (clash)
                {
                    operation.SetError("Cannot load cached AssetBundle. A file of the same name is already loaded from another AssetBundle.");
                    operation.SetNameClash();
                }
                else
                    operation.SetError("Cannot load cached AssetBundle.");
                return;
            }
        }
        pm.Unlock();
    }

    AssetBundle* bundle = nullptr;
    if (pm.GetClassIDFromPathAndFileID(names[0], 1) == kAssetBundleClassID)
    {
        Object* object = pm.ReadObjectThreaded(pm.GetInstanceIDForPath(names[0], 1));
        if (object != nullptr && object->IsDerivedFrom(kAssetBundleClassID))
            bundle = static_cast<AssetBundle*>(object);
    }
    if (bundle == nullptr)
    {
        bundle = static_cast<AssetBundle*>(Object::CreateByClassID(kAssetBundleClassID, 0, kMemBaseObject, kRegisterLater));
        if (bundle == nullptr)
        {
            operation.SetError("Cannot load cached AssetBundle.");
            return;
        }
        bundle->Reset();
        bundle->AwakeOnLoadingThread();
    }
    bundle->SetCachedFiles(operation.GetVersion(), names);
    operation.SetLoadedBundle(bundle);
}
