#pragma once

#include <vector>
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Physics/PhysicsTestSupport.h"

// A square sheet of n by n vertices in the x-z plane (spacing 0.1, normals up, uv over the
// sheet). With seam, the last column is duplicated with other uvs (same positions).
Mesh* NewClothSheet(std::vector<int>& made, int n, bool seam = false, bool normals = true);
