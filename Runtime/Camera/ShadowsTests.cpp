/*
 * Checks the shadow functions by calling them directly and comparing what they return or leave in
 * the device. Each test shares one fixture, which installs its own quality settings with a single
 * level; a test edits that level or the capability flags and then calls the function again. Most
 * geometry tests start with SetupShadowCullData, whose ShadowCullData is a snapshot: it has to be
 * filled again after the camera or the level changes. The two cascade tests also swap in a local
 * recording device and put the fixture's device back before the local one is destroyed.
 */
#include <cmath>
#include <limits>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ShadowCasters.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/Shadows.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"

// Shadow culling geometry, map sizes, keywords and cascades, run under capability overrides on
// the recording device (the OpenGL ES devices turn shadows off).

namespace
{
    class ShadowsTest : public LightTest
    {
    protected:
        void SetUp() override
        {
            // The base fixture goes first because the steps after it use what it sets up. The
            // window rectangle gives cameras a 1024 x 768 view, which the viewWidth check relies
            // on.
            LightTest::SetUp();
            GetRenderManager().SetWindowRect(Rectf(0, 0, 1024, 768));
            // Keeps the manager that is installed now, so that TearDown can put it back and later
            // tests do not run with this fixture's level.
            m_PreviousQuality = GetManagerByIndex(kQualitySettings);
            m_Quality = static_cast<QualitySettings*>(Object::CreateByClassID(QualitySettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
            m_Made.push_back(m_Quality->GetInstanceID());
            // One level only, so index 0 is both the current level and the one Level() edits. The
            // values set next are the baseline of every test: soft shadows, distance 50 and close
            // fit (projection 0).
            m_Quality->GetLevelsForEditing().assign(1, QualitySettings::MakeDefaultLevel(5));
            Level().shadows = 2;
            Level().shadowDistance = 50.0f;
            Level().shadowProjection = 0;
            m_Quality->SetCurrentLevel(0, false);
            SetManagerByIndex(kQualitySettings, m_Quality);
        }
        void TearDown() override
        {
            // Undoes SetUp in reverse: the earlier manager returns and the current camera is
            // cleared before the base class tears down, so neither slot still refers to an object
            // of this test.
            SetManagerByIndex(kQualitySettings, m_PreviousQuality);
            GetRenderManager().SetCurrentCamera(nullptr);
            LightTest::TearDown();
        }
        // Returns a reference into the installed settings, so a test's change is seen by the next
        // call that reads the quality level, without calling SetCurrentLevel again.
        QualitySetting& Level() { return m_Quality->GetLevelsForEditing()[0]; }
        // At the origin looking along +z.
        Camera& NewCamera(float farPlane = 1000.0f, float fov = 60.0f)
        {
            // The null pointer ends the variable-length list of component names and must stay
            // last.
            Kesto::GameObject& go = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
            m_Made.push_back(go.GetInstanceID());
            Camera& camera = *static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
            camera.SetFar(farPlane);
            camera.SetFov(fov);
            return camera;
        }
        static bool Keyword(const char* name) { return GlobalShaderKeywords().IsEnabled(GetShaderKeywordIndex(name)); }

        QualitySettings* m_Quality = nullptr;
        Object* m_PreviousQuality = nullptr;
    };
}

TEST_F(ShadowsTest, CullDataFadeAndTheStableSphere)
{
    // The far plane nearer than the quality's distance: the shadow distance is the far plane.
    Camera& near = NewCamera(40.0f);
    ShadowCullData data;
    // The distance is the smaller of the level's 50 and the far plane's 40. Shadows then reach the
    // whole depth of the view, which makes the range fraction 1.
    SetupShadowCullData(near, near.GetPosition(), data);
    EXPECT_EQ(40.0f, data.shadowDistance);
    EXPECT_EQ(1.0f, data.shadowRangeFraction);
    EXPECT_EQ(1024.0f, data.viewWidth);
    EXPECT_FALSE(data.useSphereCulling) << "close fit";
    EXPECT_NEAR(1.0f, data.viewDirection.z, 1e-6f);

    // Close fit: the camera's position, type 0, and r = D: (1 - s, far / D, 5 / D, -4).
    Camera& camera = NewCamera(1000.0f, 90.0f);
    float fade[4], centre[4];
    // With D = 50 the last two values describe a line, 0.1 * distance - 4, that is 0 at 40 and 1
    // at 50: the fade covers the last fifth of the shadow distance. A strength of 0.75 leaves 1 -
    // 0.75 = 0.25 in the first value.
    CalculateShadowFadeParameters(camera, 0.75f, fade, centre);
    EXPECT_EQ(0.25f, fade[0]);
    EXPECT_EQ(1000.0f / 50.0f, fade[1]);
    EXPECT_FLOAT_EQ(5.0f / 50.0f, fade[2]);
    EXPECT_FLOAT_EQ(-4.0f, fade[3]);
    EXPECT_EQ(0.0f, centre[3]);

    // The expected factors lie on a line from 0.4 at 0 degrees down to 0 at 180, so 90 gives 0.2.
    // Angles outside that range take the value of the nearer end: 200 gives 0 and -10 gives 0.4.
    struct Case { float fov, factor; } factors[] = { { 90.0f, 0.2f }, { 200.0f, 0.0f }, { -10.0f, 0.4f }, { 0.0f, 0.4f } };
    for (const Case& c : factors)
    {
        camera.SetFov(c.fov);
        EXPECT_FLOAT_EQ(c.factor, GetShadowSphereOffsetFactor(camera)) << c.fov;
    }

    // Stable fit at 90 degrees: the sphere 0.2 D ahead with radius 0.8 D.
    camera.SetFov(90.0f);
    Level().shadowProjection = 1;
    SetupShadowCullData(camera, camera.GetPosition(), data);
    ASSERT_TRUE(data.useSphereCulling);
    EXPECT_NEAR(10.0f, data.shadowCullCenter.z, 1e-4f);
    EXPECT_FLOAT_EQ(40.0f, data.shadowCullRadius);
    CalculateShadowFadeParameters(camera, 1.0f, fade, centre);
    EXPECT_EQ(1.0f, centre[3]);
    // The radius is now 40, but the width of the fade is still 0.2 * 50 = 10, which gives -(40 -
    // 10) / 10 = -3. Measured from the sphere's centre, the fade runs from 30 to 40.
    EXPECT_FLOAT_EQ(-(40.0f - 10.0f) / 10.0f, fade[3]);

    // The sphere is centred at z = 10 with radius 40, and the boxes reach 1 unit each way. The box
    // at z = 49 is in range, the one at 60 starts 49 units from the centre, and the one at x = 45
    // starts 44 units to the side, so both are out.
    struct Range { Vector3f centre; bool inside; } ranges[] = {
        { Vector3f(0, 0, 30), true }, { Vector3f(0, 0, 49), true }, { Vector3f(0, 0, 60), false }, { Vector3f(45, 0, 10), false },
    };
    for (const Range& r : ranges)
        EXPECT_EQ(r.inside, IsObjectWithinShadowRange(data, AABB(r.centre, Vector3f(1, 1, 1)))) << r.centre.z;
    // Without the sphere only the far plane at the shadow distance counts.
    Level().shadowProjection = 0;
    SetupShadowCullData(camera, camera.GetPosition(), data);
    // The same box the sphere rejected is accepted here, as its depth of 10 is well inside 50. The
    // box at z = 52 starts at 51 and is out.
    EXPECT_TRUE(IsObjectWithinShadowRange(data, AABB(Vector3f(45, 0, 10), Vector3f(1, 1, 1))));
    EXPECT_FALSE(IsObjectWithinShadowRange(data, AABB(Vector3f(0, 0, 52), Vector3f(1, 1, 1))));
}

TEST_F(ShadowsTest, LightScreenRectangles)
{
    Camera& camera = NewCamera();
    ShadowCullData data;
    SetupShadowCullData(camera, camera.GetPosition(), data);
    struct Case
    {
        int type;
        Vector3f position;
        float range;
        bool empty;
        // A width of -1 marks a case without an exact rectangle; it only has to be narrower than a
        // quarter of the view. At 20 units a 60-degree view is about 23 units across, so a sphere
        // 2 units wide covers less than a tenth of it.
        float x, width;
    } cases[] = {
        { kLightDirectional, Vector3f(0, 0, 0), 1.0f, false, 0.0f, 1.0f },
        { kLightPoint, Vector3f(0, 0, -20), 5.0f, true, 0, 0 },        // behind the camera
        { kLightPoint, Vector3f(0, 0, 1), 5.0f, false, 0.0f, 1.0f },   // holds the camera
        { kLightPoint, Vector3f(0, 0, 20), 1.0f, false, -1, -1 },      // small, ahead
        { kLightArea, Vector3f(0, 0, 20), 1.0f, true, 0, 0 },          // no volume: skipped
    };
    for (const Case& c : cases)
    {
        Light& light = NewLight(c.type, c.position);
        light.SetRange(c.range);
        float rect[4];
        CalculateLightScreenRect(data, light, light.GetLocalToWorldMatrixNoScale(), rect);
        if (c.empty)
        {
            // A rectangle counts as empty as soon as either its width or its height is no more
            // than 1e-5; the other side may still be larger.
            EXPECT_FALSE(rect[2] > 1e-5f && rect[3] > 1e-5f) << c.type << " " << c.position.z;
            continue;
        }
        EXPECT_GT(rect[2], 1e-5f);
        if (c.width >= 0.0f)
        {
            EXPECT_FLOAT_EQ(c.x, rect[0]);
            EXPECT_FLOAT_EQ(c.width, rect[2]);
        }
        else
            EXPECT_LT(rect[2], 0.25f);
    }

    Light& spot = NewLight(kLightSpot, Vector3f(0, 0, 0));
    spot.SetRange(10.0f);
    Vector3f corners[5];
    CalculateSpotLightCorners(spot, spot.GetLocalToWorldMatrixNoScale(), corners);
    // Range divided by the cotangent equals range times the tangent of the half angle, which is
    // half the side of the square at the light's far end. Corner 0 is the light itself, and the
    // order of the others matters: 1 and 2 are the lower pair, 4 is above 1.
    const float t = 10.0f / spot.GetCotanHalfSpotAngle();
    EXPECT_EQ(Vector3f(0, 0, 0), corners[0]);
    EXPECT_TRUE(CompareApproximately(Vector3f(-t, -t, 10), corners[1], 1e-4f));
    EXPECT_TRUE(CompareApproximately(Vector3f(t, -t, 10), corners[2], 1e-4f));
    EXPECT_TRUE(CompareApproximately(Vector3f(-t, t, 10), corners[4], 1e-4f));
}

TEST_F(ShadowsTest, CasterCullPlanesFaceTheLight)
{
    Camera& camera = NewCamera(100.0f);
    ShadowCullData data;
    SetupShadowCullData(camera, camera.GetPosition(), data);
    const bool none[6] = {};
    ShadowCasterCullPlanes planes;
    // A point light inside the frustum: the six planes unchanged, no silhouette.
    CalculateShadowCasterCullPlanes(data.cullingPlanes, data.clipToWorld, data.cameraPosition, 1.0f, data.shadowRangeFraction,
        kLightPoint, Vector3f(0, 0, 10), none, planes);
    // An assertion that ends the test, because the loop reads planes 0 to 5 and would compare
    // unset entries if fewer were returned.
    ASSERT_EQ(6, planes.count);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(data.cullingPlanes[i].normal, planes.planes[i].normal);
        EXPECT_EQ(data.cullingPlanes[i].distance, planes.planes[i].distance);
    }
    // Just behind the near plane (by less than 0.01): the near plane is kept, moved through the light.
    const float nearDistance = data.cullingPlanes[kPlaneFrustumNear].distance;
    CalculateShadowCasterCullPlanes(data.cullingPlanes, data.clipToWorld, data.cameraPosition, 1.0f, data.shadowRangeFraction,
        kLightPoint, Vector3f(0, 0, camera.GetNear() - 0.005f), none, planes);
    // The near plane's normal points along +z, so its distance is minus its z. Moving it back
    // 0.005 to pass through the light raises the distance by 0.005, and the volume grows instead
    // of losing the plane.
    EXPECT_NEAR(nearDistance + 0.005f, planes.planes[kPlaneFrustumNear].distance, 1e-5f);
    // Far behind the camera the near plane faces away; silhouettes join, ten planes at most.
    CalculateShadowCasterCullPlanes(data.cullingPlanes, data.clipToWorld, data.cameraPosition, 1.0f, data.shadowRangeFraction,
        kLightPoint, Vector3f(0, 40, -30), none, planes);
    EXPECT_GT(planes.count, 0);
    EXPECT_LE(planes.count, 10);
    // A directional light along the view: the far plane and the silhouettes of its edges.
    CalculateShadowCasterCullPlanes(data.cullingPlanes, data.clipToWorld, data.cameraPosition, 1.0f, data.shadowRangeFraction,
        kLightDirectional, Vector3f(0, 0, 1), none, planes);
    // For a directional light the vector is a direction, not a position. The near and side planes
    // drop out, and each of the far plane's four edges gives one silhouette plane: 1 + 4 = 5.
    EXPECT_EQ(5, planes.count);
}

TEST_F(ShadowsTest, MapSizesFormatsAndTheMemoryBudget)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.maxRenderTextureSize = 4096;
    caps.maxCubeMapSize = 2048;
    struct Case
    {
        int type;
        float videoMB;
        float coverage;
        int shift, cascades, width, height;
    } cases[] = {
        { kLightSpot, 64, 0.25f, 1, 1, 256, 256 },          // p2(512) >> 1
        { kLightSpot, 64, 0.001f, 0, 1, 16, 16 },           // the minimum
        { kLightSpot, 512, 1.0f, 0, 1, 2048, 2048 },        // p2(2048), allowed with 480 MB
        { kLightPoint, 64, 1.0f, 0, 1, 512, 512 },          // at most 512 below 480 MB
        { kLightPoint, 512, 1.0f, 0, 1, 1024, 1024 },
        { kLightDirectional, 64, 1.0f, 0, 2, 2048, 1024 },  // two cascades: twice as wide as high
        { kLightDirectional, 64, 1.0f, 2, 4, 1024, 1024 },
        { kLightArea, 64, 1.0f, 0, 1, 0, 0 },
    };
    for (const Case& c : cases)
    {
        caps.videoMemoryMB = c.videoMB;
        // Starting from -1 shows that the function writes both sizes even for a light type without
        // maps, where 0 is expected.
        int w = -1, h = -1;
        CalculateShadowMapSize(c.type, 1024, 768, c.coverage, c.coverage, c.shift, c.cascades, w, h);
        EXPECT_EQ(c.width, w) << c.type << " " << c.videoMB;
        EXPECT_EQ(c.height, h) << c.type << " " << c.videoMB;
    }

