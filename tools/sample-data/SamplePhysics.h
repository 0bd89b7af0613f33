#pragma once

#include <vector>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"

class MonoManager;

// The physics corner of the first scene (local IDs from 2100), in the upper left quarter of the
// main camera's view: "Sample Floor", a static box collider whose top is at y = 0, and "Sample
// Box", a 1 m cube with a rigid body, a box collider, the sample cube's renderer and the
// SampleFallingBox script, 0.05 above the floor. Out of the cameras' view (local IDs from 2150):
// "Sample Ramp Mesh", a slope falling 1 in 2 towards +x, "Sample Ramp", a static mesh collider
// over it at (14, 0, -20), and "Sample Sphere", a 0.5 m rigid sphere with the
// SampleRollingSphere script dropped onto the ramp's upper half. Also out of view and never drawn
// (local IDs from 2200): "Sample Cloth Mesh", a sheet of kSampleClothSide by kSampleClothSide
// vertices, and "Sample Cloth", an interactive cloth over it at kSampleClothPosition with no
// renderer, falling under gravity.
const char* const kSampleClothName = "Sample Cloth";
const char* const kSampleClothMeshName = "Sample Cloth Mesh";
const int kSampleClothSide = 5;
const Vector3f kSampleClothPosition(-24.0f, 8.0f, -30.0f);
void AddSamplePhysics(std::vector<TestObjectToWrite>& objects, MonoManager& scripting);

// Out of view (local IDs from 2250): "Sample Controller Floor", a static box whose top is at
// y = 0 at x = 30, z = -20, and "Sample Controller", a character controller with the native
// defaults whose foot is 0.1 above it, running the SamplePhysicsBindings script. The skinned bar
// behind the camera gets a skinned cloth.
const char* const kSampleControllerName = "Sample Controller";
void AddSamplePhysicsBindings(std::vector<TestObjectToWrite>& objects, MonoManager& scripting);
