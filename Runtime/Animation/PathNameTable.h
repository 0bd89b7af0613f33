#pragma once

// A table from the CRC-32 of a transform path back to the path.
#include <cstdint>
#include <map>
#include "Runtime/Utilities/EngineString.h"

typedef std::map<uint32_t, EngineString> TOS;

// The path's CRC; a CRC already in the table keeps its first path.
uint32_t TOSAddPath(TOS& tos, const EngineString& path);
// The path of a CRC, or an empty string.
EngineString TOSFindPath(const TOS& tos, uint32_t crc);
