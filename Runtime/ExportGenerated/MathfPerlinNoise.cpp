#include "Runtime/ExportGenerated/MathfPerlinNoise.h"

#include <cmath>
#include <limits>
#include "Runtime/Math/PerlinPermutation.h"

namespace
{
inline int Hash(int i)
{
    return kPerlinPermutation[i & 255];
}

inline float Fade(float t)
{
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

inline float Lerp(float t, float a, float b)
{
    return a + t * (b - a);
}

// The twelve edge gradients of the cube (and four repeats), taken in the z = 0 plane.
inline float Gradient(int hash, float x, float y)
{
    int h = hash & 15;
    float u = h < 8 ? x : y;
    float v = h < 4 ? y : ((h == 12 || h == 14) ? x : 0.0f);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}

// The lattice cell modulo 256, computed in floating point so that no coordinate overflows
// an integer conversion.
inline int LatticeCell(float floored)
{
    float wrapped = floored - 256.0f * std::floor(floored / 256.0f);
    int cell = static_cast<int>(wrapped);
    return cell & 255;
}
}

float PerlinNoise2D(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::numeric_limits<float>::quiet_NaN();

    float floorX = std::floor(x);
    float floorY = std::floor(y);
    int cellX = LatticeCell(floorX);
    int cellY = LatticeCell(floorY);
    float fx = x - floorX;
    float fy = y - floorY;
    float u = Fade(fx);
    float v = Fade(fy);

    int a = Hash(cellX) + cellY;
    int b = Hash(cellX + 1) + cellY;
    float bottom = Lerp(u, Gradient(Hash(a), fx, fy), Gradient(Hash(b), fx - 1.0f, fy));
    float top = Lerp(u, Gradient(Hash(a + 1), fx, fy - 1.0f), Gradient(Hash(b + 1), fx - 1.0f, fy - 1.0f));
    return Lerp(v, bottom, top);
}
