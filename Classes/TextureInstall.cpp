/*
 * Hands texture functions to the preload manager, the graphics device, the player loop and level
 * loading, which can then call the texture classes through function pointers. The preload, player
 * and level-loading tables are read, changed and stored again, which keeps entries set there
 * earlier.
 */
#include "Classes/TextureInstall.h"

#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/Graphics/BaseVideoTexture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"

namespace
{
    bool ReloadTextureFromDisk(Object* object)
    {
        // Without a persistent manager the reload counts as failed.
        PersistentManager* manager = GetPersistentManagerPtr();
        return manager != nullptr && manager->ReloadObjectFromDisk(object);
    }
}

void InstallTextureServices()
{
    PreloadManagerHooks preload = GetPreloadManagerHooks();
    preload.uploadQueuedTextures = &Texture2D::ProcessUploadQueue;
    SetPreloadManagerHooks(preload);

    // Built from an empty table, so an entry that is not set here is passed on as null.
    GfxDeviceServices services = {};
    services.reloadAllTextures = &Texture::ReloadAll;
    services.restoreLostTextures = &Texture2D::RestoreLostTextures;
    SetGfxDeviceServices(services);

    Texture2D::SetReloadFromDiskFunction(&ReloadTextureFromDisk);

    // Video textures: a new frame before rendering, paused when a scene loads, stopped at quit.
    PlayerHooks hooks = GetPlayerHooks();
    hooks.updateVideoTextures = &BaseVideoTexture::UpdateVideoTextures;
    hooks.stopAllVideoTextures = &BaseVideoTexture::StopVideoTextures;
    SetPlayerHooks(&hooks);
    LevelLoadingHooks loading = GetLevelLoadingHooks();
    loading.pauseAllVideoTextures = &BaseVideoTexture::PauseVideoTextures;
    SetLevelLoadingHooks(loading);
}
