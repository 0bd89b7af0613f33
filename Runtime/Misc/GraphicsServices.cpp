#include "Runtime/Misc/GraphicsServices.h"

namespace
{
LODGroupManager* s_LODGroupManager = nullptr;
}

TextureSettingsRecord& GetTextureSettingsRecord()
{
    static TextureSettingsRecord s_Record;
    return s_Record;
}

void SetTextureAnisoLimit(int mode)
{
    TextureSettingsRecord& record = GetTextureSettingsRecord();
    record.anisoMode = mode;
    ++record.anisoCalls;
}

void SetTextureMasterLimit(int limit, bool reloadTextures)
{
    TextureSettingsRecord& record = GetTextureSettingsRecord();
    record.masterTextureLimit = limit;
    ++record.masterLimitCalls;
    if (reloadTextures)
        ++record.reloads;
}

LODGroupManager* GetLODGroupManager()
{
    return s_LODGroupManager;
}

void SetLODGroupManager(LODGroupManager* manager)
{
    s_LODGroupManager = manager;
}
