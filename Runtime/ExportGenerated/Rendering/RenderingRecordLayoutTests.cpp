// The math and rendering value types' layouts against the native records they cross internal calls
// as.
#include <cstddef>
#include "Runtime/ExportGenerated/Rendering/FontBindings.h"
#include "Runtime/ExportGenerated/Rendering/GraphicsBindings.h"
#include "Runtime/ExportGenerated/Rendering/LightProbesBindings.h"
#include "Runtime/ExportGenerated/Rendering/MeshBindings.h"
#include "Runtime/ExportGenerated/Rendering/ScriptingRenderBuffer.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/SkinningKernels.h"
#include "Runtime/Mono/RecordLayoutTestSupport.h"
#include "Runtime/Mono/ScriptingTestSupport.h"

using namespace RecordLayoutTests;

// Pairs managed field names with native offsets for the value types that scripts and native code
// read through the same memory. If a native member moves or changes size while the managed type
// stays as it was, an internal call would read the wrong bytes without any conversion step to
// catch it.
TEST(RecordLayout, MathValueTypesMatchTheEngineRecords)
{
    // An ASSERT ends the test here when the runtime cannot start, because the managed types can be
    // looked up only in a running one.
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    std::vector<FieldLayout> matrixFields;
    // The names follow memory order, column by column, with the row as the first digit. Entry 4 is
    // m01 (row 0, column 1), so it sits at 4 * 4 = 16 bytes, while m10 sits at 4. Listing them row
    // by row would describe a transposed matrix.
    static const char* const kMatrixNames[16] = {
        "m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31",
        "m02", "m12", "m22", "m32", "m03", "m13", "m23", "m33" };
    for (int i = 0; i < 16; ++i)
        matrixFields.push_back({ kMatrixNames[i], offsetof(Matrix4x4f, m_Data) + i * sizeof(float) });

    // The quoted names belong to the managed types and the offsetof members to the native ones, so
    // the two may differ, as with m_Extents and m_Extent or m_XMin and x. Renaming a native member
    // changes only the offsetof side. LayerMask has no native struct: it crosses as a plain int,
    // so its one field is at offset 0.
    const RecordLayout records[] = {
        { "Vector3", sizeof(Vector3f), { { "x", offsetof(Vector3f, x) }, { "y", offsetof(Vector3f, y) }, { "z", offsetof(Vector3f, z) } } },
        { "Quaternion", sizeof(Quaternionf),
          { { "x", offsetof(Quaternionf, x) }, { "y", offsetof(Quaternionf, y) }, { "z", offsetof(Quaternionf, z) }, { "w", offsetof(Quaternionf, w) } } },
        { "Matrix4x4", sizeof(Matrix4x4f), matrixFields },
        { "Bounds", sizeof(AABB), { { "m_Center", offsetof(AABB, m_Center) }, { "m_Extents", offsetof(AABB, m_Extent) } } },
        { "Ray", sizeof(Ray), { { "m_Origin", offsetof(Ray, m_Origin) }, { "m_Direction", offsetof(Ray, m_Direction) } } },
        { "Plane", sizeof(Plane), { { "m_Normal", offsetof(Plane, normal) }, { "m_Distance", offsetof(Plane, distance) } } },
        { "LayerMask", sizeof(int), { { "mask", 0 } } },
        { "Rect", sizeof(Rectf),
          { { "m_XMin", offsetof(Rectf, x) }, { "m_YMin", offsetof(Rectf, y) }, { "m_Width", offsetof(Rectf, width) }, { "m_Height", offsetof(Rectf, height) } } },
        { "Color", sizeof(ColorRGBA),
          { { "r", offsetof(ColorRGBA, r) }, { "g", offsetof(ColorRGBA, g) }, { "b", offsetof(ColorRGBA, b) }, { "a", offsetof(ColorRGBA, a) } } },
        { "RenderBuffer", sizeof(ScriptingRenderBuffer),
          { { "m_RenderTextureInstanceID", offsetof(ScriptingRenderBuffer, renderTextureInstanceID) },
            { "m_BufferPtr", offsetof(ScriptingRenderBuffer, bufferPtr) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}

// Covers records made of plain numbers, whose sizes therefore do not depend on the pointer width.
TEST(RecordLayout, MediaRecordsWithoutReferencesKeepTheirSizes)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // The fixed sizes are checked at compile time, so a changed native record stops the build
    // before any test runs. Resolution is three 4-byte fields: 3 * 4 = 12.
    static_assert(sizeof(Resolution) == 12, "Resolution");
    // Four float weights and four 32-bit bone indices: 4 * 4 + 4 * 4 = 32.
    static_assert(sizeof(BoneInfluence) == 32, "BoneWeight");
    // Two 4-byte numbers and a matrix of 16 floats: 4 + 4 + 64 = 72.
    static_assert(sizeof(ScriptingCombineInstance) == 72, "CombineInstance");
    // BoneWeight has separate numbered fields on the managed side but two arrays on the native
    // side. The first and last element of each array are compared: the last weight lies 3 * 4 = 12
    // bytes after the first, and the same holds for the indices.
    const RecordLayout records[] = {
        { "Resolution", sizeof(Resolution),
          { { "m_Width", offsetof(Resolution, width) }, { "m_Height", offsetof(Resolution, height) },
            { "m_RefreshRate", offsetof(Resolution, refreshRate) } } },
        { "BoneWeight", sizeof(BoneInfluence),
          { { "m_Weight0", offsetof(BoneInfluence, weight) }, { "m_Weight3", offsetof(BoneInfluence, weight) + 3 * sizeof(float) },
            { "m_BoneIndex0", offsetof(BoneInfluence, boneIndex) },
            { "m_BoneIndex3", offsetof(BoneInfluence, boneIndex) + 3 * sizeof(int32_t) } } },
        { "CombineInstance", sizeof(ScriptingCombineInstance),
          { { "m_MeshInstanceID", offsetof(ScriptingCombineInstance, meshInstanceID) },
            { "m_SubMeshIndex", offsetof(ScriptingCombineInstance, subMeshIndex) },
            { "m_Transform", offsetof(ScriptingCombineInstance, transform) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}

// The mesh draw records hold no references and keep their sizes; the texture draw record's two
// references are pointer-wide (60 bytes on a 32-bit runtime, 72 here).
TEST(RecordLayout, GraphicsDrawRecordsMatchTheBindingRecords)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // The managed field mat pairs with the native member material; the other names are the same on
    // both sides.
    const RecordLayout records[] = {
        { "Internal_DrawMeshTRArguments", sizeof(ScriptingDrawMeshTRArguments),
          { { "layer", offsetof(ScriptingDrawMeshTRArguments, layer) },
            { "submeshIndex", offsetof(ScriptingDrawMeshTRArguments, submeshIndex) },
            { "rotation", offsetof(ScriptingDrawMeshTRArguments, rotation) },
            { "position", offsetof(ScriptingDrawMeshTRArguments, position) },
            { "castShadows", offsetof(ScriptingDrawMeshTRArguments, castShadows) },
            { "receiveShadows", offsetof(ScriptingDrawMeshTRArguments, receiveShadows) } } },
        { "Internal_DrawMeshMatrixArguments", sizeof(ScriptingDrawMeshMatrixArguments),
          { { "layer", offsetof(ScriptingDrawMeshMatrixArguments, layer) },
            { "submeshIndex", offsetof(ScriptingDrawMeshMatrixArguments, submeshIndex) },
            { "matrix", offsetof(ScriptingDrawMeshMatrixArguments, matrix) },
            { "castShadows", offsetof(ScriptingDrawMeshMatrixArguments, castShadows) },
            { "receiveShadows", offsetof(ScriptingDrawMeshMatrixArguments, receiveShadows) } } },
        { "InternalDrawTextureArguments", sizeof(ScriptingDrawTextureArguments),
          { { "screenRect", offsetof(ScriptingDrawTextureArguments, screenRect) },
            { "texture", offsetof(ScriptingDrawTextureArguments, texture) },
            { "sourceRect", offsetof(ScriptingDrawTextureArguments, sourceRect) },
            { "leftBorder", offsetof(ScriptingDrawTextureArguments, leftBorder) },
            { "bottomBorder", offsetof(ScriptingDrawTextureArguments, bottomBorder) },
            { "color", offsetof(ScriptingDrawTextureArguments, color) },
            { "mat", offsetof(ScriptingDrawTextureArguments, material) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
    // Pins the 64-bit size as a number, which comparing two layouts with each other cannot do. Of
    // the 12 bytes gained over the 32-bit size, 8 come from the two wider references and 4 from
    // alignment padding.
    EXPECT_EQ(72u, sizeof(ScriptingDrawTextureArguments));
}

// The static batching records hold no references: 84 and 80 bytes, as on a 32-bit runtime.
TEST(RecordLayout, StaticBatchingRecordsKeepTheirSizes)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // Finds an image that is already loaded and does not load one, so the runtime has to be
    // started first.
    MonoImage* image = mono_image_loaded("KestoEngine");
    ASSERT_NE(nullptr, image);
    // Both records are nested types of this class, so the test finds the outer class by name and
    // then walks its nested types.
    MonoClass* outer = mono_class_from_name(image, "KestoEngine", "MeshSubsetCombineUtility");
    ASSERT_NE(nullptr, outer);
    // Holds the same three parts as the record tables above, but is checked by the loop below,
    // which looks the class up inside the outer one.
    struct Nested { const char* name; size_t size; std::vector<FieldLayout> fields; };
    // MeshInstance is an ID, a matrix and a four-float vector: 4 + 64 + 16 = 84. SubMeshInstance
    // is four 4-byte numbers and a matrix: 16 + 64 = 80.
    const Nested records[] = {
        { "MeshInstance", sizeof(ScriptingMeshInstance),
          { { "meshInstanceID", offsetof(ScriptingMeshInstance, meshInstanceID) },
            { "transform", offsetof(ScriptingMeshInstance, transform) },
            { "lightmapTilingOffset", offsetof(ScriptingMeshInstance, lightmapTilingOffset) } } },
        { "SubMeshInstance", sizeof(ScriptingSubMeshInstance),
          { { "meshInstanceID", offsetof(ScriptingSubMeshInstance, meshInstanceID) },
            { "vertexOffset", offsetof(ScriptingSubMeshInstance, vertexOffset) },
            { "gameObjectInstanceID", offsetof(ScriptingSubMeshInstance, gameObjectInstanceID) },
            { "subMeshIndex", offsetof(ScriptingSubMeshInstance, subMeshIndex) },
            { "transform", offsetof(ScriptingSubMeshInstance, transform) } } },
    };
    for (const Nested& record : records)
    {
        // Adds the record's name to each failure in this pass, since both records go through the
        // same checks.
        SCOPED_TRACE(record.name);
        MonoClass* klass = nullptr;
        // Mono keeps its position in this pointer. It must start as null for each record, or the
        // walk would not begin at the first nested type.
        void* iterator = nullptr;
        while (MonoClass* nested = mono_class_get_nested_types(outer, &iterator))
            if (strcmp(mono_class_get_name(nested), record.name) == 0)
                klass = nested;
        // klass is still null when no nested type had the name, and the calls below need a class.
        ASSERT_NE(nullptr, klass);
        uint32_t alignment = 0;
        // The value size is that of the unboxed struct, without an object header, so it compares
        // directly with the native sizeof. The alignment is received but not compared.
        EXPECT_EQ(record.size, size_t(mono_class_value_size(klass, &alignment)));
        for (const FieldLayout& field : record.fields)
        {
            MonoClassField* managed = mono_class_get_field_from_name(klass, field.name);
            ASSERT_NE(nullptr, managed) << field.name;
            // Mono counts field offsets from the start of the boxed object, even for value types,
            // so the header is taken off first. With a 16-byte header, a field reported at 20 is
            // at 4 in the raw record.
            EXPECT_EQ(field.offset, size_t(mono_field_get_offset(managed)) - sizeof(MonoObject)) << field.name;
        }
    }
}

// A font's character as scripts see it: 52 bytes, the flag last, without the frame stamp.
TEST(RecordLayout, CharacterInfoKeepsItsSize)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // The index takes 4 bytes, the two rectangles 16 each, and width, size and style 4 each, which
    // makes 48. The flag with its padding fills the last 4, giving 52.
    ExpectLayout({ "CharacterInfo", sizeof(ScriptingCharacterInfo),
        { { "index", offsetof(ScriptingCharacterInfo, index) }, { "uv", offsetof(ScriptingCharacterInfo, uv) },
          { "vert", offsetof(ScriptingCharacterInfo, vert) }, { "width", offsetof(ScriptingCharacterInfo, width) },
          { "size", offsetof(ScriptingCharacterInfo, size) }, { "style", offsetof(ScriptingCharacterInfo, style) },
          { "flipped", offsetof(ScriptingCharacterInfo, flipped) } } });
}
