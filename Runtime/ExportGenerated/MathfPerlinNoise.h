#pragma once

// Two-dimensional improved gradient noise: a permutation table, hashed gradients and the
// fade curve 6t^5 - 15t^4 + 10t^3. 0 on every lattice point; NaN for a non-finite coordinate.
float PerlinNoise2D(float x, float y);
