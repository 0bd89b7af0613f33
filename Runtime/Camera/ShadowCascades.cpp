/*
 * Splits the shadowed part of the camera frustum into one, two or four cascades and renders a
 * directional light's shadow map for each into its own tile of one target.
 * SetupDirectionalShadowSplits must run first, since the renderer reads the cascade count and
 * split fractions it stores in ShadowCullData. RenderDirectionalShadowCascades then fits a light
 * projection to each slice, marks which casters reach which cascade, and draws them. The matrices
 * it returns and the spheres it leaves in ShadowCullData are what SetCascadedShadowShaderParams
 * passes on to the shaders.
 */
#include <algorithm>
#include <cmath>
#include "Runtime/Camera/BuiltinParamWriter.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowCasters.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/FrustumGeometry.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Misc/QualitySettings.h"
#include "External/shaderlang/Library/PropertySheet.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace
{
    // One cascade's fit. While valid is false nothing is drawn for it and its output matrix is
    // identity. The sphere is filled only by the stable fit; otherwise its radius keeps the
    // default, whose square, 1e18, is what gets stored for the shaders.
    struct ShadowCascadeInfo
    {
        bool valid = false;
        Matrix4x4f lightView;
        Matrix4x4f lightProjection;
        Matrix4x4f lightViewProjection;
        Matrix4x4f worldToShadow;
        Vector3f sphereCenter = Vector3f(0, 0, 0);
        float sphereRadius = -1e9f;
        float splitNear = 0.0f, splitFar = 0.0f;
        float orthoNear = 0.0f, orthoFar = 0.0f;
    };

    // Starts inverted, so the first Add sets both ends. Middle and Extent mean something only
    // after an Add.
    struct Range
    {
        float lo = 1e30f, hi = -1e30f;
        void Add(float v) { lo = std::min(lo, v); hi = std::max(hi, v); }
        float Middle() const { return 0.5f * (lo + hi); }
        float Extent() const { return hi - lo; }
    };

    // One cascade fills the target, two sit side by side, and four form a 2 by 2 grid.
    void TileLayout(int count, int& columns, int& rows)
    {
        columns = count == 2 || count == 4 ? 2 : 1;
        rows = count == 4 ? 2 : 1;
    }

    // Maps clip coordinates from -1..1 to 0..1: -1 becomes -0.5 + 0.5 = 0, and 1 becomes 1.
    Matrix4x4f BiasMatrix()
    {
        Matrix4x4f bias;
        bias.SetIdentity();
        bias.Get(0, 0) = bias.Get(1, 1) = bias.Get(2, 2) = 0.5f;
        bias.Get(0, 3) = bias.Get(1, 3) = bias.Get(2, 3) = 0.5f;
        return bias;
    }

    // The distance the stable fit covers so that the far corners of the slice stay inside.
    float StableShadowDistance(Camera& camera, const ShadowCullData& data)
    {
        const float n = data.projectionNear, f = data.projectionFar;
        Matrix4x4f inverse;
        Matrix4x4f::InvertFull(camera.GetImplicitProjectionMatrix(n, f), inverse);
        // Each sum is one row of the inverse times (1, 1, 1, 1), so together they unproject a far
        // corner of the clip cube into camera space.
        const float x = inverse.Get(0, 0) + inverse.Get(0, 1) + inverse.Get(0, 2) + inverse.Get(0, 3);
        const float y = inverse.Get(1, 0) + inverse.Get(1, 1) + inverse.Get(1, 2) + inverse.Get(1, 3);
        const float z = inverse.Get(2, 0) + inverse.Get(2, 1) + inverse.Get(2, 2) + inverse.Get(2, 3);
        const float w = inverse.Get(3, 0) + inverse.Get(3, 1) + inverse.Get(3, 2) + inverse.Get(3, 3);
        const Vector3f corner = std::fabs(w) > 1e-7f ? Vector3f(x, y, z) / w : Vector3f(0, 0, 0);
        // How much farther away the corner is than the far plane itself. A square 90 degree view
        // has its corner at (f, f, -f), which gives k = 1.732. The negated test below also catches
        // NaN and falls back to the plain shadow distance.
        const float k = Magnitude(corner) / f;
        if (!(k > 0.0f))
            return data.shadowDistance;
        const float a = GetShadowSphereOffsetFactor(camera);
        // With S the shadow distance, this is the positive root D of k*k*D*D - 2*a*S*D - (1 -
        // 2*a)*S*S = 0. At that depth the slice's corner lies on a sphere centred a*S ahead of the
        // camera with radius (1 - a)*S. For a = 0, k = 1.25 and S = 100 it gives D = 80, whose
        // corner is exactly 100 away.
        return data.shadowDistance * (a + std::sqrt(a * a + k * k * (1.0f - 2.0f * a))) / (k * k);
    }
}

