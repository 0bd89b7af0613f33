#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileTestSupport.h"

// The hidden shaders the render loops find by name (depth textures, the pre-pass lighting and
// shadow collection, the depth-and-normals combination, the blit copy, the two blurs of the
// screen-space shadows: the centre and eight offsets averaged, plainly or turned by an angle of
// each pixel's own), as objects of the built-in
// resources file under their local IDs there; the script mapper among mainData lists them by
// their shader names. With them the shaders a game names by text, which the mapper lists unless
// it already holds a shader of that name: "Diffuse" (local ID 7, lit per pixel by the scene's
// lights, _Color and _MainTex) and "Transparent/Diffuse" (20, Diffuse blended by its alpha in
// the transparent queue) and "VertexLit" (3, lit per vertex by the device's lights, _Color and
// _MainTex).
std::vector<TestObjectToWrite> MakeSampleBuiltinShaders(const char* sourceFolder, std::vector<TestObjectToWrite>& mainData);

class Shader;
// The built-in shader a game names by text ("Diffuse"), made once a process: the one the
// built-in resources file holds; null for another name.
Shader* FindSampleBuiltinShader(const char* sourceFolder, const char* name);
// Its local ID in the built-in resources file; 0 for another name.
int32_t GetSampleBuiltinShaderLocalID(const char* name);
