/*
 * Connects the flare, halo and GUI classes to class registration, then hands the lights a table of
 * functions for their halos and flares. The functions in that table only forward to HaloManager or
 * FlareManager, so a light needs neither type. InstallOverlayClassImplementations does both steps,
 * and the tests call it before RegisterAllClasses.
 */
#include "Runtime/Camera/OverlayClasses.h"

#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/GUILayer.h"
#include "Runtime/Camera/GUIText.h"
#include "Runtime/Camera/GUITexture.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Misc/RegisterAllClasses.h"

namespace
{
    // T supplies both the class ID and the registration function, so the stub is the one argument
    // that can be mismatched: each call has to name the stub of the same class.
    template<class T>
    void InstallClass(void (*stub)())
    {
        InstallEngineClassImplementation(T::GetClassIDStatic(), stub, &T::RegisterClassStatic);
    }

    int AddHalo()
    {
        HaloManager* manager = GetHaloManagerPtr();
        // The halo manager may be absent, so the halo forwarders check the pointer. 0 then stands
        // for no halo, since the manager's first handle is 1.
        return manager != nullptr ? manager->AddHalo() : 0;
    }

    void UpdateHalo(int handle, const Vector3f& position, const ColorRGBA32& color, float size, uint32_t layerMask)
    {
        if (HaloManager* manager = GetHaloManagerPtr())
            manager->UpdateHalo(handle, position, color, size, int(layerMask));
    }

    void DeleteHalo(int handle)
    {
        if (HaloManager* manager = GetHaloManagerPtr())
            manager->DeleteHalo(handle);
    }

    int AddFlare() { return FlareManager::Get().AddFlare(); }

    void UpdateFlare(int handle, int flareInstanceID, const Vector3f& position, bool directional, float brightness,
        const ColorRGBA& color, uint32_t layerMask, uint32_t ignoreLayerMask)
    {
        FlareManager::Get().UpdateFlare(handle, flareInstanceID, position, directional, brightness, color, layerMask, ignoreLayerMask);
    }

    void DeleteFlare(int handle) { FlareManager::Get().DeleteFlare(handle); }
}

void InstallOverlayClassImplementations()
{
    InstallClass<Flare>(&RegisterClass_Flare);
    InstallClass<LensFlare>(&RegisterClass_LensFlare);
    InstallClass<FlareLayer>(&RegisterClass_FlareLayer);
    InstallClass<Halo>(&RegisterClass_Halo);
    InstallClass<HaloLayer>(&RegisterClass_HaloLayer);
    InstallClass<HaloManager>(&RegisterClass_HaloManager);
    InstallClass<GUIElement>(&RegisterClass_GUIElement);
    InstallClass<GUILayer>(&RegisterClass_GUILayer);
    InstallClass<GUIText>(&RegisterClass_GUIText);
    InstallClass<GUITexture>(&RegisterClass_GUITexture);

    LightEffectSlots slots;
    slots.addHalo = &AddHalo;
    slots.updateHalo = &UpdateHalo;
    slots.deleteHalo = &DeleteHalo;
    slots.addFlare = &AddFlare;
    slots.updateFlare = &UpdateFlare;
    slots.deleteFlare = &DeleteFlare;
    SetLightEffectSlots(slots);
}
