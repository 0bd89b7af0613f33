/*
 * Puts the unloading of unused assets into the preload queue; the whole job runs in one
 * main-thread step, which then marks the operation as done.
 */
#include "Runtime/Misc/UnloadUnusedAssetsOperation.h"

#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/PreloadManager.h"

void UnloadUnusedAssetsOperation::IntegrateMainThread()
{
    UnloadUnusedAssets();
    SetProgress(1.0f);
    SetDone(true);
}

UnloadUnusedAssetsOperation* QueueUnloadUnusedAssets()
{
    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation();
    GetPreloadManager().AddToQueue(operation);
    return operation;
}