    // 16 MB, nothing used: a 2048 map of depth (2 bytes a texel, 8 MB) halves to 1024 (2 MB < 4.8 MB).
    caps.videoMemoryMB = 16.0f;
    caps.hasNativeDepthTexture = true;
    int w = 2048, h = 2048;
    EXPECT_TRUE(FitShadowMapToMemoryBudget(kRTFormatDepth, false, w, h));
    EXPECT_EQ(1024, w);
    // With 15 MB used the budget is 0.3 MB: a 512 depth map (0.5 MB) halves to 256.
    m_Device.GetFrameStats().textureBytes = 15 * 1024 * 1024;
    w = h = 512;
    EXPECT_TRUE(FitShadowMapToMemoryBudget(kRTFormatDepth, false, w, h));
    EXPECT_EQ(256, w);
    m_Device.GetFrameStats().textureBytes = 16 * 1024 * 1024;
    w = h = 512;
    // With 16 of 16 MB used the budget is zero, so no halving can ever fit and the search ends at
    // the lower size limit.
    EXPECT_FALSE(FitShadowMapToMemoryBudget(kRTFormatDepth, false, w, h)) << "no memory left";
    m_Device.GetFrameStats().textureBytes = 0;

    caps.hasNativeShadowMap = false;
    EXPECT_EQ(kRTFormatDepth, ChooseShadowMapFormat(kLightDirectional)) << "Mesa: depth textures, no shadow samplers";
    EXPECT_EQ(kRTFormatARGB32, ChooseShadowMapFormat(kLightPoint));
    caps.hasNativeShadowMap = true;
    EXPECT_EQ(kRTFormatShadowMap, ChooseShadowMapFormat(kLightSpot));
    // This flag overrides native shadow maps for spot lights alone; the directional light keeps
    // the native format.
    caps.noSpotNativeShadowMaps = true;
    EXPECT_EQ(kRTFormatDepth, ChooseShadowMapFormat(kLightSpot));
    EXPECT_EQ(kRTFormatShadowMap, ChooseShadowMapFormat(kLightDirectional));
}

