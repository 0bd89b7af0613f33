#pragma once

#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class Light;

// One light that survived the culling of the camera being rendered.
struct ActiveLight
{
    Light* light;
    bool shadowVisible;
    bool visible;
    float viewDepth;
    Vector3f boundsCenter;
    Vector3f boundsExtents;
};
typedef dynamic_array<ActiveLight> ActiveLights;

// What light culling reads of the camera being rendered.
struct LightCullingParameters
{
    Vector3f cameraPosition;
    Vector3f viewDirection;
    Plane planes[6];
    float farClipPlane = 1000.0f;
    float nearClipPlane = 0.3f;
    float shadowDistance = 0.0f;          // the quality level's
    // The camera's viewport-normalised projection (world to clip), for the light's screen rectangle.
    float worldToClip[16] = {};
    // The camera's shadow range: the far plane at the shadow distance or the stable sphere.
    ShadowCullData shadowCull;
};

// The enabled lights in the order they were added, the main directional light and the result
// of the current camera's light culling.
class LightManager
{
public:
    LightManager();
    ~LightManager();

    void AddLight(Light* light);
    void RemoveLight(Light* light);
    void UpdateMainLight(Light* light);
    void RecomputeMainLight();

    void BeginLightCulling(const LightCullingParameters& params, bool threaded);
    void WaitForLightCulling();
    void EndLightCulling();

    ActiveLights& GetActiveLights() { return m_ActiveLights; }
    Light* GetMainLight() const { return m_MainLight; }
    float GetMainLightBrightness() const { return m_MainLightBrightness; }
    List<Light>& GetLights() { return m_Lights; }
    bool IsCullingStarted() const { return m_CullingStarted; }

    LightManager(const LightManager&) = delete;
    LightManager& operator=(const LightManager&) = delete;

private:
    List<Light> m_Lights;
    ActiveLights m_ActiveLights;
    Light* m_MainLight;
    float m_MainLightBrightness;
    bool m_CullingStarted;
    bool m_CullingThreaded;
    bool m_CullingDone;
};

LightManager& GetLightManager();
LightManager* GetLightManagerPtr();
void CreateLightManager();
void DestroyLightManager();

// Culls the manager's lights for one camera into the output array.
void CullLights(const LightCullingParameters& params, LightManager& manager, ActiveLights& output);

