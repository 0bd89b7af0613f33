#pragma once

// Seeds of the terrain target: terrain data (whole, cut, damaged, its grid out of step, a scale
// that is not finite), a terrain collider and wind zones.
void TerrainSeeds();
