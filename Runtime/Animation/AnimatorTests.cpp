#include <gtest/gtest.h>
#include "Runtime/Animation/AnimatorTestSupport.h"

using namespace AnimationTests;

namespace
{
    class Animators : public AnimatorFixture
    {
    };

    void ExpectRotation(const Quaternionf& want, const Quaternionf& got, float tolerance = 1e-5f)
    {
        EXPECT_NEAR(want.x, got.x, tolerance);
        EXPECT_NEAR(want.y, got.y, tolerance);
        EXPECT_NEAR(want.z, got.z, tolerance);
        EXPECT_NEAR(want.w, got.w, tolerance);
    }
}

TEST_F(Animators, AGenericAnimatorWritesItsClipIntoTheBoundBone)
{
    Avatar& avatar = Chain();
    AnimationClip& bend = BendClip("Bend", avatar.GetAvatarConstant()->m_Skeleton->m_ID[1]);
    Kesto::GameObject& go = AnimatedObject("Generic", avatar, &Controller("Generic", { &bend }));
    Animator& animator = AnimatorOf(go);
    ASSERT_TRUE(animator.IsPrepared());
    ASSERT_EQ(3u, animator.GetBoundTransforms().size());
    EXPECT_TRUE(animator.IsInManagerList());
    float played = 0;
    for (float dt : { 0.1f, 0.25f, 0.4f, 0.5f })
    {
        animator.Update(dt);
        played += dt;
        SCOPED_TRACE(played);
        ExpectRotation(BendAt(played), Bone(go, "Body").GetLocalRotation());
    }
    // The tip is not animated and keeps its place.
    EXPECT_EQ(Vector3f(0, 1, 0), Bone(go, "Tip").GetLocalPosition());
}

TEST_F(Animators, AHumanoidTurnsItsArmAndMovesForwardByRootMotion)
{
    Avatar& avatar = Humanoid();
    AnimationClip& walk = WalkClip("Walk");
    Kesto::GameObject& go = AnimatedObject("Human", avatar, &Controller("Human", { &walk }));
    Animator& animator = AnimatorOf(go);
    ASSERT_TRUE(animator.IsPrepared());
    ASSERT_TRUE(animator.IsHuman());
    Transform& arm = Bone(go, "LeftUpperArm");
    const Quaternionf rest = arm.GetLocalRotation();
    animator.Update(0.02f);
    const Quaternionf first = arm.GetLocalRotation();
    const Vector3f start = QueryTransform(go)->GetPosition();
    animator.Update(0.2f);
    const Quaternionf second = arm.GetLocalRotation();
    const Vector3f later = QueryTransform(go)->GetPosition();
    printf("rest %f %f %f %f first %f %f %f %f second %f %f %f %f\n", rest.x, rest.y, rest.z, rest.w, first.x, first.y, first.z, first.w,
           second.x, second.y, second.z, second.w);
    EXPECT_GT(std::fabs(first.x - second.x) + std::fabs(first.y - second.y) + std::fabs(first.z - second.z), 0.01f);
    EXPECT_GT(later.z - start.z, 0.1f);
}
