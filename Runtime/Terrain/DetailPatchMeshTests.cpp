/*
 * Checks the meshes that BuildMesh makes from patch densities: instance counts, placement inside
 * cells, repeatable results, colours, billboard corners and bounds, and the vertex limit. The
 * fixture's tests set one quad prototype with OnePrototype, write densities with Fill, then
 * examine what Build returns. That order matters, because SetLayers refuses a layer that has no
 * prototype. A quad has four vertices, so vertex i * 4 begins instance i.
 */
#include <vector>
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/Terrain/TerrainTestSupport.h"

namespace
{
    // A second copy of the builder's dither table, indexed [column][row] as there. The expected
    // cells are worked out from it, so both tables have to stay equal.
    const float kDither[8][8] = {
        { 1, 49, 13, 61, 4, 52, 16, 64 }, { 33, 17, 45, 29, 36, 20, 48, 32 }, { 9, 57, 5, 53, 12, 60, 8, 56 },
        { 41, 25, 37, 21, 44, 28, 40, 24 }, { 3, 51, 15, 63, 2, 50, 14, 62 }, { 35, 19, 47, 31, 34, 18, 46, 30 },
        { 11, 59, 7, 55, 10, 58, 6, 54 }, { 43, 27, 39, 23, 42, 26, 38, 22 },
    };

    // Vertex data copied out of a mesh, so two builds can be compared value by value.
    struct MeshCopy
    {
        std::vector<Vector3f> positions;
        std::vector<Vector2f> uv1;
        std::vector<ColorRGBA32> colors;
        bool operator==(const MeshCopy& o) const
        {
            return positions == o.positions && uv1 == o.uv1 && colors == o.colors;
        }
    };

    MeshCopy Copy(Mesh& mesh)
    {
        MeshCopy copy;
        // The getters write through raw pointers, so each vector gets its full size first.
        copy.positions.resize(mesh.GetVertexCount());
        copy.uv1.resize(mesh.GetVertexCount());
        copy.colors.resize(mesh.GetVertexCount());
        mesh.GetVertices(copy.positions.data());
        mesh.GetUv(1, copy.uv1.data());
        mesh.GetColors32(copy.colors.data());
        return copy;
    }

    class DetailPatchMeshTest : public TerrainTest
    {
    protected:
        void SetUp() override
        {
            TerrainTest::SetUp();
            m_Terrain = &NewTerrainData(33, Vector3f(64, 10, 64));
            // The ground rises along x, from 0 at sample 0 to 0.5 at sample 32, so a height taken
            // at the wrong x shows up.
            FillHeights(*m_Terrain, [](int x, int) { return float(x) / 64.0f; });
            m_Texture = &NewTexture(16, ColorRGBA32(0, 200, 0, 255));
        }
        DetailDatabase& Details() { return m_Terrain->GetDetailDatabase(); }
        // One textured quad prototype in the render mode, on a 32-cell grid of 8-cell patches.
        void OnePrototype(int renderMode, const ColorRGBA& healthy = ColorRGBA(1, 1, 1, 1), const ColorRGBA& dry = ColorRGBA(1, 1, 1, 1))
        {
            Details().SetDetailResolution(32, 8);
            dynamic_array<DetailPrototype> prototypes(1, DetailPrototype(), kMemTempAlloc);
            prototypes[0].prototypeTexture = PPtr<Texture2D>(m_Texture);
            prototypes[0].renderMode = renderMode;
            prototypes[0].healthyColor = healthy;
            prototypes[0].dryColor = dry;
            Details().SetDetailPrototypes(prototypes);
        }
        // Writes one density to a rectangle of layer 0, given in cells of the whole grid, not of a
        // patch.
        void Fill(int x, int y, int w, int h, int density)
        {
            std::vector<int> values(size_t(w * h), density);
            Details().SetLayers(x, y, w, h, 0, values.data());
        }
        Mesh* Build(int x, int y, int mode, float density)
        {
            // BuildMesh hands the mesh over, so it goes to Track. Null is passed on, because some
            // tests expect it.
            Mesh* mesh = Details().BuildMesh(x, y, m_Terrain->GetHeightmap().GetSize(), mode, density);
            if (mesh != nullptr)
                Track(*mesh);
            return mesh;
        }

