/*
 * Tests CompressedMesh by packing small meshes, unpacking them and comparing the results at
 * compression levels 1 to 3. Two tests look into the packed vectors directly, the round trip goes
 * through Mesh's own transfer, and the last two hand Decompress vectors that were built or damaged
 * by hand. The helpers build a 30-vertex patch with known data, copy channels out of a mesh and
 * measure value ranges, from which the allowed errors are worked out. The refusal cases start from
 * copies of one well-packed CompressedMesh. Each test destroys the meshes it made.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <string>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Filters/Mesh/MeshTestSupport.h"
#include "Runtime/Filters/Mesh/TransferBytesTestSupport.h"

namespace
{
    // 63 sets the six low bits, as many as the channels MakeRichMesh fills: position, normal,
    // tangent, colour and two uv sets. Filling another channel there means changing this mask too.
    const uint32_t kAllChannels = 63;

    // A 6 x 5 patch with every channel: positions over a few units, normals and tangents tilted
    // so that no z is near 0, both uv sets, colours, and a triangle list.
    Mesh* MakeRichMesh(Mesh* mesh, bool skinned)
    {
        const int columns = 6, rows = 5, n = columns * rows;
        std::vector<Vector3f> positions, normals;
        std::vector<Vector4f> tangents;
        std::vector<Vector2f> uv0, uv1;
        std::vector<ColorRGBA32> colors;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < columns; ++i)
            {
                // Dividing by one less than the count makes s and t reach both 0 and 1 exactly, in
                // steps of 0.2 and 0.25. The packing test relies on this when it expects a uv
                // range of exactly 0 to 2.
                const float s = float(i) / (columns - 1), t = float(j) / (rows - 1);
                // x runs from -2 to 2, z from 0 to 3 and y stays within 0.3 of 0, so the three
                // together span -2 to 3, a range of 5.
                positions.push_back(Vector3f(4 * s - 2, 0.3f * std::sin(3 * s + t), 3 * t));
                // The sign of z alternates like a chessboard, so a sign stored for the wrong
                // neighbour shows up. Before normalising, x and y stay within 0.3 and 0.2 against
                // a z of size 1, which keeps z above 0.9 in size, where small errors in x and y
                // hardly move it.
                normals.push_back(Normalize(Vector3f(0.3f * std::sin(5 * s), 0.4f * t - 0.2f, (i + j) % 2 ? 1.0f : -1.0f)));
                const Vector3f tangent = Normalize(Vector3f(0.5f * t, 0.2f - 0.4f * s, 0.8f));
                // w is -1 in columns 0 and 3 and 1 elsewhere, while the tangent's z stays
                // positive, so mixing up the two signs is noticed.
                tangents.push_back(Vector4f(tangent.x, tangent.y, tangent.z, i % 3 ? 1.0f : -1.0f));
                uv0.push_back(Vector2f(s, t));
                // Differs from uv0 so that swapped sets are caught, and its y reaches 2, which
                // widens the range both sets share.
                uv1.push_back(Vector2f(0.5f * s + 0.25f, 2 * t));
                // i ends at 5 and j at 4, so the products end at 200 and 240 and fit a byte
                // without wrapping.
                colors.push_back(ColorRGBA32(uint8_t(40 * i), uint8_t(60 * j), 200, 255 - uint8_t(i + j)));
            }
        mesh->SetVertices(positions.data(), n);
        mesh->SetNormals(normals.data(), n);
        mesh->SetTangents(tangents.data(), n);
        mesh->SetUv(0, uv0.data(), n);
        mesh->SetUv(1, uv1.data(), n);
        mesh->SetColors32(colors.data(), n);
        std::vector<uint16_t> indices;
        for (int j = 0; j + 1 < rows; ++j)
            for (int i = 0; i + 1 < columns; ++i)
            {
                // In the first cell a, b, c and d are 0, 1, 6 and 7, which gives the triangles 0 6
                // 1 and 1 6 7. The 20 cells make 120 indices.
                const uint16_t a = uint16_t(j * columns + i), b = uint16_t(a + 1), c = uint16_t(a + columns), d = uint16_t(c + 1);
                for (uint16_t index : { a, c, b, b, c, d })
                    indices.push_back(index);
            }
        mesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0, 0, kIndicesAre16Bit);
        if (skinned)
        {
            std::vector<BoneInfluence> skin(n);
            for (int v = 0; v < n; ++v)
            {
                BoneInfluence& b = skin[v];
                const float w0 = 0.4f + 0.02f * float(v % 10);
                // Varies the number of influences: vertex 1 has two, vertex 3 three and vertex 0
                // four. Vertex 5 gets 0.5, 0.25, 0, 0.05, with a zero ahead of a used weight, so
                // packing cannot simply stop at the first zero.
                float raw[4] = { w0, (1 - w0) * 0.5f, v % 3 == 0 ? (1 - w0) * 0.5f : 0.0f, v % 5 == 0 ? 0.05f : 0.0f };
                const float sum = raw[0] + raw[1] + raw[2] + raw[3];
                for (int k = 0; k < 4; ++k)
                {
                    // The raw weights do not add up to 1 (0.8 for vertex 5), and the stored form
                    // can only express weights that do. Vertex 5's last weight becomes 0.05 / 0.8
                    // = 0.0625.
                    b.weight[k] = raw[k] / sum;
                    // The modulo keeps the index below the seven bind poses set further down.
                    b.boneIndex[k] = (v + k) % 7;
                }
            }
            mesh->SetBoneWeights(skin.data(), n);
            std::vector<Matrix4x4f> poses(7);
            mesh->SetBindPoses(poses.data(), 7);
        }
        return mesh;
    }

    // Largest value minus smallest. The vector must not be empty, as the first element is read
    // unconditionally.
    float Range(const std::vector<float>& values)
    {
        float lo = values[0], hi = values[0];
        for (float v : values)
        {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        return hi - lo;
    }

    // Copies one channel out, an element per vertex, so the result stays valid after the mesh
    // changes or is destroyed. A channel the mesh lacks gives a null iterator and an empty vector,
    // so check that it is present before indexing the result.
    template<class T>
    std::vector<T> Channel(const Mesh& mesh, ShaderChannel channel)
    {
        std::vector<T> out;
        StrideIterator<T> it = mesh.GetVertexData().MakeStrideIterator<T>(channel);
        for (uint32_t i = 0; !it.IsNull() && i < mesh.GetVertexCount(); ++i)
            out.push_back(it[i]);
        return out;
    }
}

// Each weight is multiplied by 31 and cut to a whole number, and the last one used takes what is
// missing from 31. A vertex's run ends once its sum reaches 31 or after three weights; in the
// latter case a fourth bone index follows whose weight is the remainder. No count per vertex is
// stored, so the reader depends on this rule to find where the next vertex starts.
TEST_F(MeshTest, SkinWeightsAreStoredIn31stsThatAddUpTo31)
{
    Mesh* mesh = NewQuad(1);
    BoneInfluence skin[4] = {};
    skin[0] = { { 0.5f, 0.5f, 0, 0 }, { 3, 5, 0, 0 } };
    skin[1] = { { 0.25f, 0.25f, 0.25f, 0.25f }, { 1, 2, 3, 4 } };
    skin[2] = { { 1, 0, 0, 0 }, { 6, 0, 0, 0 } };
    skin[3] = { { 0.3f, 0.3f, 0.4f, 0 }, { 7, 8, 9, 0 } };
    ASSERT_TRUE(mesh->SetBoneWeights(skin, 4));
    CompressedMesh packed;
    packed.Compress(*mesh, 2);
    // Sized from the item counts first, because UnpackInts receives a bare pointer and no length.
    std::vector<uint32_t> weights(packed.m_Weights.m_NumItems), bones(packed.m_BoneIndices.m_NumItems);
    ASSERT_TRUE(packed.m_Weights.UnpackInts(weights.data()));
    ASSERT_TRUE(packed.m_BoneIndices.UnpackInts(bones.data()));
    // 15 + 15 raised to 31; three 7s with the fourth implied; 31 alone; 9, 9, 12 raised by 1.
    EXPECT_EQ(std::vector<uint32_t>({ 15, 16, 7, 7, 7, 31, 9, 9, 13 }), weights);
    // Ten indices against nine weights: the vertex with four equal influences stores four bones
    // but three weights.
    EXPECT_EQ(std::vector<uint32_t>({ 3, 5, 1, 2, 3, 4, 6, 7, 8, 9 }), bones);

    Mesh* read = NewMesh();
    ASSERT_TRUE(packed.Decompress(*read));
    ASSERT_EQ(4u, read->GetSkin().size());
    const BoneInfluence* back = read->GetSkin().data();
    EXPECT_EQ(float(15.0 / 31.0), back[0].weight[0]);
    EXPECT_EQ(float(16.0 / 31.0), back[0].weight[1]);
    EXPECT_EQ(0.0f, back[0].weight[2]);
    EXPECT_EQ(5, back[0].boneIndex[1]);
    EXPECT_EQ(float(7.0 / 31.0), back[1].weight[2]);
    // The implied fourth weight: 31 - 7 - 7 - 7 = 10.
    EXPECT_EQ(float(10.0 / 31.0), back[1].weight[3]);
    EXPECT_EQ(4, back[1].boneIndex[3]);
    EXPECT_EQ(1.0f, back[2].weight[0]);
    EXPECT_EQ(6, back[2].boneIndex[0]);
    EXPECT_EQ(float(13.0 / 31.0), back[3].weight[2]);
    EXPECT_EQ(9, back[3].boneIndex[2]);
    Destroy(mesh);
    Destroy(read);
}

TEST_F(MeshTest, CompressionPacksEachChannelAtTheLevelsBits)
{
    Mesh* mesh = MakeRichMesh(NewMesh(), false);
    const uint32_t n = mesh->GetVertexCount();
    // Expected bits are written out here rather than taken from GetMeshCompressionBits, so a
    // change to that table fails this test. The round trip does use the function, for its
    // tolerances.
    const struct
    {
        int level, positions, uvBase, normals;
    } levels[] = { { 1, 20, 16, 8 }, { 2, 16, 10, 8 }, { 3, 10, 8, 6 } };
    for (const auto& l : levels)
    {
        CompressedMesh packed;
        packed.Compress(*mesh, l.level);
        EXPECT_EQ(3 * n, packed.m_Vertices.m_NumItems);
        EXPECT_EQ(l.positions, packed.m_Vertices.m_BitSize);
        // Both uv sets in one vector whose range (0 to 2) adds a bit.
        EXPECT_EQ(4 * n, packed.m_UV.m_NumItems);
        EXPECT_EQ(0.0f, packed.m_UV.m_Start);
        EXPECT_EQ(2.0f, packed.m_UV.m_Range);
        EXPECT_EQ(l.uvBase + 1, packed.m_UV.m_BitSize);
        // Two floats a vertex, x and y; z is left out and rebuilt from the unit length and the one
        // sign counted below.
        EXPECT_EQ(2 * n, packed.m_Normals.m_NumItems);
        EXPECT_EQ(l.normals, packed.m_Normals.m_BitSize);
        EXPECT_EQ(n, packed.m_NormalSigns.m_NumItems);
        // Two signs a vertex, where normals need one, because a tangent's w has to survive as well
        // as the side its z lies on.
        EXPECT_EQ(2 * n, packed.m_TangentSigns.m_NumItems);
        EXPECT_EQ(n, packed.m_Colors.m_NumItems);
        // The index buffer is counted in bytes and holds 16-bit indices, so 240 bytes are 120
        // items.
        EXPECT_EQ(mesh->GetIndexBuffer().size() / 2, packed.m_Triangles.m_NumItems);
        EXPECT_EQ(0u, packed.m_BindPoses.m_NumItems);
        EXPECT_EQ(0u, packed.m_Weights.m_NumItems);
    }

    // uv1 without uv0 is dropped with the error, spelling as it is.
    mesh->SetUv(0, nullptr, 0);
    // Starts after the mesh is set up, so the single entry expected below comes from Compress.
    LogCapture log;
    CompressedMesh packed;
    packed.Compress(*mesh, 2);
    ASSERT_EQ(1u, log.entries().size());
    EXPECT_EQ("Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs will be dropped.",
        log.entries()[0]);
    EXPECT_EQ(0u, packed.m_UV.m_NumItems);
    // Dropping the uvs leaves the other channels packed as usual.
    EXPECT_EQ(3 * n, packed.m_Vertices.m_NumItems);
    Destroy(mesh);
}

// Written at each level through the mesh's own transfer and read back: every channel within
// the quantisation of its bits, indices, colours and bone indices exact.
TEST_F(MeshTest, CompressedMeshesRoundTripThroughTheirTransferAtEachLevel)
{
    Mesh* mesh = MakeRichMesh(NewMesh(), true);
    const uint32_t n = mesh->GetVertexCount();
    const std::vector<Vector3f> positions = Channel<Vector3f>(*mesh, kShaderChannelVertex);
    const std::vector<Vector3f> normals = Channel<Vector3f>(*mesh, kShaderChannelNormal);
    const std::vector<Vector4f> tangents = Channel<Vector4f>(*mesh, kShaderChannelTangent);
    const std::vector<Vector2f> uv0 = Channel<Vector2f>(*mesh, kShaderChannelTexCoord0);
    const std::vector<Vector2f> uv1 = Channel<Vector2f>(*mesh, kShaderChannelTexCoord1);
    const std::vector<ColorRGBA32> colors = Channel<ColorRGBA32>(*mesh, kShaderChannelColor);
    std::vector<float> xs, ys, zs, nxy, txy;
    for (uint32_t i = 0; i < n; ++i)
    {
        xs.push_back(positions[i].x);
        ys.push_back(positions[i].y);
        zs.push_back(positions[i].z);
        nxy.push_back(normals[i].x);
        nxy.push_back(normals[i].y);
        txy.push_back(tangents[i].x);
        txy.push_back(tangents[i].y);
    }
    // One range over x, y and z together: they are packed as one vector.
    std::vector<float> xyz(xs);
    // With the patch's values this gives a range of 5, so a step is 5 / 65535 at 16 bits and 5 /
    // 1023, about 0.005, at 10 bits.
    xyz.insert(xyz.end(), ys.begin(), ys.end());
    xyz.insert(xyz.end(), zs.begin(), zs.end());
    const float positionRange = Range(xyz);

    for (int level = 1; level <= 3; ++level)
    {
        SCOPED_TRACE(level);
        const MeshCompressionBits bits = GetMeshCompressionBits(level);
        mesh->SetMeshCompression(uint8_t(level));
        const dynamic_array<uint8_t> bytes = WriteToBytes(*mesh);
        Mesh* read = NewMesh();
        // Starts as true so that the check below passes only if the read sets it to false.
        bool outOfBounds = true;
        // The byte count returned must equal what was written, which catches a reader that stops
        // early or runs on.
        EXPECT_EQ(bytes.size(), ReadFromBytes(*read, bytes, &outOfBounds));
        EXPECT_FALSE(outOfBounds);
        read->AwakeAfterLoad(1);
        ASSERT_EQ(n, read->GetVertexCount());
        EXPECT_EQ(kAllChannels, read->GetAvailableChannels());
        EXPECT_EQ(mesh->GetIndexBuffer().size(), read->GetIndexBuffer().size());
        EXPECT_EQ(0, memcmp(mesh->GetIndexBuffer().data(), read->GetIndexBuffer().data(), mesh->GetIndexBuffer().size()));
        EXPECT_EQ(7u, read->GetBindPose().size());

        // One quantisation step: the range divided by the highest code. The factor 1.01 and the
        // 1e-6 leave room for float rounding. A whole step is allowed, so the check does not
        // depend on values being rounded to the nearest code.
        const float positionStep = positionRange / float((1u << bits.positions) - 1) * 1.01f + 1e-6f;
        // The range is 2 and takes one bit more than the level's uv bits: at 10 bits the step is 2
        // / 2047, just under 0.001.
        const float uvStep = 2.0f / float((1u << (bits.uv + 1)) - 1) * 1.01f + 1e-6f;
        const float normalStep = Range(nxy) / float((1u << bits.normals) - 1) * 1.01f + 1e-6f;
        const float tangentStep = Range(txy) / float((1u << bits.tangents) - 1) * 1.01f + 1e-6f;
        const std::vector<Vector3f> p = Channel<Vector3f>(*read, kShaderChannelVertex);
        const std::vector<Vector3f> nrm = Channel<Vector3f>(*read, kShaderChannelNormal);
        const std::vector<Vector4f> tan = Channel<Vector4f>(*read, kShaderChannelTangent);
        const std::vector<Vector2f> u0 = Channel<Vector2f>(*read, kShaderChannelTexCoord0);
        const std::vector<Vector2f> u1 = Channel<Vector2f>(*read, kShaderChannelTexCoord1);
        const std::vector<ColorRGBA32> c = Channel<ColorRGBA32>(*read, kShaderChannelColor);
        for (uint32_t i = 0; i < n; ++i)
        {
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(positions[i][k], p[i][k], positionStep) << i;
            EXPECT_NEAR(uv0[i].x, u0[i].x, uvStep) << i;
            EXPECT_NEAR(uv0[i].y, u0[i].y, uvStep) << i;
            EXPECT_NEAR(uv1[i].x, u1[i].x, uvStep) << i;
            EXPECT_NEAR(uv1[i].y, u1[i].y, uvStep) << i;
            EXPECT_NEAR(normals[i].x, nrm[i].x, normalStep) << i;
            EXPECT_NEAR(normals[i].y, nrm[i].y, normalStep) << i;
            // z follows from the unit length: its sign exactly, its size within a few steps.
            EXPECT_EQ(normals[i].z > 0, nrm[i].z > 0) << i;
            // An error in x or y reaches z scaled by x/z or y/z. Those stay within 0.3 and 0.2
            // here, so 4 steps are ample; normals close to the plane would need far more.
            EXPECT_NEAR(normals[i].z, nrm[i].z, 4 * normalStep) << i;
            EXPECT_NEAR(tangents[i].x, tan[i].x, tangentStep) << i;
            EXPECT_NEAR(tangents[i].z, tan[i].z, 4 * tangentStep) << i;
            EXPECT_EQ(tangents[i].w, tan[i].w) << i;
            EXPECT_EQ(colors[i], c[i]) << i;
            const BoneInfluence& a = mesh->GetSkin()[i];
            const BoneInfluence& b = read->GetSkin()[i];
            float sum = 0;
            for (int k = 0; k < 4; ++k)
            {
                sum += b.weight[k];
                // Unused influences are skipped because their bone index need not be stored, so it
                // may come back different.
                if (a.weight[k] != 0)
                {
                    EXPECT_EQ(a.boneIndex[k], b.boneIndex[k]) << i << " " << k;
                    // Each stored weight loses under 1/31; the last one takes up what the others lost.
                    EXPECT_NEAR(a.weight[k], b.weight[k], 3.0f / 31.0f) << i << " " << k;
                }
            }
            // The stored parts add up to exactly 31, so what the tolerance covers is the rounding
            // of the divisions by 31.
            EXPECT_NEAR(1.0f, sum, 1e-5f) << i;
        }
        Destroy(read);
    }

    // The plain arrays go out empty; option 0x4000 writes the mesh uncompressed instead.
    mesh->SetMeshCompression(2);
    const dynamic_array<uint8_t> compressed = WriteToBytes(*mesh);
    const dynamic_array<uint8_t> plainForm = WriteToBytes(*mesh, 0x4000);
    // Level 0 writes the plain form, which serves as the reference size for both comparisons.
    mesh->SetMeshCompression(0);
    const dynamic_array<uint8_t> plain = WriteToBytes(*mesh);
    EXPECT_EQ(plain.size(), plainForm.size());
    EXPECT_LT(compressed.size(), plain.size() / 2);
    Destroy(mesh);
}

TEST_F(MeshTest, NormalsOutsideTheUnitCircleComeBackInThePlane)
{
    CompressedMesh packed;
    // One position, so that the mesh has one vertex for the single normal to belong to.
    const float position[3] = { 1, 2, 3 };
    packed.m_Vertices.PackFloats(position, 3, 12, 1, 16, false);
    // The squared length is 0.81 + 0.81 = 1.62, above 1, so 1 - x² - y² is negative and has no
    // real root for z. The expected result is x and y scaled to unit length, 0.9 / sqrt(1.62) =
    // 0.7071, with z at 0.
    const float xy[2] = { 0.9f, 0.9f };
    packed.m_Normals.PackFloats(xy, 2, 8, 1, 8, false);
    const uint32_t sign = 1;
    packed.m_NormalSigns.PackInts(&sign, 1);
    Mesh* mesh = NewMesh();
    ASSERT_TRUE(packed.Decompress(*mesh));
    const Vector3f n = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelNormal)[0];
    EXPECT_NEAR(std::sqrt(0.5f), n.x, 1e-6f);
    EXPECT_NEAR(std::sqrt(0.5f), n.y, 1e-6f);
    EXPECT_EQ(0.0f, n.z);
    Destroy(mesh);
}

namespace
{
    // Makes a vector that claims count items yet agrees with its own empty data, so a check of
    // data size against count and bit size lets it through. Such a vector has to be caught by
    // comparing its count with the vertices.
    void ZeroBits(PackedBitVector& v, uint32_t count)
    {
        v.m_NumItems = count;
        v.m_BitSize = 0;
        v.m_Data.clear();
    }
}

// Damaged compressed data: each case is refused whole with the error, and the mesh stays
// without vertices, indices and skin.
TEST_F(MeshTest, CompressedDataThatDoesNotHoldItsCountsIsRefusedWhole)
{
    Mesh* source = MakeRichMesh(NewMesh(), true);
    CompressedMesh good;
    good.Compress(*source, 2);
    // Read before the source is destroyed; the cases below capture it by value.
    const uint32_t n = source->GetVertexCount();
    Destroy(source);

    const struct
    {
        const char* what;
        std::function<void(CompressedMesh&)> spoil;
    } cases[] = {
        { "positions shorter than their items", [](CompressedMesh& m) { m.m_Vertices.m_Data.resize_uninitialized(10); } },
        { "more triangle items than data", [](CompressedMesh& m) { m.m_Triangles.m_NumItems += 100; } },
        { "a bit size above 32", [](CompressedMesh& m) { m.m_Colors.m_BitSize = 40; } },
        { "positions not in threes", [](CompressedMesh& m) { m.m_Vertices.m_NumItems -= 1; } },
        { "uv of another count", [n](CompressedMesh& m) { m.m_UV.m_NumItems = 3 * n; } },
        { "normals without their signs", [](CompressedMesh& m) { m.m_NormalSigns.Clear(); } },
        { "tangent signs short", [n](CompressedMesh& m) { m.m_TangentSigns.m_NumItems = n; } },
        { "colours of another count", [](CompressedMesh& m) { m.m_Colors.m_NumItems -= 1; } },
        { "a bone index too many", [](CompressedMesh& m) {
             // One slot more than gets unpacked, left at 0. Packing again keeps the vector
             // consistent in itself, so the mismatch with the weights is the sole damage.
             dynamic_array<uint32_t> bones(m.m_BoneIndices.m_NumItems + 1, 0u);
             m.m_BoneIndices.UnpackInts(bones.data());
             m.m_BoneIndices.PackInts(bones.data(), bones.size());
         } },
        { "a bone index too few", [](CompressedMesh& m) {
             dynamic_array<uint32_t> bones(m.m_BoneIndices.m_NumItems, 0u);
             m.m_BoneIndices.UnpackInts(bones.data());
             // Drops the last index, so the final vertex runs out of bones.
             m.m_BoneIndices.PackInts(bones.data(), bones.size() - 1);
         } },
        { "weights for a vertex too many", [](CompressedMesh& m) {
             dynamic_array<uint32_t> weights(m.m_Weights.m_NumItems, 0u);
             m.m_Weights.UnpackInts(weights.data());
             // A single 31 is a complete vertex, so the weights now describe 31 vertices for a
             // mesh of 30.
             weights.push_back(31);
             m.m_Weights.PackInts(weights.data(), weights.size());
         } },
        { "bone indices without weights", [](CompressedMesh& m) { m.m_Weights.Clear(); } },
        { "huge counts of zero bits", [](CompressedMesh& m) {
             // Divisible by three and needing no data at zero bits, so neither of those checks
             // catches it; the count still disagrees with the other channels, which hold 30
             // vertices.
             m.m_Vertices.m_NumItems = 3000000;
             m.m_Vertices.m_BitSize = 0;
             m.m_Vertices.m_Data.clear();
         } },
        // Zero bits hold any count in no data: these must be refused before anything is made
        // for them.
        { "normal signs of zero bits far past the vertices", [](CompressedMesh& m) { ZeroBits(m.m_NormalSigns, 0x80000000u); } },
        { "tangent signs of zero bits far past the vertices", [](CompressedMesh& m) { ZeroBits(m.m_TangentSigns, 0xFFFFFFFFu); } },
        { "a normal sign too many", [n](CompressedMesh& m) { ZeroBits(m.m_NormalSigns, n + 1); } },
        { "signs without their normals", [](CompressedMesh& m) { m.m_Normals.Clear(); } },
        { "weights of zero bits far past the vertices", [](CompressedMesh& m) { ZeroBits(m.m_Weights, 0x7FFFFFFFu); } },
        { "bone indices of zero bits far past the vertices", [](CompressedMesh& m) { ZeroBits(m.m_BoneIndices, 0xFFFFFFF0u); } },
        { "bind poses not in sixteens", [](CompressedMesh& m) {
             // Five floats cannot form a matrix, which takes sixteen.
             const float values[5] = { 1, 2, 3, 4, 5 };
             m.m_BindPoses.PackFloats(values, 1, 4, 5, 8, false);
         } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A fresh copy per case keeps damage from adding up and leaves good intact for the final
        // check.
        CompressedMesh damaged = good;
        c.spoil(damaged);
        Mesh* mesh = NewMesh();
        mesh->SetName("Damaged");
        // The mesh gets a bind pose and a submesh with counts above zero, so the checks below
        // prove that a refusal clears old contents and not just that nothing was added.
        mesh->GetBindPose().push_back(Matrix4x4f::identity);
        SubMesh sub;
        sub.indexCount = 6;
        sub.vertexCount = 4;
        mesh->GetSubMeshes().push_back(sub);
        LogCapture log;
        EXPECT_FALSE(damaged.Decompress(*mesh));
        // Stops the test if the count is wrong, since the next check reads the first entry.
        ASSERT_EQ(1u, log.entries().size());
        EXPECT_EQ("The compressed data of mesh 'Damaged' does not hold what its counts say; the mesh is left empty", log.entries()[0]);
        EXPECT_EQ(0u, mesh->GetVertexCount());
        EXPECT_EQ(0u, mesh->GetAvailableChannels());
        EXPECT_TRUE(mesh->GetIndexBuffer().empty());
        EXPECT_TRUE(mesh->GetSkin().empty());
        EXPECT_TRUE(mesh->GetBindPose().empty());
        const size_t subMeshes = mesh->GetSubMeshes().size();
        // Submeshes may remain after a refusal, at least one of them, but their counts must be
        // zero so that none refers to indices or vertices that are gone.
        EXPECT_LE(1u, subMeshes);
        for (const SubMesh& kept : mesh->GetSubMeshes())
        {
            EXPECT_EQ(0u, kept.indexCount);
            EXPECT_EQ(0u, kept.vertexCount);
        }
        Destroy(mesh);
    }
    // The undamaged data must still unpack, which shows that the refusals above came from the
    // damage and not from the starting data.
    Mesh* mesh = NewMesh();
    EXPECT_TRUE(good.Decompress(*mesh));
    EXPECT_EQ(n, mesh->GetVertexCount());
    Destroy(mesh);
}
