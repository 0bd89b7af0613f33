#include "Runtime/Camera/ShadowCulling.h"

#include <algorithm>
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Vector4.h"

void SpotLightConePoints(const Light& light, const Matrix4x4f& lightToWorld, Vector3f points[5])
{
    const float range = light.GetRange();
    const float side = range / light.GetCotanHalfSpotAngle();
    const Vector3f apex = lightToWorld.GetPosition();
    const Vector3f right = lightToWorld.GetAxisX() * side;
    const Vector3f up = lightToWorld.GetAxisY() * side;
    const Vector3f ahead = apex + lightToWorld.GetAxisZ() * range;
    points[0] = apex;
    points[1] = ahead + right + up;
    points[2] = ahead - right + up;
    points[3] = ahead - right - up;
    points[4] = ahead + right - up;
}

void LightScreenRect(const LightCullingParameters& params, const Light& light, const Matrix4x4f& lightToWorld, float rect[4])
{
    if (light.GetType() == kLightDirectional)
    {
        rect[0] = 0.0f; rect[1] = 0.0f; rect[2] = 1.0f; rect[3] = 1.0f;
        return;
    }
    Vector3f points[8];
    int count = 0;
    if (light.GetType() == kLightSpot)
    {
        SpotLightConePoints(light, lightToWorld, points);
        count = 5;
    }
    else
    {
        const Vector3f p = lightToWorld.GetPosition();
        const float r = light.GetRange();
        for (int i = 0; i < 8; ++i)
            points[i] = p + Vector3f(i & 1 ? r : -r, i & 2 ? r : -r, i & 4 ? r : -r);
        count = 8;
    }
    const Matrix4x4f clip(params.worldToClip);
    float minX = 1.0f, minY = 1.0f, maxX = -1.0f, maxY = -1.0f;
    for (int i = 0; i < count; ++i)
    {
        const Vector3f& v = points[i];
        const float w = clip.Get(3, 0) * v.x + clip.Get(3, 1) * v.y + clip.Get(3, 2) * v.z + clip.Get(3, 3);
        if (!(w > 1e-6f))
        {
            // A corner behind the eye: the volume may cover any part of the view.
            minX = minY = -1.0f;
            maxX = maxY = 1.0f;
            break;
        }
        const float x = (clip.Get(0, 0) * v.x + clip.Get(0, 1) * v.y + clip.Get(0, 2) * v.z + clip.Get(0, 3)) / w;
        const float y = (clip.Get(1, 0) * v.x + clip.Get(1, 1) * v.y + clip.Get(1, 2) * v.z + clip.Get(1, 3)) / w;
        minX = std::min(minX, x); maxX = std::max(maxX, x);
        minY = std::min(minY, y); maxY = std::max(maxY, y);
    }
    minX = std::clamp(minX * 0.5f + 0.5f, 0.0f, 1.0f);
    maxX = std::clamp(maxX * 0.5f + 0.5f, 0.0f, 1.0f);
    minY = std::clamp(minY * 0.5f + 0.5f, 0.0f, 1.0f);
    maxY = std::clamp(maxY * 0.5f + 0.5f, 0.0f, 1.0f);
    rect[0] = minX;
    rect[1] = minY;
    rect[2] = std::max(0.0f, maxX - minX);
    rect[3] = std::max(0.0f, maxY - minY);
}

bool ShadowCullTest(const LightCullingParameters& params, const AABB& box)
{
    if (params.useShadowCullSphere)
    {
        if (SqrMagnitude(box.GetCenter() - params.shadowCullCenter) < params.shadowCullSqrInnerRadius)
            return true;
        const Vector3f& c = params.shadowCullCenter;
        return IntersectAABBSphere(box, Vector4f(c.x, c.y, c.z, params.shadowCullRadius));
    }
    return IntersectAABBFrustum(box, params.planes);
}
