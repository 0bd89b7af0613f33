#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector3.h"

class Light;
struct LightCullingParameters;

// The spot cone's apex and the four corners at range along the light's forward axis.
void SpotLightConePoints(const Light& light, const Matrix4x4f& lightToWorld, Vector3f points[5]);
// The viewport-normalised rectangle (x, y, width, height) the light volume covers.
void LightScreenRect(const LightCullingParameters& params, const Light& light, const Matrix4x4f& lightToWorld, float rect[4]);
// Whether a world box may cast shadows into the camera's shadow range.
bool ShadowCullTest(const LightCullingParameters& params, const AABB& box);
