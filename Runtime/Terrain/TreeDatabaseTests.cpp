/*
 * Checks clamping, grounding, removal within a circle and the building of run-time prototypes from
 * good and broken prefabs. Notices are observed through one user of the test terrain: the
 * kOnTerrainChanged handler appends each flag to s_Flags. Setup calls send notices too, so the
 * tests that compare s_Flags clear it just before the calls they examine. Log messages are counted
 * with LogCapture, which has to exist before the call that writes them.
 */
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
    // At namespace scope because the message callback is a plain function without access to the
    // fixture; SetUp empties it for each test.
    std::vector<int> s_Flags;

    void RecordChange(Object*, int, MessageData& data)
    {
        s_Flags.push_back(data.GetInt());
    }

    const char kBillboard[] = "Shader \"Hidden/TestTreeBillboard\" { SubShader { Pass { } } }";
    // The default colour differs from the white fallback, so a copied value can be told from a
    // missing one. The Dependency name must match the billboard shader's registered name for
    // FindDependency to yield it.
    const char kTreeShader[] =
        "Shader \"TestTree\" { Properties { _Color (\"Color\", Color) = (1, 0.5, 0.25, 1) _Cutoff (\"Cutoff\", Float) = 0.5 }"
        " SubShader { Pass { } } Dependency \"BillboardShader\" = \"Hidden/TestTreeBillboard\" }";
    const char kPlainShader[] = "Shader \"TestPlain\" { SubShader { Pass { } } }";

    class TreeDatabaseTest : public TerrainTest
    {
    protected:
        void SetUp() override
        {
            TerrainTest::SetUp();
            RebuildMessages([] {
                RegisterMessageCallback(Transform::GetClassIDStatic(), kOnTerrainChanged, &RecordChange, MessageIdentifier::kIntParameter);
            });
            s_Flags.clear();
            m_Terrain = &NewTerrainData(33, Vector3f(100, 20, 100));
            m_Terrain->AddUser(&NewUser("User"));
        }

        TreeInstance Tree(const Vector3f& position, int index)
        {
            TreeInstance tree;
            tree.position = position;
            tree.index = index;
            return tree;
        }

        TreeDatabase& Trees() { return m_Terrain->GetTreeDatabase(); }
        TerrainData* m_Terrain = nullptr;
    };
}

TEST_F(TreeDatabaseTest, ValidationClampsPositionsAndIndices)
{
    dynamic_array<TreePrototype> prototypes(3, TreePrototype(), kMemTempAlloc);
    Trees().SetTreePrototypes(prototypes);
    // Pushed straight into the list, so nothing is clamped until UpdateTreeInstances runs.
    Trees().GetInstances().push_back(Tree(Vector3f(-0.1f, 1.5f, 0.3f), 9));
    Trees().GetInstances().push_back(Tree(Vector3f(0.5f, 0.5f, 2), -4));
    s_Flags.clear();
    Trees().UpdateTreeInstances();
    dynamic_array<TreeInstance>& trees = Trees().GetInstances();
    EXPECT_EQ(Vector3f(0, 1, 0.3f), trees[0].position);
    EXPECT_EQ(2, trees[0].index);
    EXPECT_EQ(Vector3f(0.5f, 0.5f, 1), trees[1].position);
    EXPECT_EQ(0, trees[1].index);
    EXPECT_EQ(std::vector<int>({ kTreeInstancesChanged }), s_Flags);

    // Without prototypes every non-negative index falls to -1, a negative one to 0.
    Trees().SetTreePrototypes(dynamic_array<TreePrototype>(kMemTempAlloc));
    // The indices were 2 and 0; the smaller of each and a last index of -1 is -1.
    EXPECT_EQ(-1, trees[0].index);
    EXPECT_EQ(-1, trees[1].index);
    trees[1].index = -3;
    Trees().ValidateTrees();
    EXPECT_EQ(0, trees[1].index);
}