// Each cascade is twice as deep as the one before, so four of them take 1, 2, 4 and 8 fifteenths
// of the range. From 0 to 150 the distances are 0, 10, 30, 70 and 150. Counts other than 2 and 4
// are treated as one cascade, and only the entries up to the last split are written.
void CalculateShadowSplits(float zNear, float zFar, int count, float distances[5], float fractions[5])
{
    static const float kTwo[3] = { 0.0f, 1.0f / 3.0f, 1.0f };
    static const float kFour[5] = { 0.0f, 1.0f / 15.0f, 3.0f / 15.0f, 7.0f / 15.0f, 1.0f };
    const float* chosen = count == 4 ? kFour : (count == 2 ? kTwo : nullptr);
    const int n = chosen != nullptr ? count : 1;
    for (int i = 0; i <= n; ++i)
    {
        fractions[i] = chosen != nullptr ? chosen[i] : float(i);
        distances[i] = zNear + (zFar - zNear) * fractions[i];
    }
}

void SetupDirectionalShadowSplits(ShadowCullData& data)
{
    // Without a device the value 8 is used, which leads to a single cascade below.
    const int renderer = HasGfxDevice() ? int(GetGfxDevice().GetRenderer()) : 8;
    const QualitySettings* quality = GetQualitySettingsPtr();
    int count = renderer == 8 || renderer == 11 ? 1 : (quality != nullptr ? quality->GetCurrent().shadowCascades : 1);
    if (count != 1 && count != 2 && count != 4)
        count = 1;
    data.cascadeCount = count;
    const float zNear = data.camera != nullptr ? data.camera->GetNear() : data.projectionNear;
    CalculateShadowSplits(zNear, data.shadowDistance, count, data.splitDistances, data.splitFractions);
    // SetCascadedShadowShaderParams uploads all five distances, so the unused ones are filled with
    // rising values past the shadow distance. One cascade ending at 100 is followed by 110, 121
    // and 133.1.
    for (int i = count + 1; i <= 4; ++i)
    {
        data.splitDistances[i] = data.splitDistances[i - 1] * 1.1f;
        data.splitFractions[i] = data.splitFractions[i - 1] * 1.1f;
    }
}

