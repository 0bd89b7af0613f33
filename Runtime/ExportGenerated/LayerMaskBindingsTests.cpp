#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/Mono/ManagedTestSupport.h"

TEST(ManagedTests, LayerMaskTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    RegisterDefaultTagsAndLayers();
    ScriptingTests::RunManagedTestClass("LayerMaskTests");
}

KESTO_MANAGED_TEST_CLASS(NativeHandleObjectTests)
KESTO_MANAGED_TEST_CLASS(HumanDescriptionTests)
