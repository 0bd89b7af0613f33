#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Seeds of the skinned, line and trail renderer target: each renderer's stored data behind its
// selector byte, whole, cut and with a count far beyond the input. put(target, name, bytes)
// stores one.
void SkinnedLineTrailSeeds(void (*put)(const char* target, const std::string& name, const std::vector<uint8_t>& bytes));
