/*
 * Combines small quads with known vertices and indices into a destination mesh and compares what
 * that mesh then holds. Inputs pair a mesh with a matrix and go to the whole operation or to its
 * vertex and index halves; helpers then copy the indices and single vertex values back out. A quad
 * has four vertices, so the vertices of the usable quad number n, counted from 0, begin at 4n.
 * Captured log entries show what was reported, and refusals must leave the destination as it was.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <vector>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"

namespace
{
    // These bits are passed to the quad builder and compared directly with the channel masks a
    // mesh reports, so they must equal the mesh's own channel bits.
    const uint32_t kPosition = 1, kNormal = 2, kColor = 4, kUV = 8, kUV2 = 16, kTangent = 32;

    // The other members keep their defaults: sub-mesh 0, a tiling of (1, 1, 0, 0) that changes
    // nothing, and vertex offset 0.
    CombineInstance Input(Mesh* mesh, const Matrix4x4f& transform = Matrix4x4f::identity)
    {
        CombineInstance input;
        input.mesh = mesh;
        input.transform = transform;
        return input;
    }

    Matrix4x4f Scale(float x, float y, float z)
    {
        Matrix4x4f m;
        m.SetScale(Vector3f(x, y, z));
        return m;
    }

    // Copies the indices, so the result does not depend on later changes to the mesh. A null
    // pointer gives an empty list, which lets a sub-mesh without indices be compared like the
    // others.
    std::vector<uint16_t> Stored(const Mesh& mesh, uint32_t subMesh)
    {
        const uint16_t* first = mesh.GetSubMeshIndexPointer(subMesh);
        return first ? std::vector<uint16_t>(first, first + mesh.GetSubMeshes()[subMesh].indexCount) : std::vector<uint16_t>();
    }

    // T must match the type the channel is stored as, since the iterator reads the vertex data as
    // T. It cannot be deduced from the arguments, so the caller names it.
    template<class T>
    T At(const Mesh& mesh, ShaderChannel channel, int vertex)
    {
        return mesh.GetVertexData().MakeStrideIterator<T>(channel)[vertex];
    }
}

TEST_F(MeshTest, CombiningMergesVerticesAndRebasesIndices)
{
    Mesh* a = NewQuad(kPosition | kNormal | kColor);
    Mesh* b = NewQuad(kPosition | kUV);
    const std::vector<Vector3f> normals(4, Vector3f(0, 0, -1));
    const std::vector<ColorRGBA32> colors(4, ColorRGBA32(10, 20, 30, 40));
    a->SetNormals(normals.data(), 4);
    a->SetColors32(colors.data(), 4);
    Mesh* out = NewMesh();
    Matrix4x4f moved;
    moved.SetTranslate(Vector3f(5, 0, 0));
    CombineInstances inputs = { Input(a), Input(b, moved) };
    LogCapture log;
    ASSERT_TRUE(CombineMeshes(inputs, *out, true, true));
    EXPECT_TRUE(log.entries().empty());
    ASSERT_EQ(8u, out->GetVertexCount());
    EXPECT_EQ(kPosition | kNormal | kColor | kUV, out->GetAvailableChannels());
    ASSERT_EQ(1u, out->GetSubMeshCount());
    EXPECT_EQ(std::vector<uint16_t>({ 0, 2, 1, 1, 2, 3, 4, 6, 5, 5, 6, 7 }), Stored(*out, 0));
    // Vertex 5 is the second quad's vertex 1, (1, -1, 0), moved by 5 along x.
    EXPECT_EQ(Vector3f(6, -1, 0), (At<Vector3f>(*out, kShaderChannelVertex, 5)));
    // What a mesh lacks gets the defaults: up normals, white, zero uv.
    EXPECT_EQ(Vector3f(0, 0, -1), (At<Vector3f>(*out, kShaderChannelNormal, 1)));
    EXPECT_EQ(Vector3f(0, 1, 0), (At<Vector3f>(*out, kShaderChannelNormal, 6)));
    EXPECT_EQ(ColorRGBA32(10, 20, 30, 40), (At<ColorRGBA32>(*out, kShaderChannelColor, 0)));
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), (At<ColorRGBA32>(*out, kShaderChannelColor, 7)));
    EXPECT_EQ(Vector2f(0, 0), (At<Vector2f>(*out, kShaderChannelTexCoord0, 1)));
    EXPECT_EQ(Vector2f(1, 1), (At<Vector2f>(*out, kShaderChannelTexCoord0, 7)));
    // The box is given as centre and half size: x runs from -1 in the first quad to 6 in the moved
    // one, so the centre is 2.5 and the half size 3.5.
    EXPECT_EQ(AABB(Vector3f(2.5f, 0, 0), Vector3f(3.5f, 1, 0)), out->GetLocalAABB());

    // One sub-mesh per input when not merging; an unusable input keeps its sub-mesh empty.
    CombineInstance broken = Input(b);
    broken.subMeshIndex = 3;
    CombineInstances three = { Input(a), broken, Input(b) };
    ASSERT_TRUE(CombineMeshes(three, *out, false, true));
    ASSERT_EQ(1u, log.entries().size());
    EXPECT_EQ("Submesh index 3 is invalid for mesh .", log.entries()[0]);
    // The broken input adds no vertices either, so the third input starts at vertex 4 and not at
    // 8.
    EXPECT_EQ(8u, out->GetVertexCount());
    ASSERT_EQ(3u, out->GetSubMeshCount());
    EXPECT_EQ(std::vector<uint16_t>({ 0, 2, 1, 1, 2, 3 }), Stored(*out, 0));
    EXPECT_TRUE(Stored(*out, 1).empty());
    EXPECT_EQ(std::vector<uint16_t>({ 4, 6, 5, 5, 6, 7 }), Stored(*out, 2));
    for (Mesh* mesh : { a, b, out })
        Destroy(mesh);
}

TEST_F(MeshTest, CombinedNormalsTangentsAndWinding)
{
    Mesh* quad = NewQuad(kPosition);
    const std::vector<Vector3f> normals(4, Normalize(Vector3f(1, 1, 0)));
    const std::vector<Vector4f> tangents(4, Vector4f(0, 0, 1, -1));
    quad->SetNormals(normals.data(), 4);
    quad->SetTangents(tangents.data(), 4);
    Mesh* plain = NewQuad(kPosition);
    Mesh* out = NewMesh();
    // The inputs start at vertices 0, 4, 8 and 12: a stretch along x, a uniform scale, a mirror
    // along x, and a quad with neither normals nor tangents.
    CombineInstances inputs = { Input(quad, Scale(2, 1, 1)), Input(quad, Scale(2, 2, 2)), Input(quad, Scale(-1, 1, 1)), Input(plain) };
    ASSERT_TRUE(CombineMeshes(inputs, *out, false, true));
    for (int v : { 0, 4, 8 })
    {
        const Vector3f n = At<Vector3f>(*out, kShaderChannelNormal, v);
        EXPECT_NEAR(1.0f, Magnitude(n), 1e-5f) << v << ": unit length after the scale";
    }
    // Non-uniform (2, 1, 1): through the inverse transpose, so x is halved before normalising.
    const Vector3f stretched = At<Vector3f>(*out, kShaderChannelNormal, 0);
    // (0.707, 0.707, 0) becomes (0.354, 0.707, 0), which normalises to x = 0.447. Multiplying by
    // the matrix itself would tilt the normal the other way, to x = 0.894.
    EXPECT_NEAR(0.5f / std::sqrt(1.25f), stretched.x, 1e-5f);
    // The direction has unit length again after the scale by 2, and w is carried over unchanged.
    EXPECT_EQ(Vector4f(0, 0, 1, -1), (At<Vector4f>(*out, kShaderChannelTangent, 4)));
    EXPECT_EQ(Vector4f(1, 0, 0, 1), (At<Vector4f>(*out, kShaderChannelTangent, 12))) << "default tangent";
    EXPECT_EQ(Vector3f(0, 1, 0), (At<Vector3f>(*out, kShaderChannelNormal, 13))) << "default normal";
    EXPECT_EQ(Vector3f(-1, -1, 0), (At<Vector3f>(*out, kShaderChannelVertex, 9)));
    // The mirrored input's indices are written in reverse order.
    EXPECT_EQ(std::vector<uint16_t>({ 11, 10, 9, 9, 10, 8 }), Stored(*out, 2));
    // A positive scale does not mirror, so this input keeps its index order, raised by 4. The
    // mirrored one above is 8, 10, 9, 9, 10, 11 read backwards.
    EXPECT_EQ(std::vector<uint16_t>({ 4, 6, 5, 5, 6, 7 }), Stored(*out, 1));

    // Without matrices everything is copied.
    ASSERT_TRUE(CombineMeshes(inputs, *out, true, false));
    // The normals match exactly, with no rounding from a transform, and vertex 9 is not mirrored
    // although its input still carries the mirroring matrix.
    EXPECT_EQ(normals[0], (At<Vector3f>(*out, kShaderChannelNormal, 0)));
    EXPECT_EQ(Vector3f(1, -1, 0), (At<Vector3f>(*out, kShaderChannelVertex, 9)));
    for (Mesh* mesh : { quad, plain, out })
        Destroy(mesh);
}

TEST_F(MeshTest, CombinedLightmapCoordinatesAndSkins)
{
    Mesh* a = NewQuad(kPosition | kUV);
    Mesh* b = NewQuad(kPosition | kUV);
    const std::vector<Vector2f> second(4, Vector2f(0.2f, 0.4f));
    b->SetUv(1, second.data(), 4);
    std::vector<BoneInfluence> skin(4);
    for (int v = 0; v < 4; ++v)
        skin[v] = { { 0.5f, 0.5f, 0, 0 }, { v % 2, 1, 0, 0 } };
    a->SetBoneWeights(skin.data(), 4);
    b->SetBoneWeights(skin.data(), 4);
    Matrix4x4f poses[3];
    poses[2].SetTranslate(Vector3f(1, 2, 3));
    a->SetBindPoses(poses, 2);
    b->SetBindPoses(poses, 3);
    CombineInstance tiled = Input(a);
    tiled.lightmapTilingOffset = Vector4f(0.5f, 0.5f, 0.25f, 0);
    CombineInstance other = Input(b);
    other.lightmapTilingOffset = Vector4f(2, 1, 0, 1);
    Mesh* out = NewMesh();
    CombineInstances inputs = { tiled, other };
    ASSERT_TRUE(CombineMeshes(inputs, *out, true, true));
    ASSERT_EQ(kPosition | kUV | kUV2, out->GetAvailableChannels());
    // uv0 (1, 1) of a mesh without uv1 through (0.5, 0.5, 0.25, 0) gives (0.75, 0.5).
    EXPECT_EQ(Vector2f(0.75f, 0.5f), (At<Vector2f>(*out, kShaderChannelTexCoord1, 3)));
    // The second mesh has its own uv1, so (0.2, 0.4) goes through (2, 1, 0, 1): 0.2 * 2 + 0 = 0.4
    // and 0.4 * 1 + 1 = 1.4.
    EXPECT_EQ(Vector2f(0.4f, 1.4f), (At<Vector2f>(*out, kShaderChannelTexCoord1, 5)));
    // Two and three bind poses are joined in input order, so the translated pose, index 2 in the
    // second mesh, ends up at 2 + 2 = 4.
    ASSERT_EQ(5u, out->GetBindPose().size());
    EXPECT_EQ(Vector3f(1, 2, 3), out->GetBindPose()[4].GetPosition());
    ASSERT_EQ(8u, out->GetSkin().size());
    EXPECT_EQ(1, out->GetSkin()[1].boneIndex[0]);
    EXPECT_EQ(2 + 1, out->GetSkin()[5].boneIndex[0]) << "raised by the two bind poses before";
    EXPECT_EQ(2 + 1, out->GetSkin()[4].boneIndex[1]);
    EXPECT_EQ(0.5f, out->GetSkin()[6].weight[1]);
    EXPECT_EQ(kPosition, out->GetVertexData().GetStream(0).channelMask) << "the layout follows the skin";
    EXPECT_EQ(kUV | kUV2, out->GetVertexData().GetStream(1).channelMask);

    // The identity tiling copies uv1 unchanged.
    other.lightmapTilingOffset = Vector4f(1, 1, 0, 0);
    CombineInstances plain = { other };
    ASSERT_TRUE(CombineMeshes(plain, *out, true, true));
    EXPECT_EQ(Vector2f(0.2f, 0.4f), (At<Vector2f>(*out, kShaderChannelTexCoord1, 0)));
    for (Mesh* mesh : { a, b, out })
        Destroy(mesh);
}

// The checks run in order before anything changes.
TEST_F(MeshTest, CombiningRefusesWhatItCannotDo)
{
    Mesh* quad = NewQuad(kPosition);
    quad->SetName("Quad");
    Mesh* out = NewQuad(kPosition | kNormal);
    out->SetName("Out");
    // Called after each refusal. It holds while the destination is still the quad it started as: 4
    // vertices, positions and normals, and 6 indices.
    const auto unchanged = [&] {
        EXPECT_EQ(4u, out->GetVertexCount());
        EXPECT_EQ(kPosition | kNormal, out->GetAvailableChannels());
        EXPECT_EQ(6u, out->GetSubMeshes()[0].indexCount);
    };
    LogCapture log;

    CombineInstances withNull = { CombineInstance(), Input(quad) };
    // A null instance is reported and skipped, not refused, so this combine does write. It gets
    // its own target, which leaves the other destination intact for the checks below.
    Mesh* target = NewMesh();
    ASSERT_TRUE(CombineMeshes(withNull, *target, true, true));
    ASSERT_EQ(1u, log.entries().size());
    EXPECT_EQ("Combine mesh instance 0 is null.", log.entries()[0]);
    EXPECT_EQ(4u, target->GetVertexCount()) << "the others are still combined";
    Destroy(target);

    log.clear();
    // The destination is the second input here, so the check has to look past the first one.
    CombineInstances self = { Input(quad), Input(out) };
    EXPECT_FALSE(CombineMeshes(self, *out, true, true));
    EXPECT_EQ(std::vector<std::string>({ "Cannot combine into a mesh that is also in the CombineInstances input: Out" }), log.entries());
    unchanged();

    log.clear();
    quad->SetIsReadable(false);
    CombineInstances locked = { Input(quad) };
    EXPECT_FALSE(CombineMeshes(locked, *out, true, true));
    EXPECT_EQ(std::vector<std::string>({ "Cannot combine mesh that does not allow access: Quad" }), log.entries());
    unchanged();
    quad->SetIsReadable(true);

    log.clear();
    // The same inputs are used again. They point to the quad, which is readable once more, so only
    // the destination can cause this refusal.
    out->SetIsReadable(false);
    EXPECT_FALSE(CombineMeshes(locked, *out, true, true));
    EXPECT_EQ(std::vector<std::string>({ "Cannot combine into mesh that does not allow access: Out" }), log.entries());
    unchanged();
    out->SetIsReadable(true);

    // More than 65535 vertices would wrap the 16-bit indices: refused before anything changes,
    // by the whole operation and by each half.
    Mesh* big = NewMesh();
    std::vector<Vector3f> many(40000, Vector3f(1, 2, 3));
    big->SetVertices(many.data(), 40000);
    const uint16_t triangle[3] = { 0, 39999, 1 };
    big->SetTriangles(triangle, 3, 0, 0, kIndicesAre16Bit);
    CombineInstances tooMany = { Input(big), Input(big) };
    log.clear();
    EXPECT_FALSE(CombineMeshes(tooMany, *out, true, true));
    EXPECT_EQ(std::vector<std::string>({ "Cannot combine meshes into Out: 80000 vertices do not fit 16-bit indices (at most 65535)." }),
        log.entries());
    unchanged();
    log.clear();
    EXPECT_FALSE(CombineMeshVertices(tooMany, "Batch", *out, true));
    EXPECT_EQ(1u, log.entries().size());
    unchanged();
    CombineInstance late = Input(big);
    // The mesh fits on its own; the stored offset pushes its largest index to 30000 + 39999 =
    // 69999, past 65535.
    late.vertexOffset = 30000;
    CombineInstances offsets = { late };
    log.clear();
    EXPECT_FALSE(CombineMeshIndices(offsets, *out, false, true));
    EXPECT_EQ(std::vector<std::string>({ "Cannot combine meshes into Out: the vertex index 69999 does not fit 16 bits." }), log.entries());
    unchanged();
    for (Mesh* mesh : { quad, out, big })
        Destroy(mesh);
}

// The static-batching halves: vertices into a new mesh, indices later with stored offsets.
TEST_F(MeshTest, CombiningInTwoHalvesWithStoredOffsets)
{
    Mesh* quad = NewQuad(kPosition);
    Mesh* batch = NewMesh();
    CombineInstances inputs = { Input(quad), Input(quad) };
    // The offsets run against the input order. Counting vertices input by input would give 0 and
    // then 4, so the indices below show that the stored values are used.
    inputs[0].vertexOffset = 4;
    inputs[1].vertexOffset = 0;
    ASSERT_TRUE(CombineMeshVertices(inputs, "Combined Mesh (root: scene)", *batch, true));
    EXPECT_STREQ("Combined Mesh (root: scene)", batch->GetName());
    EXPECT_EQ(8u, batch->GetVertexCount());
    ASSERT_TRUE(CombineMeshIndices(inputs, *batch, false, true));
    EXPECT_EQ(std::vector<uint16_t>({ 4, 6, 5, 5, 6, 7 }), Stored(*batch, 0));
    EXPECT_EQ(std::vector<uint16_t>({ 0, 2, 1, 1, 2, 3 }), Stored(*batch, 1));
    EXPECT_EQ(kPrimitiveTriangles, batch->GetSubMeshes()[1].topology);
    Destroy(quad);
    Destroy(batch);
}
