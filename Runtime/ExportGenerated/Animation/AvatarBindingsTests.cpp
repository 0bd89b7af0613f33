/*
 * Runs the managed test classes for the avatar builder and the human trait tables, and checks
 * natively how a managed description is converted. The registrations are added during static
 * initialisation, so they are in place when a test asks for the scripting runtime. The conversion
 * test has a managed method build the input, converts it while it is pinned, and compares the
 * native result with the expected numbers.
 */
#include <cstring>
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/Animation/AnimationBinder/AnimationBinder.h"
#include "Runtime/ExportGenerated/Animation/AnimationBindings.h"
#include "Runtime/ExportGenerated/Animation/AnimationClipBindings.h"
#include "Runtime/ExportGenerated/Animation/AvatarBindings.h"
#include "Runtime/ExportGenerated/Animation/HumanTraitBindings.h"
#include "Runtime/ExportGenerated/Animation/SampleAnimationBindings.h"
#include "Runtime/Mono/ManagedTestSupport.h"

// The managed AvatarBuilder, Avatar, HumanTrait and GameObject.SampleAnimation over their real
// internal calls, registered before the runtime's first start.
namespace
{
// The comma operator runs the calls from left to right, and the final true becomes the flag's
// value.
const bool s_Registered = (AddAnimationClipBindingsRegistration(), AddAnimationBindingsRegistration(), AddAvatarBindingsRegistration(),
    AddHumanTraitBindingsRegistration(), InstallSampleAnimationBinding(), true);

// Adds nothing to its base; it gives these tests their own group name.
class AvatarBindings : public AnimationTests::BinderAnimationFixture
{
};
} // namespace

TEST_F(AvatarBindings, ManagedAvatarBuilderTests)
{
    ASSERT_TRUE(s_Registered);
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("AvatarBuilderTests");
}

TEST_F(AvatarBindings, ManagedHumanTraitTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("HumanTraitTests");
}

// The description crosses field by field: strings converted (null gives empty), the limit flag
// negated against 1, the modified value of a skeleton bone true for any nonzero value.
TEST_F(AvatarBindings, AManagedDescriptionBecomesTheNativeOneFieldByField)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    MonoImage* image = ScriptingTests::GetManagedTestImage();
    ASSERT_NE(nullptr, image);
    MonoClass* klass = mono_class_from_name(image, "KestoEngineTests", "AvatarBuilderTests");
    ASSERT_NE(nullptr, klass);
    MonoMethod* make = mono_class_get_method_from_name(klass, "MakeMarshallingDescription", 0);
    ASSERT_NE(nullptr, make);
    MonoObject* exception = nullptr;
    // Invoked without an instance, so the method must be static. The returned struct arrives
    // boxed, and a managed exception comes back through the last argument.
    MonoObject* boxed = mono_runtime_invoke(make, nullptr, nullptr, &exception);
    ASSERT_EQ(nullptr, exception);
    ASSERT_NE(nullptr, boxed);
    // Unboxing gives an address inside the managed object. The pin keeps the collector from moving
    // that object during the conversion.
    const uint32_t pin = mono_gchandle_new(boxed, true);
    HumanDescription native;
    // A leftover value that the conversion has to clear; the check near the end expects an empty
    // name.
    native.m_RootMotionBoneName = "stale";
    ASSERT_TRUE(HumanDescriptionFromScripting(mono_object_unbox(boxed), native));
    mono_gchandle_free(pin);

    ASSERT_EQ(3u, native.m_Human.size());
    // False for bone 0 means its managed flag was exactly 1; the other two held something else.
    const bool modified[3] = { false, true, true };
    for (int i = 0; i < 3; ++i)
    {
        const HumanBone& bone = native.m_Human[size_t(i)];
        EXPECT_EQ("bone" + std::to_string(i), std::string(bone.m_BoneName.c_str()));
        EXPECT_EQ(modified[i], bone.m_Limit.m_Modified) << i;
        // For bone 2 this expects a minimum of (-2, -4, -6), a maximum of (2, 4, 6) and a length
        // of 0.2, so swapped components or bones would show.
        EXPECT_EQ(Vector3f(-float(i), -2.0f * i, -3.0f * i), bone.m_Limit.m_Min);
        EXPECT_EQ(Vector3f(float(i), 2.0f * i, 3.0f * i), bone.m_Limit.m_Max);
        EXPECT_EQ(Vector3f(0.5f, 0.25f, float(i)), bone.m_Limit.m_Center);
        EXPECT_FLOAT_EQ(0.1f * i, bone.m_Limit.m_Length);
        // The conversion doesn't write these rotations, so they must keep the defaults of a new
        // HumanBone.
        EXPECT_EQ(0.0f, bone.m_Limit.m_PreQ.x);
        EXPECT_EQ(1.0f, bone.m_Limit.m_PreQ.w);
        EXPECT_EQ(1.0f, bone.m_Limit.m_PostQ.w);
    }
    EXPECT_EQ("Hips", std::string(native.m_Human[0].m_HumanName.c_str()));
    EXPECT_EQ("RightUpperLeg", std::string(native.m_Human[2].m_HumanName.c_str()));
    ASSERT_EQ(2u, native.m_Skeleton.size());
    // The last two bytes are one accented letter in UTF-8, which shows that text beyond ASCII
    // survives the conversion.
    EXPECT_EQ("Root\xc3\xa9", std::string(native.m_Skeleton[0].m_Name.c_str()));
    EXPECT_EQ(Vector3f(1, 2, 3), native.m_Skeleton[0].m_Position);
    EXPECT_EQ(0.6f, native.m_Skeleton[0].m_Rotation.y);
    EXPECT_EQ(0.8f, native.m_Skeleton[0].m_Rotation.w);
    EXPECT_FALSE(native.m_Skeleton[0].m_TransformModified);
    EXPECT_EQ("", std::string(native.m_Skeleton[1].m_Name.c_str()));
    EXPECT_EQ(Vector3f(2, 3, 4), native.m_Skeleton[1].m_Scale);
    EXPECT_TRUE(native.m_Skeleton[1].m_TransformModified);
    // The handles and the root motion name aren't filled from the managed record, so they show the
    // reset at the start of the conversion.
    EXPECT_TRUE(native.m_Handles.empty());
    EXPECT_EQ("", std::string(native.m_RootMotionBoneName.c_str()));
    // The expected values run from 0.1 to 0.7 in this order. All differ, so two exchanged fields
    // would fail.
    const float floats[7] = { native.m_ArmTwist, native.m_ForeArmTwist, native.m_UpperLegTwist, native.m_LegTwist, native.m_ArmStretch,
        native.m_LegStretch, native.m_FeetSpacing };
    for (int i = 0; i < 7; ++i)
        EXPECT_FLOAT_EQ(0.1f * (i + 1), floats[i]) << i;
}
