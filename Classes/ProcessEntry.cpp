/*
 * Brings the player process from its command line to the running application and turns the run's
 * result into the exit code. KestoMain fixes the order: options first, then the user folders and
 * the window, then the shell layer, the engine's set-up and the module registration, and last the
 * application runner. The steps share one file-local record of flags, which InitShellEnvironment
 * and RegisterAOTModules fill and the small getters read. Until those two have run, the getters
 * give false or an empty list.
 */
#include "Classes/ProcessEntry.h"
#include "Platform/GL/RasteriserThreads.h"
#include "Runtime/Misc/UserAuthorizationManager.h"
#include "Classes/ActivityIndicatorBindings.h"
#include "Classes/AdBannerBindings.h"
#include "Classes/Kesto/DisplayBindings.h"
#include "Classes/Kesto/WebCamTextureBindings.h"
#include "Runtime/iPhone/iPhonePlayerPrefs.h"
#include "Runtime/iPhone/iPhoneWWW.h"
#include "Runtime/iPhone/GcLeaderboardService.h"
#include "Runtime/iPhone/NotificationBindings.h"
#include "Runtime/iPhone/SystemInfoBindings.h"
#include "Runtime/iPhone/ApplicationPlatformBindings.h"
#include "Runtime/iPhone/iPhoneBindings.h"
#include "Runtime/iPhone/InputBindings.h"
#include "Runtime/iPhone/ScreenBindings.h"
#include "Runtime/iPhone/GameCenterBindings.h"
#include "Runtime/ExportGenerated/Rendering/CameraBindings.h"
#include "Runtime/ExportGenerated/Rendering/RenderTextureBindings.h"
#include "Runtime/ExportGenerated/Rendering/GLBindings.h"
#include "Runtime/ExportGenerated/Rendering/GraphicsBindings.h"
#include "Runtime/ExportGenerated/Rendering/RenderSettingsBindings.h"
#include "Runtime/ExportGenerated/Rendering/LODGroupBindings.h"
#include "Runtime/ExportGenerated/Rendering/LineTrailProjectorBindings.h"
#include "Runtime/ExportGenerated/Rendering/LightProbesBindings.h"
#include "Runtime/ExportGenerated/Rendering/GUIElementBindings.h"
#include "Runtime/ExportGenerated/Rendering/TextMeshBindings.h"
#include "Runtime/ExportGenerated/Rendering/FontBindings.h"
#include "Runtime/ExportGenerated/Rendering/ComputeShaderBindings.h"
#include "Runtime/ExportGenerated/Rendering/ProceduralMaterialBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUIBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUILayoutUtilityBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUISettingsBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUIStyleDrawBindings.h"
#include "Runtime/ExportGenerated/IMGUI/GUIUtilityBindings.h"
#include "Runtime/ExportGenerated/Rendering/LightBindings.h"
#include "Runtime/ExportGenerated/Rendering/MaterialBindings.h"
#include "Runtime/ExportGenerated/Rendering/MeshBindings.h"
#include "Runtime/ExportGenerated/Rendering/RendererBindings.h"
#include "Runtime/ExportGenerated/Rendering/SkinnedMeshRendererBindings.h"
#include "Runtime/ExportGenerated/Rendering/ShaderBindings.h"
#include "Runtime/ExportGenerated/Animation/AnimationBindings.h"
#include "Runtime/ExportGenerated/Animation/AnimatorBindings.h"
#include "Runtime/ExportGenerated/Animation/AnimationClipBindings.h"
#include "Runtime/ExportGenerated/Animation/AvatarBindings.h"
#include "Runtime/ExportGenerated/Animation/HumanTraitBindings.h"
#include "Runtime/ExportGenerated/Animation/SampleAnimationBindings.h"
#include "Runtime/ExportGenerated/Audio/AudioBindings.h"
#include "Runtime/ExportGenerated/Audio/AudioFilterBindings.h"
#include "Runtime/ExportGenerated/LegacyParticles/LegacyParticleBindings.h"
#include "Runtime/ExportGenerated/Audio/AudioSourceBindings.h"
#include "Runtime/ExportGenerated/Audio/WWWAudioBindings.h"
#include "Runtime/ExportGenerated/Network/BitStreamBindings.h"
#include "Runtime/ExportGenerated/Physics/CharacterControllerBindings.h"
#include "Runtime/ExportGenerated/Physics/ClothBindings.h"
#include "Runtime/ExportGenerated/Physics/ColliderBindings.h"
#include "Runtime/ExportGenerated/Physics/JointBindings.h"
#include "Runtime/ExportGenerated/Physics/PhysicMaterialBindings.h"
#include "Runtime/ExportGenerated/Physics/PhysicsBindings.h"
#include "Runtime/ExportGenerated/Physics/RigidbodyBindings.h"
#include "Runtime/ExportGenerated/Physics/WheelColliderBindings.h"
#include "Runtime/ExportGenerated/Network/MasterServerBindings.h"
#include "Runtime/ExportGenerated/Network/NetworkBindings.h"
#include "Runtime/ExportGenerated/Network/NetworkViewBindings.h"
#include "Runtime/ExportGenerated/Terrain/TerrainDataBindings.h"
#include "Runtime/ExportGenerated/Terrain/TerrainRendererBindings.h"
#include "Runtime/ExportGenerated/ParticleSystem/ParticleSystemBindings.h"
#include "Classes/DesktopWindowShell.h"
#include "Classes/KestoAppController.h"
#include "Classes/PlayerCommandLine.h"
#include "Classes/ShellInstall.h"
#include "Classes/ShellServices.h"
#include "Classes/UserFolderSetup.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Platform/Shell/ApplicationRunner.h"
#include "Platform/Shell/ConsoleWriter.h"
#include "Platform/Shell/Device.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/PlatformSettings.h"
#include "Platform/Shell/PlatformValue.h"
#include <cstdio>

