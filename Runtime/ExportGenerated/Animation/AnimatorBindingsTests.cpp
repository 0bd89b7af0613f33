#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/ExportGenerated/Animation/AnimatorBindings.h"
#include "Runtime/Mono/ManagedTestSupport.h"

// The managed Animator over its real internal calls.
namespace
{
const bool s_Registered = (AddAnimatorBindingsRegistration(), true);

class AnimatorBindings : public AnimationTests::AnimationFixture
{
};
} // namespace

TEST_F(AnimatorBindings, ManagedAnimatorTests)
{
    ASSERT_TRUE(s_Registered);
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("AnimatorTests");
}
