#pragma once

#include "Runtime/Math/Vector3.h"

// The native side of KestoEngine.Vector3's internal calls.
Vector3f Vector3SlerpClamped(const Vector3f& from, const Vector3f& to, float t);
void Vector3OrthoNormalize(Vector3f* normal, Vector3f* tangent);
void Vector3OrthoNormalize(Vector3f* normal, Vector3f* tangent, Vector3f* binormal);

bool RegisterVector3Bindings();
