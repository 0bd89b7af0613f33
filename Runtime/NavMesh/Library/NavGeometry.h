/*
 * Every routine takes raw float pointers and writes its result into storage owned by the caller.
 * The 2D routines ignore y, except that the triangle height query interpolates it after locating
 * the point in x and z. Side tests share one winding convention: polygon vertices must be ordered
 * so that dtArea2D is positive for consecutive corners. The larger polygon routines are only
 * declared here and build on these inline helpers.
 */
#pragma once

// Small vector helpers and the 2-D (x, z) primitives shared by the mesh, the queries, the
// walls and the avoidance. Points are three floats, y up.
#include <cfloat>
#include <cmath>

inline void dtCopy(float* d, const float* s) { d[0] = s[0]; d[1] = s[1]; d[2] = s[2]; }
inline void dtSet(float* d, float x, float y, float z) { d[0] = x; d[1] = y; d[2] = z; }
inline void dtAdd(float* d, const float* a, const float* b) { d[0] = a[0] + b[0]; d[1] = a[1] + b[1]; d[2] = a[2] + b[2]; }
inline void dtSub(float* d, const float* a, const float* b) { d[0] = a[0] - b[0]; d[1] = a[1] - b[1]; d[2] = a[2] - b[2]; }
// Each component is written after its own inputs are read, so d may be the same vector as a;
// dtNormalize relies on this.
inline void dtScale(float* d, const float* a, float s) { d[0] = a[0] * s; d[1] = a[1] * s; d[2] = a[2] * s; }
// d = a + b * s
inline void dtMad(float* d, const float* a, const float* b, float s) { d[0] = a[0] + b[0] * s; d[1] = a[1] + b[1] * s; d[2] = a[2] + b[2] * s; }
// t is not clamped, so values outside 0 to 1 extrapolate beyond a or b.
inline void dtLerp(float* d, const float* a, const float* b, float t)
{
    d[0] = a[0] + (b[0] - a[0]) * t;
    d[1] = a[1] + (b[1] - a[1]) * t;
    d[2] = a[2] + (b[2] - a[2]) * t;
}
inline float dtDot(const float* a, const float* b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline float dtDot2D(const float* a, const float* b) { return a[0] * b[0] + a[2] * b[2]; }
inline float dtLengthSqr(const float* v) { return dtDot(v, v); }
inline float dtLength(const float* v) { return std::sqrt(dtLengthSqr(v)); }
inline float dtDistanceSqr(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
    return dx * dx + dy * dy + dz * dz;
}
inline float dtDistance(const float* a, const float* b) { return std::sqrt(dtDistanceSqr(a, b)); }
inline float dtDistanceSqr2D(const float* a, const float* b)
{
    const float dx = b[0] - a[0], dz = b[2] - a[2];
    return dx * dx + dz * dz;
}
inline float dtDistance2D(const float* a, const float* b) { return std::sqrt(dtDistanceSqr2D(a, b)); }
// A zero vector is left as it is, which avoids dividing by zero; callers cannot assume unit length
// afterwards.
inline void dtNormalize(float* v)
{
    const float length = dtLength(v);
    if (length > 0.0f)
        dtScale(v, v, 1.0f / length);
}
// Swapping the arguments flips the sign, and ClipSegmentByPolygon2D depends on the order to tell
// entry from exit.
inline float dtPerp2D(const float* u, const float* v) { return u[2] * v[0] - u[0] * v[2]; }
// Twice the signed area of the triangle a, b, c on the ground plane.
inline float dtArea2D(const float* a, const float* b, const float* c)
{
    return (c[0] - a[0]) * (b[2] - a[2]) - (b[0] - a[0]) * (c[2] - a[2]);
}
// Compares in 3D, so points stacked vertically at different heights are not the same. Both sides
// are squared to avoid a square root.
inline bool dtSamePoint(const float* a, const float* b)
{
    const float epsilon = 1.0f / 16384.0f;
    return dtDistanceSqr(a, b) < epsilon * epsilon;
}
template<class T> inline T dtMin(T a, T b) { return a < b ? a : b; }
template<class T> inline T dtMax(T a, T b) { return a > b ? a : b; }
template<class T> inline T dtClamp(T v, T lo, T hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Decrementing first keeps exact powers unchanged: 8 becomes 7, fills to 7 and returns 8, while 5
// becomes 4, fills to 7 and also returns 8. Zero wraps around and returns 0.
inline unsigned dtNextPowerOfTwo(unsigned v)
{
    v--;
    v |= v >> 1; v |= v >> 2; v |= v >> 4; v |= v >> 8; v |= v >> 16;
    return v + 1;
}
// Rounds down, so 9 gives 3; both 0 and 1 give 0.
inline unsigned dtLog2(unsigned v)
{
    unsigned r = 0;
    while (v > 1) { v >>= 1; ++r; }
    return r;
}

// Quantized bounds-tree coordinates (lower bounds even, upper bounds odd); the clamp keeps the
// conversion defined for any input.
inline int dtQuantizeLower(float v, float quantization)
{
    const float q = v * quantization;
    // Written as a negated comparison so that NaN also lands here instead of reaching the int
    // conversion.
    if (!(q > 0.0f))
        return 0;
    // Clearing the low bit rounds down to even, so a scaled 7.9 becomes 6. The saturated value is
    // even too.
    return q >= 65535.0f ? 0xFFFE : (int(q) & 0xFFFE);
}
inline int dtQuantizeUpper(float v, float quantization)
{
    // Adding one before truncating and setting the low bit rounds outwards: a scaled 7.9 becomes
    // 8.9, then 8, then 9. Paired with the lower bound of 6, the quantized range still contains
    // the original value.
    const float q = v * quantization + 1.0f;
    if (!(q > 0.0f))
        return 1;
    return q >= 65535.0f ? 0xFFFF : (int(q) | 1);
}

void ClosestPointOnTriangle(float* closest, const float* p, const float* a, const float* b, const float* c);

// The surface queries call these for every polygon a search reaches, so they stay inline.
inline bool ClosestHeightOnTriangle(const float* p, const float* a, const float* b, const float* c, float& height)
{
    float e0[3], e1[3], e2[3];
    dtSub(e0, c, a);
    dtSub(e1, b, a);
    dtSub(e2, p, a);
    const float dot00 = dtDot2D(e0, e0);
    const float dot01 = dtDot2D(e0, e1);
    const float dot02 = dtDot2D(e0, e2);
    const float dot11 = dtDot2D(e1, e1);
    const float dot12 = dtDot2D(e1, e2);
    // The divisor is the squared doubled area of the triangle on the ground plane, so either
    // winding gives the same u and v.
    const float inv = 1.0f / (dot00 * dot11 - dot01 * dot01);
    const float u = (dot11 * dot02 - dot01 * dot12) * inv;
    const float v = (dot00 * dot12 - dot01 * dot02) * inv;
    const float epsilon = 0.0001f;
    // The tolerance is on the barycentric coordinates, not on distance, so it widens with the
    // triangle. It lets a point on an edge shared by two triangles be accepted despite rounding.
    // On failure height is left untouched.
    if (u >= -epsilon && v >= -epsilon && (u + v) <= 1.0f + epsilon)
    {
        height = a[1] + e0[1] * u + e1[1] * v;
        return true;
    }
    return false;
}

inline float SquaredDistanceToSegment2D(const float* p, const float* a, const float* b, float& t)
{
    const float pqx = b[0] - a[0];
    const float pqz = b[2] - a[2];
    float dx = p[0] - a[0];
    float dz = p[2] - a[2];
    const float d = pqx * pqx + pqz * pqz;
    // Both ends coincide on the ground plane, even if their heights differ, so the projection
    // below would divide by zero.
    if (d == 0.0f)
    {
        t = 0.0f;
        return dx * dx + dz * dz;
    }
    // Clamping makes a point past either end measure to that end. For a segment from x 0 to x 2
    // and p at x 3, 6 / 4 is 1.5 and becomes 1, giving a squared distance of 1.
    t = dtClamp((pqx * dx + pqz * dz) / d, 0.0f, 1.0f);
    dx = a[0] + t * pqx - p[0];
    dz = a[2] + t * pqz - p[2];
    return dx * dx + dz * dz;
}

bool PointInConvexPolygon(const float* p, const float* vertices, int count);
bool SquaredDistancesToPolygonEdges(const float* p, const float* vertices, int count, float* ed, float* et);
bool ClipSegmentByPolygon2D(const float* p0, const float* p1, const float* vertices, int count,
    float& tmin, float& tmax, int& enterEdge, int& leaveEdge);
bool PolygonsOverlap2D(const float* a, int countA, const float* b, int countB);
void ProjectPolygon(const float* axis, const float* vertices, int count, float& rmin, float& rmax);
