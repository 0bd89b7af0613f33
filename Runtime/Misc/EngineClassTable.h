#pragma once

#include <cstddef>

// The engine's fixed set of native classes: ClassID, registered name, base ClassID and whether
// the class is abstract, in ascending ClassID order.
struct EngineClassEntry
{
    int classID;
    const char* name;
    int baseClassID;
    bool isAbstract;
};

enum { kEngineClassCount = 135 };

const EngineClassEntry* GetEngineClassTable(size_t* count);
// Null for a ClassID the engine does not know.
const EngineClassEntry* FindEngineClassEntry(int classID);
// The classes of the navigation module (registered through the module list).
bool IsNavigationModuleClass(int classID);

// Which class callbacks a class has besides its register-class function.
enum EngineClassCallbacks
{
    kClassHasInitialize = 1,
    kClassHasPostInitialize = 2,
    kClassHasCleanup = 4,
};
int GetEngineClassCallbacks(const char* className);
