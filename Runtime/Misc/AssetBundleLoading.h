#pragma once

#include "Runtime/Utilities/EngineString.h"

class AssetBundle;
class PreloadManagerOperation;

// Loads the objects an asset of the bundle needs on the loading thread; an empty name means the
// main asset. A name the bundle lacks, an asset already loaded or an empty slice give an
// operation that is already done. The caller holds one reference.
PreloadManagerOperation* QueueAssetBundleAssetLoad(AssetBundle& bundle, const EngineString& name);
// The same preload at once on the calling thread.
void PreloadAssetBundleAsset(AssetBundle& bundle, const EngineString& name);
// Closes the bundle's files (destroying what was loaded from them when unloadAllObjects) and
// destroys the bundle; waits until no loading operation runs.
void UnloadAssetBundle(AssetBundle* bundle, bool unloadAllObjects);
