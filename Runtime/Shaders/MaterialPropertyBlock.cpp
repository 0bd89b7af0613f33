/*
 * Packs shader property values into one shared float buffer, with a record for each that holds its
 * shape and its start in the buffer. The float, vector and matrix adders hand their values to
 * AddProperty, which checks the shape, copies the values and then appends the record.
 */
#include "Runtime/Shaders/MaterialPropertyBlock.h"

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

void MaterialPropertyBlock::AddProperty(int nameIndex, const float* values, int rows, int cols, int arraySize)
{
    // Shapes outside a record's fields, or a missing source, add nothing.
    if (rows < 0 || rows > 255 || cols < 0 || cols > 255 || arraySize < 0 || (values == nullptr && rows * cols * arraySize > 0))
        return;
    const size_t count = size_t(rows) * size_t(cols) * size_t(arraySize);
    const size_t offset = m_Buffer.size();
    // A record's offset is an int32_t, so a buffer that would pass INT32_MAX values is refused
    // before it grows.
    if (offset + count > size_t(INT32_MAX))
        return;
    m_Buffer.resize_uninitialized(offset + count);
    if (m_Buffer.size() != offset + count)
        return;
    for (size_t i = 0; i < count; ++i)
        m_Buffer[offset + i] = values[i];
    Property property;
    property.nameIndex = nameIndex;
    property.rows = uint8_t(rows);
    property.cols = uint8_t(cols);
    property.arraySize = arraySize;
    property.offset = int32_t(offset);
    const size_t before = m_Properties.size();
    m_Properties.push_back(property);
    // The record list did not grow, so the values just copied are cut off again; otherwise they
    // would belong to no record.
    if (m_Properties.size() == before)
        m_Buffer.resize_uninitialized(offset);
}

void MaterialPropertyBlock::AddFloat(int nameIndex, float value)
{
    AddProperty(nameIndex, &value, 1, 1, 1);
}

void MaterialPropertyBlock::AddVector(int nameIndex, const Vector4f& value)
{
    const float values[4] = { value.x, value.y, value.z, value.w };
    AddProperty(nameIndex, values, 1, 4, 1);
}

void MaterialPropertyBlock::AddMatrix(int nameIndex, const Matrix4x4f& value)
{
    AddProperty(nameIndex, value.GetPtr(), 4, 4, 1);
}

void MaterialPropertyBlock::Clear()
{
    m_Properties.clear();
    m_Buffer.clear();
}
