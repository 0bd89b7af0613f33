#pragma once

// Pieces of style drawing shared by the control drawing and the text-selection drawing.
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class CachedTextMesh;
class GUIState;
class GUIStyle;
class Texture;
struct GUIContent;
struct GUIStyleState;

ColorRGBA MultiplyGUIColors(const ColorRGBA& a, const ColorRGBA& b);
// 8-bit channels, clamped; the alpha halved first when asked (a disabled GUI).
ColorRGBA32 GUIColorBytes(ColorRGBA color, bool halveAlpha);
Texture* GetGUIContentImage(const GUIContent& content);
Vector2f GetGUIImageSize(const Texture* image);
// The mesh with the text material, its origin at the mesh's offset within the rectangle.
void DrawGUITextMesh(CachedTextMesh& mesh, const Rectf& textRect);
// The chosen state's background (grown by the overflow) and the content, in the snapped rectangle.
void DrawGUIStyleBackground(const GUIStyle& style, GUIState& state, const Rectf& rect, const GUIStyleState& chosen);
void DrawGUIStyleContent(const GUIStyle& style, GUIState& state, const Rectf& rect, const GUIContent& content, const GUIStyleState& chosen);