namespace
{
    // What the start-up steps found out, kept for the getters. The defaults describe a process in
    // which no step has run; ResetProcessEntryState returns to them by assigning a fresh object,
    // so a new field is reset along with the rest.
    struct EntryFlags
    {
        bool system5 = false;
        bool system6 = false;
        bool system7 = false;
        bool gyroscopeInUse = false;
        // Set when InitShellEnvironment installs the hook and not cleared when
        // SetConsoleOutputHook(nullptr) removes it: it tells what start-up did, not what is
        // installed now.
        bool hookInstalled = false;
        std::vector<std::string> registered;
    };
    EntryFlags s_Flags;

    // The address the start-up line prints.
    const int kRegisteredModulesMarker = 0x4B455354;

    // An equal version counts as not below: system "7.0" against the literal "7.0" compares as 0
    // and gives true, while "4.3.5" against "5.0" compares as negative and gives false.
    bool VersionNotBelow(const char* literal)
    {
        // A separate query of the system version for each literal.
        return Platform::CompareVersionStrings(Platform::Device::Current().GetSystemVersion(), literal) >= 0;
    }
}

const std::vector<std::string>& GetAOTModuleNames()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid. RegisterAOTModules hands the names to the player in just this sequence.
    static const std::vector<std::string> s_Names = {
        "Assembly-CSharp-firstpass", "Assembly-CSharp", "Assembly-KestoScript", "Boo.Lang", "Mono.Security",
        "System.Core", "System", "KestoEngine", "KestoScript.Lang", "mscorlib",
    };
    return s_Names;
}

// A reference to the live list: a later RegisterAOTModules or ResetProcessEntryState changes what
// the caller sees through it, so copy it to keep a snapshot.
const std::vector<std::string>& GetRegisteredAOTModules() { return s_Flags.registered; }
bool IsSystemVersion5OrLater() { return s_Flags.system5; }
bool IsSystemVersion6OrLater() { return s_Flags.system6; }
bool IsSystemVersion7OrLater() { return s_Flags.system7; }
bool IsGyroscopeInUse() { return s_Flags.gyroscopeInUse; }
bool IsShellConsoleHookInstalled() { return s_Flags.hookInstalled; }

void ShellConsoleHook(int, const char* format, va_list args)
{
    // The level is dropped, so messages of every level reach the platform log alike. The call uses
    // up args: nothing may read from it afterwards, and the va_end stays with the caller that
    // started it.
    Platform::LogV(format, args);
}

