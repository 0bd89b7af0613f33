#pragma once

#include "PlatformDependent/CommonWebPlugin/WebBundleTestSupport.h"

enum { kTestAssetClassID = 16 };

// The loading test engine with the AssetBundle class installed (once per process).
void SetUpBundleEngine();
// A serialized file holding a bundle (local ID 1) whose "Assets/Hero.prefab" is a test asset
// (local 2) named "Hero" that needs a second asset (local 3).
Bytes BundleFile(const std::string& fileName, uint32_t runtimeCompatibility = 1);
