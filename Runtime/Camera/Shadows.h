#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class Camera;
class Light;
class RenderTexture;
struct LightCullingParameters;

// The shadow services the render loops call: the quality level's shadow settings, the shadow
// keywords, the fade values and the light's shadow map.

// Render textures, shader level 20, depth textures and the shadow capabilities.
bool DeviceSupportsShadows();
// The quality level's shadows setting (0 off, 1 hard, 2 soft); off on devices that turn it off.
int GetQualityShadows();
bool GetSoftShadowsEnabled();
// The smaller of the camera's far plane and the quality level's shadow distance.
float GetShadowDistance(Camera& camera);

void SetNoShadowsKeywords();
void SetShadowsKeywords(int lightType, int shadowType, bool screenSpace, bool softAllowed);

// fade = (1 - strength, far / D, 1 / (0.2 D), -(D - 0.2 D) / (0.2 D)) for shadow distance D;
// centre = the camera position and the type 0.
void CalculateShadowFadeParameters(Camera& camera, float shadowStrength, float fade[4], float centerAndType[4]);

// Renders the light's casters that may shade the receiver bounds into a temporary depth-coded
// texture with their shadow-caster passes; null when the light has no map (point lights, nothing
// to receive, no device support). outMatrix maps world space to the map's texture space.
RenderTexture* ShadowMapPass(const LightCullingParameters& params, Camera& camera, const AABB& receiverBounds,
    bool excludeLightmapped, Light& light, Matrix4x4f& outMatrix);

// Loads the split values of directional-light shadows (one split) into the built-in values.
void SetupShadowSplitData(const Matrix4x4f& worldToShadow, float shadowDistance);

// Blurs a collected screen-space shadow texture; the input is released. Without the blur shaders
// the input comes back unchanged.
RenderTexture* BlurScreenShadowMap(RenderTexture* texture, float farPlane, float softness, float softnessFade);
