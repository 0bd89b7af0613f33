#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Seeds of the visibility data target: stored scene settings whose data the occlusion kit's
// writer made (a room with a door, data without gates, none at all), cut and damaged.
// put(name, bytes) stores one.
void OcclusionSeeds(void (*put)(const std::string& name, const std::vector<uint8_t>& bytes));
