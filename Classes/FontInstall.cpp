/*
 * Connects font textures and the text mesh cache to context loss, the player's hooks and level
 * loading.
 */
#include "Classes/FontInstall.h"

#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"
#include "Runtime/Filters/Misc/TextMeshGenerator.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"

void InstallFonts()
{
    Texture2D::AddLostTextureOwner(&Font::RebuildLostTextures);

    // Editing a copy of the installed table keeps the other player hooks; the loading table below
    // starts empty.
    PlayerHooks hooks = GetPlayerHooks();
    hooks.trimTextMeshCache = &CachedTextMesh::GarbageCollect;
    hooks.clearTextMeshCache = &CachedTextMesh::Flush;
    SetPlayerHooks(&hooks);

    LevelLoadingHooks loading = {};
    loading.clearTextMeshCache = &CachedTextMesh::Flush;
    SetLevelLoadingHooks(loading);
}
