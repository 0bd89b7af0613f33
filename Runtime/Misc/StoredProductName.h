#pragma once

#include "Runtime/Utilities/EngineString.h"

class CacheReaderBase;

// The product name a data folder's player settings hold (the settings are the first manager of
// "mainData"), read before the engine starts: the user folders are named after it, and they are
// read early (the crash reports, the preferences, the log of a download cache). Only the leading
// fields of the stored settings are read, bounds-checked against the file. False when the file
// is no serialized file of this player or holds no player settings whose name can be read; the
// name is then empty. Only what the later load would report too is logged.
bool ReadStoredProductName(CacheReaderBase& source, EngineString& productName);
bool ReadStoredProductNameOfFile(const char* mainDataPath, EngineString& productName);
