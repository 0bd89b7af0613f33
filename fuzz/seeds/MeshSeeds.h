#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Seeds of the mesh target (meshes stored compressed at each level, skinned, cut and with
// damaged packed vectors) and of the rotation curve target (compressed curve records, whole
// and damaged). put(target, name, bytes) stores one.
void MeshSeeds(void (*put)(const char* target, const std::string& name, const std::vector<uint8_t>& bytes));
