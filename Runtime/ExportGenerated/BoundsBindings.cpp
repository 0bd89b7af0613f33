/*
 * Answers the managed Bounds' containment, distance and ray questions with native box code. The
 * calls receive pointers to the managed structs and read them in place as AABB, Ray and Vector3f.
 */
#include "Runtime/ExportGenerated/BoundsBindings.h"

#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Mono/MonoInternalCalls.h"

// The managed Bounds and Ray cross as six floats each.
static_assert(sizeof(AABB) == 6 * sizeof(float), "AABB must match the managed layout");
// Only the size is checked; the field order must match as well.
static_assert(sizeof(Ray) == 6 * sizeof(float), "Ray must match the managed layout");

bool BoundsContainsPoint(const AABB& box, const Vector3f& point)
{
    for (int i = 0; i < 3; ++i)
    {
        // Faces count as inside: with center 0 and extent 1, 1.0 passes and 1.5 does not. The
        // negated test also makes NaN fall outside.
        if (!(box.m_Center[i] - box.m_Extent[i] <= point[i] && point[i] <= box.m_Center[i] + box.m_Extent[i]))
            return false;
    }
    return true;
}

bool BoundsIntersectRay(const Ray& ray, const AABB& box, float& distance)
{
    return IntersectRayAABB(ray, box, &distance);
}

static bool Bounds_INTERNAL_CALL_Internal_Contains(const AABB* box, const Vector3f* point)
{
    return BoundsContainsPoint(*box, *point);
}

static float Bounds_INTERNAL_CALL_Internal_SqrDistance(const AABB* box, const Vector3f* point)
{
    return CalculateSqrDistance(*point, *box);
}

static bool Bounds_INTERNAL_CALL_Internal_IntersectRay(const Ray* ray, const AABB* box, float* distance)
{
    // Starting from 0 gives the caller a defined distance even if a miss stores none.
    float d = 0.0f;
    bool hit = BoundsIntersectRay(*ray, *box, d);
    *distance = d;
    return hit;
}

// None of these blocks or calls back, so they skip the runtime's GC-safe transition.
bool RegisterBoundsBindings()
{
    bool ok = RegisterRawInternalCall("KestoEngine.Bounds::INTERNAL_CALL_Internal_Contains",
        (const void*)&Bounds_INTERNAL_CALL_Internal_Contains);
    // Testing ok last lets every registration run after an earlier failure.
    ok = RegisterRawInternalCall("KestoEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance",
        (const void*)&Bounds_INTERNAL_CALL_Internal_SqrDistance) && ok;
    ok = RegisterRawInternalCall("KestoEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay",
        (const void*)&Bounds_INTERNAL_CALL_Internal_IntersectRay) && ok;
    return ok;
}
