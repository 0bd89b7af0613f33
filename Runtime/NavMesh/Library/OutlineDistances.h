#pragma once

// Distances from a point to the edges of a convex polygon on the ground plane, as
// SquaredDistancesToPolygonEdges and the closest-point queries give them, for the searches that
// take them for every polygon they reach.
#include "Runtime/NavMesh/Library/NavGeometry.h"
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// SquaredDistancesToPolygonEdges on the vertices in place: per edge j (from vertex j to the next)
// its squared distance and parameter, and the crossing test's inside flag.
#if defined(__SSE2__)
// Four edges from vertices a (x and z lanes) to vertices b, against the point p: the lanes whose
// edge the crossing test counts.
inline int CrossedLanes(__m128 ax, __m128 az, __m128 bx, __m128 bz, __m128 px, __m128 pz)
{
    const __m128 straddles = _mm_xor_ps(_mm_cmpgt_ps(bz, pz), _mm_cmpgt_ps(az, pz));
    const __m128 crossX = _mm_add_ps(_mm_div_ps(_mm_mul_ps(_mm_sub_ps(ax, bx), _mm_sub_ps(pz, bz)), _mm_sub_ps(az, bz)), bx);
    return _mm_movemask_ps(_mm_and_ps(straddles, _mm_cmplt_ps(px, crossX)));
}

// The same four edges: their squared distances to p, their parameters t and each edge's nearest
// point less p (ex, ez).
inline __m128 EdgeLanes(__m128 ax, __m128 az, __m128 bx, __m128 bz, __m128 px, __m128 pz, __m128& t, __m128& ex, __m128& ez)
{
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 pqx = _mm_sub_ps(bx, ax), pqz = _mm_sub_ps(bz, az);
    const __m128 dx = _mm_sub_ps(px, ax), dz = _mm_sub_ps(pz, az);
    const __m128 d = _mm_add_ps(_mm_mul_ps(pqx, pqx), _mm_mul_ps(pqz, pqz));
    const __m128 degenerate = _mm_cmpeq_ps(d, zero);
    // max(0, q) then min(1, q) keep the clamp's order of tests, a NaN included.
    const __m128 q = _mm_div_ps(_mm_add_ps(_mm_mul_ps(pqx, dx), _mm_mul_ps(pqz, dz)), d);
    t = _mm_andnot_ps(degenerate, _mm_min_ps(one, _mm_max_ps(zero, q)));
    ex = _mm_sub_ps(_mm_add_ps(ax, _mm_mul_ps(t, pqx)), px);
    ez = _mm_sub_ps(_mm_add_ps(az, _mm_mul_ps(t, pqz)), pz);
    const __m128 along = _mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ez, ez));
    const __m128 toStart = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dz, dz));
    return _mm_or_ps(_mm_and_ps(degenerate, toStart), _mm_andnot_ps(degenerate, along));
}

// Four edges: squared distances and parameters stored at ed and et, and the crossed lanes.
inline int EdgeDistances4(__m128 ax, __m128 az, __m128 bx, __m128 bz, const float* position, float* ed, float* et)
{
    const __m128 px = _mm_set1_ps(position[0]), pz = _mm_set1_ps(position[2]);
    __m128 t, ex, ez;
    _mm_storeu_ps(ed, EdgeLanes(ax, az, bx, bz, px, pz, t, ex, ez));
    _mm_storeu_ps(et, t);
    return CrossedLanes(ax, az, bx, bz, px, pz);
}

inline bool OddParity(int lanes) { return ((0x6996 >> (lanes & 0xF)) & 1) != 0; }

