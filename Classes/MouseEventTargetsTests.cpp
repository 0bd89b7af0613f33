/*
 * Checks the ray mask arithmetic and the way cameras override each other's GUI hits. Both tests
 * first make sure the engine classes are registered, which happens once per process. The second
 * builds four cameras of rising depth over one GUI element and looks up three screen points. It
 * then destroys its objects by instance ID.
 */
#include "Classes/MouseEventTargets.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/OverlayClasses.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
    // Cameras, GUI layers and GUI textures, once per process.
    void InstallTheClasses()
    {
        // GUITexture serves as the marker: once its class is known, registration has run and must
        // not be repeated for the second test.
        if (Object::FindClassInfo(GUITexture::GetClassIDStatic()) != nullptr)
            return;
        InstallOverlayClassImplementations();
        InstallCameraClassImplementation();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClasses();
        InstallComponentRequirementHooks();
    }
}

TEST(MouseEventTargets, TheRayMaskIsTheCullingAndEventMasksWithoutIgnoreRaycast)
{
    InstallTheClasses();
    Camera* camera = static_cast<Camera*>(Object::CreateByClassID(Camera::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    ASSERT_NE(nullptr, camera);
    camera->Reset();
    // The fourth row leaves just the Ignore Raycast bit, which is removed, so nothing remains. The
    // last shows that an empty event mask gives an empty result whatever the camera draws.
    const struct
    {
        uint32_t culling, event, expected;
    } kCases[] = {
        { ~0u, ~0u, ~4u },
        { 0x0F, 0xFF, 0x0B },
        { 0xFF, 0x10, 0x10 },
        { 0x04, 0x04, 0x00 },
        { ~0u, 0u, 0u },
    };
    for (const auto& c : kCases)
    {
        camera->SetCullingMask(c.culling);
        camera->SetEventMask(c.event);
        EXPECT_EQ(c.expected, MouseRaycastMask(*camera)) << std::hex << c.culling << " " << c.event;
    }
    DestroySingleObject(camera);
}

namespace
{
    // Makes a camera object and notes its instance ID in made, which the test uses for cleanup.
    Camera& NewCamera(std::vector<int>& made, float depth, const Rectf& rect, bool guiLayer)
    {
        Kesto::GameObject& go = guiLayer ? CreateGameObjectWithComponents("Camera", "Transform", "Camera", "GUILayer", nullptr)
                                         : CreateGameObjectWithComponents("Camera", "Transform", "Camera", nullptr);
        made.push_back(go.GetInstanceID());
        Camera& camera = *static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
        camera.SetDepth(depth);
        camera.SetNormalizedViewportRect(rect);
        // A new depth takes effect in the render manager's lists when the camera is added again.
        camera.SetEnabled(false);
        camera.SetEnabled(true);
        return camera;
    }
}

TEST(MouseEventTargets, LaterCamerasByDepthWinAndCamerasMissingThePointOrWithoutAGUILayerChangeNothing)
{
    InstallTheClasses();
    // Paired with CleanupClass at the end of the test; the element registry used below belongs to
    // this span.
    GUILayer::InitializeClass();
    // Fixes the pixel size, so the half-width viewport of the left camera covers x from 0 up to
    // 240.
    GetRenderManager().SetWindowRect(Rectf(0, 0, 480, 320));
    std::vector<int> made;
    Camera& back = NewCamera(made, 0, Rectf(0, 0, 1, 1), true);
    // Has no GUI layer, so although it is deeper than the back camera it must leave that camera's
    // hit alone.
    NewCamera(made, 1, Rectf(0, 0, 1, 1), false);
    Camera& left = NewCamera(made, 2, Rectf(0, 0, 0.5f, 1), true);
    // An empty viewport holds no point, so this camera must not disturb the result despite having
    // the highest depth.
    NewCamera(made, 3, Rectf(0, 0, 0, 0), true);

    Kesto::GameObject& element = CreateGameObjectWithComponents("Element", "Transform", "GUITexture", nullptr);
    made.push_back(element.GetInstanceID());
    QueryTransform(element)->SetPosition(Vector3f(0.5f, 0.5f, 0));
    // Brings the new element into the registry before the first hit test looks for it.
    GetGUIElementRegistry()->ApplyPendingChanges();

    const struct
    {
        float x, y;
        Object* target;
        Camera* camera;
    } kCases[] = {
        { 100, 160, &element, &left },  // the left camera is drawn last of those holding the point
        { 400, 160, &element, &back },  // outside the left camera: the camera without a layer adds nothing
        { 500, 160, nullptr, nullptr }, // outside every camera
    };
    for (const auto& c : kCases)
    {
        // Left uninitialised on purpose of the call: FindMouseTargets sets all four entries
        // itself.
        Object* found[4];
        FindMouseTargets(c.x, c.y, true, found);
        EXPECT_EQ(c.target, found[0]) << c.x << "," << c.y;
        EXPECT_EQ(static_cast<Object*>(c.camera), found[1]) << c.x << "," << c.y;
        // The test makes no collider, so the physics slot has to stay empty.
        EXPECT_EQ(nullptr, found[2]);
    }
    // Looking up by ID skips an object that is already gone, where a stored pointer would dangle.
    for (int id : made)
        if (Object* object = Object::FindByInstanceID(id))
            DestroyObjectImmediate(object);
    GUILayer::CleanupClass();
}