        TerrainData* m_Terrain = nullptr;
        Texture2D* m_Texture = nullptr;
    };
}

TEST(DetailColorsTest, ModulationScalesEachChannelByTheTint)
{
    const ColorRGBA32 source[2] = { ColorRGBA32(160, 255, 200, 0), ColorRGBA32(255, 255, 255, 255) };
    ColorRGBA32 out[4];
    // Writes two colours from index 2 on. In a channel, a tint of 255 keeps the source, 0 clears
    // it, and 127 turns 255 into 127.
    ModulateVertexColors(source, out, ColorRGBA32(255, 127, 0, 255), 2, 2);
    EXPECT_EQ(ColorRGBA32(160, 127, 0, 0), out[2]);
    EXPECT_EQ(ColorRGBA32(255, 127, 0, 255), out[3]);
}

TEST_F(DetailPatchMeshTest, CountsFollowDensityAndTheDither)
{
    OnePrototype(kDetailMeshGrass);
    Fill(0, 0, 8, 8, 1);
    // Four reasons for no mesh: density 0, another render mode, a patch without densities, and a
    // patch past the last index of 3.
    EXPECT_EQ(nullptr, Build(0, 0, kDetailMeshGrass, 0));
    EXPECT_EQ(nullptr, Build(0, 0, kDetailBillboard, 1));
    EXPECT_EQ(nullptr, Build(1, 0, kDetailMeshGrass, 1));
    EXPECT_EQ(nullptr, Build(4, 0, kDetailMeshGrass, 1));

    // Density 1: one instance per cell with d = 1, inside its cell.
    Mesh* full = Build(0, 0, kDetailMeshGrass, 1);
    ASSERT_NE(nullptr, full);
    EXPECT_EQ(64u * 4u, full->GetVertexCount());
    MeshCopy copy = Copy(*full);
    for (int i = 0; i < 64; ++i)
    {
        const Vector2f uv = copy.uv1[size_t(i * 4)];
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(uv, copy.uv1[size_t(i * 4 + k)]);
        // Rows outer, columns inner.
        const int lx = i % 8, ly = i / 8;
        EXPECT_GE(uv.x, float(lx) / 32);
        EXPECT_LE(uv.x, float(lx + 1) / 32);
        EXPECT_GE(uv.y, float(ly) / 32);
        EXPECT_LE(uv.y, float(ly + 1) / 32);
    }

    // Density 0.5: exactly the cells whose dither value is 33 or more.
    Mesh* half = Build(0, 0, kDetailMeshGrass, 0.5f);
    ASSERT_NE(nullptr, half);
    EXPECT_EQ(32u * 4u, half->GetVertexCount());
    copy = Copy(*half);
    std::vector<std::pair<int, int>> cells, expected;
    // Multiplying by 32 and cutting off the fraction turns a position back into its cell.
    for (size_t i = 0; i < copy.uv1.size(); i += 4)
        cells.push_back({ int(copy.uv1[i].x * 32), int(copy.uv1[i].y * 32) });
    for (int ly = 0; ly < 8; ++ly)
        for (int lx = 0; lx < 8; ++lx)
            if (kDither[lx][ly] >= 33)
                expected.push_back({ lx, ly });
    EXPECT_EQ(expected, cells);
}

TEST_F(DetailPatchMeshTest, APatchIsTheSameInAnyBuildOrder)
{
    OnePrototype(kDetailMeshLit, ColorRGBA(0, 1, 0, 1), ColorRGBA(1, 0, 0, 1));
    Fill(0, 0, 16, 16, 3);
    const MeshCopy first = Copy(*Build(1, 0, kDetailMeshLit, 1));
    // Two other patches use the same random generator in between. Without a new seed per cell, the
    // second build of patch (1, 0) would come out different.
    Build(0, 0, kDetailMeshLit, 1);
    Build(1, 1, kDetailMeshLit, 1);
    const MeshCopy again = Copy(*Build(1, 0, kDetailMeshLit, 1));
    EXPECT_TRUE(first == again);
    // 64 cells with three instances of four vertices each.
    ASSERT_EQ(64u * 3u * 4u, first.positions.size());
    // Colours lie between the dry and the healthy colour; the base stays dark and clear.
    bool varied = false;
    for (size_t i = 0; i < first.colors.size(); i += 4)
    {
        // Vertex 1 of a quad is a white, opaque top corner, so it shows the tint itself. With dry
        // red and healthy green, the two channels add up to about 255; the tolerance of 2 leaves
        // room for rounding.
        const ColorRGBA32 top = first.colors[i + 1];
        EXPECT_EQ(0, top.b);
        EXPECT_EQ(255, top.a);
        EXPECT_NEAR(255, int(top.r) + int(top.g), 2);
        EXPECT_EQ(0, first.colors[i].a);
        varied = varied || top.r != first.colors[1].r;
    }
    EXPECT_TRUE(varied);
}

