#pragma once

#include <cstddef>
#include <cstdint>

// Seeds of the navigation blob target, written with the engine's blob writer: whole meshes and a
// few cut or damaged ones.
typedef void (*NavMeshSeedSink)(const char* name, const uint8_t* bytes, size_t size);
void WriteNavMeshSeeds(NavMeshSeedSink sink);
