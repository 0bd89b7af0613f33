#pragma once

#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Quaternion.h"

class Matrix4x4f;
class MinMaxAABB;

// Box as centre and half size.
class AABB
{
public:
    Vector3f m_Center;
    Vector3f m_Extent;

    constexpr AABB() {}
    AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}
    explicit AABB(const MinMaxAABB& box) { FromMinMaxAABB(box); }

    Vector3f& GetCenter() { return m_Center; }
    const Vector3f& GetCenter() const { return m_Center; }
    Vector3f& GetExtent() { return m_Extent; }
    const Vector3f& GetExtent() const { return m_Extent; }
    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }
    void SetCenterAndExtent(const Vector3f& c, const Vector3f& e) { m_Center = c; m_Extent = e; }

    // Corners in binary order: bit k of the index selects + on axis k.
    void GetVertices(Vector3f outVertices[8]) const;
    // Faces count as inside.
    bool IsInside(const Vector3f& point) const;
    void Encapsulate(const Vector3f& point);
    void FromMinMaxAABB(const MinMaxAABB& box);

    bool operator==(const AABB& b) const { return m_Center == b.m_Center && m_Extent == b.m_Extent; }
    bool operator!=(const AABB& b) const { return !(*this == b); }

    static const char* GetTypeString() { return "AABB"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Center, "m_Center");
        transfer.Transfer(m_Extent, "m_Extent");
    }

    static const AABB zero;
};

// Box as minimum and maximum corners. Empty while the minimum is the infinity vector or the
// maximum its negation, which is how an accumulation starts.
class MinMaxAABB
{
public:
    Vector3f m_Min;
    Vector3f m_Max;

    MinMaxAABB() { Init(); }
    MinMaxAABB(const Vector3f& mn, const Vector3f& mx) : m_Min(mn), m_Max(mx) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    void Init() { m_Min = Vector3f::infinityVec; m_Max = -Vector3f::infinityVec; }
    bool IsValid() const { return !(m_Min == Vector3f::infinityVec || m_Max == -Vector3f::infinityVec); }
    const Vector3f& GetMin() const { return m_Min; }
    const Vector3f& GetMax() const { return m_Max; }
    Vector3f GetCenter() const { return (m_Max + m_Min) * 0.5f; }
    Vector3f GetExtent() const { return (m_Max - m_Min) * 0.5f; }
    void Encapsulate(const Vector3f& p) { m_Min = min(m_Min, p); m_Max = max(m_Max, p); }
    void Encapsulate(const MinMaxAABB& b) { m_Min = min(m_Min, b.m_Min); m_Max = max(m_Max, b.m_Max); }
    bool IsInside(const Vector3f& p) const
    {
        return p.x >= m_Min.x && p.x <= m_Max.x && p.y >= m_Min.y && p.y <= m_Max.y && p.z >= m_Min.z && p.z <= m_Max.z;
    }

    // Corners going round each face: the four at min.z, then the four at max.z.
    void GetVertices(Vector3f outVertices[8]) const;

    static const char* GetTypeString() { return "MinMaxAABB"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Min, "m_Min");
        transfer.Transfer(m_Max, "m_Max");
    }
};

inline void AABB::FromMinMaxAABB(const MinMaxAABB& box)
{
    m_Center = (box.m_Min + box.m_Max) * 0.5f;
    m_Extent = (box.m_Max - box.m_Min) * 0.5f;
}
