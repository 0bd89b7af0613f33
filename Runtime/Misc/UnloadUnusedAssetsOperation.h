#pragma once

#include "Runtime/Misc/PreloadManagerOperation.h"

// Runs UnloadUnusedAssets on the main thread when its turn in the preload queue comes.
class UnloadUnusedAssetsOperation : public PreloadManagerOperation
{
public:
    void Perform() override {}
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return true; }
};

// Queued; the caller holds one reference.
UnloadUnusedAssetsOperation* QueueUnloadUnusedAssets();
