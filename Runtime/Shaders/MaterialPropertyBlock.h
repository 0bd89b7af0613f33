#pragma once

#include <cstdint>
#include "Runtime/Utilities/dynamic_array.h"

class Matrix4x4f;
struct Vector4f;

// Shader property values that override a material's for the draws of one renderer, without
// touching the material. Records are kept in the order added and never merged: a name added
// twice gives two records, and the device decides which one counts.
class MaterialPropertyBlock
{
public:
    struct Property
    {
        int32_t nameIndex;   // FastPropertyName id
        uint8_t rows;
        uint8_t cols;
        int32_t arraySize;
        int32_t offset;      // index of the first value in the value buffer
    };

    MaterialPropertyBlock() : m_Properties(kMemDynamicArray), m_Buffer(kMemDynamicArray) {}

    // Appends a record at the current value count and rows x cols x arraySize values, row by row.
    void AddProperty(int nameIndex, const float* values, int rows, int cols, int arraySize);
    void AddFloat(int nameIndex, float value);
    void AddVector(int nameIndex, const Vector4f& value);
    // The 16 values in the matrix's own (column-major) order.
    void AddMatrix(int nameIndex, const Matrix4x4f& value);
    // Forgets every record and value; the memory stays for the next fill.
    void Clear();

    const dynamic_array<Property>& GetProperties() const { return m_Properties; }
    const dynamic_array<float>& GetBuffer() const { return m_Buffer; }
    size_t GetPropertyCount() const { return m_Properties.size(); }
    size_t GetValueCount() const { return m_Buffer.size(); }
    const float* GetValues(const Property& property) const { return m_Buffer.data() + property.offset; }

private:
    dynamic_array<Property> m_Properties;
    dynamic_array<float> m_Buffer;
};
