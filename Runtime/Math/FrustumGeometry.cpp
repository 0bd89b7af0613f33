/*
 * Computes frustum corners and, from such corners, slices, a bounding sphere and the points of a
 * light volume; it also finds the projected bounds of clipped polygons. ClipPolygonByPlane is the
 * step shared by CalculateProjectedBounds and CalculateLightHull, which feed it polygons packed
 * one after another with a byte count each. Their buffers have fixed sizes, so each clip is told
 * how much room is left.
 */
#include "Runtime/Math/FrustumGeometry.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// Corners k and k + 4 differ only in z, and 0 and 6, like 1 and 7, are opposite ends of a long
// diagonal. GetFrustumSlice, the bounding sphere and the hull's quads depend on this order.
const float kClipCorners[8][3] = {
    { -1, -1, -1 }, { 1, -1, -1 }, { 1, 1, -1 }, { -1, 1, -1 },
    { -1, -1, 1 }, { 1, -1, 1 }, { 1, 1, 1 }, { -1, 1, 1 },
};

// Projects with the division by w; (0, 0, 0) when |w| is not above 1e-7.
inline Vector3f ProjectPoint(const Matrix4x4f& mat, const Vector3f& v)
{
    const float* m = mat.m_Data;
    float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
    // Written as a negated test so that a not-a-number w also gives the zero vector; a negative w
    // passes.
    if (!(std::fabs(w) > 1e-7f))
        return Vector3f(0.0f, 0.0f, 0.0f);
    float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
    float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
    float z = m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14];
    return Vector3f(x / w, y / w, z / w);
}

// A list of polygons packed one after the other, with a byte count for each.
template<int MaxPolygons, int MaxVertices>
struct PolygonBuffer
{
    Vector3f vertices[MaxVertices];
    uint8_t counts[MaxPolygons];
    int polygonCount = 0;
    int vertexCount = 0;

    void Clear() { polygonCount = 0; vertexCount = 0; }
    int VertexRoom() const { return MaxVertices - vertexCount; }
    bool HasPolygonRoom() const { return polygonCount < MaxPolygons; }
};
}

void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f outCorners[8])
{
    for (int i = 0; i < 8; ++i)
        outCorners[i] = ProjectPoint(clipToWorld, Vector3f(kClipCorners[i]));
}

void GetFrustumSlice(const Vector3f corners[8], float a, float b, Vector3f outCorners[8])
{
    for (int k = 0; k < 4; ++k)
    {
        // a and b are fractions of the near-to-far edge: with a = 0.25 an edge from z = 0 to 8
        // starts at 2. Both corners are copied first, so outCorners may be the same array as
        // corners.
        Vector3f nearCorner = corners[k];
        Vector3f farCorner = corners[k + 4];
        outCorners[k] = nearCorner * (1.0f - a) + farCorner * a;
        outCorners[k + 4] = nearCorner * (1.0f - b) + farCorner * b;
    }
}

// Solves the sphere equation for the four points by determinants, with s as the squared length of
// each point. The points (1, 0, 0), (-1, 0, 0), (0, 1, 0) and (0, 0, 1) all have s = 1, which
// gives centre 0 and radius 1.
void CalculateSphereFrom4Points(const Vector3f points[4], Vector3f* outCenter, float* outRadius)
{
    Matrix4x4f a, dx, dy, dz, e;
    for (int i = 0; i < 4; ++i)
    {
        const Vector3f& p = points[i];
        float s = SqrMagnitude(p);
        const float rowA[4] = { p.x, p.y, p.z, 1.0f };
        const float rowDx[4] = { s, p.y, p.z, 1.0f };
        const float rowDy[4] = { s, p.x, p.z, 1.0f };
        const float rowDz[4] = { s, p.x, p.y, 1.0f };
        const float rowE[4] = { s, p.x, p.y, p.z };
        for (int c = 0; c < 4; ++c)
        {
            a.Get(i, c) = rowA[c];
            dx.Get(i, c) = rowDx[c];
            dy.Get(i, c) = rowDy[c];
            dz.Get(i, c) = rowDz[c];
            e.Get(i, c) = rowE[c];
        }
    }
    double detA = a.GetDeterminant();
    // Four points in one plane make detA 0 and the results infinite or not-a-number; the caller
    // has to test for that, as Consider does.
    double inv2a = 1.0 / (2.0 * detA);
    Vector3f center(float(dx.GetDeterminant() * inv2a), float(-dy.GetDeterminant() * inv2a), float(dz.GetDeterminant() * inv2a));
    *outCenter = center;
    *outRadius = float(std::sqrt(double(SqrMagnitude(center)) - e.GetDeterminant() / detA));
}

