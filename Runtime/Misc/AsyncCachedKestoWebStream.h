#pragma once

#include <cstdint>
#include "Runtime/Misc/PreloadManagerOperation.h"
#include "Runtime/Utilities/EngineString.h"

class AssetBundle;

// An asset bundle from the download cache: its files are opened and its bundle object read on
// the loading thread; the bundle is integrated on the main thread.
class AsyncCachedKestoWebStream : public PreloadManagerOperation
{
public:
    AsyncCachedKestoWebStream(const EngineString& url, int32_t version, uint32_t crc);

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }
    bool MustCompleteNextFrame() override { return false; }

    // Null before done, when loading failed, or when the bundle was destroyed.
    AssetBundle* GetAssetBundle() const;
    int32_t GetAssetBundleInstanceID() const { return m_AssetBundle; }
    const EngineString& GetError() const { return m_Error; }
    bool HasNameClash() const { return m_NameClash; }
    const EngineString& GetURL() const { return m_URL; }
    int32_t GetVersion() const { return m_Version; }
    uint32_t GetCRC() const { return m_CRC; }

    // Filled by the cache load on the loading thread.
    void SetError(const EngineString& error) { m_Error = error; }
    void SetNameClash() { m_NameClash = true; }
    void SetLoadedBundle(AssetBundle* bundle) { m_LoadedBundle = bundle; }

private:
    int32_t m_AssetBundle;
    AssetBundle* m_LoadedBundle;
    EngineString m_URL;
    EngineString m_Error;
    int32_t m_Version;
    uint32_t m_CRC;
    bool m_NameClash;
};

// A new cache load (reference count 1), already queued in the preload manager.
AsyncCachedKestoWebStream* StartCachedLoad(const EngineString& url, int32_t version, uint32_t crc);
// The loading-thread work: reads the folder's info, checks the CRC, opens the files, finds or
// makes the bundle. Results and errors go to the operation.
void LoadCachedAssetBundle(AsyncCachedKestoWebStream& operation);
