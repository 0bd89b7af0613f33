#pragma once

// Whether the device can take a program text: every text on renderer 4; the ARB and GLSL desktop
// forms never; "!!GLES" texts on renderers 8 and 10; any other text.
bool IsGpuProgramTextSupported(int renderer, const char* text);