namespace
{
bool HoldsAll(const Vector3f corners[8], const Vector3f& c, float r2)
{
    // The corners that define a sphere lie exactly on it, so rounding needs some slack; the
    // absolute term covers a radius of 0.
    const float limit = r2 * (1.0f + 2e-5f) + 1e-12f;
    for (int i = 0; i < 8; ++i)
        if (SqrMagnitude(corners[i] - c) > limit)
            return false;
    return true;
}

void Consider(const Vector3f corners[8], const Vector3f& c, float r2, Vector3f& best, float& bestR2)
{
    if (std::isfinite(r2) && r2 < bestR2 && HoldsAll(corners, c, r2))
    {
        best = c;
        bestR2 = r2;
    }
}
}

void CalculateFrustumBoundingSphere(const Vector3f corners[8], Vector3f* outCenter, float* outRadius)
{
    // The centre of a long diagonal when its sphere holds the other one.
    const int diagonals[2][2] = { { 0, 6 }, { 1, 7 } };
    for (int d = 0; d < 2; ++d)
    {
        const Vector3f c = (corners[diagonals[d][0]] + corners[diagonals[d][1]]) * 0.5f;
        const float r2 = SqrMagnitude(corners[diagonals[d][0]] - c);
        const int other = 1 - d;
        const float limit = r2 * (1.0f + 2e-5f);
        // No sphere holding both ends of a diagonal is smaller than the one with that diagonal as
        // its diameter, so the first that holds all corners is the answer.
        if (SqrMagnitude(corners[diagonals[other][0]] - c) <= limit && SqrMagnitude(corners[diagonals[other][1]] - c) <= limit &&
            HoldsAll(corners, c, r2))
        {
            *outCenter = c;
            *outRadius = std::sqrt(r2);
            return;
        }
    }
    // The smallest sphere holding all eight: through two, three or four of them.
    Vector3f best(0, 0, 0);
    float bestR2 = INFINITY;
    // The smallest sphere around a set of points is fixed by two to four of them on its surface,
    // so 28 pairs, 56 triples and 70 quadruples cover the possible answers.
    for (int a = 0; a < 8; ++a)
        for (int b = a + 1; b < 8; ++b)
        {
            const Vector3f c = (corners[a] + corners[b]) * 0.5f;
            Consider(corners, c, SqrMagnitude(corners[a] - c), best, bestR2);
            for (int e = b + 1; e < 8; ++e)
            {
                const Vector3f u = corners[b] - corners[a], v = corners[e] - corners[a], w = Cross(u, v);
                const float w2 = SqrMagnitude(w);
                if (w2 > 1e-20f)
                {
                    const Vector3f centre = corners[a] + (Cross(w, u) * SqrMagnitude(v) + Cross(v, w) * SqrMagnitude(u)) / (2.0f * w2);
                    Consider(corners, centre, SqrMagnitude(corners[a] - centre), best, bestR2);
                }
                for (int g = e + 1; g < 8; ++g)
                {
                    const Vector3f points[4] = { corners[a], corners[b], corners[e], corners[g] };
                    Vector3f centre;
                    float radius;
                    CalculateSphereFrom4Points(points, &centre, &radius);
                    Consider(corners, centre, radius * radius, best, bestR2);
                }
            }
        }
    if (!std::isfinite(bestR2))
    {
        // Degenerate input: the box's centre and its farthest corner.
        MinMaxAABB box;
        for (int i = 0; i < 8; ++i)
            box.Encapsulate(corners[i]);
        best = box.GetCenter();
        bestR2 = 0.0f;
        for (int i = 0; i < 8; ++i)
            bestR2 = std::max(bestR2, SqrMagnitude(corners[i] - best));
    }
    *outCenter = best;
    *outRadius = std::sqrt(bestR2);
}

