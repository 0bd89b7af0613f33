#pragma once

#include <vector>
#include "Runtime/Utilities/EngineString.h"

// The values of an attribute key="a,b,c" of a preset line; 0 when the key is missing or malformed.
int ParsePresetAttribute(std::vector<EngineString>& values, const char* key, const EngineString& line);
