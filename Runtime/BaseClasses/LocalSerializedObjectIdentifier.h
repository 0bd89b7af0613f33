#pragma once

#include <cstdint>

// A persistent reference as a serialized file stores it: the file ID (0 = the file itself,
// k = its k-th external reference) and the object's path ID in that file (0 = null).
struct LocalSerializedObjectIdentifier
{
    int32_t localSerializedFileIndex = 0;
    int32_t localIdentifierInFile = 0;
};
