/*
 * Checks how the manager ranks its main light, which lights culling keeps and with what flags, and
 * that a threaded culling gives the same result as a synchronous one. The culling tests set up
 * lights, begin a culling, read the records and end it before the next one begins. The camera
 * looks along negative z, so a light at z 3 is expected at view depth -3. A skipped light has no
 * record, while a hidden one has a record with its visible flag off.
 */
#include <cmath>
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Threads/JobScheduler.h"

namespace
{
    class LightManagerTest : public LightTest
    {
    protected:
        // Null means that culling skipped the light; one that is merely out of view is still
        // found. The pointer goes into the active array, so it must not be used after
        // EndLightCulling.
        const ActiveLight* Find(const Light& light)
        {
            for (const ActiveLight& active : Manager().GetActiveLights())
                if (active.light == &light)
                    return &active;
            return nullptr;
        }
    };

    // The members follow the order of the braced lists in MainLightRanking; a new one in between
    // would shift their values.
    struct RankedLight
    {
        int type;
        float intensity;
        int shadows;
        int renderMode;
        bool bakedOnlyAndLightmapped;
    };
}

TEST_F(LightManagerTest, MainLightRanking)
{
    struct Case
    {
        const char* what;
        std::vector<RankedLight> lights;
        int expectedMain; // index, -1 for none
    };
    const Case cases[] = {
        { "two equally bright: the first stays", { { kLightDirectional, 1, 0, 0, false }, { kLightDirectional, 1, 0, 0, false } }, 0 },
        { "the brighter one later wins", { { kLightDirectional, 1, 0, 0, false }, { kLightDirectional, 2, 0, 0, false } }, 1 },
        { "shadows count sixteen times", { { kLightDirectional, 1.5f, 0, 0, false }, { kLightDirectional, 0.1f, 1, 0, false } }, 1 },
        { "not important never ranks", { { kLightDirectional, 2, 0, 2, false } }, -1 },
        { "baked only and lightmapped never ranks", { { kLightDirectional, 2, 0, 0, true } }, -1 },
        { "point and spot lights never rank", { { kLightPoint, 5, 0, 0, false }, { kLightSpot, 5, 0, 0, false } }, -1 },
        { "zero intensity never ranks", { { kLightDirectional, 0, 0, 0, false } }, -1 },
    };
    for (const Case& c : cases)
    {
        std::vector<Light*> made;
        for (const RankedLight& r : c.lights)
        {
            Light& light = NewLight(r.type);
            light.SetIntensity(r.intensity);
            light.SetShadows(r.shadows);
            light.SetRenderMode(r.renderMode);
            if (r.bakedOnlyAndLightmapped)
            {
                light.SetLightmappingMode(kLightmappingBakedOnly);
                light.SetActuallyLightmapped(true);
            }
            // Rescanned after each light is set up, so the outcome does not depend on which
            // setters rank again by themselves.
            Manager().RecomputeMainLight();
            made.push_back(&light);
        }
        EXPECT_EQ(c.expectedMain < 0 ? nullptr : made[c.expectedMain], Manager().GetMainLight()) << c.what;
        // The cases share one manager, so the lights of this case are taken out again. The check
        // for null then shows that no removed light stays the main one.
        for (Light* light : made)
            light->RemoveFromManager();
        EXPECT_EQ(nullptr, Manager().GetMainLight()) << c.what;
    }
}

TEST_F(LightManagerTest, EditsAndRemovalReevaluateTheMainLight)
{
    Light& first = NewLight(kLightDirectional);
    Light& second = NewLight(kLightDirectional);
    EXPECT_EQ(&first, Manager().GetMainLight());
    // The test calls no rescan here, so the setter itself has to rank the light again.
    second.SetIntensity(3.0f);
    EXPECT_EQ(&second, Manager().GetMainLight());
    // Covers the branch where the score of the main light falls, which must rescan the list and
    // not just store the lower score.
    second.SetIntensity(0.5f);
    EXPECT_EQ(&first, Manager().GetMainLight()) << "a dimmed main light gives way";
    second.SetIntensity(2.0f);
    first.RemoveFromManager();
    EXPECT_EQ(&second, Manager().GetMainLight());
    EXPECT_FALSE(first.GetListNode().IsInList());
    EXPECT_EQ(nullptr, first.GetListNode().GetNext());
}

