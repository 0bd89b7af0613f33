#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class Camera;
class Light;
class RenderTexture;
struct ShadowCullData;

// The shadow services the render loops call: device support, the quality level's shadow
// settings, the shadow keywords, the fade values and the lights' shadow maps.

// Render textures, cube targets, shader level 20, depth textures and non-power-of-two targets.
bool DeviceSupportsShadows();
// The quality level's shadows setting (0 off, 1 hard, 2 soft); off on devices that turn it off.
int GetQualityShadows();
bool IsSoftShadowsEnabled();

// The seven shadow keywords and the projection parameters' name, registered once.
void InitShadowKeywords();
// "SHADOWS_OFF" on, the six others off.
void ResetShadowKeywords();
void SetShadowKeywords(int lightType, int shadowType, bool screenSpace, bool softAllowed);

// fade = (1 - strength, far / D, 1 / (0.2 D), -(r - 0.2 D) / (0.2 D)) for shadow distance D and
// the fade radius r (D, or the stable sphere's); centre and type = the sphere centre (the
// camera's position without one) and 1 with stable shadows, else 0.
void CalculateShadowFadeParameters(Camera& camera, float shadowStrength, float fade[4], float centerAndType[4]);

// The light's shadow map: a temporary texture of the pool (the caller releases it) or null when
// no shadow is drawn. outMatrices: world to the map's texture space, one per cascade, zero past
// the cascade count.
RenderTexture* RenderShadowMap(ShadowCullData& data, const MinMaxAABB& receiverBounds, bool excludeLightmapped, Light& light,
    Matrix4x4f outMatrices[4]);

// The map's size from the viewport, the light's screen coverage (fractions), the resolution
// shift and the cascade count; 0 for a light type without maps.
void CalculateShadowMapSize(int lightType, float viewWidth, float viewHeight, float coverageX, float coverageY, int shift,
    int cascadeCount, int& width, int& height);
// Render-texture format 0 (colour-coded distance) for point lights; 3 with native shadow maps,
// else 1 (depth).
int ChooseShadowMapFormat(int lightType);
// Halves the size until the map fits 30 % of the video memory the textures leave; false when
// it gets too small.
bool FitShadowMapToMemoryBudget(int colorFormat, bool cube, int& width, int& height);

// Split fractions for 1, 2 and 4 cascades (any other count is 1) and their distances.
void CalculateShadowSplits(float zNear, float zFar, int count, float distances[5], float fractions[5]);
// The cascades after the first, the split distances and spheres into the device's built-ins.
void SetCascadedShadowShaderParams(const Matrix4x4f matrices[4], const ShadowCullData& data);

// Blurs a collected screen-space shadow texture into a new temporary one; the source goes back
// to the pool. Without the blur shaders the source comes back unchanged.
RenderTexture* BlurScreenSpaceShadows(RenderTexture* source, int kind, float farPlane, float softness, float softnessFade);
