#pragma once

#include "Runtime/Math/Vector3.h"

// A point p lies in front of (inside) the plane when Dot(normal, p) + distance >= 0.
// Plane arrays are packed four floats per plane.
class Plane
{
public:
    Vector3f normal;
    float distance;

    Plane() : distance(0.0f) {}
    Plane(float a, float b, float c, float d) : normal(a, b, c), distance(d) {}
    Plane(const Vector3f& n, float d) : normal(n), distance(d) {}

    const Vector3f& GetNormal() const { return normal; }
    float d() const { return distance; }
    void SetNormalAndPosition(const Vector3f& n, const Vector3f& p) { normal = n; distance = -Dot(n, p); }
    // Plane through a, b, c, facing the side from which a, b, c run counter-clockwise.
    void Set3Points(const Vector3f& a, const Vector3f& b, const Vector3f& c)
    {
        normal = ::Normalize(Cross(b - a, c - a));
        distance = -Dot(normal, a);
    }
    float GetDistanceToPoint(const Vector3f& p) const { return Dot(normal, p) + distance; }
    // Scales normal and distance so that the normal has unit length.
    void Normalize()
    {
        float inv = 1.0f / Magnitude(normal);
        normal *= inv;
        distance *= inv;
    }
};

static_assert(sizeof(Plane) == 16, "planes are packed as four floats");
