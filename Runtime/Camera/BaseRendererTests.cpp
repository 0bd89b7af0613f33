/*
 * Checks two pieces of renderer state: how lightmap indices are stored and read back, and how
 * lazily the world bounds are rebuilt. A minimal concrete renderer counts its rebuilds, so the
 * tests can tell a cached read from a fresh one.
 */
#include <gtest/gtest.h>

#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Camera/BaseRenderer.h"

namespace
{
    class CountingRenderer : public BaseRenderer
    {
    public:
        CountingRenderer() : BaseRenderer(kRendererMesh) {}
        void Render(int, const ChannelAssigns&) override {}
        void UpdateTransformInfo() override
        {
            // Called through the base class, which clears both dirty flags afterwards.
            ++updates;
            m_TransformInfo.worldAABB = AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1));
        }
        int GetLayer() override { return 0; }
        int GetMaterialCount() const override { return 0; }
        PPtr<Kesto::Material> GetMaterial(int) const override { return PPtr<Kesto::Material>(); }
        int updates = 0;
    };
}

TEST(BaseRenderer, LightmapIndicesOutsideTheRangeBecomeNoneWithAnError)
{
    struct Case { int set; int stored; int asInt; bool error; bool lightmapped; bool hasIndex; };
    const Case cases[] = {
        { -1, 255, -1, false, false, false },
        { 255, 255, -1, false, false, false },
        { 254, 254, 254, false, false, true },
        { 3, 3, 3, false, true, true },
        { 300, 255, -1, true, false, false },
        { -2, 255, -1, true, false, false },
    };
    for (const Case& c : cases)
    {
        CountingRenderer renderer;
        // Starting from 7 shows that 255 comes from the call under test and not from the
        // constructor, which also stores 255.
        renderer.SetLightmapIndex(7);
        LogCapture log;
        renderer.SetLightmapIndex(c.set);
        EXPECT_EQ(c.stored, renderer.GetLightmapIndex()) << c.set;
        EXPECT_EQ(c.asInt, renderer.GetLightmapIndexInt()) << c.set;
        EXPECT_EQ(c.error ? 1 : 0, log.Count("Lightmap index must be less than 256")) << c.set;
        EXPECT_EQ(c.lightmapped, renderer.IsLightmapped()) << c.set;
        EXPECT_EQ(c.hasIndex, renderer.HasLightmapIndex()) << c.set;
    }
}

TEST(BaseRenderer, WorldBoundsAreRebuiltOnceAfterAChange)
{
    CountingRenderer renderer;
    // A new renderer starts dirty, so this first read rebuilds and the next one uses the cache.
    EXPECT_EQ(Vector3f(1, 2, 3), renderer.GetWorldAABB().GetCenter());
    renderer.GetWorldAABB();
    EXPECT_EQ(1, renderer.updates);
    // One flag is enough to cause a rebuild; the second read below then finds both flags clear, so
    // the count stops at 2.
    renderer.SetTransformDirty();
    renderer.GetWorldAABB();
    renderer.GetWorldAABB();
    EXPECT_EQ(2, renderer.updates);
    EXPECT_FALSE(renderer.IsTransformDirty());
    EXPECT_FALSE(renderer.IsBoundsDirty());
}
