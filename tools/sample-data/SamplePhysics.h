#pragma once

#include <vector>
#include "Runtime/Math/Vector3.h"
#include "Runtime/Serialize/SerializedFileWriter.h"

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
void AddSamplePhysics(std::vector<ObjectToWrite>& objects, MonoManager& scripting);

// Out of view (local IDs from 2250): "Sample Controller Floor", a static box whose top is at
// y = 0 at x = 30, z = -20, and "Sample Controller", a character controller with the native
// defaults whose foot is 0.1 above it, running the SamplePhysicsBindings script; "Sample
// Controller Wall", a static box 1 x 2 x 4 whose face lies 1 m ahead of the controller along +x;
// "Sample Ignored Sphere", a static sphere of radius 0.25 on layer 2 beside the floor. The
// skinned bar behind the camera gets a skinned cloth. Behind the cameras too (local IDs from
// 9150): four 1 m bodies joined to the world 3 m apart along x from (40, 5, -30), on a hinge
// about y ("Sample Hinge", anchored at its -x face), a configurable joint limited along x and
// locked otherwise ("Sample Slider"), a spring joint of range 0 to 0.5 ("Sample Spring Weight")
// and a character joint ("Sample Character Joint"); and "Sample Cart", a 1000 kg box body facing
// +x on four wheel colliders (radius 0.4, suspension 0.3) on "Sample Cart Floor"; "Sample Mover",
// a body 2 m short of "Sample Trigger Zone", a static trigger, that its SamplePhysicsMover
// script moves into it kinematically; and "Sample Button", a static 1 m box on layer 5.
const char* const kSampleControllerName = "Sample Controller";
const char* const kSampleControllerWallName = "Sample Controller Wall";
const char* const kSampleIgnoredSphereName = "Sample Ignored Sphere";
const Vector3f kSampleIgnoredSpherePosition(30.0f, 0.25f, -25.0f);
const char* const kSampleHingeName = "Sample Hinge";
const char* const kSampleSliderName = "Sample Slider";
const char* const kSampleSpringWeightName = "Sample Spring Weight";
const char* const kSampleCharacterJointName = "Sample Character Joint";
const char* const kSampleCartName = "Sample Cart";
const char* const kSampleCartFloorName = "Sample Cart Floor";
const char* const kSampleCartRearLeftWheelName = "Sample Cart Wheel Rear Left";
const char* const kSampleCartRearRightWheelName = "Sample Cart Wheel Rear Right";
const char* const kSampleMoverName = "Sample Mover";
const char* const kSampleTriggerZoneName = "Sample Trigger Zone";
const char* const kSampleButtonName = "Sample Button";
const char* const kSampleInterpolatedFloorName = "Sample Interpolated Floor";
const char* const kSampleInterpolatedBodyName = "Sample Interpolated Body";
const char* const kSampleInterpolatedChildName = "Sample Interpolated Child";
void AddSamplePhysicsBindings(std::vector<ObjectToWrite>& objects, MonoManager& scripting);
