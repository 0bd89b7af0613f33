#include "Platform/PhysicsKit/KitInternal.h"

#include <algorithm>
#include <cmath>

// Self collision of a cloth, particles against the triangles they do not belong to. Bullet's
// own soft-body self collision needs clusters (which tearing invalidates and which also make
// cloths collide with each other) or the deformable solver, so the layer does it itself after
// every sub-step: each particle keeps the side of a triangle it was on at the previous pass and
// stays the self-collision thickness away from it. Triangles go into a hashed uniform grid of
// cells about their size; everything runs in particle, cell and triangle order, so results do
// not depend on the thread or the worker count.
namespace PhysicsKit
{
    namespace
    {
        const btScalar kMinSelfThickness = 1e-3f;
        // A projection this far outside a triangle (in barycentric terms) still counts as over it.
        const btScalar kEdgeTolerance = 0.02f;
        // A triangle whose swept box covers more cells than this (a degenerate, exploding cloth)
        // is left out rather than filling the grid.
        const int kMaxCellsPerTriangle = 4096;

        // Cells hash into a table of buckets; cells sharing a bucket only add candidates, which
        // the exact tests leave out.
        uint32_t CellBucket(int x, int y, int z, uint32_t mask)
        {
            return (uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ uint32_t(z) * 83492791u) & mask;
        }

        struct CellRange
        {
            int lo[3], hi[3];
            bool Valid(int maxCells) const
            {
                long long count = 1;
                for (int k = 0; k < 3; ++k)
                {
                    if (hi[k] < lo[k])
                        return false;
                    count *= (long long)(hi[k] - lo[k] + 1);
                }
                return count <= maxCells;
            }
        };

        bool CellsOf(const btVector3& min, const btVector3& max, btScalar inverseSize, CellRange& range)
        {
            for (int k = 0; k < 3; ++k)
            {
                const btScalar a = std::floor(min[k] * inverseSize), b = std::floor(max[k] * inverseSize);
                // Far outside the grid's packed range or not finite: no cells.
                if (!(a > -1e6f && b < 1e6f))
                    return false;
                range.lo[k] = int(a);
                range.hi[k] = int(b);
            }
            return true;
        }

