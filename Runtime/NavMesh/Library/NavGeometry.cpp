/*
 * Answers distance, containment, clipping and overlap questions about triangles and polygons
 * stored as packed arrays of three floats per vertex. The triangle routine works in 3D, while the
 * polygon results depend only on x and z. Polygon loops walk each edge from j to i, with j
 * starting at the last vertex, so an edge is identified by the index of its starting vertex. The
 * overlap test projects both polygons onto the edge normals of one and then the other, stopping at
 * the first gap.
 */
#include "Runtime/NavMesh/Library/NavGeometry.h"

void ClosestPointOnTriangle(float* closest, const float* p, const float* a, const float* b, const float* c)
{
    float ab[3], ac[3], ap[3];
    dtSub(ab, b, a);
    dtSub(ac, c, a);
    dtSub(ap, p, a);
    const float d1 = dtDot(ab, ap);
    const float d2 = dtDot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f)
    {
        dtCopy(closest, a);
        return;
    }
    float bp[3];
    dtSub(bp, p, b);
    const float d3 = dtDot(ab, bp);
    const float d4 = dtDot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3)
    {
        dtCopy(closest, b);
        return;
    }
    // vc, vb and va are the unnormalized barycentric weights of c, b and a. A weight at or below
    // zero puts the projection of p on or beyond the opposite edge, and the signs of d1 and d3
    // keep it between the ends. With a (0,0,0), b (2,0,0), c (0,0,2) and p (1,0,-1), d1 is 2, d3
    // is -2 and vc is -8, so the fraction 2 / 4 gives (1,0,0).
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f)
    {
        dtMad(closest, a, ab, d1 / (d1 - d3));
        return;
    }
    float cp[3];
    dtSub(cp, p, c);
    const float d5 = dtDot(ab, cp);
    const float d6 = dtDot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6)
    {
        dtCopy(closest, c);
        return;
    }
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f)
    {
        dtMad(closest, a, ac, d2 / (d2 - d6));
        return;
    }
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f)
    {
        float bc[3];
        dtSub(bc, c, b);
        dtMad(closest, b, bc, (d4 - d3) / ((d4 - d3) + (d5 - d6)));
        return;
    }
    // The vertex and edge regions were ruled out above, so p projects into the face and the
    // weights only need scaling to sum to one.
    const float denom = 1.0f / (va + vb + vc);
    const float v = vb * denom;
    const float w = vc * denom;
    closest[0] = a[0] + ab[0] * v + ac[0] * w;
    closest[1] = a[1] + ab[1] * v + ac[1] * w;
    closest[2] = a[2] + ab[2] * v + ac[2] * w;
}

bool PointInConvexPolygon(const float* p, const float* vertices, int count)
{
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vi = &vertices[i * 3];
        const float* vj = &vertices[j * 3];
        // Same sign as dtArea2D(vj, vi, p) < 0. The strict comparison keeps boundary points
        // inside, and reversing the winding would reject interior points.
        if ((p[0] - vj[0]) * (vi[2] - vj[2]) < (p[2] - vj[2]) * (vi[0] - vj[0]))
            return false;
    }
    return true;
}

bool SquaredDistancesToPolygonEdges(const float* p, const float* vertices, int count, float* ed, float* et)
{
    bool inside = false;
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        const float* vi = &vertices[i * 3];
        const float* vj = &vertices[j * 3];
        // Counts crossings of a ray towards +x. Using > for both ends makes a vertex shared by two
        // edges count consistently, and skips horizontal edges, whose z difference would be a zero
        // divisor.
        if (((vi[2] > p[2]) != (vj[2] > p[2])) && (p[0] < (vj[0] - vi[0]) * (p[2] - vi[2]) / (vj[2] - vi[2]) + vi[0]))
            inside = !inside;
        ed[j] = SquaredDistanceToSegment2D(p, vj, vi, et[j]);
    }
    return inside;
}

bool ClipSegmentByPolygon2D(const float* p0, const float* p1, const float* vertices, int count,
    float& tmin, float& tmax, int& enterEdge, int& leaveEdge)
{
    const float epsilon = 0.00000001f;
    tmin = 0.0f;
    tmax = 1.0f;
    enterEdge = -1;
    leaveEdge = -1;
    float dir[3];
    dtSub(dir, p1, p0);
    for (int i = 0, j = count - 1; i < count; j = i++)
    {
        float edge[3], diff[3];
        dtSub(edge, &vertices[i * 3], &vertices[j * 3]);
        dtSub(diff, p0, &vertices[j * 3]);
        const float num = dtPerp2D(edge, diff);
        const float den = dtPerp2D(dir, edge);
        // A segment parallel to the edge never crosses its line, so the side of p0 decides alone.
        // A zero-length segment takes this path for every edge and becomes a point test.
        if (std::fabs(den) < epsilon)
        {
            if (num < 0.0f)
                return false;
            continue;
        }
        const float t = num / den;
        // Negative den means the segment is heading inwards across this edge, so the latest such
        // crossing is kept as entry and the earliest outward one as exit. On a false return the
        // outputs may already hold partial values.
        if (den < 0.0f)
        {
            if (t > tmin)
            {
                tmin = t;
                enterEdge = j;
                if (tmin > tmax)
                    return false;
            }
        }
        else
        {
            if (t < tmax)
            {
                tmax = t;
                leaveEdge = j;
                if (tmax < tmin)
                    return false;
            }
        }
    }
    return true;
}

void ProjectPolygon(const float* axis, const float* vertices, int count, float& rmin, float& rmax)
{
    // Seeding from the first vertex requires count to be at least 1.
    rmin = rmax = dtDot2D(axis, &vertices[0]);
    for (int i = 1; i < count; ++i)
    {
        const float d = dtDot2D(axis, &vertices[i * 3]);
        rmin = dtMin(rmin, d);
        rmax = dtMax(rmax, d);
    }
}

namespace
{
bool SeparatedAlongEdgesOf(const float* edges, int edgeCount, const float* a, int countA, const float* b, int countB)
{
    const float epsilon = 0.0001f;
    for (int i = 0, j = edgeCount - 1; i < edgeCount; j = i++)
    {
        const float* vi = &edges[i * 3];
        const float* vj = &edges[j * 3];
        const float axis[3] = { vi[2] - vj[2], 0.0f, -(vi[0] - vj[0]) };
        float minA, maxA, minB, maxB;
        ProjectPolygon(axis, a, countA, minA, maxA);
        ProjectPolygon(axis, b, countB, minB, maxB);
        // The epsilon makes polygons that merely touch count as separated. The axis is not
        // normalized, so the tolerance in world units shrinks as the edge gets longer.
        if (minA + epsilon > maxB || minB > maxA - epsilon)
            return true;
    }
    return false;
}
}

bool PolygonsOverlap2D(const float* a, int countA, const float* b, int countB)
{
    return !SeparatedAlongEdgesOf(a, countA, a, countA, b, countB) && !SeparatedAlongEdgesOf(b, countB, a, countA, b, countB);
}
