#include "Runtime/Camera/CameraServices.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/GrabPassInstall.h"
#include "Runtime/Camera/RenderLoops/RenderLoop.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/Screenshot.h"
#include "Runtime/Mono/MonoBehaviourServices.h"

namespace
{
    void RenderOffscreenCameras()
    {
        GetRenderManager().RenderOffscreenCameras();
    }

    // Without an on-screen camera the frame keeps the player's background clear.
    void RenderCameras()
    {
        RenderManager& manager = GetRenderManager();
        if (manager.GetOnscreenCameras().empty())
            PlayerClearWithoutCameras();
        else
            manager.RenderCameras();
    }

    // Screenshots capture the window, whatever viewport the last camera left.
    bool GetWindowRect(int& x, int& y, int& width, int& height)
    {
        RenderManager* manager = GetRenderManagerPtr();
        if (manager == nullptr)
            return false;
        const Rectf& window = manager->GetWindowRect();
        x = int(window.x);
        y = int(window.y);
        width = int(window.width);
        height = int(window.height);
        return width > 0 && height > 0;
    }


    void AddImageFilter(Object& object, const ScriptImageFilter& script)
    {
        Camera* camera = dynamic_cast<Camera*>(&object);
        if (camera == nullptr || script.behaviour == nullptr)
            return;
        const ImageFilter filter = { script.behaviour, script.render, script.transformsToLDR, script.opaque };
        camera->GetRenderLoop().GetImageFilters().AddImageFilter(filter);
    }

    void RemoveImageFilter(Object& object, MonoBehaviour& behaviour)
    {
        Camera* camera = dynamic_cast<Camera*>(&object);
        if (camera == nullptr)
            return;
        ImageFilters& filters = camera->GetRenderLoop().GetImageFilters();
        for (const dynamic_array<ImageFilter>* list : { &filters.GetOpaqueFilters(), &filters.GetFinalFilters() })
            for (size_t i = 0; i < list->size(); ++i)
                if ((*list)[i].component == &behaviour)
                {
                    const ImageFilter filter = (*list)[i];
                    filters.RemoveImageFilter(filter);
                    break;
                }
    }
}

bool GetCurrentCameraPixelRect(float rect[4])
{
    RenderManager* manager = GetRenderManagerPtr();
    Camera* camera = manager != nullptr ? manager->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return false;
    const Rectf pixels = camera->GetScreenViewportRect(false);
    rect[0] = pixels.x;
    rect[1] = pixels.y;
    rect[2] = pixels.width;
    rect[3] = pixels.height;
    return true;
}

void InstallCameraServices()
{
    PlayerHooks hooks = {};
    hooks.renderOffscreenCameras = &RenderOffscreenCameras;
    hooks.renderCameras = &RenderCameras;
    SetPlayerHooks(&hooks);
    GfxDeviceServices services = {};
    services.getCurrentCameraPixelRect = &GetCurrentCameraPixelRect;
    SetGfxDeviceServices(services);
    ScreenshotHooks screenshots = {};
    screenshots.getWindowRect = &GetWindowRect;
    SetScreenshotHooks(screenshots);
    ScriptCameraServices scripts;
    scripts.addImageFilter = &AddImageFilter;
    scripts.removeImageFilter = &RemoveImageFilter;
    SetScriptCameraServices(scripts);
    InstallGrabPassServices();
}
