#pragma once

#include "Runtime/Math/Quaternion.h"

// The native side of the managed Quaternion's internal calls. Angles are in radians except
// where the name says degrees.
Quaternionf QuaternionAngleAxisDegrees(float angle, const Vector3f& axis);
// The identity for an axis of length 1e-6 or less; the axis need not be unit length.
Quaternionf QuaternionAxisAngleRadians(const Vector3f& axis, float angle);
// The identity for a length below 1e-5.
Quaternionf QuaternionNormalizedOrIdentity(const Quaternionf& q);
// Logs "Look rotation viewing vector is zero" and answers the identity for a zero forward.
Quaternionf QuaternionLookRotation(const Vector3f& forward, const Vector3f& upwards);
// t clamped to [0, 1], on the shorter arc, normalized.
Quaternionf QuaternionNormalizedLerp(const Quaternionf& from, const Quaternionf& to, float t);
// The axis is (1, 0, 0) when the rotation is none or a full turn.
void QuaternionToAxisAngleRadians(const Quaternionf& rotation, Vector3f& axis, float& angle);

bool RegisterQuaternionBindings();
