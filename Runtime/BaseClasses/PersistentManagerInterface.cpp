/*
 * Holds the one process-wide manager pointer, which starts null; setting replaces it without
 * deleting the previous manager.
 */
#include "Runtime/BaseClasses/PersistentManagerInterface.h"

namespace
{
    PersistentManagerInterface* s_PersistentManager = nullptr;
}

PersistentManagerInterface* GetPersistentManagerInterface()
{
    return s_PersistentManager;
}

void SetPersistentManagerInterface(PersistentManagerInterface* manager)
{
    s_PersistentManager = manager;
}
