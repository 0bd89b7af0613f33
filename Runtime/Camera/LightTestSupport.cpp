/*
 * Builds and tears down the engine state a light test runs against, and makes lights and culling
 * parameters for it. SetUp points the engine at the fixture's recording device and then registers
 * classes, starts the message handler and prepares the light manager and shader globals. NewLight
 * notes each game object's id in m_Made, and TearDown destroys from that list while the manager
 * and the device are still in place.
 */
#include "Runtime/Camera/LightTestSupport.h"

#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/LightingClasses.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"

void LightTest::SetUp()
{
    ResetGraphicsCaps();
    SetGfxDevice(&m_Device);
    // TearDown does not undo class registration, so this block is skipped once the Light class is
    // known.
    if (Object::FindClassInfo(Light::GetClassIDStatic()) == nullptr)
    {
        InstallLightingClassImplementations();
        InstallCameraClassImplementation();
        InstallGraphicsSettingsClassImplementation();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClasses();
        InstallComponentRequirementHooks();
    }
    CleanupMessageHandler();
    InitializeMessageHandler();
    Light::InitializeClass();
    BuildMessageHandlerTables();
    CreateLightManager();
    ShaderLang::InstallShaderLangServices();
    ShaderLang::InitShaderLang();
}

void LightTest::TearDown()
{
    // Ids are kept instead of pointers: an object the test has already destroyed is simply not
    // found and is skipped.
    for (int id : m_Made)
        if (Object* object = Object::FindByInstanceID(id))
            DestroyObjectImmediate(object);
    m_Made.clear();
    if (GetLightManagerPtr() != nullptr)
    {
        if (GetLightManager().IsCullingStarted())
            GetLightManager().EndLightCulling();
        GetLightManager().GetActiveLights().clear();
    }
    ShaderLang::CleanupShaderLang();
    // The device is a member of the fixture and dies with it, so the engine must let go of it
    // here.
    SetGfxDevice(nullptr);
    ResetGraphicsCaps();
}

Light& LightTest::NewLight(int type, const Vector3f& position, const Quaternionf& rotation)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents("Light", "Transform", "Light", nullptr);
    m_Made.push_back(go.GetInstanceID());
    Transform* transform = static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
    transform->SetPositionAndRotation(position, rotation);
    Light& light = *static_cast<Light*>(go.QueryComponentExactClass(Light::GetClassIDStatic()));
    light.CacheTransform();
    light.SetType(type);
    return light;
}

LightCullingParameters LightTest::CameraParameters(float farPlane, float shadowDistance)
{
    LightCullingParameters params;
    params.cameraPosition = Vector3f(0, 0, 0);
    params.viewDirection = Vector3f(0, 0, -1);
    params.farClipPlane = farPlane;
    params.shadowDistance = shadowDistance;
    Matrix4x4f projection;
    // With the camera at the origin looking down -z no view transform is needed, so the projection
    // alone serves as worldToClip.
    projection.SetPerspective(90.0f, 1.0f, 0.3f, farPlane);
    memcpy(params.worldToClip, projection.GetPtr(), sizeof(params.worldToClip));
    ExtractProjectionPlanes(projection, params.planes);
    return params;
}
