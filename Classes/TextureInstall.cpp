#include "Classes/TextureInstall.h"

#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
    bool ReloadTextureFromDisk(Object* object)
    {
        PersistentManager* manager = GetPersistentManagerPtr();
        return manager != nullptr && manager->ReloadObjectFromDisk(object);
    }
}

void InstallTextureServices()
{
    PreloadManagerHooks preload = GetPreloadManagerHooks();
    preload.uploadQueuedTextures = &Texture2D::ProcessUploadQueue;
    SetPreloadManagerHooks(preload);

    GfxDeviceServices services = {};
    services.reloadAllTextures = &Texture::ReloadAll;
    SetGfxDeviceServices(services);

    Texture2D::SetReloadFromDiskFunction(&ReloadTextureFromDisk);
}
