#pragma once

// The managed value types cross internal calls as raw memory: their field offsets and sizes
// must be those of the native records. The checks each library's record tests share.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Mono/MonoIncludes.h"

namespace RecordLayoutTests
{
struct FieldLayout
{
    const char* name;
    size_t offset;
};

struct RecordLayout
{
    const char* className;
    size_t size;
    std::vector<FieldLayout> fields;
};

// "Outer/Inner" names a nested class.
inline MonoClass* EngineClass(const char* name)
{
    MonoImage* image = mono_image_loaded("KestoEngine");
    const char* slash = strchr(name, '/');
    if (image == nullptr || slash == nullptr)
        return image != nullptr ? mono_class_from_name(image, "KestoEngine", name) : nullptr;
    MonoClass* outer = mono_class_from_name(image, "KestoEngine", std::string(name, slash).c_str());
    void* iterator = nullptr;
    while (MonoClass* nested = outer != nullptr ? mono_class_get_nested_types(outer, &iterator) : nullptr)
        if (strcmp(mono_class_get_name(nested), slash + 1) == 0)
            return nested;
    return nullptr;
}

// The layout of a value type without the object header that a boxed one carries.
inline void ExpectLayout(const RecordLayout& record)
{
    SCOPED_TRACE(record.className);
    MonoClass* klass = EngineClass(record.className);
    ASSERT_NE(nullptr, klass);
    ASSERT_TRUE(mono_class_is_valuetype(klass));
    uint32_t alignment = 0;
    EXPECT_EQ(record.size, size_t(mono_class_value_size(klass, &alignment)));
    for (const FieldLayout& field : record.fields)
    {
        MonoClassField* managed = mono_class_get_field_from_name(klass, field.name);
        ASSERT_NE(nullptr, managed) << field.name;
        EXPECT_EQ(field.offset, size_t(mono_field_get_offset(managed)) - sizeof(MonoObject)) << field.name;
    }
}
}
