/*
 * Union, distance and change of space for boxes, plus a triangle area. Most transforms move the
 * centre as a point and rebuild the extent from absolute matrix terms, which bounds the turned box
 * without visiting its corners; the slow variant does visit them.
 */
#include "Runtime/Math/AABBUtility.h"

#include <cmath>
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
inline bool IsEmpty(const MinMaxAABB& b)
{
    return b.m_Min == Vector3f::infinityVec || b.m_Max == -Vector3f::infinityVec;
}

// extent'_i = sum_j |R(i, j) e_j|
template<class M>
Vector3f RotateExtent(const M& m, const Vector3f& e)
{
    // Absolute values stop opposite signs from cancelling: extent (1, 1, 0) turned 45 degrees
    // about z gives about 1.41 on x and y.
    Vector3f r;
    for (int i = 0; i < 3; ++i)
        r[i] = std::fabs(m.Get(i, 0) * e.x) + std::fabs(m.Get(i, 1) * e.y) + std::fabs(m.Get(i, 2) * e.z);
    return r;
}
}

void CombineMinMaxAABB(MinMaxAABB& out, const MinMaxAABB& a, const MinMaxAABB& b)
{
    // out is reset before a and b are read, so it has to be a separate object from both.
    out.Init();
    if (!IsEmpty(a))
        out = a;
    if (IsEmpty(b))
        return;
    out.m_Min = min(min(out.m_Min, b.m_Min), b.m_Max);
    out.m_Max = max(max(out.m_Max, b.m_Min), b.m_Max);
}

void CalculateClosestPoint(const Vector3f& point, const AABB& box, Vector3f& outPoint, float& outSqrDistance)
{
    Vector3f v = point - box.m_Center;
    float sqr = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        float e = box.m_Extent[i];
        if (v[i] < -e)
        {
            // Clamps one axis and adds its squared overshoot: extent 1 and offset -3 add 4 and
            // leave -1.
            sqr += (v[i] + e) * (v[i] + e);
            v[i] = -e;
        }
        else if (v[i] > e)
        {
            sqr += (v[i] - e) * (v[i] - e);
            v[i] = e;
        }
    }
    outSqrDistance = sqr;
    // With no overshoot the point itself goes back, free of the rounding of centre plus offset.
    outPoint = sqr != 0.0f ? box.m_Center + v : point;
}

float CalculateSqrDistance(const Vector3f& point, const AABB& box)
{
    Vector3f closest;
    float sqr;
    CalculateClosestPoint(point, box, closest, sqr);
    return sqr;
}

void TransformAABB(const AABB& box, const Matrix4x4f& m, AABB& out)
{
    // Held in a local until the extent is done, so out may be the same object as box.
    Vector3f center = m.MultiplyPoint3(box.m_Center);
    out.m_Extent = RotateExtent(m, box.m_Extent);
    out.m_Center = center;
}

void TransformAABBSlow(const AABB& box, const Matrix4x4f& m, AABB& out)
{
    Vector3f corners[8];
    box.GetVertices(corners);
    MinMaxAABB mm;
    for (const Vector3f& c : corners)
        mm.Encapsulate(m.MultiplyPoint3(c));
    out.FromMinMaxAABB(mm);
}

void TransformAABBByPositionRotation(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f r;
    QuaternionToMatrix(rotation, r);
    Vector3f center = r.MultiplyPoint3(box.m_Center) + position;
    out.m_Extent = RotateExtent(r, box.m_Extent);
    out.m_Center = center;
}

void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f r;
    // For a unit quaternion the conjugate is the inverse rotation; the position is taken off
    // before turning, the reverse of the forward transform.
    QuaternionToMatrix(Conjugate(rotation), r);
    Vector3f center = r.MultiplyPoint3(box.m_Center - position);
    out.m_Extent = RotateExtent(r, box.m_Extent);
    out.m_Center = center;
}

float TriangleArea3D(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    return 0.5f * Magnitude(Cross(b - a, c - a));
}
