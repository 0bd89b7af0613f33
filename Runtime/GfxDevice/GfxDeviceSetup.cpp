/*
 * Holds the current device, the factory that makes it and the table of services from other
 * subsystems, and brings the device up from them. CreateGfxDevice calls the factory, installs the
 * result, derives the capabilities and then applies the settings' colour space. The services it
 * asks must be set before that, or their fallbacks are used.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/EngineServiceSlots.h"

namespace
{
    GfxDevice* s_GfxDevice = nullptr;
    PlatformGfxDeviceFactory s_PlatformFactory = nullptr;
    GfxDeviceServices s_Services = {};
}

// Needs an installed device, as the pointer is not checked; HasGfxDevice and GetCurrentGfxDevice
// can be called without one.
GfxDevice& GetGfxDevice() { return *s_GfxDevice; }
GfxDevice& GetRealGfxDevice() { return *s_GfxDevice; }
GfxDevice* GetCurrentGfxDevice() { return s_GfxDevice; }
bool HasGfxDevice() { return s_GfxDevice != nullptr; }
void SetGfxDevice(GfxDevice* device) { s_GfxDevice = device; }

void SetPlatformGfxDeviceFactory(PlatformGfxDeviceFactory factory)
{
    s_PlatformFactory = factory;
}

GfxDeviceServices& GetGfxDeviceServices()
{
    return s_Services;
}

void SetGfxDeviceServices(const GfxDeviceServices& given)
{
// A null entry leaves the installed one in place, so subsystems can each fill in their own part. A
// new entry in the struct needs its line here too, or setting it has no effect.
#define KESTO_TAKE(name) if (given.name != nullptr) s_Services.name = given.name;
    KESTO_TAKE(meshRenderBatch)
    KESTO_TAKE(particleRenderBatch)
    KESTO_TAKE(particleRenderMode)
    KESTO_TAKE(transformVerticesForBatch)
    KESTO_TAKE(deformSkinnedMeshJob)
    KESTO_TAKE(lookupFloat)
    KESTO_TAKE(lookupVector)
    KESTO_TAKE(destroyTexEnv)
    KESTO_TAKE(setGlobalTexture)
    KESTO_TAKE(reloadAllTextures)
    KESTO_TAKE(rebuildAllShaderPrograms)
    KESTO_TAKE(releaseAllRenderTextures)
    KESTO_TAKE(restoreLostTextures)
    KESTO_TAKE(restoreLostMeshes)
    KESTO_TAKE(getPhysicalMemoryMB)
    KESTO_TAKE(getPlayerSettingsColorSpace)
    KESTO_TAKE(getTimeSinceStartup)
    KESTO_TAKE(getCurrentCameraPixelRect)
#undef KESTO_TAKE
}

void ResetGfxDeviceServices()
{
    s_Services = GfxDeviceServices {};
}

void GraphicsCaps::ComputeDerivedCaps()
{
    // 0 stands for unknown and does not count against the device: 0 and 450 pass the memory test,
    // 449 does not.
    const int memory = s_Services.getPhysicalMemoryMB != nullptr ? s_Services.getPhysicalMemoryMB() : 0;
    hasAdvancedRendering = shaderCaps >= 30 && hasRenderToTexture && renderTextureFormatSupported[kRTFormatDepth] &&
        hasStencilInDepthTexture && hasTwoSidedStencil && (memory == 0 || memory >= 450);
}

void FinishGraphicsCapsSetup()
{
    GetGraphicsCaps().ComputeDerivedCaps();
}

bool CreateGfxDevice()
{
    GfxDevice* device = s_PlatformFactory != nullptr ? s_PlatformFactory() : nullptr;
    SetGfxDevice(device);
    FinishGraphicsCapsSetup();
    // The settings' colour space holds only where the device has sRGB support.
    const int settingsColorSpace = s_Services.getPlayerSettingsColorSpace != nullptr ? s_Services.getPlayerSettingsColorSpace() : -1;
    // With -1 the active colour space is left as it is.
    if (settingsColorSpace >= 0)
        SetActiveColorSpace(GetGraphicsCaps().hasSRGB ? settingsColorSpace : kGammaColorSpace);
    return device != nullptr;
}
