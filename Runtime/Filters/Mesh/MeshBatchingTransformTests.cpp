/*
 * Checks the vertex transform behind dynamic batching on three small interleaved vertices.
 * MakeVertices builds the source, At exposes one field of it as a strided iterator, and the packed
 * output is read back by byte offset. The tests cover the order of the kernel table, the agreement
 * and the one intended difference between the kernel and portable paths, and the inputs that only
 * the portable path takes.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/Filters/Mesh/MeshBatching.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/VertexTransformKernels.h"

namespace
{
// Interleaved position, normal, colour, uv0, tangent: 52 bytes a vertex.
struct SourceVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv0;
    Vector4f tangent;
};
// The byte offsets 12, 24, 28 and 36 passed to At hold only without padding.
static_assert(sizeof(SourceVertex) == 52, "tightly interleaved");

std::vector<SourceVertex> MakeVertices()
{
    std::vector<SourceVertex> vertices(3);
    for (int i = 0; i < 3; ++i)
    {
        SourceVertex& v = vertices[i];
        // Position x, the red byte and uv0.x vary with the index, so a vertex written to the wrong
        // slot or read with the wrong stride shows up.
        v.position = Vector3f(float(i), 1.0f, -1.0f);
        v.normal = Vector3f(0, 0, 1);
        v.color = ColorRGBA32(uint8_t(10 * i), 20, 30, 255);
        v.uv0 = Vector2f(0.25f * float(i), 0.5f);
        v.tangent = Vector4f(1, 0, 0, -1);
    }
    return vertices;
}

// The iterator points into the vector's storage, so the vector must outlive it and must not be
// resized meanwhile.
template<class T>
StrideIterator<T> At(std::vector<SourceVertex>& vertices, size_t offset)
{
    return StrideIterator<T>(reinterpret_cast<uint8_t*>(vertices.data()) + offset, int(sizeof(SourceVertex)));
}

Matrix4x4f Scaled(float x, float y, float z, const Vector3f& position)
{
    Matrix4x4f m;
    m.SetScale(Vector3f(x, y, z));
    m.SetPosition(position);
    return m;
}

float ReadFloat(const std::vector<uint8_t>& out, size_t offset)
{
    // Copying the bytes avoids reading a float through a pointer into a byte array.
    float value;
    memcpy(&value, out.data() + offset, 4);
    return value;
}
}

TEST(MeshBatchingTransform, TheKernelTableKeepsItsRowAndColumnOrder)
{
    // The table is flat with six columns a row: row 2, column 3 is entry 15. The row picks the
    // transformed channels and the column is the number of copied 4-byte words, 0 to 5.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 6; ++column)
            EXPECT_EQ(VertexTransformKernelTable[6 * row + column], TransformVerticesKernels(row, column)) << row << ", " << column;
}

// Both paths write the same packed layout; the kernels transform normals by the plain 3x3 and
// the portable path takes the x axis's scale out first.
TEST(MeshBatchingTransform, InterleavedAndSeparatedSourcesPackTheSameChannels)
{
    std::vector<SourceVertex> vertices = MakeVertices();
    const Matrix4x4f matrix = Scaled(2, 2, 2, Vector3f(1, 2, 3));
    // Position at 0, normal at 12, colour at 24, uv0 at 28 and tangent at 36, 52 bytes in all. The
    // offsets in the checks below follow from this.
    const size_t packed = 12 + 12 + 4 + 8 + 16;
    std::vector<uint8_t> fast(3 * packed), portable(3 * packed);

    TransformVerticesStrided(At<Vector3f>(vertices, 0), At<Vector3f>(vertices, 12), At<ColorRGBA32>(vertices, 24),
        At<Vector2f>(vertices, 28), StrideIterator<Vector2f>(), At<Vector4f>(vertices, 36), fast.data(), matrix, 3, false);
    // The multi-stream flag sends the same source down the portable path.
    TransformVerticesStrided(At<Vector3f>(vertices, 0), At<Vector3f>(vertices, 12), At<ColorRGBA32>(vertices, 24),
        At<Vector2f>(vertices, 28), StrideIterator<Vector2f>(), At<Vector4f>(vertices, 36), portable.data(), matrix, 3, true);

    for (int i = 0; i < 3; ++i)
    {
        const size_t base = size_t(i) * packed;
        for (const std::vector<uint8_t>* out : { &fast, &portable })
        {
            // For vertex 2 this is 2 * 2 + 1 = 5. The next two checks are 2 * 1 + 2 = 4 for y and
            // 2 * -1 + 3 = 1 for z.
            EXPECT_FLOAT_EQ(2.0f * float(i) + 1.0f, ReadFloat(*out, base)) << "position x doubled and moved";
            EXPECT_FLOAT_EQ(4.0f, ReadFloat(*out, base + 4));
            EXPECT_FLOAT_EQ(1.0f, ReadFloat(*out, base + 8));
            EXPECT_EQ(0, memcmp(out->data() + base + 24, &vertices[i].color, 4)) << "colour copied";
            EXPECT_FLOAT_EQ(0.25f * float(i), ReadFloat(*out, base + 28)) << "uv0 copied";
            EXPECT_FLOAT_EQ(-1.0f, ReadFloat(*out, base + 48)) << "tangent w copied";
        }
        // The source normal is (0, 0, 1): the plain 3x3 doubles its z to 2, while the portable
        // path divides by the x axis's length 2 first and gets 1.
        EXPECT_FLOAT_EQ(2.0f, ReadFloat(fast, base + 20)) << "the kernel's normal is not rescaled";
        EXPECT_FLOAT_EQ(1.0f, ReadFloat(portable, base + 20)) << "a unit normal stays unit on the portable path";
        EXPECT_FLOAT_EQ(1.0f, ReadFloat(portable, base + 36)) << "the tangent likewise";
    }
}

TEST(MeshBatchingTransform, ThePortablePathHandlesGapsAndAZeroXAxis)
{
    std::vector<SourceVertex> vertices = MakeVertices();
    // Colour and uv1 without uv0 cannot go through the kernels; uv1 reads the uv0 bytes here.
    const Matrix4x4f flat = Scaled(0, 3, 3, Vector3f(0, 0, 0));
    std::vector<uint8_t> out(3 * (12 + 12 + 4 + 8));
    TransformVerticesStrided(At<Vector3f>(vertices, 0), At<Vector3f>(vertices, 12), At<ColorRGBA32>(vertices, 24),
        StrideIterator<Vector2f>(), At<Vector2f>(vertices, 28), StrideIterator<Vector4f>(), out.data(), flat, 3, false);
    // Position 12, normal 12, colour 4 and uv1 8; the absent uv0 and tangent take no room.
    const size_t stride = 36;
    EXPECT_FLOAT_EQ(0.0f, ReadFloat(out, stride * 2)) << "x flattened";
    EXPECT_FLOAT_EQ(3.0f, ReadFloat(out, stride * 2 + 4));
    // Byte 20 is the z of the first normal: 1 * 3, with no division because the x axis has length
    // 0.
    EXPECT_FLOAT_EQ(3.0f, ReadFloat(out, 20)) << "a zero x axis leaves the 3x3 unscaled";
    EXPECT_FLOAT_EQ(0.5f, ReadFloat(out, stride * 2 + 32)) << "uv1 right after the colour";
    // The x of uv1 for vertex 2, read from the uv0 bytes: 0.25 * 2 = 0.5.
    EXPECT_FLOAT_EQ(0.5f, ReadFloat(out, stride * 2 + 28));
}