        // Barycentric weights of p (in the triangle's plane); true when it lies over the triangle.
        bool OverTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c, btScalar w[3])
        {
            const btVector3 e0 = b - a, e1 = c - a, e2 = p - a;
            const btScalar d00 = e0.dot(e0), d01 = e0.dot(e1), d11 = e1.dot(e1), d20 = e2.dot(e0), d21 = e2.dot(e1);
            const btScalar denominator = d00 * d11 - d01 * d01;
            if (!(denominator > 1e-20f))
                return false;
            w[1] = (d11 * d20 - d01 * d21) / denominator;
            w[2] = (d00 * d21 - d01 * d20) / denominator;
            w[0] = 1 - w[1] - w[2];
            if (w[0] < -kEdgeTolerance || w[1] < -kEdgeTolerance || w[2] < -kEdgeTolerance)
                return false;
            for (int k = 0; k < 3; ++k)
                w[k] = btMax(btScalar(0), w[k]);
            const btScalar sum = w[0] + w[1] + w[2];
            for (int k = 0; k < 3; ++k)
                w[k] /= sum;
            return true;
        }
    }

    void ClothImpl::CollideSelf()
    {
        btSoftBody& b = *body;
        const int nodeCount = b.m_nodes.size();
        const int faceCount = b.m_faces.size();
        if (!(flags & kClothSelfCollision) || nodeCount == 0)
        {
            selfPrevious.clear();
            return;
        }
        // Particles new since the last pass (all of them at the first, some after tearing) start
        // where they are.
        const int known = std::min(selfPrevious.size(), nodeCount);
        selfPrevious.resize(nodeCount);
        for (int i = known; i < nodeCount; ++i)
            selfPrevious[i] = b.m_nodes[i].m_x;
        const btScalar h = btMax(btScalar(selfThickness), kMinSelfThickness);
        const btSoftBody::Node* const first = &b.m_nodes[0];

        // Swept boxes of the triangles (last pass to now, grown by the thickness).
        btAlignedObjectArray<btVector3> low, high;
        low.resize(faceCount);
        high.resize(faceCount);
        btScalar extent = 0;
        for (int f = 0; f < faceCount; ++f)
        {
            const btSoftBody::Face& face = b.m_faces[f];
            btVector3 lo = face.m_n[0]->m_x, hi = lo;
            for (int k = 0; k < 3; ++k)
            {
                const btVector3& now = face.m_n[k]->m_x;
                const btVector3& before = selfPrevious[int(face.m_n[k] - first)];
                lo.setMin(now);
                lo.setMin(before);
                hi.setMax(now);
                hi.setMax(before);
            }
            low[f] = lo - btVector3(h, h, h);
            high[f] = hi + btVector3(h, h, h);
            const btVector3 size = high[f] - low[f];
            extent += size[size.maxAxis()];
        }
        // Triangles into the buckets of their cells, counted first, then placed (bucket order,
        // triangle order within a bucket).
        const btScalar cellSize = faceCount > 0 ? btMax(extent / btScalar(faceCount), 2 * h) : 1;
        const btScalar inverseSize = IsFinite(cellSize) && cellSize > 0 ? 1 / cellSize : 0;
        btAlignedObjectArray<CellRange> ranges;
        ranges.resize(faceCount);
        int total = 0;
        for (int f = 0; f < faceCount; ++f)
        {
            CellRange& r = ranges[f];
            if (inverseSize > 0 && CellsOf(low[f], high[f], inverseSize, r) && r.Valid(kMaxCellsPerTriangle))
                total += (r.hi[0] - r.lo[0] + 1) * (r.hi[1] - r.lo[1] + 1) * (r.hi[2] - r.lo[2] + 1);
            else
                r.lo[0] = 1, r.hi[0] = 0; // no cells
        }
        uint32_t bucketCount = 64;
        while (bucketCount < uint32_t(total) && bucketCount < (1u << 24))
            bucketCount <<= 1;
        const uint32_t mask = bucketCount - 1;
        btAlignedObjectArray<int> start, entries;
        start.resize(int(bucketCount) + 1, 0);
        entries.resize(total);
        for (int pass = 0; pass < 2; ++pass)
        {
            for (int f = 0; f < faceCount; ++f)
            {
                const CellRange& r = ranges[f];
                for (int x = r.lo[0]; x <= r.hi[0]; ++x)
                    for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                        for (int z = r.lo[2]; z <= r.hi[2]; ++z)
                        {
                            const uint32_t bucket = CellBucket(x, y, z, mask);
                            if (pass == 0)
                                ++start[int(bucket) + 1];
                            else
                                entries[start[int(bucket)]++] = f;
                        }
            }
            if (pass == 0)
                for (uint32_t k = 0; k < bucketCount; ++k)
                    start[int(k) + 1] += start[int(k)];
            else
                // Placing moved every start to the next bucket's; shift them back.
                for (uint32_t k = bucketCount; k > 0; --k)
                    start[int(k)] = start[int(k) - 1];
        }
        start[0] = 0;

        btAlignedObjectArray<int> candidates;
        // The last particle that took each triangle as a candidate (a triangle is in several cells).
        btAlignedObjectArray<int> seen;
        seen.resize(faceCount, -1);
        for (int i = 0; i < nodeCount && entries.size() > 0; ++i)
        {
            btSoftBody::Node& n = b.m_nodes[i];
            const btVector3 before = selfPrevious[i];
            btVector3 lo = n.m_x, hi = n.m_x;
            lo.setMin(before);
            hi.setMax(before);
            CellRange r;
            if (!CellsOf(lo - btVector3(h, h, h), hi + btVector3(h, h, h), inverseSize, r) || !r.Valid(kMaxCellsPerTriangle))
                continue;
            candidates.resize(0);
            for (int x = r.lo[0]; x <= r.hi[0]; ++x)
                for (int y = r.lo[1]; y <= r.hi[1]; ++y)
                    for (int z = r.lo[2]; z <= r.hi[2]; ++z)
                    {
                        const int bucket = int(CellBucket(x, y, z, mask));
                        for (int e = start[bucket]; e < start[bucket + 1]; ++e)
                            if (seen[entries[e]] != i)
                            {
                                seen[entries[e]] = i;
                                candidates.push_back(entries[e]);
                            }
                    }
            for (int c = 0; c < candidates.size(); ++c)
            {
                const int f = candidates[c];
                const btSoftBody::Face& face = b.m_faces[f];
                if (face.m_n[0] == &n || face.m_n[1] == &n || face.m_n[2] == &n)
                    continue;
                if (!(lo.x() <= high[f].x() && hi.x() >= low[f].x() && lo.y() <= high[f].y() && hi.y() >= low[f].y() &&
                        lo.z() <= high[f].z() && hi.z() >= low[f].z()))
                    continue;
                btSoftBody::Node* t[3] = {face.m_n[0], face.m_n[1], face.m_n[2]};
                const btVector3 a0 = selfPrevious[int(t[0] - first)], b0 = selfPrevious[int(t[1] - first)],
                                c0 = selfPrevious[int(t[2] - first)];
                btVector3 normal = (t[1]->m_x - t[0]->m_x).cross(t[2]->m_x - t[0]->m_x);
                btVector3 normalBefore = (b0 - a0).cross(c0 - a0);
                const btScalar length = normal.length(), lengthBefore = normalBefore.length();
                if (!(length > 1e-12f) || !(lengthBefore > 1e-12f))
                    continue;
                normal /= length;
                normalBefore /= lengthBefore;
                // A triangle that turned over within the step has no side to keep.
                if (normal.dot(normalBefore) <= 0)
                    continue;
                const btScalar distanceBefore = (before - a0).dot(normalBefore);
                const btScalar distance = (n.m_x - t[0]->m_x).dot(normal);
                const btScalar side = distanceBefore >= 0 ? 1 : -1;
                if (side * distance >= h)
                    continue;
                btScalar w[3];
                if (!OverTriangle(n.m_x - normal * distance, t[0]->m_x, t[1]->m_x, t[2]->m_x, w) &&
                    !OverTriangle(before - normalBefore * distanceBefore, a0, b0, c0, w))
                    continue;
                // Back to its side, the correction split by inverse mass between the particle
                // and the triangle's point under it.
                btScalar weight = n.m_im;
                for (int k = 0; k < 3; ++k)
                    weight += w[k] * w[k] * t[k]->m_im;
                if (!(weight > 0))
                    continue;
                const btVector3 push = normal * ((side * h - distance) / weight);
                n.m_x += push * n.m_im;
                for (int k = 0; k < 3; ++k)
                    t[k]->m_x -= push * (w[k] * t[k]->m_im);
                // The approaching part of the relative velocity goes, and friction takes off
                // sliding in proportion to it.
                const btVector3 under = t[0]->m_v * w[0] + t[1]->m_v * w[1] + t[2]->m_v * w[2];
                const btVector3 relative = n.m_v - under;
                const btScalar approach = relative.dot(normal) * side;
                if (approach < 0)
                {
                    btVector3 change = normal * (-approach * side);
                    const btVector3 sliding = relative - normal * relative.dot(normal);
                    const btScalar speed = sliding.length();
                    if (speed > 0)
                        change -= sliding * (btMin(speed, -approach * btScalar(friction)) / speed);
                    const btVector3 impulse = change / weight;
                    n.m_v += impulse * n.m_im;
                    for (int k = 0; k < 3; ++k)
                        t[k]->m_v -= impulse * (w[k] * t[k]->m_im);
                }
            }
        }
        for (int i = 0; i < nodeCount; ++i)
            selfPrevious[i] = b.m_nodes[i].m_x;
    }
}
