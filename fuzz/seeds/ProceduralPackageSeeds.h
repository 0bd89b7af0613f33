#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Seeds of the procedural package target: packages from the kit's writer, whole, cut and damaged.
// put(name, bytes) stores one.
void ProceduralPackageSeeds(void (*put)(const std::string& name, const std::vector<uint8_t>& bytes));
