#pragma once

// The internal calls of AssetBundle and AssetBundleCreateRequest over the engine's bundles:
// making bundles from bytes and files, finding and loading their assets by path (ASCII case
// ignored) and type, and unloading them.
bool RegisterAssetBundleBindings();