TEST_F(ShadowsTest, KeywordsSupportAndSoftShadows)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    struct Case
    {
        int type, shadowType;
        bool screen, soft, native, collects;
        const char* on;
        // Soft shadows need both a shadow type of 2 and permission: the second row lacks the
        // permission, the third and fourth the type. The point light leaves SHADOWS_NATIVE off
        // although the device has native maps, since its cube map stores colour-coded distance.
        bool nativeOn, softOn;
    } cases[] = {
        { kLightDirectional, 2, true, true, false, true, "SHADOWS_SCREEN", false, true },
        { kLightDirectional, 2, true, false, true, false, "SHADOWS_SCREEN", true, false },
        { kLightPoint, 1, false, true, true, false, "SHADOWS_CUBE", false, false },
        { kLightSpot, 1, false, true, true, false, "SHADOWS_DEPTH", true, false },
        { kLightDirectional, 2, false, true, false, false, "SHADOWS_DEPTH", false, true },
    };
    for (const Case& c : cases)
    {
        caps.hasNativeShadowMap = c.native;
        caps.hasScreenSpaceShadows = c.collects;
        // Clears what the previous row switched on, so each row's checks see only its own call.
        ResetShadowKeywords();
        SetShadowKeywords(c.type, c.shadowType, c.screen, c.soft);
        EXPECT_TRUE(Keyword(c.on)) << c.on;
        EXPECT_FALSE(Keyword("SHADOWS_OFF"));
        EXPECT_EQ(c.nativeOn, Keyword("SHADOWS_NATIVE")) << c.on;
        EXPECT_EQ(c.softOn, Keyword("SHADOWS_SOFT")) << c.on;
        EXPECT_FALSE(Keyword("SHADOWS_SPLIT_SPHERES")) << "close fit";
    }
    // The projection is not an argument of SetShadowKeywords; it is taken from the current quality
    // level, so changing the level is enough to switch the sphere keyword on.
    Level().shadowProjection = 1;
    SetShadowKeywords(kLightDirectional, 1, true, true);
    EXPECT_TRUE(Keyword("SHADOWS_SPLIT_SPHERES"));
    ResetShadowKeywords();
    EXPECT_TRUE(Keyword("SHADOWS_OFF"));
    EXPECT_FALSE(Keyword("SHADOWS_SCREEN"));
    EXPECT_FALSE(Keyword("SHADOWS_SPLIT_SPHERES"));

    caps.hasRenderToTexture = caps.hasRenderToCubemap = caps.hasNativeDepthTexture = true;
    caps.shaderCaps = 20;
    caps.npotRenderTextureSupport = 1;
    EXPECT_TRUE(DeviceSupportsShadows());
    caps.hasRenderToCubemap = false;
    EXPECT_FALSE(DeviceSupportsShadows());

    // Cube targets are still switched off here, so the soft-shadow query does not depend on them.
    // Distance is restored before noSoftShadows is set, so that each failure has one cause.
    EXPECT_TRUE(IsSoftShadowsEnabled());
    Level().shadowDistance = 0.0f;
    EXPECT_FALSE(IsSoftShadowsEnabled());
    Level().shadowDistance = 50.0f;
    caps.noSoftShadows = true;
    EXPECT_FALSE(IsSoftShadowsEnabled());
}