inline bool EdgeDistances(const float* const* vertices, int count, const float* position, float* ed, float* et)
{
    const float* v0 = vertices[0];
    const float* v1 = vertices[1];
    const float* v2 = vertices[2];
    if (count <= 4)
    {
        // A triangle's fourth lane repeats its last edge and is dropped.
        const float* v3 = count == 4 ? vertices[3] : v2;
        const __m128 ax = _mm_setr_ps(v0[0], v1[0], v2[0], v3[0]);
        const __m128 az = _mm_setr_ps(v0[2], v1[2], v2[2], v3[2]);
        __m128 bx, bz;
        if (count == 4)
        {
            bx = _mm_shuffle_ps(ax, ax, _MM_SHUFFLE(0, 3, 2, 1));
            bz = _mm_shuffle_ps(az, az, _MM_SHUFFLE(0, 3, 2, 1));
        }
        else
        {
            bx = _mm_shuffle_ps(ax, ax, _MM_SHUFFLE(0, 0, 2, 1));
            bz = _mm_shuffle_ps(az, az, _MM_SHUFFLE(0, 0, 2, 1));
        }
        const int crossed = EdgeDistances4(ax, az, bx, bz, position, ed, et);
        return OddParity(count == 4 ? crossed : crossed & 7);
    }
    // Five or six vertices: edges 0 to 3, then 4 and 5 (the second lane pair repeats the last edge).
    const float* v3 = vertices[3];
    const float* v4 = vertices[4];
    const float* v5 = count == 6 ? vertices[5] : v4;
    const float* e5 = count == 6 ? v0 : v4;
    const __m128 ax = _mm_setr_ps(v0[0], v1[0], v2[0], v3[0]);
    const __m128 az = _mm_setr_ps(v0[2], v1[2], v2[2], v3[2]);
    const __m128 bx = _mm_setr_ps(v1[0], v2[0], v3[0], v4[0]);
    const __m128 bz = _mm_setr_ps(v1[2], v2[2], v3[2], v4[2]);
    const __m128 cx = _mm_setr_ps(v4[0], v5[0], v5[0], v5[0]);
    const __m128 cz = _mm_setr_ps(v4[2], v5[2], v5[2], v5[2]);
    const __m128 dx = _mm_setr_ps(count == 6 ? v5[0] : v0[0], e5[0], e5[0], e5[0]);
    const __m128 dz = _mm_setr_ps(count == 6 ? v5[2] : v0[2], e5[2], e5[2], e5[2]);
    const int first = EdgeDistances4(ax, az, bx, bz, position, ed, et);
    const int second = EdgeDistances4(cx, cz, dx, dz, position, ed + 4, et + 4);
    return OddParity(first) != OddParity(count == 6 ? second & 3 : second & 1);
}
#else
inline bool EdgeDistances(const float* const* vertices, int count, const float* position, float* ed, float* et)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vi = vertices[i];
        const float* vj = vertices[j];
        if (((vi[2] > position[2]) != (vj[2] > position[2])) && (position[0] < (vj[0] - vi[0]) * (position[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
        ed[j] = SquaredDistanceToSegment2D(position, vj, vi, et[j]);
    }
    return inside;
}
#endif

// The goal's distance to a flat polygon when the goal lies outside it: the outline point of the
// nearest edge at the vertices' height, as ClosestOnOutline and dtDistance give it (only the sign
// of a zero height may differ, which no distance sees). False when the goal is inside.
#if defined(__SSE2__)
// Three or four vertices (indexes into the tile's vertices), the four edges at once.
inline bool FlatGoalDistance4(const float* vertices, const uint16_t* indexes, int count, const float* goal, float& distance)
{
    const float* v0 = &vertices[indexes[0] * 3];
    const float* v1 = &vertices[indexes[1] * 3];
    const float* v2 = &vertices[indexes[2] * 3];
    const float* v3 = count == 4 ? &vertices[indexes[3] * 3] : v2;
    const __m128 ax = _mm_setr_ps(v0[0], v1[0], v2[0], v3[0]);
    const __m128 az = _mm_setr_ps(v0[2], v1[2], v2[2], v3[2]);
    const __m128 bx = count == 4 ? _mm_shuffle_ps(ax, ax, _MM_SHUFFLE(0, 3, 2, 1)) : _mm_shuffle_ps(ax, ax, _MM_SHUFFLE(0, 0, 2, 1));
    const __m128 bz = count == 4 ? _mm_shuffle_ps(az, az, _MM_SHUFFLE(0, 3, 2, 1)) : _mm_shuffle_ps(az, az, _MM_SHUFFLE(0, 0, 2, 1));
    const __m128 px = _mm_set1_ps(goal[0]), pz = _mm_set1_ps(goal[2]);
    // The crossing test first: inside, the outline point is not the answer.
    const int crossed = CrossedLanes(ax, az, bx, bz, px, pz);
    if (OddParity(count == 4 ? crossed : crossed & 7))
        return false;
    // Each edge's point less the goal: dtDistance's x and z steps.
    __m128 t, ex, ez;
    float ed[4], steps[8];
    _mm_storeu_ps(ed, EdgeLanes(ax, az, bx, bz, px, pz, t, ex, ez));
    _mm_storeu_ps(steps, ex);
    _mm_storeu_ps(steps + 4, ez);
    int nearest = ed[1] < ed[0] ? 1 : 0;
    nearest = ed[2] < ed[nearest] ? 2 : nearest;
    if (count == 4)
        nearest = ed[3] < ed[nearest] ? 3 : nearest;
    const float stepX = steps[nearest], stepY = v0[1] - goal[1], stepZ = steps[4 + nearest];
    distance = std::sqrt(stepX * stepX + stepY * stepY + stepZ * stepZ);
    return true;
}

#endif

inline bool FlatGoalDistance(const float* vertices, const uint16_t* indexes, int count, const float* goal, float& distance)
{
#if defined(__SSE2__)
    if (count <= 4)
        return FlatGoalDistance4(vertices, indexes, count, goal, distance);
#endif
    const float* corners[8];
    for (int i = 0; i < count; ++i)
        corners[i] = &vertices[indexes[i] * 3];
    float ed[8], et[8];
    if (EdgeDistances(corners, count, goal, ed, et))
        return false;
    int nearest = 0;
    for (int i = 1; i < count; ++i)
        if (ed[i] < ed[nearest])
            nearest = i;
    const float* va = corners[nearest];
    const float* vb = corners[nearest + 1 < count ? nearest + 1 : 0];
    const float closest[3] = { va[0] + (vb[0] - va[0]) * et[nearest], va[1], va[2] + (vb[2] - va[2]) * et[nearest] };
    distance = dtDistance(goal, closest);
    return true;
}


