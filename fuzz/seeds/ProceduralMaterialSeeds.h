#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Seeds of the procedural asset, cache and preset targets: stored assets written by the engine,
// cache files as the material writes them and presets as it writes them, whole and damaged.
// put(target, name, bytes) stores one.
void ProceduralMaterialSeeds(void (*put)(const char* target, const std::string& name, const std::vector<uint8_t>& bytes));
