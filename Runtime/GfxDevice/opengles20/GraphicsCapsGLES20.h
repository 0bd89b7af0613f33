#pragma once

// Fills GraphicsCaps from the current OpenGL ES 2.0 context: the GL strings, the extension list,
// the limits, framebuffer probes and the renderer-name rules. Loads the extension entry points.
void InitGraphicsCapsGLES20();

// The identification part, shared with the OpenGL ES 1.1 device: renderer, vendor and version
// strings, the driver version, the console lines and the video memory.
void InitGraphicsCapsIdentification();

// "rest after the third word" of an "OpenGL ES <n>..." version string, else "n/a".
const char* GetDriverVersionFromGLVersion(const char* version, char* buffer, int bufferSize);
// The physical memory raised to the next power of two, divided by 4.
float VideoMemoryFromPhysicalMemory(int physicalMB);
// Position of the text in the renderer string, or -1.
int FindInRendererString(const char* text);
