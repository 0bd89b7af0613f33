/*
 * Tests the grid of detail densities that a terrain holds: patch and cell counts, writing and
 * reading layers, prototype geometry with its shared atlas, and the handling of damaged patches.
 * The fixture registers RecordChange for terrain change messages, so a write through Details()
 * ends in a Notice with the message's flags and the patches dirty at that moment. RecordChange is
 * a plain function and reaches the database and the notice list through file-level variables.
 * SetUp sets the database pointer once the terrain exists and then empties the list.
 */
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
    // One received message. The dirty list has to be taken inside the callback, because the marks
    // are gone by the time SetLayers returns.
    struct Notice
    {
        int flags;
        std::vector<std::pair<int, int>> dirty;
    };
    std::vector<Notice> s_Notices;
    DetailDatabase* s_Database = nullptr;

    // Records which patches were dirty when the users were told.
    void RecordChange(Object*, int, MessageData& data)
    {
        Notice notice { data.GetInt(), {} };
        if (s_Database != nullptr)
            for (int y = 0; y < s_Database->GetPatchCount(); ++y)
                for (int x = 0; x < s_Database->GetPatchCount(); ++x)
                    if (s_Database->IsPatchDirty(x, y))
                        notice.dirty.push_back({ x, y });
        s_Notices.push_back(notice);
    }

    class DetailDatabaseTest : public TerrainTest
    {
    protected:
        void SetUp() override
        {
            TerrainTest::SetUp();
            RebuildMessages([] {
                RegisterMessageCallback(Transform::GetClassIDStatic(), kOnTerrainChanged, &RecordChange, MessageIdentifier::kIntParameter);
            });
            m_Terrain = &NewTerrainData(33, Vector3f(64, 10, 64));
            m_Terrain->AddUser(&NewUser("User"));
            s_Database = &Details();
            s_Notices.clear();
        }
        void TearDown() override
        {
            // Cleared before the base class tears down, so a message sent while the objects go
            // finds no database to read.
            s_Database = nullptr;
            TerrainTest::TearDown();
        }

        DetailDatabase& Details() { return m_Terrain->GetDetailDatabase(); }
        // Two quad prototypes without textures (no geometry) suffice for the density tests.
        void TwoPrototypes(int resolution, int perPatch)
        {
            Details().SetDetailResolution(resolution, perPatch);
            dynamic_array<DetailPrototype> prototypes(2, DetailPrototype(), kMemTempAlloc);
            Details().SetDetailPrototypes(prototypes);
            // Setting prototypes sends a notice of its own, as the atlas test shows; dropping it
            // makes a test's first write notice 0.
            s_Notices.clear();
        }
        std::vector<int> Layer(int x, int y, int w, int h, int layer)
        {
            // Cells that GetLayer does not write keep -1, which no stored density can be, so an
            // untouched cell differs from a 0.
            std::vector<int> out(size_t(w * h), -1);
            Details().GetLayer(x, y, w, h, layer, out.data());
            return out;
        }

        TerrainData* m_Terrain = nullptr;
    };
}

TEST_F(DetailDatabaseTest, ResolutionGivesPatchCountAndCellsPerPatch)
{
    // Patches per side are the resolution divided by the cells per patch, rounded down: 1000 / 16
    // gives 62. The samples column is the per-patch value held within 8 to 1000, so 64 over 2000
    // leaves no patch.
    struct Case { int resolution, perPatch, patches, samples; };
    const Case cases[] = {
        { 1024, 8, 128, 8 },
        // The division uses the unclamped 4: 256 patches of 8 cells.
        { 1024, 4, 256, 8 },
        { 1000, 16, 62, 16 },
        { 64, 2000, 0, 1000 },
        // 0 or less divides by the smallest per-patch resolution.
        { 1024, 0, 128, 8 },
        { 512, -3, 64, 8 },
        { -40, 8, 0, 8 },
    };
    for (const Case& c : cases)
    {
        Details().SetDetailResolution(c.resolution, c.perPatch);
        EXPECT_EQ(c.patches, Details().GetPatchCount()) << c.resolution << "/" << c.perPatch;
        EXPECT_EQ(c.samples, Details().GetResolutionPerPatch()) << c.resolution << "/" << c.perPatch;
        // The patch list is square, and empty when the count is 0.
        EXPECT_EQ(size_t(c.patches) * size_t(c.patches), Details().GetPatches().size());
    }
    EXPECT_TRUE(s_Notices.empty());
}

