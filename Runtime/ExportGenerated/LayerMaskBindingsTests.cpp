/*
 * Runs the managed layer mask tests once the scripting runtime is up and the default layers are
 * registered.
 */
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Mono/ManagedTestSupport.h"

TEST(ManagedTests, LayerMaskTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    RegisterDefaultTagsAndLayers();
    ScriptingTests::RunManagedTestClass("LayerMaskTests");
}