void InitShellEnvironment()
{
    // Three separate thresholds, not one version: "6.0" sets the first two and leaves the third
    // false. They are worked out anew at each call, unlike the hook flag below, which this
    // function can only set.
    s_Flags.system5 = VersionNotBelow("5.0");
    s_Flags.system6 = VersionNotBelow("6.0");
    s_Flags.system7 = VersionNotBelow("7.0");

    Platform::WriteConsoleText(stdout, "\n", 1);
    // ftell fails with -1 on a stream that cannot seek, such as a pipe, and gives a position for a
    // regular file. So output redirected to a file is not mirrored to the platform log, and output
    // into a pipe is.
    if (ftell(stdout) < 0)
    {
        SetConsoleOutputHook(ShellConsoleHook);
        s_Flags.hookInstalled = true;
    }
    GetShellServices().loadGameControllerFramework();
}

void ApplyAuthorizationsAtStart()
{
    // Each known name adds its bit, so a name listed twice does no harm and an empty list leaves
    // 0. With "WebCam" and "Microphone" both listed the mask is kAuthorizationWebCam |
    // kAuthorizationMicrophone.
    int modes = 0;
    for (const std::string& name : Platform::GetPlatformSettings().authorizedAtStart)
    {
        // The match is exact, case included: "webcam" ends in the warning and adds no bit, and the
        // loop goes on with the next name.
        if (name == "WebCam")
            modes |= kAuthorizationWebCam;
        else if (name == "Microphone")
            modes |= kAuthorizationMicrophone;
        else
            WarningString(("Device settings: unknown capture device \"" + name + "\" in AuthorizedAtStart").c_str());
    }
    // One call with the finished mask, made even when it is 0.
    GetUserAuthorizationManager().Reset(modes);
}

bool InitEngineProcess(int argc, char** argv)
{
    // Stays the first step; the tests expect it at the head of the recorded calls.
    GetShellPlayer().engineRunOnceInit();
    // IsBatchmode and IsAutomatedRun answer from the arguments given here. A second call replaces
    // the earlier arguments instead of adding to them.
    SetupArgv(argc, (const char**)argv);
    InstallPlayerPrefsBackend();
    InstallIPhoneWWW();
    InstallGcLeaderboardService();
    AddShellInternalCallRegistrations();
    // Reads the platform settings now, so a later change to authorizedAtStart has no effect until
    // ApplyAuthorizationsAtStart runs again.
    ApplyAuthorizationsAtStart();
    return true;
}

void AddShellInternalCallRegistrations()
{
    // A flat list without conditions: a new group of bindings takes part only once its call is
    // added here, with its include above.
    AddNotificationBindingsRegistration();
    AddIPhoneBindingsRegistration();
    AddInputBindingsRegistration();
    AddScreenBindingsRegistration();
    AddSystemInfoBindingsRegistration();
    AddApplicationPlatformBindingsRegistration();
    InstallGameCenterPlatformBindings();
    AddDisplayBindingsRegistration();
    AddWebCamTextureBindingsRegistration();
    AddAdBannerBindingsRegistration();
    AddActivityIndicatorBindingsRegistration();
    AddLightBindingsRegistration();
    AddCameraBindingsRegistration();
    AddShaderBindingsRegistration();
    AddMaterialBindingsRegistration();
    AddMeshBindingsRegistration();
    AddRendererBindingsRegistration();
    AddSkinnedMeshRendererBindingsRegistration();
    AddAnimationClipBindingsRegistration();
    AddAnimationBindingsRegistration();
    AddAnimatorBindingsRegistration();
    AddAvatarBindingsRegistration();
    AddHumanTraitBindingsRegistration();
    InstallSampleAnimationBinding();
    AddRenderTextureBindingsRegistration();
    AddGLBindingsRegistration();
    AddGraphicsBindingsRegistration();
    AddRenderSettingsBindingsRegistration();
    AddLODGroupBindingsRegistration();
    AddLineTrailProjectorBindingsRegistration();
    AddLightProbesBindingsRegistration();
    AddGUIElementBindingsRegistration();
    AddTextMeshBindingsRegistration();
    AddFontBindingsRegistration();
    AddComputeShaderBindingsRegistration();
    AddProceduralMaterialBindingsRegistration();
    AddGUIBindingsRegistration();
    AddGUILayoutUtilityBindingsRegistration();
    AddGUIUtilityBindingsRegistration();
    AddGUISettingsBindingsRegistration();
    AddGUIStyleDrawBindingsRegistration();
    AddWWWAudioBindingsRegistration();
    AddAudioSourceBindingsRegistration();
    AddAudioBindingsRegistration();
    AddAudioFilterBindingsRegistration();
    AddLegacyParticleBindingsRegistration();
    AddBitStreamBindingsRegistration();
    AddMasterServerBindingsRegistration();
    AddPhysicsBindingsRegistration();
    AddRigidbodyBindingsRegistration();
    AddColliderBindingsRegistration();
    AddWheelColliderBindingsRegistration();
    AddPhysicMaterialBindingsRegistration();
    AddJointBindingsRegistration();
    AddCharacterControllerBindingsRegistration();
    AddClothBindingsRegistration();
    AddNetworkBindingsRegistration();
    AddNetworkViewBindingsRegistration();
    AddTerrainDataBindingsRegistration();
    AddTerrainRendererBindingsRegistration();
    AddParticleSystemBindingsRegistration();
}

