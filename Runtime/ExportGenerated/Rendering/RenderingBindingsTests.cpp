#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightTestSupport.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/ExportGenerated/Rendering/CameraBindings.h"
#include "Runtime/ExportGenerated/Rendering/LightBindings.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Mono/ManagedTestSupport.h"

namespace
{
// Added before the runtime starts.
const bool s_Registered = (AddLightBindingsRegistration(), AddCameraBindingsRegistration(), true);

// The light fixture with cameras too, on a 480 x 320 window; both classes are there before the
// runtime's first start, which maps them to their managed classes.
class RenderingBindings : public LightTest
{
protected:
    void SetUp() override
    {
        if (Object::FindClassInfo(Camera::GetClassIDStatic()) == nullptr)
        {
            InstallCameraClassImplementation();
            InstallGraphicsSettingsClassImplementation();
        }
        LightTest::SetUp();
        if (Object::FindClassInfo(Camera::GetClassIDStatic()) == nullptr)
        {
            RegisterAllClasses();
            Object::InitializeAllClasses();
            Object::CallInitializeClasses();
            InstallComponentRequirementHooks();
        }
        Camera::InitializeClass();
        GetRenderManager().SetWindowRect(Rectf(0, 0, 480, 320));
    }

    void TearDown() override
    {
        GetRenderManager().SetCurrentCamera(nullptr);
        LightTest::TearDown();
    }
};
} // namespace

TEST_F(RenderingBindings, ManagedLightTests)
{
    ASSERT_TRUE(s_Registered);
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("LightTests");
}

TEST_F(RenderingBindings, ManagedCameraTests)
{
    ASSERT_TRUE(ScriptingTests::EnsureScriptingRuntime());
    ScriptingTests::RunManagedTestClass("CameraTests");
}