// Needs a non-null data.camera. It rewrites visibleCascades in the caster records, and it writes
// only the first cascadeCount entries of outMatrices.
void RenderDirectionalShadowCascades(ShadowCullData& data, Light& light, const MinMaxAABB& casterBounds,
    const MinMaxAABB& receiverBounds, ShadowCasterRecords& casters, const ShadowCasterSubsets& subsets, int width, int height,
    Matrix4x4f outMatrices[4])
{
    GfxDevice& device = GetGfxDevice();
    Camera& camera = *data.camera;
    const float white[4] = { 1, 1, 1, 1 };
    device.Clear(7, white, 1.0f, 0);

    const QualitySettings* quality = GetQualitySettingsPtr();
    const bool stableFit = quality == nullptr || quality->GetCurrent().shadowProjection == 1;
    const int count = data.cascadeCount;
    const float n = data.projectionNear, f = data.projectionFar;
    const float D = stableFit ? StableShadowDistance(camera, data) : data.shadowDistance;
    // The shadowed share of the near to far range, used to scale the split fractions. With n = 1,
    // f = 1001 and D = 101, t is 0.1, so a split fraction of 1/3 cuts the frustum at 1/30 of its
    // depth.
    const float t = (D - n) / (f - n);
    int columns, rows;
    TileLayout(count, columns, rows);
    const int cw = width / columns, ch = height / rows;

    Vector3f corners[8];
    GetFrustumCorners(data.clipToWorld, corners);
    const Vector3f right = light.RotateDirection(Vector3f(1, 0, 0));
    const Vector3f up = light.RotateDirection(Vector3f(0, 1, 0));
    const Vector3f forward = light.RotateDirection(Vector3f(0, 0, 1));
    // Pulled back from the casters' centre by 1.2 times half their diagonal, so all of the caster
    // bounds lies in front of this point. It is the common origin for the ranges measured below.
    const Vector3f eye0 = casterBounds.GetCenter() - forward * (1.2f * 0.5f * Magnitude(casterBounds.GetMax() - casterBounds.GetMin()));
    // How deep the casters and receivers reach along the light.
    MinMaxAABB all = casterBounds;
    all.Encapsulate(receiverBounds);
    Vector3f allCorners[8];
    all.GetVertices(allCorners);
    Range depth;
    for (const Vector3f& c : allCorners)
        depth.Add(Dot(c - eye0, forward));
    const float hd = 0.5f * depth.Extent();
    const Matrix4x4f cameraToWorld = camera.GetCameraToWorldMatrix();
    const Matrix4x4f& worldToCamera = camera.GetWorldToCameraMatrix();

    ShadowCascadeInfo cascades[4];
    for (int i = 0; i < count; ++i)
    {
        ShadowCascadeInfo& info = cascades[i];
        info.worldToShadow.SetIdentity();
        // The shadow distance ends at or before the near plane, so the cascade stays invalid.
        if (t <= 0.00001f)
            continue;
        Vector3f slice[8];
        GetFrustumSlice(corners, t * data.splitFractions[i], t * data.splitFractions[i + 1], slice);
        info.splitNear = n + t * data.splitFractions[i] * (f - n);
        info.splitFar = n + t * data.splitFractions[i + 1] * (f - n);
        Range rx, ry, rz;
        if (!stableFit)
        {
            dynamic_array<Vector3f> points(kMemTempAlloc);
            CalculateLightHull(slice, forward, receiverBounds, points);
            // No hull points means there is nothing to fit, so the cascade stays invalid and is
            // not drawn.
            if (points.empty())
            {
                info.lightView.SetIdentity();
                info.lightProjection.SetOrtho(-1, 1, -1, 1, 0.1f, 10.0f);
                continue;
            }
            for (const Vector3f& p : points)
            {
                rx.Add(Dot(p - eye0, right));
                ry.Add(Dot(p - eye0, up));
                rz.Add(Dot(p - eye0, forward));
            }
        }
        else
        {
            // The sphere is found in camera space, so its radius does not depend on where the
            // camera stands or turns. The width and height below are then a steady 2 * radius,
            // which also keeps the texel size steady.
            Vector3f local[8];
            for (int k = 0; k < 8; ++k)
                local[k] = worldToCamera.MultiplyPoint3(slice[k]);
            Vector3f centre;
            float radius;
            CalculateFrustumBoundingSphere(local, &centre, &radius);
            // The camera looks down negative z, hence the absolute value. The sphere can reach
            // past its slice, so the far split used for caster culling is widened to match, up to
            // the shadow distance.
            info.splitFar = std::min(std::fabs(centre.z) + radius, data.shadowDistance);
            info.sphereCenter = cameraToWorld.MultiplyPoint3(centre);
            info.sphereRadius = radius;
            const Vector3f offset = info.sphereCenter - eye0;
            rx.Add(Dot(offset, right) - radius); rx.Add(Dot(offset, right) + radius);
            ry.Add(Dot(offset, up) - radius); ry.Add(Dot(offset, up) + radius);
            rz.Add(Dot(offset, forward) - radius); rz.Add(Dot(offset, forward) + radius);
        }
        // Across the light the fitted ranges; along it the middle of what the casters and
        // receivers reach, so that the clip planes at 0.1 and 2.2 half-depths from the eye hold them.
        Vector3f centre = eye0 + right * rx.Middle() + up * ry.Middle() + forward * depth.Middle();
        const float w = rx.Extent(), h = ry.Extent();
        // Whole texels only, so the map does not shimmer as the camera moves.
        const double sx = std::fmod(double(Dot(centre, right)), double(w) / double(cw));
        const double sy = std::fmod(double(Dot(centre, up)), double(h) / double(ch));
        centre = Vector3f(float(double(centre.x) - double(right.x) * sx - double(up.x) * sy),
            float(double(centre.y) - double(right.y) * sx - double(up.y) * sy),
            float(double(centre.z) - double(right.z) * sx - double(up.z) * sy));
        // With hd = 50 the eye sits 55 before the middle, so casters and receivers span depths 5
        // to 105, within clip planes at 5 and 110.
        const Vector3f eye = centre - forward * (1.1f * hd);
        Matrix4x4f lightToWorld;
        // The third axis is negated because view space looks down negative z.
        lightToWorld.SetPositionAndOrthoNormalBasis(eye, right, up, -forward);
        Matrix4x4f::InvertAffine(lightToWorld, info.lightView);
        info.orthoNear = 0.1f * hd;
        info.orthoFar = 2.2f * hd;
        info.lightProjection.SetOrtho(-0.5f * w, 0.5f * w, -0.5f * h, 0.5f * h, info.orthoNear, info.orthoFar);
        info.lightViewProjection = info.lightProjection * info.lightView;
        info.worldToShadow = BiasMatrix() * info.lightViewProjection;
        info.valid = true;
        data.splitSphereCentersAndSquaredRadii[i] = Vector4f(info.sphereCenter.x, info.sphereCenter.y, info.sphereCenter.z,
            info.sphereRadius * info.sphereRadius);
    }

    // Which cascades each caster reaches.
    if (stableFit || count > 1)
        for (ShadowCasterRecord& caster : casters)
        {
            // Starts with a bit for every cascade (count 4 gives 15), and the tests below only
            // clear bits. An invalid cascade's bit stays set, which is harmless because that
            // cascade is never drawn.
            caster.visibleCascades = (1u << count) - 1u;
            const AABB& bounds = *caster.worldBounds;
            for (int j = 0; j < count; ++j)
            {
                const ShadowCascadeInfo& info = cascades[j];
                if (!info.valid)
                    continue;
                if (stableFit)
                {
                    // Only the distance across the light counts, since a caster at any depth along
                    // it can throw a shadow into the sphere. With radius 10 and extent length 2
                    // the reach is 12, so a caster at dx = dy = 9 is dropped: 162 exceeds 144.
                    const Vector3f d = bounds.GetCenter() - info.sphereCenter;
                    const float dx = Dot(d, right), dy = Dot(d, up);
                    const float reach = info.sphereRadius + Magnitude(bounds.GetExtent());
                    if (dx * dx + dy * dy > reach * reach)
                        caster.visibleCascades &= ~(1u << j);
                }
                if (count > 1 && (caster.visibleCascades & (1u << j)) != 0)
                {
                    const bool none[6] = { false, false, false, false, false, false };
                    ShadowCasterCullPlanes planes;
                    // The splits are passed as multiples of the frustum's own near and far
                    // distances: a split at 10 with n = 0.5 gives 20. A zero plane distance falls
                    // back to 1 instead of dividing.
                    CalculateShadowCasterCullPlanes(data.cameraFrustumPlanes, data.clipToWorld, data.cameraPosition,
                        n > 0.0f ? info.splitNear / n : 1.0f, f > 0.0f ? info.splitFar / f : 1.0f, kLightDirectional, forward, none, planes);
                    if (!IntersectAABBPlanes(bounds, planes.planes, planes.count))
                        caster.visibleCascades &= ~(1u << j);
                }
            }
        }

    static FastPropertyName s_ProjectionParams;
    if (s_ProjectionParams.index < 0)
        s_ProjectionParams.Init("_ShadowProjectionParams");
    for (int i = 0; i < count; ++i)
    {
        const ShadowCascadeInfo& info = cascades[i];
        // The tile of an invalid cascade keeps its cleared contents.
        if (!info.valid)
        {
            outMatrices[i].SetIdentity();
            continue;
        }
        const int column = i % columns, row = i / columns;
        device.SetProjectionMatrix(info.lightProjection.GetPtr());
        device.SetViewMatrix(info.lightView.GetPtr());
        // Read back after SetProjectionMatrix, because the bias has to be scaled by the depth
        // scale of the projection the device really uses.
        const float m22 = device.GetDeviceProjectionMatrix()[10];
        WriteBuiltinVector("kesto_LightShadowBias", -m22 * light.GetShadowSettings().m_Bias, 1.0f, 0.0f, 0.0f);
        if (ShaderLang::PropertySheet* globals = ShaderLang::GetGlobalProperties())
            globals->SetVectorComponents(s_ProjectionParams, 0.0f, info.orthoNear, info.orthoFar, 0.0f);
        // Shrinks the 0..1 shadow coordinates into the cascade's tile. Cascade 3 of 4 is in column
        // 1, row 1, so both axes are halved and moved by 0.5, giving 0.5..1.
        Matrix4x4f tile;
        tile.SetIdentity();
        tile.Get(0, 0) = 1.0f / float(columns);
        tile.Get(1, 1) = 1.0f / float(rows);
        tile.Get(0, 3) = float(column) / float(columns);
        tile.Get(1, 3) = float(row) / float(rows);
        outMatrices[i] = tile * info.worldToShadow;
        const int x = column * cw, y = row * ch;
        // A lone cascade is inset by one texel on every side, so a border of cleared texels
        // surrounds it.
        if (count == 1)
            device.SetViewport(x + 1, y + 1, cw - 2, ch - 2);
        else
            device.SetViewport(x, y, cw, ch);
        DrawShadowCasters(i, casters, subsets, data);
    }
}