TEST_F(DetailDatabaseTest, WritingDensitiesClampsRemovesEmptySlotsAndTellsWhileDirty)
{
    // 32 cells in patches of 8 give a grid of 4 x 4 patches.
    TwoPrototypes(32, 8);
    // Cells (6..9, 0..1) span patches (0, 0) and (1, 0).
    const int values[8] = { 300, -5, 7, 0, 1, 2, 3, 4 };
    // The values run row by row: 300, -5, 7, 0 go to row 0 and 1, 2, 3, 4 to row 1. Columns 6 and
    // 7 fall in the first patch, 8 and 9 in the second, so one write dirties two patches yet sends
    // one message.
    Details().SetLayers(6, 0, 4, 2, 1, values);
    ASSERT_EQ(1u, s_Notices.size());
    EXPECT_EQ(int(kDetailsChanged), s_Notices[0].flags);
    EXPECT_EQ((std::vector<std::pair<int, int>> { { 0, 0 }, { 1, 0 } }), s_Notices[0].dirty);
    // The dirty marks last just as long as the message is out; a listener that looks later finds
    // none.
    EXPECT_FALSE(Details().IsPatchDirty(0, 0));
    EXPECT_FALSE(Details().IsPatchDirty(1, 0));
    EXPECT_EQ((std::vector<int> { 255, 0, 7, 0, 1, 2, 3, 4 }), Layer(6, 0, 4, 2, 1));
    // Prototype 0 is nowhere: its cells are left as they were.
    EXPECT_EQ((std::vector<int>(8, -1)), Layer(6, 0, 4, 2, 0));
    const DetailPatch& patch = Details().GetPatches()[0];
    // layerIndices lists the prototypes present in the patch, one slot each, and numberOfObjects
    // holds a full 8 x 8 block per slot. One slot therefore means 64 densities, though the write
    // covered four cells of this patch.
    EXPECT_EQ(std::vector<uint8_t>({ 1 }), std::vector<uint8_t>(patch.layerIndices.begin(), patch.layerIndices.end()));
    EXPECT_EQ(64u, patch.numberOfObjects.size());

    int supported[2] = { -1, -1 };
    // The return value is the number of layers found and the array receives their indices. A null
    // array is accepted when just the count matters.
    EXPECT_EQ(1, Details().GetSupportedLayers(0, 0, 32, 32, supported));
    EXPECT_EQ(1, supported[0]);
    EXPECT_EQ(0, Details().GetSupportedLayers(16, 16, 8, 8, nullptr));

    // Zeros into a patch without the slot add none; zeroing the last densities removes the slot.
    s_Notices.clear();
    const int zeros[8] = {};
    // Columns 20 to 23 and rows 20 to 21 lie in patch (2, 2), entry 2 + 2 * 4 = 10 of the list.
    // The users are still told, but with no patch marked dirty.
    Details().SetLayers(20, 20, 4, 2, 0, zeros);
    EXPECT_TRUE(Details().GetPatches()[2 + 2 * 4].layerIndices.empty());
    ASSERT_EQ(1u, s_Notices.size());
    EXPECT_TRUE(s_Notices[0].dirty.empty());
    // The same eight cells as in the first write, so no density is left in either patch.
    Details().SetLayers(6, 0, 4, 2, 1, zeros);
    EXPECT_TRUE(Details().IsPatchEmpty(0, 0));
    EXPECT_TRUE(Details().IsPatchEmpty(1, 0));
    EXPECT_EQ(0, Details().GetSupportedLayers(0, 0, 32, 32, nullptr));
}

TEST_F(DetailDatabaseTest, RectanglesBeyondTheGridTouchOnlyCellsInside)
{
    TwoPrototypes(16, 8);
    // The rectangle runs from -2 to 17 on both axes, two cells past each edge of the grid.
    std::vector<int> ones(size_t(20 * 20), 1);
    Details().SetLayers(-2, -2, 20, 20, 0, ones.data());
    // Every cell of the 16 x 16 grid got 1; nothing else was touched.
    std::vector<int> all = Layer(0, 0, 16, 16, 0);
    EXPECT_EQ(std::vector<int>(256, 1), all);
    std::vector<int> wide = Layer(-2, -2, 20, 20, 0);
    // Entry 2 + 2 * 20 = 42 is grid cell (0, 0). Entries 0 and 399 are the cells (-2, -2) and (17,
    // 17), which keep the -1 that Layer filled in.
    EXPECT_EQ(-1, wide[0]);
    EXPECT_EQ(1, wide[2 + 2 * 20]);
    EXPECT_EQ(-1, wide[19 + 19 * 20]);
    // A rectangle left of the grid with an empty local range touches nothing.
    const int two[4] = { 2, 2, 2, 2 };
    Details().SetLayers(-10, 0, 2, 2, 1, two);
    // The one layer found is layer 0 from the first write; layer 1 got no slot.
    EXPECT_EQ(1, Details().GetSupportedLayers(0, 0, 16, 16, nullptr));
    // Outside the grid a patch is neither empty nor dirty.
    EXPECT_FALSE(Details().IsPatchEmpty(5, 0));
    EXPECT_FALSE(Details().IsPatchDirty(-1, 0));
}

