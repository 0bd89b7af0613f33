#pragma once

#include "Runtime/Utilities/EngineString.h"

// The application folders the managed API exposes.

// The application bundle's folder joined with "Data".
EngineString GetDataPath();
// The data folder joined with "Raw".
EngineString GetStreamingAssetsPath();
// The user's documents folder, created when missing; empty when there is none or it cannot be made.
EngineString GetPersistentDataPath();
// The user's caches folder, created when missing; empty when there is none or it cannot be made.
EngineString GetTemporaryCachePath();