// Walks the edges and keeps the part at distance >= 0, so a point on the plane counts as inside.
// cutCount is not reset here: crossings from several polygons collect in one list, and the caller
// sets it to 0 first. Points beyond a capacity are dropped.
bool ClipPolygonByPlane(int vertexCount, const Vector3f* v, const Plane& plane,
    uint8_t* outCount, Vector3f* outVertices, uint8_t* cutCount, Vector3f* cutPoints,
    int outCapacity, int cutCapacity)
{
    if (vertexCount < 3)
    {
        *outCount = 0;
        return false;
    }
    if (outCapacity > 255)
        outCapacity = 255;
    if (cutCapacity > 255)
        cutCapacity = 255;

    int out = 0;
    auto emit = [&](const Vector3f& p) {
        if (out < outCapacity)
            outVertices[out++] = p;
    };
    auto emitCut = [&](const Vector3f& p) {
        emit(p);
        if (*cutCount < cutCapacity)
            cutPoints[(*cutCount)++] = p;
    };

    bool inside = plane.GetDistanceToPoint(v[0]) >= 0.0f;
    for (int j = 0; j < vertexCount; ++j)
    {
        const Vector3f& a = v[j];
        const Vector3f& b = v[j + 1 == vertexCount ? 0 : j + 1];
        bool nextInside = plane.GetDistanceToPoint(b) >= 0.0f;
        // Each edge adds only what comes after its start, as the edge before has dealt with that.
        // A triangle with just v[0] inside gives a crossing on the first edge, nothing on the
        // second, then a crossing and v[0] on the third.
        if (inside && nextInside)
        {
            emit(b);
        }
        else if (inside != nextInside)
        {
            Vector3f q;
            if (IntersectSegmentPlane(a, b, plane, &q))
                emitCut(q);
            if (nextInside)
                emit(b);
        }
        inside = nextInside;
    }
    *outCount = uint8_t(out);
    return out != 0;
}

void CalculateProjectedBounds(const Vector3f* vertices, const uint8_t* polygonCounts, int polygonCount,
    const Plane& plane, const Matrix4x4f& m, MinMaxAABB& bounds)
{
    // Clipping comes before the projection, because the division by w mirrors points whose w is
    // negative. bounds is grown, not reset, so what it holds on entry counts too.
    PolygonBuffer<kProjectedBoundsMaxPolygons, kProjectedBoundsMaxVertices> clipped;
    Vector3f cuts[kProjectedBoundsMaxVertices];
    uint8_t cutCount = 0;

    const Vector3f* src = vertices;
    for (int i = 0; i < polygonCount && clipped.HasPolygonRoom(); ++i)
    {
        int n = polygonCounts[i];
        uint8_t count = 0;
        ClipPolygonByPlane(n, src, plane, &count, clipped.vertices + clipped.vertexCount, &cutCount, cuts,
            clipped.VertexRoom(), kProjectedBoundsMaxVertices);
        // Advances by the input count even when the polygon is clipped away, or the next one would
        // be read from the wrong place.
        src += n;
        if (count == 0)
            continue;
        clipped.counts[clipped.polygonCount++] = count;
        clipped.vertexCount += count;
    }

    for (int i = 0; i < clipped.vertexCount; ++i)
        bounds.Encapsulate(ProjectPoint(m, clipped.vertices[i]));

    // Only x and y are limited, and each side only outwards. Starting from empty bounds, vertices
    // between x = 2 and 3 leave min 2 and max 1, so min ends above max when everything lies off to
    // one side.
    if (bounds.m_Min.x < -1.0f) bounds.m_Min.x = -1.0f;
    if (bounds.m_Min.y < -1.0f) bounds.m_Min.y = -1.0f;
    if (bounds.m_Max.x > 1.0f) bounds.m_Max.x = 1.0f;
    if (bounds.m_Max.y > 1.0f) bounds.m_Max.y = 1.0f;
}

