#pragma once

#include <cstdint>
#include "Runtime/Utilities/EngineString.h"

class Object;

// What asset bundles ask of the scripting bridge. The requested type is a scripting class.

// True when the object's managed class (a script component's script class, else the class
// registered for its ClassID) is the type or derives from it. A game object's components are
// walked by the bundle itself.
bool ObjectIsOfScriptingType(Object* object, const void* type);
// The serialization hash of the loaded script of that class, namespace and assembly; false when
// no loaded script names that class.
bool FindLoadedScriptHash(const EngineString& className, const EngineString& nameSpace, const EngineString& assemblyName,
    uint32_t& hash);

void InstallAssetBundleScriptQueries();
