/*
 * Builds two lights and appends each to the caller's list as a game object followed by its
 * components. MakeLight creates and places the object and hands back its Light component,
 * AddSampleLights sets that up, and Add gets from the component back to the object to list it. One
 * running local ID passes through both Add calls, so the order of the lights decides their IDs.
 */
#include "tools/sample-data/SampleLights.h"

#include <cmath>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "tools/sample-data/SampleLitCube.h"

namespace
{
    const int32_t kFirstLightLocalID = 1700;

    Light* MakeLight(const char* name, const Vector3f& position, const Quaternionf& rotation)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", "Light", nullptr);
        Transform* transform = static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
        if (transform != nullptr)
            transform->SetPositionAndRotation(position, rotation);
        return static_cast<Light*>(go.QueryComponentExactClass(Light::GetClassIDStatic()));
    }

    void Add(Light* light, int32_t& localID, std::vector<ObjectToWrite>& objects)
    {
        // A light that could not be made uses up no IDs: without the first, the second would start
        // at 1700 instead of 1703.
        if (light == nullptr)
            return;
        Kesto::GameObject& go = light->GetGameObject();
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }
}

void AddSampleLights(std::vector<ObjectToWrite>& objects)
{
    int32_t localID = kFirstLightLocalID;
    // 30 degrees down around x: the light shines forward and down.
    const float half = 0.5f * 30.0f * 3.14159265f / 180.0f;
    // A quaternion holds the half angle: sin 15 = 0.259 and cos 15 = 0.966 turn forward (0, 0, 1)
    // into about (0, -0.5, 0.87).
    Light* sun = MakeLight("Sample Directional Light", Vector3f(0, 3, 0), Quaternionf(std::sin(half), 0, 0, std::cos(half)));
    if (sun != nullptr)
    {
        sun->SetType(kLightDirectional);
        sun->SetIntensity(0.5f);
    }
    Add(sun, localID, objects);
    Light* lamp = MakeLight("Sample Point Light", Vector3f(2, 2, -2), Quaternionf(0, 0, 0, 1));
    if (lamp != nullptr)
    {
        lamp->SetType(kLightPoint);
        lamp->SetColor(ColorRGBA(1.0f, 0.8f, 0.6f, 1.0f));
        lamp->SetRange(6.0f);
        // Clears bit 8 alone: the mask 0xFFFFFEFF keeps the other 31 layers.
        lamp->SetCullingMask(~(1u << kSampleLitLayer));
    }
    Add(lamp, localID, objects);
}