TEST_F(ShadowsTest, SplitsAndCascadeCountsByDeviceKind)
{
    float d[5], f[5];
    CalculateShadowSplits(0.3f, 150.0f, 4, d, f);
    // Each cascade is twice as deep as the one before, so the fractions are 1/15, 3/15, 7/15 and
    // 1. The first split is 0.3 + 149.7 / 15 = 10.28.
    const float expected[5] = { 0.3f, 10.28f, 30.24f, 70.16f, 150.0f };
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(expected[i], d[i], 0.005f) << i;
    EXPECT_EQ(1.0f / 15.0f, f[1]);

    Camera& camera = NewCamera(1000.0f);
    Level().shadowDistance = 150.0f;
    struct Case
    {
        GfxRendererType kind;
        int asked, count;
    } cases[] = {
        { kGfxRendererOpenGLES20Desktop, 2, 2 }, { kGfxRendererOpenGLES20Desktop, 4, 4 }, { kGfxRendererOpenGLES20Desktop, 3, 1 },
        { kGfxRendererOpenGLES20Mobile, 4, 1 },
    };
    for (const Case& c : cases)
    {
        RecordingGfxDevice device(1024, 768, c.kind);
        // The global device now points at a local object, so it must be set back before the end of
        // the loop body. The checks in between are EXPECTs, which do not return early and skip
        // that step.
        SetGfxDevice(&device);
        Level().shadowCascades = c.asked;
        ShadowCullData data;
        SetupShadowCullData(camera, camera.GetPosition(), data);
        SetupDirectionalShadowSplits(data);
        EXPECT_EQ(c.count, data.cascadeCount) << c.kind << " " << c.asked;
        if (c.count == 2)
        {
            // Depths of 1 and 2 parts put the split at 1/3. The two entries past the last cascade
            // continue beyond the shadow distance by a factor of 1.1 each, so the list keeps
            // ascending.
            EXPECT_FLOAT_EQ(1.0f / 3.0f, data.splitFractions[1]);
            EXPECT_FLOAT_EQ(1.1f, data.splitFractions[3]);
            EXPECT_FLOAT_EQ(1.21f, data.splitFractions[4]);
            EXPECT_FLOAT_EQ(data.splitDistances[2] * 1.21f, data.splitDistances[4]);
        }
        SetGfxDevice(&m_Device);
    }
}

