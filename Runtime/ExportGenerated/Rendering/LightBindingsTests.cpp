/*
 * Runs the managed LightTests class under the native light fixture; a namespace-scope initialiser
 * adds the bindings, so they are registered before the test body asks for the runtime.
 */
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/ExportGenerated/Rendering/LightBindings.h"
#include "Runtime/Mono/ManagedTestSupport.h"

namespace
{
// Added before the runtime starts.
const bool s_Registered = (AddLightBindingsRegistration(), true);

class LightBindings : public LightTest
{
};
} // namespace

TEST_F(LightBindings, ManagedLightTests)
{
    ASSERT_TRUE(s_Registered);
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("LightTests");
}