namespace
{
// Clips the half-line p - d t, t >= 0, against the box slab by slab in the order z, y, x.
bool ExtrudeToBox(const Vector3f& p, const Vector3f& d, const MinMaxAABB& box, float* tFar)
{
    float t0 = 0.0f, t1 = 1e30f;
    for (int axis = 2; axis >= 0; --axis)
    {
        float dir = -d[axis];
        float lo = box.m_Min[axis], hi = box.m_Max[axis];
        if (std::fabs(dir) <= 1e-10f)
        {
            if (p[axis] < lo || p[axis] > hi)
                return false;
            continue;
        }
        // With p.y = 5, d.y = 1 and a box from 0 to 10, dir is -1 and the slab gives 5 and -5,
        // swapped to -5 and 5; t0 stays 0 and t1 becomes at most 5.
        float a = (lo - p[axis]) / dir;
        float b = (hi - p[axis]) / dir;
        if (a > b)
        {
            float t = a;
            a = b;
            b = t;
        }
        t0 = a > t0 ? a : t0;
        t1 = b < t1 ? b : t1;
        if (t0 > t1)
            return false;
    }
    *tFar = t1;
    return true;
}
}

// Cuts the six frustum faces down to the box, then adds for each remaining vertex the point where
// the ray against lightDirection leaves the box. Points are appended to outPoints, and vertices
// shared by faces appear repeatedly.
void CalculateLightHull(const Vector3f corners[8], const Vector3f& lightDirection, const MinMaxAABB& box,
    dynamic_array<Vector3f>& outPoints)
{
    typedef PolygonBuffer<kLightHullMaxPolygons, kLightHullMaxVertices> Buffer;
    // Two alternating polygon buffers and the cut list, about 10 KB of stack.
    Buffer buffers[2];
    Vector3f cuts[kLightHullMaxVertices];

    static const int kQuads[6][4] = {
        { 0, 1, 2, 3 }, { 7, 6, 5, 4 }, { 0, 3, 7, 4 }, { 1, 5, 6, 2 }, { 4, 5, 1, 0 }, { 6, 7, 3, 2 },
    };
    Buffer* src = &buffers[0];
    Buffer* dst = &buffers[1];
    for (const auto& quad : kQuads)
    {
        for (int k = 0; k < 4; ++k)
            src->vertices[src->vertexCount++] = corners[quad[k]];
        src->counts[src->polygonCount++] = 4;
    }

    const Plane planes[6] = {
        Plane(0, 1, 0, -box.m_Min.y), Plane(0, -1, 0, box.m_Max.y),
        Plane(1, 0, 0, -box.m_Min.x), Plane(-1, 0, 0, box.m_Max.x),
        Plane(0, 0, 1, -box.m_Min.z), Plane(0, 0, -1, box.m_Max.z),
    };

    for (int p = 0; p < 6; ++p)
    {
        dst->Clear();
        uint8_t cutCount = 0;
        const Vector3f* poly = src->vertices;
        for (int i = 0; i < src->polygonCount; ++i)
        {
            int n = src->counts[i];
            if (dst->HasPolygonRoom() && dst->VertexRoom() > 0)
            {
                uint8_t count = 0;
                ClipPolygonByPlane(n, poly, planes[p], &count, dst->vertices + dst->vertexCount, &cutCount, cuts,
                    dst->VertexRoom(), kLightHullMaxVertices);
                if (count != 0)
                {
                    dst->counts[dst->polygonCount++] = count;
                    dst->vertexCount += count;
                }
            }
            poly += n;
        }
        // Close the cut with a polygon made of the crossing points.
        if (p < 5 && cutCount != 0 && dst->HasPolygonRoom())
        {
            // The last plane needs no closing polygon: its crossings are already vertices of the
            // clipped faces, and no further plane follows to cut the new face.
            int n = cutCount < dst->VertexRoom() ? cutCount : dst->VertexRoom();
            if (n > 0)
            {
                for (int k = 0; k < n; ++k)
                    dst->vertices[dst->vertexCount + k] = cuts[k];
                dst->vertexCount += n;
                dst->counts[dst->polygonCount++] = uint8_t(n);
            }
        }
        // The buffers swap roles, so after the last plane the result is in src.
        Buffer* t = src;
        src = dst;
        dst = t;
    }

    if (src->polygonCount == 0)
        return;

    outPoints.reserve(outPoints.size() + 2 * src->vertexCount);
    for (int i = 0; i < src->vertexCount; ++i)
    {
        const Vector3f& p = src->vertices[i];
        outPoints.push_back(p);
        float tFar;
        if (ExtrudeToBox(p, lightDirection, box, &tFar))
            outPoints.push_back(p - lightDirection * tFar);
    }
}
