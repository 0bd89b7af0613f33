#pragma once

// The scene IDs of the network views a scene holds: each view of the scene's objects, in the
// order they are written, takes the next number from 1, so that every peer that loads the scene
// knows each view by the same ID. A prefab's views are not the scene's: they keep the zero ID
// until the game instantiates them.

#include <string>
#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

// Numbers the views among the objects and answers an empty text; when the scene holds more views
// than a scene ID can number (NetworkViewID::kMaxSceneID), numbers none and answers why, naming
// the scene and the object of the first view that would be left without one.
std::string AssignSceneViewIDs(const std::string& sceneName, const std::vector<ObjectToWrite>& objects);
