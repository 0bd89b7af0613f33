/*
 * Walks the manager's light list for one camera and appends a record for each light that passes
 * the type, lightmapping, mask and intensity checks. Directional lights pass straight through as
 * covering the whole screen; point and spot lights are tested against the frustum and the shadow
 * range. A light that fails those later tests still gets a record with its flags cleared, so
 * readers must check the flags. The screen rectangle is written to the light itself, not to the
 * record, so it belongs to the latest camera culled.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Math/Intersection.h"

namespace
{
    // The light's bounds, the view depth of its position and the nearest view depth it reaches.
    void LocalLightBounds(const LightCullingParameters& params, const Light& light, const Matrix4x4f& lightToWorld,
        float radius, float depth, ActiveLight& record, float& nearest)
    {
        if (light.GetType() == kLightSpot)
        {
            Vector3f points[5];
            CalculateSpotLightCorners(light, lightToWorld, points);
            Vector3f lo = points[0], hi = points[0];
            float nearestPoint = std::numeric_limits<float>::infinity();
            for (const Vector3f& p : points)
            {
                lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
                hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
                nearestPoint = std::min(nearestPoint, Dot(params.viewDirection, p) - Dot(params.viewDirection, params.cameraPosition));
            }
            // The larger of the two bounds is the tighter one. A spot light at depth 101 that
            // faces away with radius 5 has a sphere bound of 96 but a corner bound of 101.
            nearest = std::max(nearestPoint, depth - radius);
            record.boundsCenter = (lo + hi) * 0.5f;
            record.boundsExtents = (hi - lo) * 0.5f;
        }
        else if (light.GetType() == kLightPoint)
        {
            nearest = depth - radius;
            record.boundsCenter = lightToWorld.GetPosition();
            record.boundsExtents = Vector3f(radius, radius, radius);
        }
        else
        {
            nearest = 0.0f;
            record.boundsCenter = Vector3f(0, 0, 0);
            record.boundsExtents = Vector3f(0, 0, 0);
        }
    }
}

void CullLights(const LightCullingParameters& params, LightManager& manager, ActiveLights& output)
{
    const float shadowDistance = std::min(params.farClipPlane, params.shadowDistance);
    const float infinity = std::numeric_limits<float>::infinity();
    manager.GetLights().ForEach([&](ListNode<Light>& node) {
        Light& light = *node.GetData();
        const int type = light.GetType();
        if (type == kLightArea)
            return;
        const int lightmapMode = light.GetActuallyLightmapped() ? light.GetLightmappingMode() : kLightmappingRealtimeOnly;
        if (lightmapMode == kLightmappingBakedOnly)
            return;
        // The negated comparison also drops a NaN intensity; exactly 0.01 is kept.
        if (light.GetCullingMask() == 0 || !(light.GetIntensity() >= 0.01f))
            return;
        if (type == kLightDirectional)
        {
            light.SetScreenRect(0.0f, 0.0f, 1.0f, 1.0f);
            output.push_back(ActiveLight { &light, true, true, -infinity, Vector3f(0, 0, 0), Vector3f(infinity, infinity, infinity) });
            return;
        }
        const Matrix4x4f lightToWorld = light.GetLocalToWorldMatrixNoScale();
        const Vector3f p = lightToWorld.GetPosition();
        float radius = light.GetRange();
        if (type == kLightSpot)
            radius *= light.GetInvCosHalfSpotAngle();
        const float depth = Dot(params.viewDirection, p) - Dot(params.viewDirection, params.cameraPosition);
        ActiveLight record { &light, false, false, depth, Vector3f(0, 0, 0), Vector3f(0, 0, 0) };
        record.visible = IntersectSphereFrustum(p, radius, params.planes);
        float nearest = 0.0f;
        LocalLightBounds(params, light, lightToWorld, radius, depth, record, nearest);
        if (type == kLightSpot && nearest > params.farClipPlane)
            record.visible = false;
        // The first check matters for lights that reach behind the camera: with a shadow distance
        // of 0, a nearest depth of -8 would pass the second check alone.
        record.shadowVisible = shadowDistance > 0.0f && nearest < shadowDistance;
        const ShadowCullData& shadowCull = params.shadowCull;
        if (record.shadowVisible && shadowCull.useSphereCulling)
        {
            // Spheres are apart when their centres are farther than the sum of the radii, compared
            // squared to save a root: radii 50 and 10 reach 60, so a squared distance above 3600
            // is out.
            const float reach = shadowCull.shadowCullRadius + radius;
            if (SqrMagnitude(p - shadowCull.shadowCullCenter) > reach * reach)
                record.shadowVisible = false;
            else if (!IsObjectWithinShadowRange(shadowCull, AABB(record.boundsCenter, record.boundsExtents)))
                record.shadowVisible = false;
        }
        // Only a light that is really lightmapped can have the automatic mode here, since the
        // others were set to realtime above.
        if (lightmapMode == kLightmappingAuto && !record.shadowVisible)
            record.visible = false;
        float rect[4] = { 0.0f, 0.0f, 0.0f, 0.0f };
        if (record.visible)
        {
            CalculateLightScreenRect(params, light, lightToWorld, rect);
            if (rect[2] <= 0.00001f || rect[3] <= 0.00001f)
                record.visible = false;
        }
        // A hidden light gets an empty rectangle, or it would keep the one from an earlier
        // culling.
        if (!record.visible)
            rect[0] = rect[1] = rect[2] = rect[3] = 0.0f;
        light.SetScreenRect(rect[0], rect[1], rect[2], rect[3]);
        output.push_back(record);
    });
}