void RegisterAOTModules()
{
    // The setting is copied, so a change made afterwards shows in IsGyroscopeInUse only after
    // another call of this function.
    s_Flags.gyroscopeInUse = Platform::GetPlatformSettings().gyroscopeInUse;
    // Without the clear a second call would leave twenty entries, the ten names twice. The player
    // is still told every name again on each call.
    s_Flags.registered.clear();
    for (const std::string& name : GetAOTModuleNames())
    {
        GetShellPlayer().registerAOTModule(name.c_str());
        s_Flags.registered.push_back(name);
    }
}

void ResetProcessEntryState()
{
    // Touches this record only: an installed console hook, the modules already handed to the
    // player and the engine's arguments stay as they are.
    s_Flags = EntryFlags();
}

int KestoMain(int argc, char** argv)
{
    // Before any thread starts: the software rasteriser's thread count, unless the user set one.
    PlatformGL::LimitRasteriserThreadsUnlessSet();
    // The player's own options first: the log file, the data folder, the frame count. A bad one
    // is reported and the player still starts with the rest.
    Platform::InstallTerminationSignals();
    // The same argc and argv go on to InitEngineProcess and ApplicationMain below, so the engine
    // looks for its own flags, such as -batchmode, in the same words.
    PlayerCommandLine options = ParsePlayerCommandLine(argc, argv);
    ApplyPlayerCommandLine(options);
    if (options.printUserFolders)
    {
        // The naming comes before the description so that the text shows this product's folders.
        // This branch ends the run with code 0 before a window, the shell layer or the engine is
        // set up.
        NameUserFoldersAfterTheProduct();
        const std::string folders = DescribeUserFolders();
        Platform::WriteConsoleText(stdout, folders.data(), folders.size());
        return 0;
    }
    // Every game its own user folders, named before the first of them is read (the crash
    // reports, the preferences, the download cache).
    SetUpUserFolders();
    // A window when a display answers, unless in batch mode (which never opens one).
    OpenDesktopDisplay(options.batchMode);
    // Goes before the next three calls, which work through GetShellServices and GetShellPlayer.
    InstallShellLayer();
    // The console hook is decided before the engine's set-up, so console text printed during that
    // set-up can already be mirrored.
    InitShellEnvironment();
    InitEngineProcess(argc, argv);
    RegisterAOTModules();
    // Prints the address of the constant, not its value, so the number can differ between runs.
    // The tests rely on the wording and on a hexadecimal address after it.
    Platform::Log("-> registered mono modules %p\n", (const void*)&kRegisteredModulesMarker);
    // ApplicationMain below is given the delegate by its name alone, so the class has to be
    // registered under that name first.
    RegisterKestoAppController();
    // A termination signal (SIGTERM, SIGINT) ends the run loop through the application's
    // termination, the engine shut down as a script's quit does, and exits as that quit does.
    const int code = Platform::ApplicationMain(argc, argv, nullptr, "KestoAppController");
    // The process is meant to end here with the run's code; the return passes on the same code
    // should this call come back.
    Platform::Exit(code);
    return code;
}
