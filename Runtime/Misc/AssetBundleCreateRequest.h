#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Misc/PreloadManagerOperation.h"

class AssetBundle;
class KestoWebStream;

// An asset bundle from a web bundle held in memory: the bytes are unpacked on a web stream,
// waited for on the loading thread and loaded on the main thread.
class AssetBundleCreateRequest : public PreloadManagerOperation
{
public:
    // Copies the bytes; queues itself in the preload manager unless the header is rejected.
    AssetBundleCreateRequest(const uint8_t* data, size_t length);
    ~AssetBundleCreateRequest() override;

    float GetProgress() override;
    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }
    bool MustCompleteNextFrame() override { return false; }

    void DisableCompatibilityChecks() { m_CompatibilityChecksDisabled = true; }
    // Null until done or when loading failed.
    AssetBundle* GetAssetBundle() const;
    KestoWebStream* GetWebStream() const { return m_WebStream; }

private:
    KestoWebStream* m_WebStream;
    int32_t m_AssetBundle;
    bool m_CompatibilityChecksDisabled;
};
