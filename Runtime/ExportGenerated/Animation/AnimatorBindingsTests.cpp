#include <vector>
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/ExportGenerated/Animation/AnimatorBindings.h"
#include "Runtime/ExportGenerated/Animation/BoundAnimatorTestSupport.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Mono/ManagedTestSupport.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include "Runtime/Tarvel/avatar/AvatarWorkspace.h"
#include "Runtime/Tarvel/human/Human.h"

// The managed Animator over its real internal calls: unbound animators from script, prepared
// ones handed to the managed tests by the probe below.
namespace
{
const bool s_Registered = (AddAnimatorBindingsRegistration(), true);

std::vector<AnimatorBindingTests::BoundAnimator>& Made()
{
    static std::vector<AnimatorBindingTests::BoundAnimator> made;
    return made;
}

// A newly prepared animator (null when it could not be bound).
MonoObject* Probe_NewBound()
{
    Made().push_back(AnimatorBindingTests::MakeBoundAnimator());
    Animator* animator = Made().back().animator;
    if (animator == nullptr || !animator->IsPrepared())
        return nullptr;
    return static_cast<MonoObject*>(ScriptingObjectOfObject(animator));
}

// The look-at weights of the IK pose as (body, head, eyes, clamp).
Vector4f Probe_LookAtWeights(MonoObject* animator)
{
    Animator* native = ScriptingObjectToObject<Animator>(animator);
    if (native == nullptr || native->GetAvatarOutput() == nullptr)
        return Vector4f(-1, -1, -1, -1);
    const tarvel::float4& w = native->GetAvatarOutput()->m_Pose.m_LookAtWeight;
    return Vector4f(w.y, w.z, w.w, w.x);
}

class AnimatorBindings : public AnimationTests::AnimationFixture
{
protected:
    void SetUp() override
    {
        AnimationFixture::SetUp();
        RegisterInternalCall("KestoEngineTests.AnimatorProbe::NewBound", (const void*)&Probe_NewBound);
        RegisterInternalCall("KestoEngineTests.AnimatorProbe::LookAtWeights", (const void*)&Probe_LookAtWeights);
    }
    void TearDown() override
    {
        for (AnimatorBindingTests::BoundAnimator& bound : Made())
            AnimatorBindingTests::DestroyBoundAnimator(bound);
        Made().clear();
        AnimationFixture::TearDown();
    }
};
} // namespace

TEST_F(AnimatorBindings, ManagedAnimatorTests)
{
    ASSERT_TRUE(s_Registered);
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("AnimatorTests");
}

TEST_F(AnimatorBindings, ManagedBoundAnimatorTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("BoundAnimatorTests");
}
