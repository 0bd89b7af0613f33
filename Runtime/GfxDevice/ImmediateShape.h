#pragma once

class GfxDevice;

enum ImmediateShape { kImmediateShapeCube = 0, kImmediateShapeSphere = 1 };

// A cube of half-size size, or a dodecahedron enclosing the sphere of radius size, around
// (x, y, z), through the device's immediate mode. Another shape logs "Unknown ImmediateShape".
void DrawImmediateShape(GfxDevice& device, float x, float y, float z, float size, int shape);