TEST_F(ShadowsTest, CascadesOfAnotherDeviceKindTileTheMapAndOneCascadeKeepsABorder)
{
    Camera& camera = NewCamera(1000.0f);
    Level().shadowDistance = 150.0f;
    // The quaternion is a turn of 45 degrees about x (sine and cosine of 22.5), so the light
    // shines forward and down onto the flat receiver box.
    Light& sun = NewLight(kLightDirectional, Vector3f(0, 10, 0), Quaternionf(0.3826834f, 0, 0, 0.9238795f));
    const MinMaxAABB receivers(Vector3f(-20, -1, 0), Vector3f(20, 1, 100));
    for (int count : { 1, 4 })
    {
        for (int projection : { 0, 1 })
        {
            // A new recorder for each combination, so that CountCalls sees the viewports of this
            // one render only.
            RecordingGfxDevice device(1024, 768, kGfxRendererOpenGLES20Desktop);
            SetGfxDevice(&device);
            Level().shadowCascades = count;
            Level().shadowProjection = projection;
            ShadowCullData data;
            SetupShadowCullData(camera, camera.GetPosition(), data);
            SetupDirectionalShadowSplits(data);
            ShadowCasterRecords casters(kMemTempAlloc);
            ShadowCasterSubsets subsets(kMemTempAlloc);
            Matrix4x4f matrices[4];
            RenderDirectionalShadowCascades(data, sun, receivers, receivers, casters, subsets, 1024, 1024, matrices);
            if (count == 1)
                EXPECT_EQ(1, device.CountCalls("SetViewport 1 1 1022 1022")) << "a one-texel border";
            else
            {
                // Four cascades share the 1024 map as a 2 x 2 grid of 512 tiles; the two checked
                // here lie on its diagonal.
                EXPECT_EQ(1, device.CountCalls("SetViewport 0 0 512 512"));
                EXPECT_EQ(1, device.CountCalls("SetViewport 512 512 512 512"));
            }
            // Every cascade maps the camera's nearby receivers into its own tile.
            for (int i = 0; i < count; ++i)
            {
                EXPECT_NE(0.0f, matrices[i].Get(3, 3)) << "fitted";
                // The w component is the squared radius of the cascade's sphere. It is required to
                // be positive only with stable fit, where the spheres select the cascade.
                const float sphereRadius2 = data.splitSphereCentersAndSquaredRadii[i].w;
                if (projection == 1)
                    EXPECT_GT(sphereRadius2, 0.0f);
            }
            SetGfxDevice(&m_Device);
        }
    }
}

