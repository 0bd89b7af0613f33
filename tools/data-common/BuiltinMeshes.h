#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class Mesh;

// The primitive meshes of the built-in resources file, under the local IDs and names the built-in
// resource table lists (10200 "Sphere.fbx" ... 10210 "Quad.fbx"): a unit cube, a sphere of
// diameter 1, a capsule and a cylinder 2 high and 1 wide along y, a 10 x 10 plane in x and z
// facing +y and a 1 x 1 quad in x and y facing -z, all centred on the origin, with positions,
// normals, tangents and uv. Triangles wind clockwise seen from the side their normals face.
// They are made once a process; a later call adds the same meshes.
void AddBuiltinMeshes(std::vector<ObjectToWrite>& objects);

// The primitive mesh of that built-in name, made now; null for another name.
Mesh* MakeBuiltinMesh(const char* name);
