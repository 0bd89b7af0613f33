/*
 * Corner listing for both box forms, plus the point test and growth of the centre form, which goes
 * through minimum and maximum and back.
 */
#include "Runtime/Math/AABB.h"

// A box whose minimum and maximum are both the zero vector.
constinit const AABB AABB::zero;

void AABB::GetVertices(Vector3f v[8]) const
{
    for (int i = 0; i < 8; ++i)
    {
        // Index 5 is binary 101: +x, -y, +z.
        v[i].x = m_Center.x + ((i & 1) ? m_Extent.x : -m_Extent.x);
        v[i].y = m_Center.y + ((i & 2) ? m_Extent.y : -m_Extent.y);
        v[i].z = m_Center.z + ((i & 4) ? m_Extent.z : -m_Extent.z);
    }
}

bool AABB::IsInside(const Vector3f& p) const
{
    for (int i = 0; i < 3; ++i)
    {
        if (p[i] < m_Center[i] - m_Extent[i] || p[i] > m_Center[i] + m_Extent[i])
            return false;
    }
    return true;
}

void AABB::Encapsulate(const Vector3f& p)
{
    // Both corners are read before either field changes, since each depends on both. Centre 0 and
    // extent 1 grown to 3 give -1 to 3, so centre 1 and extent 2.
    Vector3f mn = min(GetMin(), p);
    Vector3f mx = max(GetMax(), p);
    m_Center = (mx + mn) * 0.5f;
    m_Extent = (mx - mn) * 0.5f;
}

void MinMaxAABB::GetVertices(Vector3f v[8]) const
{
    v[0] = Vector3f(m_Min.x, m_Min.y, m_Min.z);
    v[1] = Vector3f(m_Max.x, m_Min.y, m_Min.z);
    v[2] = Vector3f(m_Max.x, m_Max.y, m_Min.z);
    v[3] = Vector3f(m_Min.x, m_Max.y, m_Min.z);
    v[4] = Vector3f(m_Min.x, m_Min.y, m_Max.z);
    v[5] = Vector3f(m_Max.x, m_Min.y, m_Max.z);
    v[6] = Vector3f(m_Max.x, m_Max.y, m_Max.z);
    v[7] = Vector3f(m_Min.x, m_Max.y, m_Max.z);
}
