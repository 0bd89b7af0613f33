/*
 * Checks the order in which the render manager keeps cameras and renderables, and what its camera
 * list holds when cameras are switched during a pass. The fixture builds real game objects, so
 * cameras reach the manager by being enabled and leave it by being disabled, not through direct
 * AddCamera and RemoveCamera calls. The manager is a single shared instance, so it is emptied
 * before and after each test. Small renderables stand in for scene content and note when they are
 * drawn, while drawing goes to a recording device.
 */
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
    // Cameras register with the render manager when they are enabled on an active object.
    class RenderManagerTest : public ::testing::Test
    {
    protected:
        // The class registration runs only while Camera is unknown to the registry, so later tests
        // in the same process skip it. The capabilities, the device, the message handler and the
        // manager's lists are renewed for each test.
        void SetUp() override
        {
            ResetGraphicsCaps();
            SetGfxDevice(&m_Device);
            if (Object::FindClassInfo(Camera::GetClassIDStatic()) == nullptr)
            {
                InstallCameraClassImplementation();
                InstallGraphicsSettingsClassImplementation();
                RegisterAllClasses();
                Object::InitializeAllClasses();
                Object::CallInitializeClasses();
                InstallComponentRequirementHooks();
            }
            CleanupMessageHandler();
            InitializeMessageHandler();
            Camera::InitializeClass();
            BuildMessageHandlerTables();
            GetRenderManager().Reset();
        }
        void TearDown() override
        {
            // Objects are looked up by instance ID, so one that is already gone is skipped. This
            // comes before the device is taken away, so cameras are destroyed while one is still
            // set.
            for (int id : m_Made)
                if (Object* object = Object::FindByInstanceID(id))
                    DestroyObjectImmediate(object);
            m_Made.clear();
            GetRenderManager().Reset();
            // The device is a member of the fixture, so the global pointer to it must be cleared
            // before the fixture dies.
            SetGfxDevice(nullptr);
            ResetGraphicsCaps();
        }
        // The depth is set once the object already exists, so the tests depend on SetDepth putting
        // the camera in its right place. The game object's ID is recorded, not the camera's,
        // because destroying the object takes its components with it.
        Camera& NewCamera(float depth)
        {
            Kesto::GameObject& go = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
            m_Made.push_back(go.GetInstanceID());
            Camera& camera = *static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
            camera.SetDepth(depth);
            return camera;
        }

        RecordingGfxDevice m_Device { 64, 64 };
        std::vector<int> m_Made;
    };

    // Holds the log by reference, so the log must outlive the renderable.
    struct TestRenderable : Renderable
    {
        TestRenderable(std::vector<int>& log, int id) : m_Log(log), m_ID(id) {}
        void RenderRenderable(int) override { m_Log.push_back(m_ID); }
        std::vector<int>& m_Log;
        int m_ID;
    };
}

TEST_F(RenderManagerTest, CamerasAreKeptByDepthAndEqualDepthsKeepTheirOrder)
{
    Camera& first = NewCamera(0.0f);
    Camera& back = NewCamera(-1.0f);
    Camera& second = NewCamera(0.0f);
    RenderManager& manager = GetRenderManager();
    // A reference to the manager's own container, so the size check after the camera is disabled
    // sees the change.
    const RenderManager::CameraContainer& list = manager.GetOnscreenCameras();
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ(&back, static_cast<Camera*>(list[0]));
    EXPECT_EQ(&first, static_cast<Camera*>(list[1]));
    EXPECT_EQ(&second, static_cast<Camera*>(list[2]));

    // Disabling the current camera outside a pass makes the first on-screen camera current.
    manager.SetCurrentCamera(&second);
    second.SetEnabled(false);
    EXPECT_EQ(2u, list.size());
    EXPECT_EQ(&back, manager.GetCurrentCamera());
}

TEST_F(RenderManagerTest, RenderablesDrawInQueueOrderAndRemovalTakesEveryEntry)
{
    std::vector<int> log;
    TestRenderable a(log, 1), b(log, 2);
    RenderManager& manager = GetRenderManager();
    manager.AddRenderable(&a, 3000);
    manager.AddRenderable(&b, 3000);
    // The second entry for a has the lower queue, so the walk gives 2000: a, then 3000: a and b in
    // the order they were added, which logs 1, 1, 2.
    manager.AddRenderable(&a, 2000);
    for (const auto& entry : manager.GetRenderables())
        entry.second->RenderRenderable(0);
    EXPECT_EQ(std::vector<int>({ 1, 1, 2 }), log);
    manager.RemoveRenderable(&a);
    ASSERT_EQ(1u, manager.GetRenderables().size());
    EXPECT_EQ(&b, manager.GetRenderables().begin()->second);
}

namespace
{
    // Drawn inside the main camera's pass: turns one camera off and another on.
    struct SwitchingRenderable : Renderable
    {
        void RenderRenderable(int) override
        {
            // The renderable can be drawn more than once, for instance once per camera, but the
            // switch must happen a single time. Later calls are still counted.
            if (calls++ > 0)
                return;
            listed = GetRenderManager().GetOnscreenCameras().size();
            off->SetEnabled(false);
            on->SetEnabled(true);
            listedAfterSwitch = GetRenderManager().GetOnscreenCameras().size();
        }
        Camera* off = nullptr;
        Camera* on = nullptr;
        int calls = 0;
        size_t listed = 0, listedAfterSwitch = 0;
    };
}

TEST_F(RenderManagerTest, CamerasSwitchedDuringAPassWaitUntilThePassEnds)
{
    Camera& first = NewCamera(0.0f);
    Camera& leaving = NewCamera(1.0f);
    Camera& joining = NewCamera(2.0f);
    // Leaves two cameras listed, at depths 0 and 1, when the pass starts.
    joining.SetEnabled(false);
    SwitchingRenderable switcher;
    switcher.off = &leaving;
    switcher.on = &joining;
    RenderManager& manager = GetRenderManager();
    manager.AddRenderable(&switcher, 2000);
    manager.RenderCameras();
    manager.RemoveRenderable(&switcher);

    // Without a draw the two counts below would still hold their initial 0, so the test stops
    // here.
    ASSERT_GT(switcher.calls, 0);
    EXPECT_EQ(2u, switcher.listed);
    EXPECT_EQ(2u, switcher.listedAfterSwitch);
    const RenderManager::CameraContainer& list = manager.GetOnscreenCameras();
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(&first, static_cast<Camera*>(list[0]));
    EXPECT_EQ(&joining, static_cast<Camera*>(list[1]));
    EXPECT_TRUE(manager.GetOffscreenCameras().empty());
}
