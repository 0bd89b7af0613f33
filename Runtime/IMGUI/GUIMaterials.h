#pragma once

// The GUI's drawing resources: the blit, blend and text materials made on first use from the
// built-in shaders (hidden, hide flags 13), the 16 x 16 clip texture set as the global
// "_GUIClipTexture", and the clip stack's repaint state applied to the device.
class Shader;
class Texture2D;
struct GUIClipDeviceState;
class Matrix4x4f;
namespace Kesto { class Material; }

// Where the materials' shaders come from: the built-in resources by name unless a lookup is
// set (null restores them). Set before the materials are first made.
typedef Shader* (*GUIShaderLookup)(const char* builtinName);
void SetGUIShaderLookup(GUIShaderLookup lookup);

Kesto::Material* GetGUIBlitMaterial();
Kesto::Material* GetGUIBlendMaterial();
Kesto::Material* GetGUITextMaterial();
// Made once on first use: border texels 0, inner 14 x 14 texels 255, point filtered, clamped.
Texture2D* InitializeGUIClipTexture();

// The matrix behind "_GUIClipTextureMatrix", read by the clip texture's coordinate generation.
void SetGUIClipTextureMatrix(const Matrix4x4f& matrix);
// Viewport, pixel projection (view identity), clip rectangle and clip texture matrix.
void ApplyGUIClipToDevice(const GUIClipDeviceState& state);
// The size of the active render texture; false when drawing to the screen.
bool GetGUIActiveRenderTextureSize(int& width, int& height);

// Destroys the materials and the clip texture when they still live, and forgets them.
void CleanupGUIMaterials();
