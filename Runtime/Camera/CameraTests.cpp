#include <gtest/gtest.h>

#include <cmath>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Camera/LightingClasses.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"

namespace
{
    class CameraTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            ResetGraphicsCaps();
            SetGfxDevice(&m_Device);
            if (Object::FindClassInfo(Camera::GetClassIDStatic()) == nullptr)
            {
                InstallCameraClassImplementation();
                InstallGraphicsSettingsClassImplementation();
                InstallLightingClassImplementations();
                RegisterAllClasses();
                Object::InitializeAllClasses();
                Object::CallInitializeClasses();
                InstallComponentRequirementHooks();
            }
            CleanupMessageHandler();
            InitializeMessageHandler();
            Camera::InitializeClass();
            BuildMessageHandlerTables();
            GetRenderManager().SetWindowRect(Rectf(0, 0, 1024, 768));
        }
        void TearDown() override
        {
            for (int id : m_Made)
                if (Object* object = Object::FindByInstanceID(id))
                    DestroyObjectImmediate(object);
            m_Made.clear();
            GetRenderManager().SetCurrentCamera(nullptr);
            SetGfxDevice(nullptr);
            ResetGraphicsCaps();
        }

        Camera& NewCamera(const Vector3f& position = Vector3f(0, 0, 0))
        {
            Kesto::GameObject& go = CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
            m_Made.push_back(go.GetInstanceID());
            TransformOf(go).SetPosition(position);
            return *static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
        }
        static Transform& TransformOf(Kesto::GameObject& go)
        {
            return *static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
        }

        RecordingGfxDevice m_Device { 1024, 768 };
        std::vector<int> m_Made;
    };

    void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-3f)
    {
        EXPECT_NEAR(expected.x, actual.x, tolerance);
        EXPECT_NEAR(expected.y, actual.y, tolerance);
        EXPECT_NEAR(expected.z, actual.z, tolerance);
    }
}

TEST_F(CameraTest, ResetGivesTheDefaultsAndTheRenameIsRegistered)
{
    Camera& camera = NewCamera();
    EXPECT_EQ(kCameraClearSkybox, camera.GetClearFlags());
    const ColorRGBA& background = camera.GetBackgroundColor();
    EXPECT_NEAR(0.192157f, background.r, 1e-5f);
    EXPECT_NEAR(0.301961f, background.g, 1e-5f);
    EXPECT_NEAR(0.474510f, background.b, 1e-5f);
    EXPECT_NEAR(0.019608f, background.a, 1e-5f);
    EXPECT_FLOAT_EQ(0.3f, camera.GetNear());
    EXPECT_FLOAT_EQ(1000.0f, camera.GetFar());
    EXPECT_FLOAT_EQ(60.0f, camera.GetFov());
    EXPECT_FLOAT_EQ(100.0f, camera.GetOrthographicSize());
    EXPECT_EQ(-1, camera.GetRenderingPath());
    EXPECT_EQ(~0u, camera.GetCullingMask());
    EXPECT_TRUE(IsOldFieldName("Camera", "orthographic", "is ortho graphic"));
}

TEST_F(CameraTest, PixelRectsAspectAndTheirEdgeCases)
{
    Camera& camera = NewCamera();
    struct Case { Rectf normalized; Rectf pixels; };
    const Case cases[] = {
        { Rectf(0.5f, 0, 1, 1), Rectf(512, 0, 512, 768) },
        { Rectf(0, 0, 1, 1), Rectf(0, 0, 1024, 768) },
        { Rectf(-0.5f, -0.5f, 1, 1), Rectf(0, 0, 512, 384) },
        { Rectf(1.5f, 0, 1, 1), Rectf(1536, 0, 0, 768) },
    };
    for (const Case& c : cases)
    {
        camera.SetNormalizedViewportRect(c.normalized);
        const Rectf r = camera.GetScreenViewportRect();
        EXPECT_EQ(c.pixels, r) << c.normalized.x << "," << c.normalized.y;
        EXPECT_GE(r.width, 0.0f);
    }
    camera.SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(1024.0f / 768.0f, camera.GetAspect());
    GetRenderManager().SetWindowRect(Rectf(0, 0, 1024, 0));
    camera.ResetAspect();
    EXPECT_FLOAT_EQ(1.0f, camera.GetAspect()) << "a height of 0 gives 1";
}

