#pragma once

// The internal calls of the managed Object equality, MonoBehaviour and TextAsset.
bool RegisterScriptComponentBindings();
