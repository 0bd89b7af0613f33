#pragma once

// The internal calls of the managed Object equality, MonoBehaviour, TextAsset and the console
// log writer.
bool RegisterScriptComponentBindings();