TEST_F(CameraTest, MatricesAreLazyAndCustomOnesStay)
{
    Camera& camera = NewCamera();
    Matrix4x4f custom;
    custom.SetOrtho(-1, 1, -1, 1, 0.1f, 10);
    camera.SetProjectionMatrix(custom);
    camera.SetFov(30.0f);
    EXPECT_EQ(custom[0], camera.GetProjectionMatrix()[0]) << "a custom projection stays until reset";
    EXPECT_NEAR(0.1f, camera.GetProjectionNear(), 1e-4f);
    EXPECT_NEAR(10.0f, camera.GetProjectionFar(), 1e-3f);
    camera.ResetProjectionMatrix();
    Matrix4x4f expected;
    expected.SetPerspective(30.0f, camera.GetAspect(), 0.3f, 1000.0f);
    EXPECT_FLOAT_EQ(expected[5], camera.GetProjectionMatrix()[5]);

    // The view ignores the parent's scale.
    Camera& child = NewCamera(Vector3f(0, 0, 0));
    Kesto::GameObject& parent = CreateGameObjectWithComponents("Parent", "Transform", nullptr);
    m_Made.push_back(parent.GetInstanceID());
    TransformOf(parent).SetLocalScale(Vector3f(2, 2, 2));
    TransformOf(child.GetGameObject()).SetParent(&TransformOf(parent));
    TransformOf(child.GetGameObject()).SetPosition(Vector3f(1, 2, 3));
    const Vector3f inView = child.GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(1, 2, 8));
    ExpectNear(Vector3f(0, 0, -5), inView);
}

TEST_F(CameraTest, ScreenCentreAtDepthTenLiesTenUnitsAhead)
{
    for (bool orthographic : { false, true })
    {
        Camera& camera = NewCamera(Vector3f(1, 2, 3));
        camera.SetOrthographic(orthographic);
        const Rectf r = camera.GetScreenViewportRect(true);
        const Vector3f world = camera.ScreenToWorldPoint(Vector3f(r.width * 0.5f, r.height * 0.5f, 10));
        ExpectNear(Vector3f(1, 2, 13), world);
        bool ok = false;
        const Vector3f back = camera.WorldToScreenPoint(world, &ok);
        EXPECT_TRUE(ok);
        ExpectNear(Vector3f(512, 384, 10), back, 0.05f);
        const Ray ray = camera.ScreenPointToRay(Vector2f(512, 384));
        ExpectNear(Vector3f(0, 0, 1), ray.GetDirection());
    }
}

TEST_F(CameraTest, CheckConsistencyRepairsPlanesAndPath)
{
    struct Case { bool orthographic; float zNear, zFar; int path; float expectedNear, expectedFar; int expectedPath; };
    const Case cases[] = {
        { false, 0.001f, 0.002f, 1, 0.01f, 0.02f, 1 },
        { true, -5.0f, 10.0f, 7, -5.0f, 10.0f, 2 },
        { false, 1.0f, 0.5f, -4, 1.0f, 1.01f, -1 },
    };
    for (const Case& c : cases)
    {
        Camera& camera = NewCamera();
        camera.SetOrthographic(c.orthographic);
        camera.SetNear(c.zNear);
        camera.SetFar(c.zFar);
        camera.SetRenderingPath(c.path);
        camera.CheckConsistency();
        EXPECT_NEAR(c.expectedNear, camera.GetNear(), 1e-6f);
        EXPECT_NEAR(c.expectedFar, camera.GetFar(), 1e-5f);
        EXPECT_EQ(c.expectedPath, camera.GetRenderingPath());
    }
}

TEST_F(CameraTest, InvalidRectsPlanesAndProjectionsDoNotRender)
{
    struct Case { Rectf rect; float zNear, zFar, fov; bool valid; };
    const Case cases[] = {
        { Rectf(0, 0, 1, 1), 0.3f, 1000, 60, true },
        { Rectf(0, 0, 0, 1), 0.3f, 1000, 60, false },
        { Rectf(1, 0, 1, 1), 0.3f, 1000, 60, false },
        { Rectf(0, 0, 1, 1), 5, 1, 60, false },
        { Rectf(0, 0, 1, 1), 0, 1000, 60, false },
        { Rectf(0, 0, 1, 1), 0.3f, 1000, 0, false },
    };
    for (const Case& c : cases)
    {
        Camera& camera = NewCamera();
        camera.SetNormalizedViewportRect(c.rect);
        camera.SetNear(c.zNear);
        camera.SetFar(c.zFar);
        camera.SetFov(c.fov);
        EXPECT_EQ(c.valid, camera.IsValidToRender());
        m_Device.ClearCalls();
        camera.Cull();
        camera.Render(kRenderFlagSetRenderTarget, nullptr, EngineString());
        EXPECT_EQ(c.valid ? 1 : 0, m_Device.CountCalls("Clear")) << c.rect.x << " " << c.rect.width << " " << c.zNear;
    }
}