TEST_F(TreeDatabaseTest, AddedTreesStandOnTheGround)
{
    // A ramp from 0 at sample 0 to 0.5 at sample 32, so the middle of the terrain lies at 0.25.
    FillHeights(*m_Terrain, [](int x, int) { return float(x) / 32.0f * 0.5f; });
    s_Flags.clear();
    // The y of 7 would end as 1 if it were merely clamped; 0.25 shows that the ground height
    // replaced it.
    Trees().AddTree(Tree(Vector3f(0.5f, 7, 0.5f), 0));
    ASSERT_EQ(1u, Trees().GetInstances().size());
    EXPECT_NEAR(0.25f, Trees().GetInstances()[0].position.y, 1e-4f);
    EXPECT_EQ(std::vector<int>({ kTreeInstancesChanged }), s_Flags);

    FillHeights(*m_Terrain, [](int, int) { return 0.75f; });
    Trees().RecalculateTreePositions();
    EXPECT_NEAR(0.75f, Trees().GetInstances()[0].position.y, 1e-4f);
}

TEST_F(TreeDatabaseTest, RemovingTreesInACircle)
{
    dynamic_array<TreePrototype> prototypes(3, TreePrototype(), kMemTempAlloc);
    Trees().SetTreePrototypes(prototypes);
    dynamic_array<TreeInstance>& trees = Trees().GetInstances();
    // Seen from (0.5, 0.5) the four trees lie at 0, 0.05, 0.08 and about 0.57, so a radius of 0.1
    // takes in the first three.
    trees.push_back(Tree(Vector3f(0.5f, 0, 0.5f), 0));
    trees.push_back(Tree(Vector3f(0.55f, 0, 0.5f), 2));
    trees.push_back(Tree(Vector3f(0.5f, 0, 0.58f), 1));
    trees.push_back(Tree(Vector3f(0.9f, 0, 0.9f), 2));
    s_Flags.clear();
    // Nothing of prototype 1 at the far corner: no notice.
    EXPECT_EQ(0, Trees().RemoveTrees(Vector2f(0.9f, 0.9f), 0.05f, 1));
    EXPECT_TRUE(s_Flags.empty());
    // Prototype 2 only: the near one goes, the others of the circle stay.
    EXPECT_EQ(1, Trees().RemoveTrees(Vector2f(0.5f, 0.5f), 0.1f, 2));
    // The reference still holds after a removal, as the swap exchanges contents and the member
    // array stays the same object.
    ASSERT_EQ(3u, trees.size());
    EXPECT_EQ(std::vector<int>({ kTreeInstancesChanged }), s_Flags);
    // Any prototype: the two left in the circle go; the one at 0.9 stays.
    EXPECT_EQ(2, Trees().RemoveTrees(Vector2f(0.5f, 0.5f), 0.1f, -1));
    ASSERT_EQ(1u, trees.size());
    EXPECT_EQ(Vector3f(0.9f, 0, 0.9f), trees[0].position);
}

