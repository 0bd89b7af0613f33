#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoManager;

// "Animated Cube" (local IDs from 3500), centred at (-1.2, 2.5, 0) in the upper left quarter of
// the main camera's view: the sample cube's mesh and material, an Animation that plays the
// looping clip "Animated Cube Spin" automatically (a quarter turn about z and a bob of 0.1 up
// and back every 0.4 s, an event at 0.11 s calling OnCubeSpin("spin")) and the
// SampleAnimatedCube script, which logs the pose and the event.
void AddSampleAnimation(std::vector<ObjectToWrite>& objects, MonoManager& scripting);

// "Sample Animation Bindings" (local IDs from 3700): a game object without a renderer whose
// SampleAnimationBindings script makes a looping clip with AnimationClip.SetCurve, plays it on an
// Animation it adds and logs an "animbind" line with the state's time and the position each frame.
void AddSampleAnimationBindings(std::vector<ObjectToWrite>& objects, MonoManager& scripting);
