#include "Classes/ShellInstall.h"
#include "Classes/DisplayServices.h"
#include "Classes/EngineClasses.h"
#include "Classes/FontInstall.h"
#include "Classes/MouseEventTargets.h"
#include "Classes/RenderingInstall.h"
#include "Classes/TextureInstall.h"
#include "Classes/UI/Keyboard.h"
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Platform/Shell/PlatformLog.h"
#include "Runtime/Animation/AnimationManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/LightingClasses.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/IMGUI/IMGUIInstall.h"
#include "Runtime/LegacyParticles/LegacyParticlesInstall.h"
#include "Runtime/ParticleSystem/ParticleSystemInstall.h"
#include "Runtime/Misc/CreatePrimitive.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Network/NetworkScriptCalls.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/iPhone/TouchInput.h"
#include "Runtime/iPhone/iPhoneMotion.h"
#include "Runtime/iPhone/iPhoneNotifications.h"
#include "Runtime/Shaders/Substance/SubstanceInstall.h"

namespace
{
    // The platform layer's warnings and errors become engine log entries.
    void RouteToEngineLog(bool isError, const char* message)
    {
        if (isError)
            ErrorString(message);
        else
            WarningString(message);
    }

    void CreateErrorShader()
    {
        Shader::GetDefault();
    }

    // The shader language and the shader asset: the device and texture services, the start-up
    // in the engine's graphics start-up (the default shader after it) and the clean-up at
    // shutdown, which ends with the shader language's.
    void InstallShaderLanguage()
    {
        ShaderLang::InstallShaderLangServices();
        PlayerHooks hooks = GetPlayerHooks();
        hooks.initializeShaderLang = &ShaderLang::InitShaderLang;
        hooks.createErrorShader = &CreateErrorShader;
        hooks.cleanupShaderSystem = &CleanupShaders;
        SetPlayerHooks(&hooks);
        GfxDeviceServices gfx = {};
        gfx.rebuildAllShaderPrograms = &RebuildAllShaderPrograms;
        SetGfxDeviceServices(gfx);
    }

    // Materials: every material's clean-up at quit and the default material of primitives made
    // from code.
    void InstallMaterials()
    {
        PlayerHooks hooks = GetPlayerHooks();
        hooks.releaseMaterialsForCleanup = &ReleaseMaterialsForCleanup;
        SetPlayerHooks(&hooks);
        PrimitiveHooks primitives = GetPrimitiveHooks();
        primitives.getDefaultMaterial = &GetDefaultMaterialForPrimitives;
        SetPrimitiveHooks(primitives);
    }

    // Legacy animation: the manager's update in each fixed step and after Update.
    void InstallAnimation()
    {
        PlayerHooks hooks = GetPlayerHooks();
        hooks.animationUpdate = &AnimationManager::UpdateAll;
        SetPlayerHooks(&hooks);
    }
}

void InstallShellLayer()
{
    Platform::SetPlatformLogHook(RouteToEngineLog);
    // Every library's classes, then the services and hooks of each.
    InstallEngineClasses();
    // Lowest first: the sensors and the keyboard, then the touch table, then the views and
    // displays that use them, then the delegate's notification events.
    InstallMotionShellServices();
    InstallKeyboardShellServices();
    InstallTouchInputServices();
    InstallDisplayServices();
    InstallNotificationShellServices();
    InstallTextureServices();
    InstallShaderLanguage();
    InstallMaterials();
    InstallRenderers();
    InstallParticleSystems();
    InstallLegacyParticles();
    // The lightmap merge of additive loads.
    InstallLightmapMergeHooks();
    InstallCameraServices();
    InstallFonts();
    InstallIMGUI();
    // Bullet's process-wide callbacks, before any physics world exists.
    PhysicsKit::InstallBulletCallbacks();
    InstallRemoteCallRegistration();
    InstallProceduralMaterialServices();
    InstallAnimation();
    InstallMouseEventTargets();
}
