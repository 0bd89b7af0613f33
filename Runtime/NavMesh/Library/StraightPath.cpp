/*
 * Turns a corridor of polygons into the corner points of a taut walk through it. BuildStraightPath
 * keeps an apex with a left and a right side and narrows them portal by portal; when one side
 * crosses the other, the crossed side becomes the apex and the scan restarts there. PlaceApex
 * turns each apex into a new corner or a retag of the last one, and CornerWriter holds the
 * caller's arrays and the shared count.
 */
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/NavGeometry.h"

namespace
{
// The corner list under construction.
struct CornerWriter
{
    float* points;
    uint8_t* flags;
    dtPolyHandle* refs;
    int maxPoints;
    int count = 0;

    bool Full() const { return count >= maxPoints; }
    // Does not check for room: callers test Full() first, and the start corner relies on maxPoints
    // being at least 1.
    void Append(const float* point, uint8_t flag, dtPolyHandle ref)
    {
        dtCopy(&points[count * 3], point);
        if (flags != nullptr)
            flags[count] = flag;
        if (refs != nullptr)
            refs[count] = ref;
        count++;
    }
    void Retag(uint8_t flag, dtPolyHandle ref)
    {
        if (flags != nullptr)
            flags[count - 1] = flag;
        if (refs != nullptr)
            refs[count - 1] = ref;
    }
    const float* Last() const { return &points[(count - 1) * 3]; }
};

// A handle of 0 comes from the last step of the walk, where no polygon follows, so it marks the
// end.
uint8_t ApexFlag(dtPolyHandle ref, uint8_t type)
{
    if (ref == 0)
        return PATH_CORNER_END;
    return type == NAV_POLYTYPE_OFFMESH_LINK ? PATH_CORNER_OFFMESH : 0;
}

// Moves the apex onto a corner; true when the walk ends there.
bool PlaceApex(CornerWriter& out, const float* apex, dtPolyHandle ref, uint8_t type)
{
    const uint8_t flag = ApexFlag(ref, type);
    // An apex on the last corner adds no duplicate point; that corner takes the newer flag and
    // handle instead.
    if (dtSamePoint(apex, out.Last()))
    {
        out.Retag(flag, ref);
        return false;
    }
    if (out.Full())
        return true;
    out.Append(apex, flag, ref);
    return flag == PATH_CORNER_END || out.Full();
}
}

dtResult dtMeshQuery::BuildStraightPath(const float* startPos, const float* endPos, const dtPolyHandle* path, int pathCount,
    float* points, uint8_t* flags, dtPolyHandle* refs, int* count, int maxPoints) const
{
    *count = 0;
    if (path == nullptr || pathCount <= 0 || path[0] == 0 || maxPoints <= 0)
        return NAV_FAILURE | NAV_INVALID_PARAM;
    CornerWriter out { points, flags, refs, maxPoints };
    out.Append(startPos, PATH_CORNER_START, path[0]);

    if (pathCount > 1)
    {
        float apex[3], left[3], right[3];
        dtCopy(apex, startPos);
        dtCopy(left, startPos);
        dtCopy(right, startPos);
        int apexIndex = 0, leftIndex = 0, rightIndex = 0;
        dtPolyHandle leftRef = path[0], rightRef = path[0];
        uint8_t leftType = NAV_POLYTYPE_GROUND, rightType = NAV_POLYTYPE_GROUND;

        // The apex moves onto a funnel side: true when the walk ends there, else the funnel
        // restarts from it.
        int i = 0;
        auto MoveApex = [&](const float* side, dtPolyHandle ref, uint8_t type, int index) {
            dtCopy(apex, side);
            if (PlaceApex(out, apex, ref, type))
                return true;
            dtCopy(left, apex);
            dtCopy(right, apex);
            apexIndex = index;
            leftIndex = rightIndex = apexIndex;
            // The loop's own ++i still follows, so a side taken at index 1 resumes the scan at
            // index 2.
            i = apexIndex;
            return false;
        };
        auto Finish = [&]() {
            *count = out.count;
            return NAV_SUCCESS | (out.Full() ? NAV_BUFFER_TOO_SMALL : 0);
        };
        // Each corner costs at most one pass over the portals; damaged meshes whose funnel makes
        // no progress stop there.
        const int64_t budget = int64_t(pathCount + 1) * (maxPoints + 2);
        int64_t steps = 0;
        for (; i < pathCount && ++steps <= budget; ++i)
        {
            float l[3], r[3];
            uint8_t toType = NAV_POLYTYPE_GROUND;
            dtPolyHandle nextRef = 0;
            if (i + 1 < pathCount)
            {
                uint8_t fromType;
                nextRef = path[i + 1];
                if (NavFailed(PortalEndpoints(path[i], path[i + 1], l, r, &fromType, &toType)))
                {
                    float closest[3];
                    // Without a portal to the next polygon the path stops at this polygon's edge
                    // point nearest endPos, tagged 0 instead of PATH_CORNER_END.
                    if (NavFailed(ClosestPointOnPolygonEdge(path[i], endPos, closest)))
                        return NAV_FAILURE | NAV_INVALID_PARAM;
                    if (out.Full())
                    {
                        *count = out.count;
                        return NAV_SUCCESS | NAV_BUFFER_TOO_SMALL;
                    }
                    out.Append(closest, 0, path[i]);
                    *count = out.count;
                    return NAV_SUCCESS;
                }
                if (i == 0)
                {
                    float t;
                    // A start lying on the first portal gives no usable funnel sides, so that
                    // portal is skipped.
                    if (SquaredDistanceToSegment2D(apex, l, r, t) < 0.000001f)
                        continue;
                }
            }
            else
            {
                // endPos serves as a portal of zero width, so the same two tests find any corner
                // still needed before it.
                dtCopy(l, endPos);
                dtCopy(r, endPos);
            }

            if (dtArea2D(apex, right, r) <= 0.0f)
            {
                // The right side may tighten while it still sits on the apex or while r has not
                // passed the left side. Once r passes it, the walk has to turn at the left point.
                // The left side below mirrors this.
                if (dtSamePoint(apex, right) || dtArea2D(apex, left, r) > 0.0f)
                {
                    dtCopy(right, r);
                    rightRef = nextRef;
                    rightType = toType;
                    rightIndex = i;
                }
                else if (MoveApex(left, leftRef, leftType, leftIndex))
                    return Finish();
                else
                    continue;
            }

            if (dtArea2D(apex, left, l) >= 0.0f)
            {
                if (dtSamePoint(apex, left) || dtArea2D(apex, right, l) < 0.0f)
                {
                    dtCopy(left, l);
                    leftRef = nextRef;
                    leftType = toType;
                    leftIndex = i;
                }
                else if (MoveApex(right, rightRef, rightType, rightIndex))
                    return Finish();
                else
                    continue;
            }
        }
    }

    // A corner already on endPos is dropped and written again, so the last point carries the end
    // flag and handle 0.
    if (dtSamePoint(out.Last(), endPos))
        out.count--;
    if (!out.Full())
        out.Append(endPos, PATH_CORNER_END, 0);
    *count = out.count;
    // NAV_BUFFER_TOO_SMALL is reported whenever the arrays end up full, an exact fit included.
    return NAV_SUCCESS | (out.Full() ? NAV_BUFFER_TOO_SMALL : 0);
}
