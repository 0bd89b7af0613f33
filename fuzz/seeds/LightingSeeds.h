#pragma once

#include <string>
#include <vector>

// Seeds of the lighting transfer target: a selector byte, then stored light probes (one
// tetrahedron and its outer cells, and broken forms), lightmap settings or render settings.
void LightingSeeds(void (*put)(const char* target, const std::string& name, const std::vector<uint8_t>& bytes));
