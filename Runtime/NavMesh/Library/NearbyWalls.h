/*
 * Declares a fixed-size list of wall segments that Update refills and the getters expose; entries
 * at or past GetSegmentCount are leftovers or were never set.
 */
#pragma once

#include "Runtime/NavMesh/Library/NavMeshTypes.h"

class dtMeshQuery;

// An agent's cached wall segments around it, nearest first.
class dtNearbyWalls
{
public:
    enum { kMaxSegments = 8 };
    struct Segment
    {
        float start[3];
        float end[3];
        // Sort key, ascending; Update stores squared distances here, so compare it with a squared
        // range.
        float d;
    };

    dtNearbyWalls() { Reset(); }
    void Reset();
    void AddSegmentObstacle(float d, const float* segment);
    void Update(dtPolyHandle ref, const float* pos, float collisionQueryRange, const dtMeshQuery* query, const dtAreaFilter* filter);

    const float* GetCenter() const { return m_Center; }
    int GetSegmentCount() const { return m_SegmentCount; }
    const Segment& GetSegment(int i) const { return m_Segments[i]; }

private:
    float m_Center[3];
    Segment m_Segments[kMaxSegments];
    int m_SegmentCount;
};