TEST_F(CameraTest, ClearMasksFollowTheClearFlags)
{
    struct Case { int flags; const char* clear; };
    const Case cases[] = {
        { kCameraClearSkybox, "Clear 7" },  // no skybox material anywhere: the colour too
        { kCameraClearSolidColor, "Clear 7" },
        { kCameraClearDepth, "Clear 6" },
        { kCameraClearNothing, nullptr },
    };
    for (const Case& c : cases)
    {
        Camera& camera = NewCamera();
        camera.SetClearFlags(c.flags);
        m_Device.ClearCalls();
        camera.Clear();
        int clears = 0;
        for (const EngineString& call : m_Device.GetCalls())
            if (call.compare(0, 5, "Clear") == 0)
            {
                ++clears;
                EXPECT_EQ(0u, call.find(c.clear != nullptr ? c.clear : "none")) << call.c_str();
            }
        EXPECT_EQ(c.clear != nullptr ? 1 : 0, clears) << c.flags;
    }
}

TEST_F(CameraTest, RenderPathFollowsTheDevice)
{
    Camera& camera = NewCamera();
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.shaderCaps = 30;
    caps.hasGLSL = true;
    caps.hasAdvancedRendering = true;
    caps.hasRenderToTexture = true;
    camera.SetRenderingPath(kRenderPathPrePass);
    EXPECT_EQ(kRenderPathPrePass, camera.CalculateRenderingPath());
    camera.SetOrthographic(true);
    EXPECT_EQ(kRenderPathForward, camera.CalculateRenderingPath()) << "orthographic cameras fall back to forward";
    caps.hasGLSL = false;
    EXPECT_EQ(kRenderPathVertex, camera.CalculateRenderingPath()) << "without the ES 2.0 capability: vertex lit";
    caps.hasGLSL = true;
    caps.shaderCaps = 10;
    EXPECT_EQ(kRenderPathVertex, camera.CalculateRenderingPath());
    camera.SetRenderingPath(kRenderPathVertex);
    EXPECT_EQ(kRenderPathVertex, camera.CalculateRenderingPath());
}

TEST_F(CameraTest, AZeroTimeStepGivesZeroVelocity)
{
    Camera& camera = NewCamera();
    TransformOf(camera.GetGameObject()).SetPosition(Vector3f(5, 0, 0));
    camera.Render(0, nullptr, EngineString());
    const Vector3f& velocity = camera.GetVelocity();
    EXPECT_TRUE(std::isfinite(velocity.x));
    ExpectNear(Vector3f(0, 0, 0), velocity);
}

namespace
{
    Camera* s_Reentered = nullptr;
    // Renders the camera again from inside its render, as a script's "OnPostRender" could.
    void RenderAgain(Object* receiver, int, MessageData&)
    {
        if (s_Reentered == receiver)
            s_Reentered->Render(0, nullptr, EngineString());
    }
}

TEST_F(CameraTest, ARenderFromInsideTheSameCameraIsRefused)
{
    Camera& camera = NewCamera();
    RegisterMessageCallback(Camera::GetClassIDStatic(), kOnPostRender, &RenderAgain, 0);
    BuildMessageHandlerTables();
    s_Reentered = &camera;
    LogCapture log;
    m_Device.ClearCalls();
    camera.Render(0, nullptr, EngineString());
    s_Reentered = nullptr;
    EXPECT_EQ(1, log.Count("Attempting to render from a camera that is currently rendering. Create a copy of the camera (Camear.CopyFrom) if you wish to do this."));
    EXPECT_EQ(1, m_Device.CountCalls("Clear")) << "the nested render drew nothing";
    EXPECT_FALSE(camera.IsRendering());
}

