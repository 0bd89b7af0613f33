#pragma once

class Camera;
class Light;
class Matrix4x4f;
class RenderTexture;

// "_ShadowOffsets0" to "_ShadowOffsets3": the four half-texel offsets of a shadow texture.
void SetShadowOffsets(int width, int height);
// The shader values of a shadowed light pass: the map and its matrix, the fade values and the offsets.
void SetShadowParameters(Camera& camera, Light& light, RenderTexture* shadowMap, const Matrix4x4f& shadowMatrix,
    bool dualLightmapsInForward);
