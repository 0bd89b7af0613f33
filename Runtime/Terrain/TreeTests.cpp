/*
 * Sends the will-render message to a game object that carries a tree component and checks what its
 * renderer's property block holds afterwards. The fixture registers the tree's messages before
 * each test, then reads the block back as four floats. One test runs with and without a wind zone,
 * the other without a mesh renderer.
 */
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/TerrainTestSupport.h"
#include "Runtime/Terrain/Tree.h"
#include "Runtime/Terrain/WindZone.h"

namespace
{
    class TreeTest : public TerrainTest
    {
    protected:
        void SetUp() override
        {
            TerrainTest::SetUp();
            RebuildMessages([] { Tree::InitializeClass(); });
        }
        // An empty result means the block holds anything but a lone _Wind, so comparing with four
        // floats also proves that no other property survived.
        static std::vector<float> Wind(Renderer& renderer)
        {
            const MaterialPropertyBlock& block = renderer.GetOrCreatePropertyBlock();
            if (block.GetPropertyCount() != 1 || block.GetProperties()[0].nameIndex != ShaderPropertyID("_Wind").index)
                return {};
            const float* v = block.GetValues(block.GetProperties()[0]);
            return std::vector<float>(v, v + 4);
        }
    };
}

TEST_F(TreeTest, TheWindReplacesTheRenderersPropertyBlock)
{
    Mesh& mesh = NewBoxMesh(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 1)));
    Kesto::GameObject& go = NewPrefab("Tree", &mesh, {});
    AddComponentsByName(go, "Tree", nullptr);
    EXPECT_NE(0u, go.GetSupportedMessages() & kWantsOnWillRenderObject);
    MeshRenderer& renderer = Get<MeshRenderer>(go);
    renderer.GetOrCreatePropertyBlock().AddFloat(ShaderPropertyID("_Other").index, 3);
    go.SendMessage(kOnWillRenderObject);
    // No wind zone: zero wind, and the other property is gone.
    EXPECT_EQ(std::vector<float>({ 0, 0, 0, 0 }), Wind(renderer));

    Kesto::GameObject& wind = NewObject("Wind", Vector3f(3, 0, 0), "WindZone");
    // With magnitude 0 the pulse is exactly 1 at any time, so the clock cannot change the result:
    // z is 1 x 2 and w the default turbulence 1.
    Get<WindZone>(wind).SetWindPulseMagnitude(0);
    Get<WindZone>(wind).SetWindMain(2);
    go.SendMessage(kOnWillRenderObject);
    EXPECT_EQ(std::vector<float>({ 0, 0, 2, 1 }), Wind(renderer));
}

TEST_F(TreeTest, WithoutAMeshRendererNothingHappens)
{
    Kesto::GameObject& go = NewObject("Bare", Vector3f(0, 0, 0), "Tree");
    go.SendMessage(kOnWillRenderObject);
    EXPECT_EQ(nullptr, Get<Tree>(go).GetTreeData());
    EXPECT_EQ(193, Get<Tree>(go).GetInstanceClassID());
}
