// The core value types' layouts against the native records they cross internal calls as.
#include <cstddef>
#include "Runtime/ExportGenerated/HumanDescriptionRecords.h"
#include "Runtime/Math/AnimationCurve.h"
#include "Runtime/Mono/RecordLayoutTestSupport.h"
#include "Runtime/Mono/ScriptingTestSupport.h"
#include "Runtime/NavMesh/NavMeshRecords.h"

using namespace RecordLayoutTests;

// A camera device is a reference and then its flags word: 16 bytes on this 64-bit runtime, filled
// element by element through the barrier.
TEST(RecordLayout, WebCamDeviceIsAReferenceThenItsFlags)
{
    // ASSERT_TRUE leaves the test at once if the runtime cannot start, so no managed layout is
    // looked up without it.
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // No native struct is named here, so the size is a literal. The flags start one pointer in, at
    // 8, which leaves the last 8 bytes for them and any padding.
    ExpectLayout({ "WebCamDevice", 16, { { "m_Name", 0 }, { "m_Flags", sizeof(void*) } } });
}

// Each pair puts the managed field's name on the left and the native member's offset on the right.
// The names often differ, as with m_Min and min, so a field that is renamed, moved or added on
// either side has to be carried over here by hand.
TEST(RecordLayout, AvatarDescriptionRecordsMatchTheBindingRecords)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // Sizes and offsets come from sizeof and offsetof, so the padding the native compiler inserts
    // is part of what is compared.
    const RecordLayout records[] = {
        { "SkeletonBone", sizeof(MonoSkeletonBone),
          { { "name", offsetof(MonoSkeletonBone, name) }, { "position", offsetof(MonoSkeletonBone, position) },
            { "rotation", offsetof(MonoSkeletonBone, rotation) }, { "scale", offsetof(MonoSkeletonBone, scale) },
            { "transformModified", offsetof(MonoSkeletonBone, transformModified) } } },
        { "HumanLimit", sizeof(MonoHumanLimit),
          { { "m_Min", offsetof(MonoHumanLimit, min) }, { "m_Max", offsetof(MonoHumanLimit, max) },
            { "m_Center", offsetof(MonoHumanLimit, center) }, { "m_PreRotation", offsetof(MonoHumanLimit, preRotation) },
            { "m_PostRotation", offsetof(MonoHumanLimit, postRotation) }, { "m_AxisLength", offsetof(MonoHumanLimit, axisLength) },
            { "m_UseDefaultValues", offsetof(MonoHumanLimit, useDefaultValues) } } },
        { "HumanBone", sizeof(MonoHumanBone),
          { { "boneName", offsetof(MonoHumanBone, boneName) }, { "humanName", offsetof(MonoHumanBone, humanName) },
            { "limit", offsetof(MonoHumanBone, limit) } } },
        { "HumanDescription", sizeof(MonoHumanDescription),
          { { "m_Human", offsetof(MonoHumanDescription, human) }, { "m_Skeleton", offsetof(MonoHumanDescription, skeleton) },
            { "m_ArmTwist", offsetof(MonoHumanDescription, armTwist) }, { "m_ForeArmTwist", offsetof(MonoHumanDescription, foreArmTwist) },
            { "m_UpperLegTwist", offsetof(MonoHumanDescription, upperLegTwist) }, { "m_LegTwist", offsetof(MonoHumanDescription, legTwist) },
            { "m_ArmStretch", offsetof(MonoHumanDescription, armStretch) }, { "m_LegStretch", offsetof(MonoHumanDescription, legStretch) },
            { "m_FeetSpacing", offsetof(MonoHumanDescription, feetSpacing) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}

// Pairs follow position, not spelling: the managed m_InstanceID has to sit where the native link
// data keeps its owner.
TEST(RecordLayout, NavigationRecordsMatchTheQueryRecords)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    // These structs are the navigation code's own records, not separate binding copies, so a
    // change made there for the queries shows up in this test.
    const RecordLayout records[] = {
        { "NavMeshHit", sizeof(NavMeshHit),
          { { "m_Position", offsetof(NavMeshHit, position) }, { "m_Normal", offsetof(NavMeshHit, normal) },
            { "m_Distance", offsetof(NavMeshHit, distance) }, { "m_Mask", offsetof(NavMeshHit, mask) }, { "m_Hit", offsetof(NavMeshHit, hit) } } },
        { "OffMeshLinkData", sizeof(OffMeshLinkData),
          { { "m_Valid", offsetof(OffMeshLinkData, valid) }, { "m_Activated", offsetof(OffMeshLinkData, activated) },
            { "m_InstanceID", offsetof(OffMeshLinkData, owner) }, { "m_LinkType", offsetof(OffMeshLinkData, linkType) },
            { "m_StartPos", offsetof(OffMeshLinkData, start) }, { "m_EndPos", offsetof(OffMeshLinkData, end) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}

// Fixes the native size with a literal at build time and then compares the managed record with the
// native one. Without the literal, both sides could grow together and the comparison would still
// pass.
TEST(RecordLayout, AnimationRecordsWithoutReferencesKeepTheirSizes)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    static_assert(sizeof(Keyframe) == 16, "Keyframe");
    // With a size of 16, the four members listed account for the whole record if each takes four
    // bytes.
    ExpectLayout({ "Keyframe", sizeof(Keyframe),
        { { "m_Time", offsetof(Keyframe, time) }, { "m_Value", offsetof(Keyframe, value) },
          { "m_InSlope", offsetof(Keyframe, inSlope) }, { "m_OutSlope", offsetof(Keyframe, outSlope) } } });
}
