/*
 * Creates two cameras, sets each one up and appends it with its game object to the scene's list.
 * One counter runs through both Add calls, so the order of the calls decides the local IDs.
 */
#include "tools/sample-data/SampleCameras.h"

#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
    const int32_t kFirstCameraLocalID = 1500;

    // Gives null when the new game object turns out to have no camera; the caller's setup and Add
    // both test for that.
    Camera* MakeCamera(const char* name, const Vector3f& position)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", "Camera", nullptr);
        if (Transform* transform = static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic())))
            transform->SetPosition(position);
        return static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
    }

    // Advances the caller's counter by one for the game object and one for each component. With a
    // Transform and a Camera that is three IDs, so the first camera takes 1500 to 1502 and the
    // second starts at 1503. A null camera uses none.
    void Add(Camera* camera, int32_t& localID, std::vector<ObjectToWrite>& objects)
    {
        if (camera == nullptr)
            return;
        Kesto::GameObject& go = camera->GetGameObject();
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }
}

void AddSampleCameras(std::vector<ObjectToWrite>& objects)
{
    int32_t localID = kFirstCameraLocalID;
    Camera* main = MakeCamera("Main Camera", Vector3f(0, 0, -10));
    if (main != nullptr)
    {
        main->SetClearFlags(kCameraClearSolidColor);
        main->SetBackgroundColor(ColorRGBA(0.2f, 0.6f, 0.4f, 1.0f));
        // Scripts find it as Camera.main.
        main->GetGameObject().SetTag(kMainCameraTag);
    }
    Add(main, localID, objects);
    Camera* second = MakeCamera("Second Camera", Vector3f(0, 0, -10));
    if (second != nullptr)
    {
        // Clears with the render settings' sky (its background colour stays for the ES 1.1 fallback's clear).
        second->SetClearFlags(kCameraClearSkybox);
        second->SetBackgroundColor(ColorRGBA(0.8f, 0.4f, 0.2f, 1.0f));
        // Position and size are fractions of the screen, starting at its middle and covering half
        // of each side.
        second->SetNormalizedViewportRect(Rectf(0.5f, 0.5f, 0.5f, 0.5f));
        second->SetDepth(1.0f);
        second->SetRenderingPath(kRenderPathPrePass);
    }
    Add(second, localID, objects);
}