TEST_F(DetailPatchMeshTest, BillboardsKeepTheirBasePointAndGrowTheBounds)
{
    OnePrototype(kDetailBillboard);
    // Cell (8, 8) is the first cell of patch (1, 1), and density 1 gives one quad.
    Fill(8, 8, 1, 1, 1);
    Mesh* mesh = Build(1, 1, kDetailBillboard, 1);
    ASSERT_NE(nullptr, mesh);
    ASSERT_EQ(4u, mesh->GetVertexCount());
    EXPECT_NE(0u, mesh->GetAvailableChannels() & (1u << kShaderChannelTangent));
    const MeshCopy copy = Copy(*mesh);
    for (int k = 1; k < 4; ++k)
        EXPECT_EQ(copy.positions[0], copy.positions[size_t(k)]);
    // Corner offsets in the tangents: (-w, 0), (-w, h), (w, h), (w, 0), z and w 0.
    StrideIterator<Vector4f> tangents = mesh->GetVertexData().MakeStrideIterator<Vector4f>(kShaderChannelTangent);
    // Corner 2 is the top right one, where both offsets are positive. w is half the width, so 0.5
    // to 1 stands for widths of 1 to 2.
    const float w = tangents[2].x, h = tangents[2].y;
    EXPECT_GE(w, 0.5f);
    EXPECT_LE(w, 1.0f);
    EXPECT_GE(h, 1.0f);
    EXPECT_LE(h, 2.0f);
    EXPECT_EQ(Vector4f(-w, 0, 0, 0), tangents[0]);
    EXPECT_EQ(Vector4f(-w, h, 0, 0), tangents[1]);
    EXPECT_EQ(Vector4f(w, 0, 0, 0), tangents[3]);
    // One base point: the bounds are its point grown by the instance's size.
    const AABB& bounds = mesh->GetLocalAABB();
    // Same rule as in FillMesh; with a single instance its own size is also the largest.
    const float m = std::max(w, h);
    EXPECT_NEAR(copy.positions[0].x, bounds.GetCenter().x, 1e-5f);
    EXPECT_NEAR(copy.positions[0].y + h / 2, bounds.GetCenter().y, 1e-5f);
    EXPECT_NEAR(m, bounds.GetExtent().x, 1e-5f);
    EXPECT_NEAR(h / 2, bounds.GetExtent().y, 1e-5f);
    EXPECT_NEAR(m, bounds.GetExtent().z, 1e-5f);
    // The terrain's height and normal at the instance.
    EXPECT_NEAR(m_Terrain->GetHeightmap().GetInterpolatedHeight(copy.uv1[0].x, copy.uv1[0].y), copy.positions[0].y, 1e-5f);
}

TEST_F(DetailPatchMeshTest, TheVertexBudgetCapsAPatch)
{
    OnePrototype(kDetailMeshGrass);
    Fill(0, 0, 8, 8, 255);
    int vertices = 0, indices = 0;
    Details().CountMeshSize(Details().GetPatches()[0], kDetailMeshGrass, 1, vertices, indices);
    // 64 cells of 255 ask for 16320 quads, but 50000 / 4 = 12500 fit, and with six indices each
    // they make 75000.
    EXPECT_EQ(50000, vertices);
    EXPECT_EQ(75000, indices);
    Mesh* mesh = Build(0, 0, kDetailMeshGrass, 1);
    ASSERT_NE(nullptr, mesh);
    // The fill pass may place less than was counted, so a small shortfall is allowed, but the
    // quads must be whole.
    EXPECT_LE(mesh->GetVertexCount(), 50000u);
    EXPECT_GT(mesh->GetVertexCount(), 49000u);
    EXPECT_EQ(0u, mesh->GetVertexCount() % 4);
}
