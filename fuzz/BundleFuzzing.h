#pragma once

// What scripts do with a loaded asset bundle, shared by the bundle targets: lookups by name and
// by type (objects, game objects, transforms, other components), then unloading with its objects.
class AssetBundle;
void UseAndUnloadAssetBundle(AssetBundle* bundle);
