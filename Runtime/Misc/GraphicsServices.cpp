#include "Runtime/Misc/GraphicsServices.h"

namespace
{
LODGroupManager* s_LODGroupManager = nullptr;
}

LODGroupManager* GetLODGroupManager()
{
    return s_LODGroupManager;
}

void SetLODGroupManager(LODGroupManager* manager)
{
    s_LODGroupManager = manager;
}
