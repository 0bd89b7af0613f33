#include "Runtime/Terrain/PerlinNoise.h"

#include <cmath>
#include "Runtime/Math/PerlinPermutation.h"

namespace
{
    inline int Hash(int i) { return kPerlinPermutation[i & 255]; }

    inline float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

    inline float Lerp(float t, float a, float b) { return a + t * (b - a); }

    inline float Gradient(int hash, float x, float y)
    {
        const int h = hash & 15;
        const float u = h < 8 ? x : y;
        const float v = h < 4 ? y : ((h == 12 || h == 14) ? x : 0.0f);
        return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
    }

    // The lattice cell modulo 256, taken in floating point: a conversion of a coordinate of 2^31
    // or more to an integer would be undefined.
    inline int LatticeCell(float floored)
    {
        const float wrapped = floored - 256.0f * std::floor(floored / 256.0f);
        return int(wrapped) & 255;
    }
}

float PerlinNoise(float x, float y)
{
    x = std::fabs(x);
    y = std::fabs(y);
    const float floorX = std::floor(x);
    const float floorY = std::floor(y);
    const int cellX = LatticeCell(floorX);
    const int cellY = LatticeCell(floorY);
    const float fx = std::fmin(x - floorX, 1.0f);
    const float fy = std::fmin(y - floorY, 1.0f);
    const float u = Fade(fx);
    const float v = Fade(fy);
    // A and B may reach 511; Hash wraps them as the doubled table would.
    const int a = Hash(cellX) + cellY;
    const int b = Hash(cellX + 1) + cellY;
    const float bottom = Lerp(u, Gradient(Hash(Hash(a)), fx, fy), Gradient(Hash(Hash(b)), fx - 1.0f, fy));
    const float top = Lerp(u, Gradient(Hash(Hash(a + 1)), fx, fy - 1.0f), Gradient(Hash(Hash(b + 1)), fx - 1.0f, fy - 1.0f));
    return Lerp(v, bottom, top);
}
