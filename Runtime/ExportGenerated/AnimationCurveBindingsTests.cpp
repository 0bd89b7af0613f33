/*
 * Compares the native key structs with their managed counterparts, in size and in field offsets,
 * and checks that the managed curve and gradient holders start with their m_Ptr field. Two helpers
 * look up classes in the loaded KestoEngine image and turn runtime field offsets into ones
 * comparable with offsetof. The single test runs inside the scripting fixture and feeds both
 * helpers, so a field moved on one side shows up as a failed comparison.
 */
#include <cstddef>
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/ExportGenerated/NativeRecordHolder.h"
#include "Runtime/Math/Gradient.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/ScriptingTestSupport.h"

KESTO_MANAGED_TEST_CLASS(AnimationCurveTests)

namespace
{
MonoClass* EngineClass(const char* name)
{
    MonoImage* image = mono_image_loaded("KestoEngine");
    return image != nullptr ? mono_class_from_name(image, "KestoEngine", name) : nullptr;
}

// The runtime counts field offsets from the start of a boxed object, header included, even for
// value types, so the header size comes off: with a 16-byte header, a reported 20 becomes 4. A
// missing field gives size_t(-1), which matches no offsetof, so the expectation fails instead of
// passing null on.
size_t ValueFieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    return field != nullptr ? size_t(mono_field_get_offset(field)) - sizeof(MonoObject) : size_t(-1);
}

class CurveAndGradientLayout : public ScriptingTests::ScriptingFixture
{
};
}

// Keys cross as raw memory, and the holders keep their record in the first word after the
// object header.
TEST_F(CurveAndGradientLayout, ManagedRecordsMatchTheNativeOnes)
{
    MonoClass* keyframe = EngineClass("Keyframe");
    ASSERT_NE(nullptr, keyframe);
    uint32_t alignment = 0;
    EXPECT_EQ(sizeof(Keyframe), size_t(mono_class_value_size(keyframe, &alignment)));
    EXPECT_EQ(offsetof(Keyframe, time), ValueFieldOffset(keyframe, "m_Time"));
    EXPECT_EQ(offsetof(Keyframe, value), ValueFieldOffset(keyframe, "m_Value"));
    EXPECT_EQ(offsetof(Keyframe, inSlope), ValueFieldOffset(keyframe, "m_InSlope"));
    EXPECT_EQ(offsetof(Keyframe, outSlope), ValueFieldOffset(keyframe, "m_OutSlope"));

    MonoClass* colorKey = EngineClass("GradientColorKey");
    ASSERT_NE(nullptr, colorKey);
    EXPECT_EQ(sizeof(GradientColorKey), size_t(mono_class_value_size(colorKey, &alignment)));
    EXPECT_EQ(offsetof(GradientColorKey, color), ValueFieldOffset(colorKey, "color"));
    EXPECT_EQ(offsetof(GradientColorKey, time), ValueFieldOffset(colorKey, "time"));
    MonoClass* alphaKey = EngineClass("GradientAlphaKey");
    ASSERT_NE(nullptr, alphaKey);
    EXPECT_EQ(sizeof(GradientAlphaKey), size_t(mono_class_value_size(alphaKey, &alignment)));
    EXPECT_EQ(offsetof(GradientAlphaKey, alpha), ValueFieldOffset(alphaKey, "alpha"));
    EXPECT_EQ(offsetof(GradientAlphaKey, time), ValueFieldOffset(alphaKey, "time"));

    for (const char* holder : { "AnimationCurve", "Gradient" })
    {
        MonoClass* klass = EngineClass(holder);
        ASSERT_NE(nullptr, klass) << holder;
        MonoClassField* pointer = mono_class_get_field_from_name(klass, "m_Ptr");
        ASSERT_NE(nullptr, pointer) << holder;
        // The first check ties m_Ptr to the first instance field, the second ties that field to
        // the end of the header.
        EXPECT_EQ(int(mono_field_get_offset(pointer)), GetFirstInstanceFieldOffset(klass)) << holder;
        EXPECT_EQ(int(sizeof(MonoObject)), GetFirstInstanceFieldOffset(klass)) << holder;
    }
}
