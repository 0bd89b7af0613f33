/*
 * Checks the record list and value buffer of a property block together: offsets and shapes after
 * mixed adds, refused input, and reuse of storage after Clear. Expected offsets are running totals
 * of the values added before.
 */
#include <gtest/gtest.h>
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"

TEST(MaterialPropertyBlock, RecordsKeepTheirOrderOffsetsAndShapes)
{
    MaterialPropertyBlock block;
    EXPECT_EQ(0u, block.GetPropertyCount());
    EXPECT_EQ(0u, block.GetValueCount());

    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix.GetPtr()[i] = float(i + 1);
    block.AddFloat(7, 0.5f);
    block.AddMatrix(9, matrix);
    block.AddVector(7, Vector4f(1, 2, 3, 4));
    ASSERT_EQ(3u, block.GetPropertyCount());
    EXPECT_EQ(21u, block.GetValueCount());

    // The float fills slot 0 and the matrix slots 1 to 16, so the vector starts at 17 and the
    // buffer ends at 21 values. Name 7 appears twice because records are not merged.
    const struct { int name, rows, cols, arraySize, offset; } expected[] = {
        { 7, 1, 1, 1, 0 }, { 9, 4, 4, 1, 1 }, { 7, 1, 4, 1, 17 },
    };
    for (size_t i = 0; i < 3; ++i)
    {
        const MaterialPropertyBlock::Property& p = block.GetProperties()[i];
        EXPECT_EQ(expected[i].name, p.nameIndex) << i;
        EXPECT_EQ(expected[i].rows, p.rows) << i;
        EXPECT_EQ(expected[i].cols, p.cols) << i;
        EXPECT_EQ(expected[i].arraySize, p.arraySize) << i;
        EXPECT_EQ(expected[i].offset, p.offset) << i;
    }
    EXPECT_EQ(0.5f, block.GetBuffer()[0]);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(float(i + 1), block.GetValues(block.GetProperties()[1])[i]) << "column-major, as the matrix holds it";
    const float* vector = block.GetValues(block.GetProperties()[2]);
    EXPECT_EQ(1.0f, vector[0]);
    EXPECT_EQ(4.0f, vector[3]);

    // Arrays of values and shapes no record can hold.
    const float values[6] = { 1, 2, 3, 4, 5, 6 };
    // One record holds 1 x 2 x 3 = 6 values, which takes the buffer from 21 to 27.
    block.AddProperty(11, values, 1, 2, 3);
    EXPECT_EQ(27u, block.GetValueCount());
    // A row count of 256 does not fit the uint8_t field, an array size of -1 is negative, and a
    // null source has one value to supply. Each call must leave both counts alone.
    block.AddProperty(12, values, 256, 1, 1);
    block.AddProperty(12, values, 1, 1, -1);
    block.AddProperty(12, nullptr, 1, 1, 1);
    EXPECT_EQ(4u, block.GetPropertyCount());
    EXPECT_EQ(27u, block.GetValueCount());
}

TEST(MaterialPropertyBlock, ClearKeepsTheMemoryForTheNextFill)
{
    MaterialPropertyBlock block;
    for (int i = 0; i < 5; ++i)
        block.AddVector(i, Vector4f(float(i), 0, 0, 1));
    const size_t records = block.GetProperties().capacity(), values = block.GetBuffer().capacity();
    const float* storage = block.GetBuffer().data();
    block.Clear();
    EXPECT_EQ(0u, block.GetPropertyCount());
    EXPECT_EQ(0u, block.GetValueCount());
    for (int i = 0; i < 5; ++i)
        block.AddVector(i, Vector4f(float(i), 0, 0, 1));
    EXPECT_EQ(records, block.GetProperties().capacity());
    EXPECT_EQ(values, block.GetBuffer().capacity());
    EXPECT_EQ(storage, block.GetBuffer().data()) << "a refill of the same size does not allocate";
    // Offsets start again from zero after Clear, so the fifth vector begins at 4 x 4 = 16.
    EXPECT_EQ(16, block.GetProperties()[4].offset);
}