TEST_F(LightManagerTest, CullingSkipsDimBakedAndAreaLightsAndKeepsTheRest)
{
    Light& dim = NewLight(kLightPoint, Vector3f(0, 0, -5));
    // 0.009 and 0.01 lie on either side of the threshold, and the limit itself is kept.
    dim.SetIntensity(0.009f);
    Light& faint = NewLight(kLightPoint, Vector3f(0, 0, -5));
    faint.SetIntensity(0.01f);
    Light& baked = NewLight(kLightPoint, Vector3f(0, 0, -5));
    baked.SetLightmappingMode(kLightmappingBakedOnly);
    baked.SetActuallyLightmapped(true);
    // Baked only by its mode but not lightmapped yet, so culling treats it as a realtime light and
    // keeps it.
    Light& bakedNotYet = NewLight(kLightPoint, Vector3f(0, 0, -5));
    bakedNotYet.SetLightmappingMode(kLightmappingBakedOnly);
    Light& masked = NewLight(kLightPoint, Vector3f(0, 0, -5));
    masked.SetCullingMask(0);
    Light& sun = NewLight(kLightDirectional);

    Manager().BeginLightCulling(CameraParameters(), false);
    EXPECT_EQ(nullptr, Find(dim));
    EXPECT_NE(nullptr, Find(faint));
    EXPECT_EQ(nullptr, Find(baked));
    EXPECT_NE(nullptr, Find(bakedNotYet));
    EXPECT_EQ(nullptr, Find(masked));
    const ActiveLight* directional = Find(sun);
    ASSERT_NE(nullptr, directional);
    EXPECT_TRUE(directional->visible && directional->shadowVisible);
    EXPECT_EQ(-INFINITY, directional->viewDepth);
    EXPECT_EQ(1.0f, sun.GetScreenRect()[2]);
    // The faint light, the one not lightmapped yet and the sun.
    EXPECT_EQ(3u, Manager().GetActiveLights().size());
    Manager().EndLightCulling();
    EXPECT_EQ(0u, Manager().GetActiveLights().size());
    EXPECT_EQ(0u, Manager().GetActiveLights().capacity());
}

TEST_F(LightManagerTest, CullingVisibilityDepthAndShadowRange)
{
    // Behind the camera, reaching into the view.
    Light& behind = NewLight(kLightPoint, Vector3f(0, 0, 3));
    // Depth -3 and range 5 span the depths -8 to 2, so the light touches the view and the shadow
    // range.
    behind.SetRange(5.0f);
    // An automatic, lightmapped point light beyond the shadow distance.
    Light& far = NewLight(kLightPoint, Vector3f(0, 0, -80));
    // Depth 80 less range 2 is 78, which is past the shadow distance of 50.
    far.SetRange(2.0f);
    far.SetActuallyLightmapped(true);
    // A spot light just past the far plane looking away; its bounding sphere reaches into the view.
    Light& spot = NewLight(kLightSpot, Vector3f(0, 0, -101), Quaternionf(0, 1, 0, 0));
    // The sphere reaches back to depth 97 or nearer, so only the corner depths, none below 101,
    // can show that the cone is past the far plane at 100.
    spot.SetRange(4.0f);

    Manager().BeginLightCulling(CameraParameters(100.0f, 50.0f), false);
    const ActiveLight* b = Find(behind);
    ASSERT_NE(nullptr, b);
    EXPECT_TRUE(b->visible);
    EXPECT_EQ(-3.0f, b->viewDepth);
    EXPECT_TRUE(b->shadowVisible);
    EXPECT_GT(behind.GetScreenRect()[2], 0.0f);
    const ActiveLight* f = Find(far);
    ASSERT_NE(nullptr, f);
    EXPECT_FALSE(f->shadowVisible);
    EXPECT_FALSE(f->visible) << "a baked automatic light outside the shadow range lights nothing";
    EXPECT_EQ(0.0f, far.GetScreenRect()[2]);
    const ActiveLight* s = Find(spot);
    ASSERT_NE(nullptr, s);
    EXPECT_FALSE(s->visible) << "the whole cone lies beyond the far plane";
    Manager().EndLightCulling();

    // The light behind the camera has a nearest depth of -8, which is below 0, so this run fails
    // without the explicit check for a positive shadow distance.
    Manager().BeginLightCulling(CameraParameters(100.0f, 0.0f), false);
    for (const ActiveLight& active : Manager().GetActiveLights())
        EXPECT_FALSE(active.shadowVisible) << "no shadow distance";
    Manager().EndLightCulling();
}

TEST_F(LightManagerTest, ThreadedCullingMatchesTheSynchronousOne)
{
    for (int i = 0; i < 40; ++i)
    {
        // Every third light is a spot light, 14 of the 40, with ranges from 1 to 4 and depths from
        // 0 to 39.
        Light& light = NewLight(i % 3 == 0 ? kLightSpot : kLightPoint, Vector3f(float(i % 7) - 3.0f, float(i % 5) - 2.0f, -float(i)));
        light.SetRange(1.0f + float(i % 4));
    }
    NewLight(kLightDirectional);
    const LightCullingParameters params = CameraParameters();
    Manager().BeginLightCulling(params, false);
    // Copied, because ending the culling frees the manager's array.
    const ActiveLights expected = Manager().GetActiveLights();
    Manager().EndLightCulling();

    // Without the engine's scheduler the threaded request runs at once; with it, on a worker.
    for (bool withScheduler : { false, true })
    {
        if (withScheduler)
            CreateJobScheduler();
        Manager().BeginLightCulling(params, true);
        // Required before the array is read when a worker did the culling; returns at once when it
        // ran synchronously.
        Manager().WaitForLightCulling();
        const ActiveLights& got = Manager().GetActiveLights();
        ASSERT_EQ(expected.size(), got.size()) << withScheduler;
        for (size_t i = 0; i < got.size(); ++i)
        {
            // Compared index by index, so the order of the records has to match too.
            EXPECT_EQ(expected[i].light, got[i].light);
            EXPECT_EQ(expected[i].visible, got[i].visible);
            EXPECT_EQ(expected[i].viewDepth, got[i].viewDepth);
        }
        Manager().EndLightCulling();
        // Ended without a wait: the job is waited for before its array is freed.
        Manager().BeginLightCulling(params, true);
        Manager().EndLightCulling();
        if (withScheduler)
            DestroyJobScheduler();
    }
}
