/*
 * Tests kit values for NaN and infinity and converts rotations between the kit's types and
 * Bullet's.
 */
#include "Platform/PhysicsKit/KitInternal.h"

#include <cmath>

namespace PhysicsKit
{
    bool IsFinite(float v) { return std::isfinite(v); }
    bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
    bool IsFinite(const Quat& q)
    {
        return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
    }
    bool IsFinite(const Mat34& p)
    {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (!std::isfinite(p.M.m[r][c]))
                    return false;
        return IsFinite(p.t);
    }

    Mat33 Mat33::FromQuat(const Quat& q)
    {
        // Bullet divides by the squared length here, so a nonzero quaternion that is not of unit
        // length still gives a pure rotation.
        return FromBt(btMatrix3x3(ToBt(q)));
    }

    Quat Mat33::ToQuat() const
    {
        btQuaternion q;
        ToBt(*this).getRotation(q);
        return FromBt(q);
    }
}
