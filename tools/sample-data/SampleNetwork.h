#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

namespace Kesto { class GameObject; }
class NetworkManager;

// Gives the scene's network object a network view (scene ID 1) observing its transform and one
// (scene ID 2) observing its script, and makes the network prefab: the game object with its own view, listed in the manager's prefab
// map and written with the shared assets.
void AddSampleNetworkViews(Kesto::GameObject& sceneObject, Kesto::GameObject& prefab, NetworkManager& manager,
    std::vector<ObjectToWrite>& sharedAssets);
