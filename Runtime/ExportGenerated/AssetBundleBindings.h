#pragma once

// The internal calls of AssetBundle and AssetBundleCreateRequest. Until the scripting bridge
// can hand engine bundles to scripts they load nothing: no bundle, no asset, an empty list.
bool RegisterAssetBundleBindings();
