/*
 * Converts vectors, quaternions and rigid poses between the engine's math types and the kit's,
 * component by component and without changing units or axes.
 */
#pragma once

#include "Platform/PhysicsKit/PhysicsKitTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// Engine math records to the kit's and back.
inline PhysicsKit::Vec3 ToKit(const Vector3f& v) { return PhysicsKit::Vec3(v.x, v.y, v.z); }
inline Vector3f FromKit(const PhysicsKit::Vec3& v) { return Vector3f(v.x, v.y, v.z); }
inline PhysicsKit::Quat ToKit(const Quaternionf& q) { return PhysicsKit::Quat(q.x, q.y, q.z, q.w); }
inline Quaternionf FromKit(const PhysicsKit::Quat& q) { return Quaternionf(q.x, q.y, q.z, q.w); }

// The rotation should be a unit quaternion, as a pose has no place for scale.
inline PhysicsKit::Mat34 KitPose(const Vector3f& position, const Quaternionf& rotation)
{
    return PhysicsKit::Mat34(PhysicsKit::Mat33::FromQuat(ToKit(rotation)), ToKit(position));
}

// The rotation and translation of a rigid matrix.
inline PhysicsKit::Mat34 KitPose(const Matrix4x4f& m)
{
    PhysicsKit::Mat34 pose;
    // Copies the upper 3x3 as it stands, so scale in the matrix would end up in the pose's
    // rotation.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            pose.M.m[r][c] = m.Get(r, c);
    pose.t = ToKit(m.GetPosition());
    return pose;
}