// Cascade i covers the distances d[i] to d[i + 1], which is why the near and far vectors are the
// same array shifted by one. The first matrix is not written here.
void SetCascadedShadowShaderParams(const Matrix4x4f matrices[4], const ShadowCullData& data)
{
    WriteBuiltinMatrix("_World2Shadow1", matrices[1]);
    WriteBuiltinMatrix("_World2Shadow2", matrices[2]);
    WriteBuiltinMatrix("_World2Shadow3", matrices[3]);
    const float* d = data.splitDistances;
    WriteBuiltinVector("_LightSplitsNear", d[0], d[1], d[2], d[3]);
    WriteBuiltinVector("_LightSplitsFar", d[1], d[2], d[3], d[4]);
    static const char* const kSpheres[4] = { "kesto_ShadowSplitSpheres0", "kesto_ShadowSplitSpheres1", "kesto_ShadowSplitSpheres2",
        "kesto_ShadowSplitSpheres3" };
    const Vector4f* s = data.splitSphereCentersAndSquaredRadii;
    for (int i = 0; i < 4; ++i)
        WriteBuiltinVector(kSpheres[i], s[i].x, s[i].y, s[i].z, s[i].w);
    WriteBuiltinVector("kesto_ShadowSplitSqRadii", s[0].w, s[1].w, s[2].w, s[3].w);
}
