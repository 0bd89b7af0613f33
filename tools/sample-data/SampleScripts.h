#pragma once

#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"

class MonoBehaviour;
class MonoManager;
namespace Kesto { class GameObject; }

// Runs the sample assembly's class on the game object: a new script (listed by the scripting
// manager and written with localID) and a behaviour holding it, added to the game object. The
// behaviour is returned; the caller writes it with the game object's other components.
MonoBehaviour* AddSampleScript(Kesto::GameObject& go, const char* className, MonoManager& scripting,
    std::vector<ObjectToWrite>& objects, int32_t& localID);

// The same for a script component of the engine's own assembly (namespace KestoEngine).
MonoBehaviour* AddEngineScript(Kesto::GameObject& go, const char* className, MonoManager& scripting,
    std::vector<ObjectToWrite>& objects, int32_t& localID);
