#pragma once

#include "Runtime/Math/Vector3.h"

// The direction need not be normalised; distances along the ray are in units of its length.
class Ray
{
public:
    Vector3f m_Origin;
    Vector3f m_Direction;

    Ray() {}
    Ray(const Vector3f& origin, const Vector3f& direction) : m_Origin(origin), m_Direction(direction) {}

    const Vector3f& GetOrigin() const { return m_Origin; }
    const Vector3f& GetDirection() const { return m_Direction; }
    void SetOrigin(const Vector3f& o) { m_Origin = o; }
    void SetDirection(const Vector3f& d) { m_Direction = d; }
    Vector3f GetPoint(float t) const { return m_Origin + m_Direction * t; }
};
