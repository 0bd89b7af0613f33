#pragma once

// Two-dimensional improved gradient noise in the plane z = 0, mirrored about both axes
// (the absolute values of x and y are taken first), 256-periodic, 0 on every lattice point,
// roughly within -1..1. Grass sizes and colours and the gusts of tree wind use it.
float PerlinNoise(float x, float y);