TEST_F(DetailDatabaseTest, BadLayersAndAnEmptyGridAreRefused)
{
    LogCapture log;
    const int value[1] = { 3 };
    Details().SetDetailResolution(16, 8);
    // No prototype has been set yet, so even layer 0 is out of range.
    Details().SetLayers(0, 0, 1, 1, 0, value);
    Details().SetLayers(0, 0, 1, 1, -1, value);
    EXPECT_EQ(2, log.Count("Detail index out of bounds in DetailDatabase.SetLayers"));
    EXPECT_TRUE(s_Notices.empty());
    // With two prototypes layer 0 is valid, so what stops the next three calls is the grid of 0
    // patches. Each of them logs once, and the out array is left alone.
    TwoPrototypes(0, 8);
    Details().SetLayers(0, 0, 1, 1, 0, value);
    int out[1] = { -1 };
    Details().GetLayer(0, 0, 1, 1, 0, out);
    EXPECT_EQ(0, Details().GetSupportedLayers(0, 0, 1, 1, out));
    EXPECT_EQ(3, log.Count("Terrain has zero detail resolution"));
    EXPECT_EQ(-1, out[0]);
    EXPECT_TRUE(s_Notices.empty());
    Details().RemoveDetailPrototype(0);
    EXPECT_EQ(1, log.Count("only implemented in editor"));
}

