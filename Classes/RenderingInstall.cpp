/*
 * Hands the renderers' functions to the modules that reach them through tables of callbacks: the
 * graphics device, the player loop, the primitives and the shell. The small functions at the top
 * adapt manager calls to the signatures those tables expect, and InstallRenderers puts everything
 * in place. They look up their manager or scene on each call, so none is held here.
 */
#include "Classes/RenderingInstall.h"

#include "Classes/Kesto/ShellGfxServices.h"
#include "Runtime/Camera/CullingClasses.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Camera/OverlayClasses.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/MeshBatching.h"
#include "Runtime/Filters/Mesh/MeshContextRestore.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Mesh/SkinMeshDeform.h"
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Filters/PrimitiveRendererHooks.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Filters/RendererClasses.h"
#include "Runtime/Misc/CreatePrimitive.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Material.h"

namespace
{
    void UpdateAllRenderers() { GetRenderManager().UpdateAllRenderers(); }
    // The frame's skinning phase: the visible skinned renderers on the worker threads.
    void UpdateAllSkinnedMeshes() { SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1); }
    // Particle jobs finish inside the render manager's renderer update.
    void SyncParticleJobs() { KESTO_PLAYER_HOOK(particleSyncJobs); }

    // One-frame renderers go first, then the visibility bits move on (once a frame).
    void CullingSceneEndFrame()
    {
        // Without a scene there is nothing to end, and the hook does nothing.
        if (CullingScene* scene = GetScenePtr())
        {
            scene->ClearIntermediateRenderers();
            scene->EndFrameVisibility();
        }
    }

    // Answers false when there is no persistent manager, just as when the reload itself fails.
    bool ReloadMeshFromDisk(Object* mesh)
    {
        PersistentManager* manager = GetPersistentManagerPtr();
        return manager != nullptr && manager->ReloadObjectFromDisk(mesh);
    }

    void SetWindowRect(const ShellWindowRect& rect)
    {
        GetRenderManager().SetWindowRect(Rectf(rect.x, rect.y, rect.width, rect.height));
    }

    ShellWindowRect GetWindowRect()
    {
        const Rectf& window = GetRenderManager().GetWindowRect();
        // The caller gets a copy; later changes of the window do not reach it.
        ShellWindowRect rect;
        rect.x = window.x;
        rect.y = window.y;
        rect.width = window.width;
        rect.height = window.height;
        return rect;
    }
}

void InstallRenderers()
{
    InstallMeshBatching();

    SetParticleSyncJobsFunction(&SyncParticleJobs);
    // Starts empty, so a service not named here is null in the table that is set.
    GfxDeviceServices services = {};
    services.deformSkinnedMeshJob = &DeformSkinnedMeshJob;
    services.restoreLostMeshes = &RestoreMeshesLostWithTheContext;
    SetGfxDeviceServices(services);
    SetMeshReloadFromDiskFunction(&ReloadMeshFromDisk);
    // Starts from the current hooks and replaces three of them, so those set by other code stay.
    // An empty table here would drop them.
    PlayerHooks hooks = GetPlayerHooks();
    hooks.updatePendingRendererRegistrations = &UpdateAllRenderers;
    hooks.cullingSceneEndFrame = &CullingSceneEndFrame;
    hooks.updateAllSkinnedMeshes = &UpdateAllSkinnedMeshes;
    SetPlayerHooks(&hooks);

    // The same pattern: the current hooks are read, completed with the renderers' part and then
    // set as a whole.
    PrimitiveHooks primitives = GetPrimitiveHooks();
    SetPrimitiveRendererHooks(primitives);
    SetPrimitiveHooks(primitives);

    ShellGfxServices gfx = {};
    gfx.setWindowRect = &SetWindowRect;
    gfx.getWindowRect = &GetWindowRect;
    SetShellGfxServices(gfx);
}
