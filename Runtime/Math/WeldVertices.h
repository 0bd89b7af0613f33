#pragma once

#include <cstdint>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

// Merges vertices with exactly equal positions (float comparison) and rewrites the triangle
// indices to match. Returns true when at least one vertex was merged; otherwise positions and
// indices are unchanged. Refuses, with an error and no change, more than 65536 positions or
// an index that does not name a position.
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices);
