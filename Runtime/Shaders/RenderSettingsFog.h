#pragma once

// Render-loop state the shader language reads at each pass: the scene's fog mode (0 when the
// scene has no fog, else 1 to 3) and whether passes may set their own stencil state (the render
// loop clears it while it uses the stencil buffer itself).
inline int g_RenderSettingsFogMode = 0;
inline bool g_ShaderStencilEnabled = true;

inline int GetRenderSettingsFogMode() { return g_RenderSettingsFogMode; }
inline void SetRenderSettingsFogMode(int mode) { g_RenderSettingsFogMode = mode; }
inline bool ShaderStencilEnabled() { return g_ShaderStencilEnabled; }
inline void SetShaderStencilEnabled(bool enabled) { g_ShaderStencilEnabled = enabled; }