TEST_F(ShadowsTest, CasterSortKeysAndTheBlurFactor)
{
    // The key holds the mesh's low 16 bits on top, then 2 bits of transform type, then 14 bits of
    // depth. Depth is clamped to 0..1 and scaled by 16383 with the fraction cut off, so 0.5 gives
    // 8191. Sorting by key therefore groups by mesh first and uses depth last.
    struct Case
    {
        uint32_t mesh;
        int transformType;
        float depth;
        uint32_t key;
    } cases[] = {
        { 0x1234u, 3, 0.5f, (0x1234u << 16) | (3u << 14) | 8191u },
        { 0x1234u, 5, 1.5f, (0x1234u << 16) | (1u << 14) | 16383u },   // beyond the far plane; type's two low bits
        { 0x12345u, 0, -0.5f, 0x2345u << 16 },                          // in front of the near plane
        { 0u, 0, 1.0f, 16383u },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.key, ShadowCasterSortKey(c.mesh, c.transformType, c.depth)) << c.depth;
    EXPECT_LT(ShadowCasterSortKey(7, 0, 0.25f), ShadowCasterSortKey(7, 0, 0.5f)) << "nearer first within a mesh";

    // The values fit width / 640 with a floor of 1: 1280 gives 2, 960 gives 1.5, and 480 would
    // give 0.75 but is raised to 1.
    EXPECT_EQ(2.0f, ShadowBlurScreenFactor(1280, 960));
    EXPECT_EQ(1.0f, ShadowBlurScreenFactor(480, 320));
    EXPECT_FLOAT_EQ(1.5f, ShadowBlurScreenFactor(960, 480));
}
