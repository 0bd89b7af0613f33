// The animator's value types' layouts against the native records they cross internal calls as.
#include <cstddef>
#include "Runtime/Animation/Animator.h"
#include "Runtime/Mono/RecordLayoutTestSupport.h"
#include "Runtime/Mono/ScriptingTestSupport.h"

using namespace RecordLayoutTests;

// The animator's query records come back by value, the weight mask goes in by pointer.
TEST(RecordLayout, AnimatorRecordsWithoutReferencesKeepTheirSizes)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    static_assert(sizeof(AnimatorStateInfo) == 20, "AnimatorStateInfo");
    static_assert(sizeof(AnimatorTransitionInfo) == 12, "AnimatorTransitionInfo");
    static_assert(sizeof(MatchTargetWeightMask) == 16, "MatchTargetWeightMask");
    const RecordLayout records[] = {
        { "AnimatorStateInfo", sizeof(AnimatorStateInfo),
          { { "m_Name", offsetof(AnimatorStateInfo, nameHash) }, { "m_NormalizedTime", offsetof(AnimatorStateInfo, normalizedTime) },
            { "m_Length", offsetof(AnimatorStateInfo, length) }, { "m_Tag", offsetof(AnimatorStateInfo, tagHash) },
            { "m_Loop", offsetof(AnimatorStateInfo, loop) } } },
        { "AnimatorTransitionInfo", sizeof(AnimatorTransitionInfo),
          { { "m_Name", offsetof(AnimatorTransitionInfo, nameHash) }, { "m_UserName", offsetof(AnimatorTransitionInfo, userNameHash) },
            { "m_NormalizedTime", offsetof(AnimatorTransitionInfo, normalizedTime) } } },
        { "MatchTargetWeightMask", sizeof(MatchTargetWeightMask),
          { { "m_PositionXYZWeight", offsetof(MatchTargetWeightMask, positionXYZWeight) },
            { "m_RotationWeight", offsetof(MatchTargetWeightMask, rotationWeight) } } },
    };
    for (const RecordLayout& record : records)
        ExpectLayout(record);
}

// AnimationInfo holds a clip reference: pointer-wide here, so its size is the runtime's.
TEST(RecordLayout, AnimationInfoIsAReferenceThenItsWeight)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ExpectLayout({ "AnimationInfo", 16, { { "m_Clip", 0 }, { "m_Weight", sizeof(void*) } } });
}
