#pragma once

// Seeds of the cooked mesh stream target: triangle meshes and a hull, cut and damaged.
void CookedMeshSeeds();