TEST_F(CameraTest, ScriptRenderRestoresMatricesViewportAndCurrentCamera)
{
    Camera& camera = NewCamera(Vector3f(0, 0, -3));
    camera.SetNormalizedViewportRect(Rectf(0.5f, 0.5f, 0.5f, 0.5f));
    Matrix4x4f view, projection, world;
    view.SetTranslate(Vector3f(1, 2, 3));
    projection.SetOrtho(-2, 2, -2, 2, -1, 1);
    world.SetTranslate(Vector3f(7, 8, 9));
    m_Device.SetViewport(1, 2, 30, 40);
    m_Device.SetViewMatrix(view.GetPtr());
    m_Device.SetWorldMatrix(world.GetPtr());
    m_Device.SetProjectionMatrix(projection.GetPtr());
    GetRenderManager().SetCurrentCamera(nullptr);

    camera.RenderFromScript(kRenderFlagSetRenderTarget, nullptr, EngineString());

    int viewport[4];
    m_Device.GetViewport(viewport);
    EXPECT_EQ(1, viewport[0]);
    EXPECT_EQ(2, viewport[1]);
    EXPECT_EQ(30, viewport[2]);
    EXPECT_EQ(40, viewport[3]);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(view[i], m_Device.GetViewMatrix()[i]);
        EXPECT_EQ(world[i], m_Device.GetWorldMatrix()[i]);
        EXPECT_EQ(projection[i], m_Device.GetProjectionMatrix()[i]);
    }
    EXPECT_EQ(nullptr, GetRenderManager().GetCurrentCamera());
    EXPECT_EQ(nullptr, m_Device.GetActiveRenderTexture());
}

TEST_F(CameraTest, CopyFromTakesSettingsButNotHDR)
{
    Camera& source = NewCamera(Vector3f(4, 5, 6));
    source.SetFov(33.0f);
    source.SetDepth(3.0f);
    source.SetClearFlags(kCameraClearDepth);
    source.SetHDR(true);
    Camera& copy = NewCamera();
    copy.CopyFrom(source);
    EXPECT_FLOAT_EQ(33.0f, copy.GetFov());
    EXPECT_FLOAT_EQ(3.0f, copy.GetDepth());
    EXPECT_EQ(kCameraClearDepth, copy.GetClearFlags());
    EXPECT_FALSE(copy.GetHDR());
    ExpectNear(Vector3f(4, 5, 6), copy.GetPosition());
}

TEST_F(CameraTest, CubemapRendersTheMaskedFacesAndRestoresTheCamera)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasRenderToTexture = caps.hasRenderToCubemap = caps.hasCubeMapTextures = true;
    caps.renderTextureFormatSupported[kRTFormatARGB32] = true;
    caps.maxRenderTextureSize = 4096;
    caps.npotRenderTextureSupport = 2;
    RenderTexture* cube = static_cast<RenderTexture*>(Object::CreateByClassID(RenderTexture::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    m_Made.push_back(cube->GetInstanceID());
    cube->SetDimension(kTexDimCUBE);
    cube->SetWidth(64);
    cube->SetHeight(64);

    Camera& camera = NewCamera(Vector3f(1, 2, 3));
    camera.SetFov(45.0f);
    camera.SetRenderingPath(kRenderPathForward);
    const float aspect = camera.GetAspect();
    struct Case { int mask; int clears; };
    for (const Case& c : { Case { 63, 6 }, Case { 0, 0 }, Case { 1 | 8, 2 } })
    {
        m_Device.ClearCalls();
        EXPECT_TRUE(camera.RenderToCubemap(cube, c.mask));
        EXPECT_EQ(c.clears, m_Device.CountCalls("Clear")) << c.mask;
        EXPECT_FLOAT_EQ(45.0f, camera.GetFov());
        EXPECT_FLOAT_EQ(aspect, camera.GetAspect());
        EXPECT_TRUE(camera.IsImplicitAspect());
        EXPECT_TRUE(camera.IsImplicitWorldToCameraMatrix());
        EXPECT_EQ(kRenderPathForward, camera.GetRenderingPath());
        EXPECT_EQ(nullptr, camera.GetTargetTexture());
    }
    EXPECT_EQ(3, camera.GetCurrentCubemapFace()) << "the last face of the last mask";

    RenderTexture* flat = static_cast<RenderTexture*>(Object::CreateByClassID(RenderTexture::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
    m_Made.push_back(flat->GetInstanceID());
    LogCapture log;
    EXPECT_FALSE(camera.RenderToCubemap(flat, 63));
    EXPECT_EQ(1, log.Count("Render texture must be a cubemap"));
}