TEST_F(TreeDatabaseTest, RunTimePrototypesTakeSizesAndMaterialsFromThePrefab)
{
    RegisterTerrainShaders();
    NewShader(kBillboard, "Hidden/TestTreeBillboard");
    Shader& tree = NewShader(kTreeShader, nullptr);
    Shader& plain = NewShader(kPlainShader, nullptr);
    Kesto::Material& leaves = NewMaterial(tree);
    // Gives 0.5 / 0.25 = 2. The shader's default of 0.5 would give 1, which a material without
    // _Cutoff also gets.
    leaves.SetFloat(ShaderPropertyID("_Cutoff"), 0.25f);
    Kesto::Material& bark = NewMaterial(plain);
    // Centre and half size, so the box runs from (-2, 0, -1) to (2, 10, 1). That makes the height
    // 2 * 5 = 10, the top 10, the width 1.9 * 2 = 3.8 and the ratio 0.38.
    Mesh& mesh = NewBoxMesh(AABB(Vector3f(0, 5, 0), Vector3f(2, 5, 1)), 2);
    Kesto::GameObject& prefab = NewPrefab("Oak", &mesh, { &leaves, &bark });

    LogCapture log;
    dynamic_array<TreePrototype> prototypes(1, TreePrototype(), kMemTempAlloc);
    prototypes[0].prefab = PPtr<Kesto::GameObject>(&prefab);
    prototypes[0].bendFactor = 0.7f;
    s_Flags.clear();
    Trees().SetTreePrototypes(prototypes);
    EXPECT_EQ(std::vector<int>({ kReloadEverything }), s_Flags);
    ASSERT_EQ(1u, Trees().GetRuntimePrototypes().size());
    const TreeDatabase::Prototype& p = *Trees().GetRuntimePrototypes()[0];
    EXPECT_EQ(&mesh, static_cast<Mesh*>(p.mesh));
    EXPECT_FLOAT_EQ(10, p.treeHeight);
    EXPECT_FLOAT_EQ(10, p.treeVisibleHeight);
    EXPECT_FLOAT_EQ(3.8f, p.treeWidth);
    EXPECT_FLOAT_EQ(0.38f, p.treeAspectRatio);
    EXPECT_FLOAT_EQ(0.7f, p.bendFactor);
    ASSERT_EQ(2u, p.inverseAlphaCutoff.size());
    EXPECT_FLOAT_EQ(2, p.inverseAlphaCutoff[0]);
    EXPECT_FLOAT_EQ(1, p.inverseAlphaCutoff[1]);
    EXPECT_EQ(ColorRGBA(1, 0.5f, 0.25f, 1), p.materialColors[0]);
    EXPECT_EQ(ColorRGBA(1, 1, 1, 1), p.materialColors[1]);
    // Hidden copies; the billboard copy of the first takes the shader's billboard form.
    ASSERT_NE(nullptr, p.materials[0].Get());
    EXPECT_NE(&leaves, p.materials[0].Get());
    EXPECT_EQ(13, int(p.materials[0]->GetHideFlags()));
    EXPECT_STREQ("Hidden/TestTreeBillboard", p.billboardMaterials[0]->GetShader()->GetName());
    EXPECT_EQ(&plain, p.billboardMaterials[1]->GetShader());
    EXPECT_EQ(1, log.Count("The tree Oak must use the Nature/Soft Occlusion shader."));

    // Copies go with the run-time prototype.
    const int copy = p.materials[0]->GetInstanceID();
    Trees().RefreshPrototypes();
    EXPECT_EQ(nullptr, Object::FindByInstanceID(copy));
}

TEST_F(TreeDatabaseTest, BrokenPrefabsAreReportedAndKeepFreshData)
{
    Mesh& mesh = NewBoxMesh(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1)));
    Kesto::GameObject& noMesh = NewPrefab("Bare", nullptr, {});
    Kesto::GameObject& noMaterial = NewPrefab("Pine", &mesh, { nullptr });
    // One failure per slot: no prefab, a prefab without a mesh, and one with a missing material.
    dynamic_array<TreePrototype> prototypes(3, TreePrototype(), kMemTempAlloc);
    prototypes[1].prefab = PPtr<Kesto::GameObject>(&noMesh);
    prototypes[2].prefab = PPtr<Kesto::GameObject>(&noMaterial);
    LogCapture log;
    Trees().SetTreePrototypes(prototypes);
    EXPECT_EQ(1, log.Count("A tree couldn't be loaded because the prefab is missing."));
    EXPECT_EQ(1, log.Count("The tree Bare couldn't be instanced because the prefab contains no valid mesh renderer"));
    EXPECT_EQ(1, log.Count("The tree Pine couldn't be instanced because one of the materials is missing"));
    // Failed prototypes keep their place in the array. Pine's mesh is 2 high, so a height of 1
    // shows that sizes are not taken once a material is missing.
    for (const TreeDatabase::Prototype* p : Trees().GetRuntimePrototypes())
    {
        EXPECT_TRUE(p->materials.empty());
        EXPECT_EQ(1.0f, p->treeHeight);
    }
    Trees().RemoveTreePrototype(0);
    EXPECT_EQ(1, log.Count("only implemented in editor"));
    // The call logs and leaves the list alone.
    EXPECT_EQ(3u, Trees().GetTreePrototypes().size());
}
