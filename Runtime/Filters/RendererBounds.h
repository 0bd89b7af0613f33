#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"

namespace Kesto { class GameObject; }
class IRaycast;

// The world box of a game object: its renderer's (when active and renderable), else its mesh
// filter's mesh box in world space; false with the zero box when it has neither.
bool CalculateWorldAABB(Kesto::GameObject& gameObject, AABB& out);
// The same box in the game object's own local space.
bool CalculateLocalAABB(Kesto::GameObject& gameObject, AABB& out);

// A ray segment as the raycast interface batches them.
struct RaySegment
{
    int32_t userData;
    Vector3f start;
    Vector3f end;
};

// Minimum and maximum over every start and end point; inverted when count is 0.
void CalculateSegmentsBounds(const RaySegment* segments, int count, MinMaxAABB& out);
bool SegmentIntersectsAnyBox(const RaySegment& segment, const AABB* boxes, int count);

// The physics module's raycast interface; null until physics starts.
IRaycast* GetRaycastInterface();
void SetRaycastInterface(IRaycast* raycast);