TEST_F(DetailDatabaseTest, PrototypeGeometryAndTheSharedAtlas)
{
    Texture2D& grass = NewTexture(32, ColorRGBA32(0, 255, 0, 255));
    Texture2D& flower = NewTexture(16, ColorRGBA32(255, 0, 0, 255));
    // The results of FindShader are dereferenced below, so the shaders have to be registered
    // first.
    RegisterTerrainShaders();
    Kesto::Material& material = NewMaterial(*m_Mapper->FindShader(EngineString("Diffuse")));
    material.SetTexture(ShaderPropertyID("_MainTex"), &grass);
    Kesto::Material& second = NewMaterial(*m_Mapper->FindShader(EngineString("Diffuse")));
    Mesh& box = NewBoxMesh(AABB(Vector3f(0, 0.5f, 0), Vector3f(0.5f, 0.5f, 0.5f)), 1, false);
    Kesto::GameObject& rock = NewPrefab("Rock", &box, { &material });
    Kesto::GameObject& pair = NewPrefab("Pair", &box, { &material, &second });

    // The entries take different ways through the geometry code: a textured quad, a mesh with one
    // material, a mesh with two, and a quad with a second texture.
    dynamic_array<DetailPrototype> prototypes(5, DetailPrototype(), kMemTempAlloc);
    prototypes[0].prototypeTexture = PPtr<Texture2D>(&grass);
    prototypes[1].usePrototypeMesh = 1;
    prototypes[1].prototype = PPtr<Kesto::GameObject>(&rock);
    prototypes[2].usePrototypeMesh = 1;
    prototypes[2].prototype = PPtr<Kesto::GameObject>(&pair);
    prototypes[3].prototypeTexture = PPtr<Texture2D>(&flower);
    // prototypes[4]: a quad without a texture.
    LogCapture log;
    Details().SetDetailPrototypes(prototypes);
    EXPECT_TRUE(log.entries().empty());
    ASSERT_EQ(1u, s_Notices.size());
    EXPECT_EQ(int(kReloadEverything), s_Notices[0].flags);
    EXPECT_FALSE(Details().ArePrototypesDirty());

    const dynamic_array<DetailPrototype>& made = Details().GetDetailPrototypes();
    const DetailPrototype& quad = made[0];
    ASSERT_EQ(4u, quad.vertices.size());
    // The quad is one unit wide and high with its base on y = 0, so a prototype's width and height
    // act as direct scales. Corners run bottom left, top left, top right, bottom right; the two
    // lower ones are darker and have alpha 0.
    EXPECT_EQ(Vector3f(-0.5f, 1, 0), quad.vertices[1]);
    EXPECT_EQ(ColorRGBA32(160, 160, 160, 0), quad.colors[0]);
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), quad.colors[2]);
    EXPECT_EQ(ColorRGBA32(160, 160, 160, 0), quad.colors[3]);
    EXPECT_EQ(std::vector<uint16_t>({ 0, 1, 2, 2, 3, 0 }), std::vector<uint16_t>(quad.triangles.begin(), quad.triangles.end()));
    ASSERT_EQ(4u, quad.normals.size());
    EXPECT_EQ(Vector3f(0, 1, 0), quad.normals[0]);
    // The mesh prototype: its eight corners, white, facing up without normals of its own.
    const DetailPrototype& mesh = made[1];
    EXPECT_EQ(8u, mesh.vertices.size());
    EXPECT_EQ(36u, mesh.triangles.size());
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), mesh.colors[5]);
    EXPECT_EQ(Vector3f(0, 1, 0), mesh.normals[5]);
    // Two materials, or no texture: no geometry, no message.
    EXPECT_TRUE(made[2].vertices.empty());
    EXPECT_TRUE(made[4].vertices.empty());

    // The grass texture of the quad and of the rock's material share one rectangle.
    const dynamic_array<Rectf>& rects = Details().GetAtlasRects();
    // Rectangles share the prototypes' indices, so a prototype without a texture gets an empty one
    // rather than being left out.
    ASSERT_EQ(5u, rects.size());
    EXPECT_EQ(rects[0].x, rects[1].x);
    EXPECT_EQ(rects[0].width, rects[1].width);
    EXPECT_FALSE(rects[0].x == rects[3].x && rects[0].y == rects[3].y);
    EXPECT_EQ(0.0f, rects[4].width);
    // Uvs now point into the atlas.
    EXPECT_FLOAT_EQ(rects[0].x + rects[0].width, quad.uvs[2].x);
    EXPECT_FLOAT_EQ(rects[0].y + rects[0].height, quad.uvs[2].y);
    Texture2D* atlas = Details().GetAtlasTexture();
    ASSERT_NE(nullptr, atlas);
    EXPECT_EQ(13, int(atlas->GetHideFlags()));
    EXPECT_LE(atlas->GetDataWidth(), 2048);
    // The atlas goes with the terrain.
    const int atlasID = atlas->GetInstanceID();
    DestroyObjectImmediate(m_Terrain);
    s_Database = nullptr;
    EXPECT_EQ(nullptr, Object::FindByInstanceID(atlasID));
}

TEST_F(DetailDatabaseTest, DamagedStoredPatchesAreDroppedAfterALoad)
{
    TwoPrototypes(16, 8);
    const int value[1] = { 4 };
    // Cell (9, 9) lies in patch (1, 1) and the cell written next in patch (0, 0), so damage to one
    // patch can be told apart from the other.
    Details().SetLayers(9, 9, 1, 1, 1, value);
    // One slot's block cut short: the patch loses its densities, the others keep theirs.
    Details().SetLayers(0, 0, 1, 1, 0, value);
    // One slot needs 8 * 8 = 64 densities, so 10 no longer match.
    Details().GetPatches()[0].numberOfObjects.resize_uninitialized(10);
    LogCapture log;
    Details().ValidatePatches();
    EXPECT_EQ(1, log.Count("Terrain detail patch densities do not match its layers"));
    EXPECT_TRUE(Details().IsPatchEmpty(0, 0));
    EXPECT_FALSE(Details().IsPatchEmpty(1, 1));
    // A patch list that does not match the count empties the grid.
    Details().GetPatches().resize_initialized(3);
    // A grid of 2 x 2 patches needs four entries, not three.
    Details().ValidatePatches();
    EXPECT_EQ(1, log.Count("Terrain detail patches do not match the detail resolution"));
    EXPECT_EQ(0, Details().GetPatchCount());
    EXPECT_TRUE(Details().GetPatches().empty());
    // With a patch count of 0 even patch (0, 0) is out of range, so BuildMesh returns before it
    // reads the emptied list.
    EXPECT_EQ(nullptr, Details().BuildMesh(0, 0, Vector3f(1, 1, 1), kDetailMeshGrass, 1));
}
