#pragma once

// The internal calls of the managed Object equality, Behaviour, MonoBehaviour, TextAsset and
// the console log writer.
bool RegisterScriptComponentBindings();
