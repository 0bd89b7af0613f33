/*
 * Checks the mesh editing calls on small meshes whose results can be worked out by hand. Points
 * gives positions with a known box, while Triangles and Stored read indices back as a converted
 * triangle list or as the raw 16-bit values. The tests cover refusals, vertex channels, index
 * layout, topologies, clearing, normals and transformed copies. Log captures are opened after the
 * setup, so they hold just the messages of the calls under test.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"

namespace
{
    // These masks are 1 shifted by the channel number, the form in which GetAvailableChannels
    // reports the channels of a mesh.
    const uint32_t kPosition = 1, kNormal = 2, kColor = 4, kUV = 8, kUV2 = 16, kTangent = 32;

    // Point i is (i, i % 2, -i / 2), so the box is easy to predict. Five points span 0 to 4, 0 to
    // 1 and -2 to 0, with the centre at (2, 0.5, -1).
    std::vector<Vector3f> Points(uint32_t count)
    {
        std::vector<Vector3f> points;
        for (uint32_t i = 0; i < count; ++i)
            points.push_back(Vector3f(float(i), float(i % 2), -float(i) * 0.5f));
        return points;
    }

    // The list joins all sub-meshes, with quads and strips already turned into triangles.
    std::vector<uint32_t> Triangles(const Mesh& mesh)
    {
        Mesh::TemporaryIndexContainer out;
        mesh.GetTriangles(out);
        return std::vector<uint32_t>(out.begin(), out.end());
    }

    // Shows the buffer content without conversion. A null pointer gives an empty vector, and it is
    // tested first so that the sub-mesh array is not indexed with a number out of range.
    std::vector<uint16_t> Stored(const Mesh& mesh, uint32_t subMesh)
    {
        const uint16_t* first = mesh.GetSubMeshIndexPointer(subMesh);
        return first ? std::vector<uint16_t>(first, first + mesh.GetSubMeshes()[subMesh].indexCount) : std::vector<uint16_t>();
    }
}

// Every refusal of the editing interface: its text, and the mesh left as it was.
TEST_F(MeshTest, EditingRefusalsLogTheirMessagesAndChangeNothing)
{
    const std::string outOfBounds = " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";
    // Four values of each kind are one more than the three vertices of the test mesh, which is
    // what makes the channel setters refuse them.
    const std::vector<Vector3f> four = Points(4);
    const std::vector<Vector4f> fourTangents(4, Vector4f(1, 0, 0, 1));
    const std::vector<Vector2f> fourUVs(4, Vector2f(0.5f, 0.5f));
    const std::vector<ColorRGBA32> fourColors(4, ColorRGBA32(1, 2, 3, 4));
    const std::vector<BoneInfluence> twoWeights(2);
    // Each row pairs the exact log text with the call that must produce it. The getter rows start
    // with four nines in the container, which proves that it is emptied even when the sub-mesh
    // index is refused.
    const struct
    {
        std::string message;
        std::function<void(Mesh&)> call;
    } cases[] = {
        { "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.",
            [](Mesh& m) { std::vector<Vector3f> many(65536); m.SetVertices(many.data(), 65536); } },
        { "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.",
            [&](Mesh& m) { m.SetVertices(four.data(), 2); } },
        { "Mesh.normals" + outOfBounds, [&](Mesh& m) { m.SetNormals(four.data(), 4); } },
        { "Mesh.tangents" + outOfBounds, [&](Mesh& m) { m.SetTangents(fourTangents.data(), 4); } },
        { "Mesh.uv" + outOfBounds, [&](Mesh& m) { m.SetUv(0, fourUVs.data(), 4); } },
        { "Mesh.uv2" + outOfBounds, [&](Mesh& m) { m.SetUv(1, fourUVs.data(), 4); } },
        { "Mesh.colors" + outOfBounds, [&](Mesh& m) { m.SetColors32(fourColors.data(), 4); } },
        { "Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
            [&](Mesh& m) { EXPECT_FALSE(m.SetBoneWeights(twoWeights.data(), 2)); } },
        { "failed setting triangles. triangles is NULL", [](Mesh& m) { EXPECT_FALSE(m.SetTriangles(nullptr, 3, 0, 0, 0)); } },
        { "Failed setting triangles. Submesh index is out of bounds.",
            [](Mesh& m) { const int32_t t[3] = { 0, 1, 2 }; EXPECT_FALSE(m.SetTriangles(t, 3, 1, 0, 0)); } },
        { "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.",
            [](Mesh& m) { const int32_t t[5] = { 0, 1, 2, 0, 1 }; EXPECT_FALSE(m.SetTriangles(t, 5, 0, 0, 0)); } },
        { "Failed setting triangles. Some indices are referencing out of bounds vertices.",
            [](Mesh& m) { const uint16_t t[3] = { 0, 1, 3 }; EXPECT_FALSE(m.SetTriangles(t, 3, 0, 0, kIndicesAre16Bit)); } },
        { "Failed setting triangles. Some indices are referencing out of bounds vertices.",
            [](Mesh& m) { const int32_t t[3] = { 0, -1, 2 }; EXPECT_FALSE(m.SetIndices(t, 3, 0, 0)); } },
        { "Failed getting triangles. Submesh index is out of bounds.",
            [](Mesh& m) { Mesh::TemporaryIndexContainer out(4, 9u); m.GetSubMeshTriangles(out, 1); EXPECT_TRUE(out.empty()); } },
        { "Failed getting indices. Submesh index is out of bounds.",
            [](Mesh& m) { Mesh::TemporaryIndexContainer out(4, 9u); m.GetIndices(out, 2); EXPECT_TRUE(out.empty()); } },
    };
    // Every case gets a fresh mesh, so a change made by one call cannot hide in the next.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.message.c_str());
        Mesh* mesh = NewMesh();
        const std::vector<Vector3f> three = Points(3);
        mesh->SetVertices(three.data(), 3);
        // The triangle uses vertex 2, so cutting the mesh down to two vertices has to fail.
        const uint16_t triangle[3] = { 0, 2, 1 };
        ASSERT_TRUE(mesh->SetTriangles(triangle, 3, 0, 0, kIndicesAre16Bit));
        const AABB bounds = mesh->GetLocalAABB();
        LogCapture log;
        c.call(*mesh);
        // Exactly one entry is expected: a refusal must neither stay silent nor be reported twice.
        ASSERT_EQ(1u, log.entries().size());
        EXPECT_EQ(c.message, log.entries()[0]);
        EXPECT_EQ(3u, mesh->GetVertexCount());
        // Positions are still the only channel, so a refused setter has not added its channel
        // before noticing the wrong count.
        EXPECT_EQ(kPosition, mesh->GetAvailableChannels());
        EXPECT_EQ(std::vector<uint16_t>({ 0, 2, 1 }), Stored(*mesh, 0));
        EXPECT_EQ(bounds, mesh->GetLocalAABB());
        EXPECT_TRUE(mesh->GetSkin().empty());
        Destroy(mesh);
    }

    // The edges the refusals leave open.
    Mesh* mesh = NewMesh();
    // 65535 is the largest accepted count; the first row of the table showed that 65536 is
    // refused.
    std::vector<Vector3f> most(65535);
    LogCapture log;
    mesh->SetVertices(most.data(), 65535);
    EXPECT_EQ(65535u, mesh->GetVertexCount());
    const int32_t five[5] = { 0, 1, 2, 3, 4 };
    EXPECT_TRUE(mesh->SetTriangles(five, 5, 0, kPrimitiveLines, 0)) << "only triangle lists count in threes";
    // A null array is accepted when the count is 0. It empties the sub-mesh, and that is what
    // allows the cut to two vertices next.
    ASSERT_TRUE(mesh->SetTriangles(nullptr, 0, 0, 0, 0));
    mesh->SetVertices(most.data(), 2);
    EXPECT_EQ(2u, mesh->GetVertexCount()) << "without indices a smaller count is taken";
    EXPECT_TRUE(log.entries().empty());
    Destroy(mesh);
}

// Follows one mesh through adding channels, changing the vertex count, filling defaults and
// removing channels again. The steps build on each other, so their order matters.
TEST_F(MeshTest, VertexSettersAddFillAndRemoveChannels)
{
    Mesh* mesh = NewMesh();
    const std::vector<Vector3f> three = Points(3);
    mesh->SetVertices(three.data(), 3);
    const AABB first = mesh->GetLocalAABB();
    EXPECT_EQ(Vector3f(1, 0.5f, -0.5f), first.GetCenter());
    const std::vector<Vector3f> up(3, Vector3f(0, 1, 0));
    mesh->SetNormals(up.data(), 3);
    // The first colour holds the edge cases of the byte conversion: above 1, below 0, a value
    // halfway between two bytes, and not-a-number.
    const ColorRGBA colors[3] = { ColorRGBA(1.5f, -0.2f, 0.5f, std::nanf("")), ColorRGBA(0, 0, 0, 1), ColorRGBA(0.2f, 0.4f, 0.6f, 0.8f) };
    mesh->SetColors(colors, 3);
    EXPECT_EQ(kPosition | kNormal | kColor, mesh->GetAvailableChannels());
    ColorRGBA32 bytes[3];
    mesh->GetColors32(bytes);
    // 1.5 is limited to 255, -0.2 to 0, 0.5 * 255 = 127.5 rounds up to 128, and not-a-number
    // becomes 0.
    EXPECT_EQ(ColorRGBA32(255, 0, 128, 0), bytes[0]);
    // 0.2, 0.4, 0.6 and 0.8 times 255 are 51, 102, 153 and 204.
    EXPECT_EQ(ColorRGBA32(51, 102, 153, 204), bytes[2]);
    ColorRGBA back[3];
    mesh->GetColors(back);
    // The value comes back from the stored byte, so it is 128 / 255 and not the original 0.5.
    EXPECT_EQ(128 / 255.0f, back[0].b);

    // The same count twice keeps the bounds; a new count recomputes them and the new vertices
    // get zero normals and white colours.
    const std::vector<Vector3f> moved = { Vector3f(10, 10, 10), Vector3f(11, 10, 10), Vector3f(10, 12, 10) };
    mesh->SetVertices(moved.data(), 3);
    // The points now lie around 10, yet the box is still the one of the first three points.
    EXPECT_EQ(first, mesh->GetLocalAABB());
    std::vector<Vector3f> five = Points(5);
    mesh->SetVertices(five.data(), 5);
    EXPECT_EQ(Vector3f(2, 0.5f, -1), mesh->GetLocalAABB().GetCenter());
    // Taken after the growth to five vertices, because an iterator made earlier could point into
    // the old vertex memory.
    StrideIterator<Vector3f> normals = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    ColorRGBA32 fiveColors[5];
    mesh->GetColors32(fiveColors);
    // Vertices 3 and 4 are the ones added by the growth from three to five.
    for (int v = 3; v < 5; ++v)
    {
        EXPECT_EQ(Vector3f(0, 0, 0), normals[v]);
        EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), fiveColors[v]);
    }
    // Vertex 2 existed before and must keep its normal through the change of size.
    EXPECT_EQ(Vector3f(0, 1, 0), normals[2]);

    // uv2 defaults to uv when the mesh has one.
    const std::vector<Vector2f> uv = { Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1), Vector2f(1, 1), Vector2f(0.5f, 0.5f) };
    mesh->SetUv(0, uv.data(), 5);
    mesh->SetUv(1, uv.data(), 5);
    // The mesh has no tangents, so that part of the request is skipped without adding the channel.
    // Vertices 1 and 2 take their uv2 from uv.
    mesh->FillDefaultVertexValues(1, 2, kUV2 | kTangent);
    Vector2f uv2[5];
    mesh->GetUv(1, uv2);
    EXPECT_EQ(Vector2f(1, 0), uv2[1]);
    // With uv zeroed first, the next fill must give (0, 0) at vertex 4. The value stored there was
    // (0.5, 0.5), so this shows that the fill really reads the current uv.
    mesh->FillDefaultVertexValues(0, 5, kUV);
    mesh->FillDefaultVertexValues(4, 1, kUV2);
    mesh->GetUv(1, uv2);
    EXPECT_EQ(Vector2f(0, 0), uv2[4]);

    // A null or empty array removes the channel.
    mesh->SetNormals(nullptr, 0);
    // The pointer is valid here and only the count is 0; that alone is enough to remove the
    // channel.
    mesh->SetUv(1, uv.data(), 0);
    EXPECT_EQ(kPosition | kColor | kUV, mesh->GetAvailableChannels());
    Destroy(mesh);
}

// The setters return early and silently on such a mesh, so the test expects an empty log as well
// as an unchanged vertex count and channel mask.
TEST_F(MeshTest, StreamCompressedMeshesIgnoreTheVertexSetters)
{
    Mesh* mesh = NewQuad(kPosition);
    mesh->SetStreamCompression(1);
    const std::vector<Vector3f> five = Points(5);
    const std::vector<Vector2f> uv(4, Vector2f(1, 1));
    const std::vector<Vector4f> tangents(4, Vector4f(1, 0, 0, 1));
    const std::vector<ColorRGBA32> colors(4);
    const std::vector<ColorRGBA> floats(4);
    LogCapture log;
    // Five points on a quad of four vertices would normally change the vertex count, so the count
    // checked below shows that the call was ignored.
    mesh->SetVertices(five.data(), 5);
    mesh->SetNormals(five.data(), 4);
    mesh->SetTangents(tangents.data(), 4);
    mesh->SetUv(0, uv.data(), 4);
    mesh->SetUv(1, uv.data(), 4);
    mesh->SetColors32(colors.data(), 4);
    mesh->SetColors(floats.data(), 4);
    mesh->RecalculateNormals();
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(4u, mesh->GetVertexCount());
    EXPECT_EQ(kPosition, mesh->GetAvailableChannels());
    Destroy(mesh);
}

// Sub-mesh 1 is filled before sub-mesh 0, then sub-mesh 0 grows, shrinks and grows again. After
// each step sub-mesh 1 must still hold 5, 6, 7 at its new offset.
TEST_F(MeshTest, SetTrianglesKeepsSubMeshesBackToBack)
{
    Mesh* mesh = NewMesh();
    const std::vector<Vector3f> points = Points(8);
    mesh->SetVertices(points.data(), 8);
    mesh->SetSubMeshCount(2);
    const uint16_t three[3] = { 5, 6, 7 };
    ASSERT_TRUE(mesh->SetTriangles(three, 3, 1, 0, kIndicesAre16Bit));
    // Sub-mesh 0 is still empty, so sub-mesh 1 starts at byte 0 too.
    EXPECT_EQ(0u, mesh->GetSubMeshes()[1].firstByte);
    const int32_t six[6] = { 0, 1, 2, 2, 1, 3 };
    ASSERT_TRUE(mesh->SetTriangles(six, 6, 0, 0, 0));
    EXPECT_EQ(0u, mesh->GetSubMeshes()[0].firstByte);
    // Six indices of 2 bytes each now lie in front, which pushes sub-mesh 1 to byte 12.
    EXPECT_EQ(12u, mesh->GetSubMeshes()[1].firstByte);
    EXPECT_EQ(std::vector<uint16_t>({ 5, 6, 7 }), Stored(*mesh, 1));
    EXPECT_EQ(0u, mesh->GetSubMeshes()[0].firstVertex);
    // The indices run from 0 to 3, which makes a range of four vertices.
    EXPECT_EQ(4u, mesh->GetSubMeshes()[0].vertexCount);
    EXPECT_EQ(5u, mesh->GetSubMeshes()[1].firstVertex);
    EXPECT_EQ(3u, mesh->GetSubMeshes()[1].vertexCount);
    // Points 5 to 7 span 5 to 7 in x, 0 to 1 in y and -3.5 to -2.5 in z.
    EXPECT_EQ(Vector3f(6, 0.5f, -3), mesh->GetSubMeshes()[1].localAABB.GetCenter());

    // Shrinking moves the later indices down.
    ASSERT_TRUE(mesh->SetTriangles(six, 3, 0, 0, 0));
    EXPECT_EQ(6u, mesh->GetSubMeshes()[1].firstByte);
    // Three indices remain in each sub-mesh: 2 * 3 * 2 bytes = 12.
    EXPECT_EQ(12u, mesh->GetIndexBuffer().size());
    EXPECT_EQ(std::vector<uint16_t>({ 5, 6, 7 }), Stored(*mesh, 1));

    // Resize only: the range is sized (zeros), nothing is read or tested.
    ASSERT_TRUE(mesh->SetTriangles(nullptr, 9, 0, 0, kResizeOnly));
    EXPECT_EQ(9u, mesh->GetSubMeshes()[0].indexCount);
    // The three earlier indices stay in front and the six added ones are zero.
    EXPECT_EQ(std::vector<uint16_t>({ 0, 1, 2, 0, 0, 0, 0, 0, 0 }), Stored(*mesh, 0));
    EXPECT_EQ(std::vector<uint16_t>({ 5, 6, 7 }), Stored(*mesh, 1));

    // The whole-mesh range takes the mesh's count and box for sub-mesh 0.
    mesh->SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    ASSERT_TRUE(mesh->SetTriangles(three, 3, 0, 0, kIndicesAre16Bit | kWholeMeshRange));
    // Scanning the indices 5, 6, 7 would give a first vertex of 5 and a count of 3; the flag gives
    // 0 and all 8 vertices instead.
    EXPECT_EQ(0u, mesh->GetSubMeshes()[0].firstVertex);
    EXPECT_EQ(8u, mesh->GetSubMeshes()[0].vertexCount);
    EXPECT_EQ(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)), mesh->GetSubMeshes()[0].localAABB);

    // Sub-mesh counts: new ones start after the buffer; fewer keep the first ones' indices.
    Mesh* grown = NewMesh();
    grown->SetVertices(points.data(), 8);
    ASSERT_TRUE(grown->SetTriangles(six, 6, 0, 0, 0));
    grown->SetSubMeshCount(3);
    // Both added sub-meshes are empty and start at the end of the 12 stored bytes.
    EXPECT_EQ(12u, grown->GetSubMeshes()[1].firstByte);
    EXPECT_EQ(12u, grown->GetSubMeshes()[2].firstByte);
    EXPECT_EQ(0u, grown->GetSubMeshes()[2].indexCount);
    grown->SetSubMeshCount(1);
    EXPECT_EQ(std::vector<uint16_t>({ 0, 1, 2, 2, 1, 3 }), Stored(*grown, 0));
    grown->SetSubMeshCount(0);
    EXPECT_EQ(0u, grown->GetSubMeshCount());
    EXPECT_TRUE(grown->GetIndexBuffer().empty());
    EXPECT_EQ(nullptr, grown->GetSubMeshIndexPointer(0));
    // This mesh has two sub-meshes, so 2 is the first index out of range.
    EXPECT_EQ(nullptr, mesh->GetSubMeshIndexPointer(2)) << "out of range gives null";
    EXPECT_NE(nullptr, mesh->GetSubMeshIndexPointer(1));
    Destroy(grown);
    Destroy(mesh);
}

TEST_F(MeshTest, TrianglesOfEveryTopologyAndPrimitiveCounts)
{
    Mesh* mesh = NewMesh();
    const std::vector<Vector3f> points = Points(8);
    mesh->SetVertices(points.data(), 8);
    mesh->SetSubMeshCount(3);
    const int32_t triangle[3] = { 0, 1, 2 };
    const int32_t quad[6] = { 3, 4, 5, 6, 7, 0 }; // one whole quad and two spare indices
    // The last index repeats, so the strip's third triangle uses vertex 3 twice and is left out of
    // the triangle list.
    const int32_t strip[5] = { 0, 1, 2, 3, 3 };
    ASSERT_TRUE(mesh->SetIndices(triangle, 3, 0, kPrimitiveTriangles));
    ASSERT_TRUE(mesh->SetIndices(quad, 6, 1, kPrimitiveQuads));
    ASSERT_TRUE(mesh->SetIndices(strip, 5, 2, kPrimitiveTriangleStrip));
    // The triangle, the quad as (a, b, c), (a, c, d), then the strip's two real triangles.
    EXPECT_EQ(std::vector<uint32_t>({ 0, 1, 2, 3, 4, 5, 3, 5, 6, 0, 1, 2, 2, 1, 3 }), Triangles(*mesh));
    Mesh::TemporaryIndexContainer indices;
    mesh->GetIndices(indices, 1);
    EXPECT_EQ(6u, indices.size()) << "the stored indices as they are";
    uint32_t one[3];
    ASSERT_TRUE(mesh->GetTriangle(2, one));
    // Triangle 2 is the second half of the quad, 3, 5, 6: the number runs on across sub-meshes.
    EXPECT_EQ(3u, one[0]);
    EXPECT_EQ(6u, one[2]);
    EXPECT_FALSE(mesh->GetTriangle(5, one)) << "index equal to the triangle count";
    // One triangle, one whole quad as two, and 5 - 2 = 3 for the strip. The degenerate triangle
    // counts here, so the sum is 6 although the list holds 5 triangles.
    EXPECT_EQ(1 + 2 + 3, mesh->GetPrimitiveCount());

    // Each row gives a topology, an index count and the expected result. Remainders are dropped: 9
    // quad indices make two quads, so 4 triangles, and 7 line indices make 3 lines. A strip of 0
    // indices follows the n - 2 formula to -2, and the unknown topology 9 counts nothing.
    const struct
    {
        int topology;
        uint32_t count;
        int primitives;
    } cases[] = { { kPrimitiveTriangles, 6, 2 }, { kPrimitiveTriangleStrip, 6, 4 }, { kPrimitiveTriangleStrip, 0, -2 },
        { kPrimitiveQuads, 9, 4 }, { kPrimitiveLines, 7, 3 }, { kPrimitiveLineStrip, 7, 6 }, { kPrimitivePoints, 7, 7 }, { 9, 7, 0 } };
    const int32_t nine[9] = { 0, 1, 2, 3, 4, 5, 6, 7, 0 };
    for (const auto& c : cases)
    {
        // The first round drops the two extra sub-meshes from above, so that only sub-mesh 0 adds
        // to the count.
        mesh->SetSubMeshCount(1);
        ASSERT_TRUE(mesh->SetIndices(nine, c.count, 0, c.topology));
        EXPECT_EQ(c.primitives, mesh->GetPrimitiveCount()) << c.topology << " " << c.count;
    }
    Destroy(mesh);
}

TEST_F(MeshTest, ClearKeepsTheBoundsAndOptionallyTheLayout)
{
    Mesh* mesh = NewQuad(kPosition | kNormal);
    // Gives the mesh the box of the quad, which is not zero, so the later comparison can tell a
    // kept box from a reset one.
    mesh->RecalculateBounds();
    const AABB bounds = mesh->GetLocalAABB();
    mesh->Clear(true);
    EXPECT_EQ(0u, mesh->GetVertexCount());
    EXPECT_EQ(kPosition | kNormal, mesh->GetAvailableChannels());
    // A cleared mesh still has one sub-mesh, ready to take new triangles.
    EXPECT_EQ(1u, mesh->GetSubMeshCount());
    EXPECT_TRUE(mesh->GetIndexBuffer().empty());
    EXPECT_EQ(bounds, mesh->GetLocalAABB());
    Destroy(mesh);

    mesh = NewQuad(kPosition | kNormal);
    mesh->RecalculateBounds();
    mesh->Clear(false);
    // Without the layout no channel is left, not even positions.
    EXPECT_EQ(0u, mesh->GetAvailableChannels());
    EXPECT_EQ(bounds, mesh->GetLocalAABB());
    Destroy(mesh);
}

// Uses the quad for normals, box and a scaled copy; the second mesh serves first as the empty case
// and then as the target of the copy.
TEST_F(MeshTest, NormalsBoundsAndTransformedCopies)
{
    Mesh* mesh = NewQuad(kPosition);
    mesh->RecalculateNormals();
    ASSERT_TRUE(mesh->GetVertexData().HasChannel(kShaderChannelNormal));
    // The quad's triangles (0, 2, 1) and (1, 2, 3) face -z.
    EXPECT_EQ(Vector3f(0, 0, -1), mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal)[3]);
    mesh->RecalculateBounds();
    // The box is given as centre and half size: the quad reaches from -1 to 1 in x and y and is
    // flat in z.
    EXPECT_EQ(AABB(Vector3f(0, 0, 0), Vector3f(1, 1, 0)), mesh->GetLocalAABB());

    Mesh* empty = NewMesh();
    empty->RecalculateBounds();
    // No vertices give a box of zero size at the origin.
    EXPECT_EQ(AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), empty->GetLocalAABB());

    const std::vector<Vector4f> tangents(4, Vector4f(0.6f, 0, 0.8f, -1));
    mesh->SetTangents(tangents.data(), 4);
    // Doubling x only makes the scale uneven, so a tangent sent through the plain matrix would
    // differ from the expected one. The shift along z must reach positions but not directions.
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 1, 1));
    scale.SetPosition(Vector3f(0, 0, 3));
    empty->CopyTransformed(*mesh, scale);
    ASSERT_EQ(4u, empty->GetVertexCount());
    // Vertex 1 is (1, -1, 0): x is doubled to 2, y stays, and z moves to 3.
    EXPECT_EQ(Vector3f(2, -1, 3), empty->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex)[1]);
    // The normal has no x part, so the uneven scale leaves it as it was.
    EXPECT_EQ(Vector3f(0, 0, -1), empty->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal)[1]);
    const Vector4f t = empty->GetVertexData().MakeStrideIterator<Vector4f>(kShaderChannelTangent)[0];
    // (0.6, 0, 0.8) through the inverse transpose (x halved), normalised; w kept.
    EXPECT_NEAR(0.3f / std::sqrt(0.09f + 0.64f), t.x, 1e-6f);
    // The halved vector (0.3, 0, 0.8) has the squared length 0.09 + 0.64 = 0.73, and both parts
    // are divided by its root.
    EXPECT_NEAR(0.8f / std::sqrt(0.09f + 0.64f), t.z, 1e-6f);
    EXPECT_EQ(-1.0f, t.w);
    EXPECT_EQ(mesh->GetLocalAABB(), empty->GetLocalAABB()) << "the box is copied, not transformed";
    EXPECT_EQ(Triangles(*mesh), Triangles(*empty));
    Destroy(empty);
    Destroy(mesh);
}
