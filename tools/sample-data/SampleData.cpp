// Writes the sample data folder the player runs on: "mainData" (the global managers at local
// IDs 1 to 17 and the first scene, whose "Sample Probe" object runs the SampleProbe script of
// KestoSampleScripts.dll), "level0" (a second scene) and the shared-assets files of both.
// Options write the broken variants the start-up tests use.
//
//   KestoSampleData FOLDER [-wrongclass LOCALID] [-duplicate LOCALID] [-omit LOCALID] [-corruptlevel] [-targetglesgraphics N] [-guisample]
//                   [-appvariant CLASS] [-uiscene] [-uipage PAGE] [-crafted] [-tweeneventscene]
//
// With -uiscene it writes the UI sample scene instead (SampleUIScene.h), with -uipage one page of
// it, with -crafted the crafted data folder (SampleCrafted.h), with -tweeneventscene the tween
// event sample (SampleTweenEventScene.h).

#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>
#include "External/shaderlang/Library/ShaderLangGlobals.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "tools/data-common/BuilderGfxDevice.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/CullingClasses.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OverlayClasses.h"
#include "Runtime/Camera/LightingClasses.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptSetup.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"
#include "tools/sample-data/SampleNetwork.h"
#include "Runtime/Serialize/EngineVersion.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Shaders/ComputeShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "tools/sample-data/SampleCameras.h"
#include "Runtime/LegacyParticles/LegacyParticlesInstall.h"
#include "tools/sample-data/SampleLights.h"
#include "tools/sample-data/SampleOverlays.h"
#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Filters/RendererClasses.h"
#include "tools/sample-data/SampleSceneObjects.h"
#include "tools/sample-data/SampleNavigation.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "tools/sample-data/SampleMeshes.h"
#include "tools/sample-data/SampleCompressedMesh.h"
#include "tools/sample-data/SampleTextures.h"
#include "tools/sample-data/SampleShaders.h"
#include "tools/sample-data/SampleSkinning.h"
#include "tools/sample-data/SampleMaterials.h"
#include "tools/sample-data/SampleProceduralPackage.h"
#include "tools/sample-data/SampleLighting.h"
#include "tools/sample-data/SampleLitCube.h"
#include "tools/sample-data/SampleProcedural.h"
#include "tools/sample-data/SampleOcclusion.h"
#include "Runtime/Shaders/Substance/SubstanceInstall.h"
#include "tools/sample-data/SampleAudio.h"
#include "tools/sample-data/SampleAudioFeatures.h"
#include "tools/sample-data/SampleLegacyParticles.h"
#include "tools/sample-data/SamplePhysics.h"
#include "tools/sample-data/SampleCoreBindings.h"
#include "tools/sample-data/SampleResources.h"
#include "tools/sample-data/SampleDownloads.h"
#include "tools/sample-data/SampleAnimation.h"
#include "tools/sample-data/SampleAnimatorController.h"
#include "tools/sample-data/SampleAvatarBuilder.h"
#include "tools/sample-data/SampleAnimators.h"
#include "tools/sample-data/SampleAvatars.h"
#include "Runtime/Animation/AnimationClasses.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "tools/data-common/BuilderEngine.h"
#include "tools/data-common/BuiltinShaders.h"
#include "Runtime/Audio/AudioClasses.h"
#include "tools/data-common/BuiltinResources.h"
#include "tools/sample-data/SampleFonts.h"
#include "tools/sample-data/SampleParticles.h"
#include "Runtime/ParticleSystem/ParticleSystemInstall.h"
#include "tools/sample-data/SampleTerrain.h"
#include "tools/sample-data/SampleTweenEventScene.h"
#include "tools/sample-data/SampleUIScene.h"
#include "tools/sample-data/SampleCrafted.h"
#include "tools/sample-data/SampleParticleBindings.h"
#include "tools/sample-data/SampleSceneApi.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Filters/Misc/Font.h"
#include "Runtime/Filters/Misc/TextMesh.h"

namespace
{
    // The defaults stand for "not asked for". Manager local IDs begin at 1, so 0 matches no slot,
    // while the graphics API needs -1 because 0 is a value it can really be given.
    struct Options
    {
        std::string folder;
        int wrongClassLocalID = 0;  // that local ID holds a manager of another slot's class
        int duplicateLocalID = 0;   // a second manager of that local ID's class is added
        // A set, because -omit may be given several times and the numbers add up. For the other
        // options with a value, the last one given wins.
        std::set<int> omitted;      // local IDs left without a manager
        bool corruptLevel = false;  // "level0" is cut short
        int targetGlesGraphics = -1; // the player settings' graphics API, when given
        std::string appVariant;     // a sample script class run by one more scene object
        bool uiScene = false;       // the UI sample scene instead of the main one
        std::string uiPage;         // a page of the UI sample (SampleUIPage<Page>) instead
        bool crafted = false;       // the crafted data folder instead of the main scene
        bool tweenEventScene = false;  // the tween event sample instead of the main one
        bool guiSample = false;     // the GUI folder: one camera and the GUI sample script
    };

    // Returns false for a missing folder, an unknown option or an option without its value, and
    // main then prints the usage and exits with 2. Nothing has been written by then.
    bool ParseOptions(int argc, char** argv, Options& options)
    {
        if (argc < 2)
            return false;
        // The folder is taken by position, so the options start at index 2.
        options.folder = argv[1];
        for (int i = 2; i < argc; ++i)
        {
            std::string arg = argv[i];
            // An option that needs a value but stands last matches none of the branches and falls
            // through to the final else. With "KestoSampleData out -omit", argc is 3 and i is 2,
            // so 3 < 3 is false and parsing fails.
            bool hasValue = i + 1 < argc;
            if (arg == "-wrongclass" && hasValue)
                options.wrongClassLocalID = atoi(argv[++i]);
            else if (arg == "-duplicate" && hasValue)
                options.duplicateLocalID = atoi(argv[++i]);
            else if (arg == "-omit" && hasValue)
                options.omitted.insert(atoi(argv[++i]));
            else if (arg == "-targetglesgraphics" && hasValue)
                options.targetGlesGraphics = atoi(argv[++i]);
            else if (arg == "-appvariant" && hasValue)
                options.appVariant = argv[++i];
            else if (arg == "-corruptlevel")
                options.corruptLevel = true;
            else if (arg == "-crafted")
                options.crafted = true;
            else if (arg == "-uiscene")
                options.uiScene = true;
            else if (arg == "-uipage" && hasValue)
                options.uiPage = argv[++i];
            else if (arg == "-tweeneventscene")
                options.tweenEventScene = true;
            else if (arg == "-guisample")
                options.guiSample = true;
            else
                return false;
        }
        return true;
    }

    // Each sample a product of its own, and so its own user folders; the engine sample's name
    // is its window's title.
    const char* ProductName(const Options& options, std::string& storage)
    {
        // The first test that holds decides the name, so the order matters when options are
        // combined. A GUI folder that also names an app variant keeps the GUI sample's name.
        if (options.guiSample)
            return "Kesto GUI Sample";
        if (options.tweenEventScene)
            return "Kesto Tween Events Sample";
        // The joined name lives in the caller's storage, not in a local string, because the
        // returned pointer has to outlast this call. It holds as long as storage is neither
        // changed nor destroyed. The fixed names are literals and leave storage untouched.
        if (!options.uiPage.empty())
            return (storage = "Kesto UI Sample " + options.uiPage + " Page").c_str();
        if (options.uiScene)
            return "Kesto UI Sample";
        if (options.crafted)
            return "Kesto Crafted Sample";
        if (!options.appVariant.empty())
            return (storage = "Kesto Sample " + options.appVariant).c_str();
        // Only an explicit 0 gets this name; the default of -1 goes on to the plain one.
        if (options.targetGlesGraphics == 0)
            return "Kesto Sample GLES 1.1";
        return "Kesto Sample";
    }

    Kesto::GameObject& MakeSceneObject(const char* name)
    {
        // The component names are a variable argument list, and the nullptr marks its end.
        return CreateGameObjectWithComponents(name, "Transform", nullptr);
    }

    // Both the scripts made below and the scripting manager's assembly list in main use this one
    // constant, so the name in a script and the name in the list cannot drift apart.
    const char* const kSampleScriptsAssembly = "KestoSampleScripts.dll";

    // The sample shader asset; its text is parsed when the player loads it.
    Shader* MakeSampleShader()
    {
        // The text is looked up by path among the sample shaders. If it is not found, the result
        // is null and main leaves the shader out of its object list.
        const BuiltinShaderText* text = FindSampleShaderText("Shaders/TransparentTint.shader");
        if (text == nullptr)
            return nullptr;
        Shader* shader = static_cast<Shader*>(Object::CreateByClassID(Shader::GetClassIDStatic(), 0, kMemShader, kRegisterNow));
        if (shader == nullptr)
            return nullptr;
        shader->Reset();
        shader->SetName("Sample/Transparent Tint");
        // The length is passed along with the pointer, so the string's end does not depend on a
        // terminating zero in the text.
        shader->SetScriptUnchecked(EngineString(text->text, text->length));
        return shader;
    }

    // The class name serves both as the object's name and as the class to run. The result can be
    // null, and main checks each script before it registers it or adds it to a file.
    MonoScript* MakeSampleScript(const char* className = "SampleProbe")
    {
        MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        if (script == nullptr)
            return nullptr;
        script->Reset();
        script->SetName(className);
        script->SetNames(EngineString(className), EngineString(""), EngineString(kSampleScriptsAssembly));
        return script;
    }

    // A game object whose script component runs the script.
    Kesto::GameObject& MakeScriptedObject(const char* name, MonoScript& script)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", nullptr);
        // Script components are added by script, not by class name.
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        // Without a behaviour the object is still returned, with its transform alone, so callers
        // always get an object they can add to a file.
        if (behaviour == nullptr)
            return go;
        behaviour->Reset();
        go.AddComponentInternal(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(&script));
        return go;
    }

    // Gives the object the next local ID and its components the ones after it, and moves the
    // caller's counter on. An object with only a transform, met at 105, takes 105 and 106 and
    // leaves 107. Components have to be on the object before this call, because later ones would
    // get no entry in the file. The list holds bare pointers, so the objects must live until the
    // file is written.
    void AddGameObject(Kesto::GameObject& go, int32_t& nextLocalID, std::vector<ObjectToWrite>& objects)
    {
        objects.push_back({ &go, nextLocalID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), nextLocalID++ });
    }

    // Two objects under one local ID would make one of them vanish from the file.
    bool HasUniqueLocalIDs(const char* name, const std::vector<ObjectToWrite>& objects)
    {
        // Remembers the first object seen under each local ID. IDs are compared within one list
        // only, since each file numbers its objects on its own.
        std::map<int64_t, const Object*> seen;
        for (const ObjectToWrite& entry : objects)
        {
            auto inserted = seen.emplace(entry.localID, entry.object);
            // emplace does not replace an existing entry, so inserted.first points at the earlier
            // object when the ID is taken. The same object listed twice under the same ID is let
            // through; only two different objects are an error.
            if (!inserted.second && inserted.first->second != entry.object)
            {
                fprintf(stderr, "KestoSampleData: %s gives local ID %lld to two objects\n", name, (long long)entry.localID);
                return false;
            }
        }
        return true;
    }

    // Builds the whole file in memory first, so that the cut variant can be made from a complete
    // file. A clash of local IDs stops it before anything reaches the disk.
    bool WriteFile(const std::string& folder, const char* name, const std::vector<ObjectToWrite>& objects, bool cut)
    {
        if (!HasUniqueLocalIDs(name, objects))
            return false;
        SerializedFileContents file = MakeSerializedFileOfObjects(GetPersistentManager(), name, objects);
        std::vector<uint8_t> bytes = BuildSerializedFileBytes(file);
        // Keeps the first half of the bytes, rounded down: 1001 bytes become 500. The beginning
        // stays as it was and the file simply ends too early.
        if (cut)
            bytes.resize(bytes.size() / 2);
        std::string path = folder + "/" + name;
        if (!WriteByteVectorToFile(path, bytes))
        {
            fprintf(stderr, "KestoSampleData: cannot write %s\n", path.c_str());
            return false;
        }
        return true;
    }

    // Callers that pass no objects still get a file, as with sharedassets1.assets, where the
    // second scene has nothing to share.
    bool WriteSharedAssets(const std::string& folder, const char* name, const std::vector<ObjectToWrite>& objects = {})
    {
        if (!HasUniqueLocalIDs(name, objects))
            return false;
        // An empty list takes default contents instead of going through the persistent manager, so
        // the file is written without objects.
        SerializedFileContents file = objects.empty() ? SerializedFileContents()
                                                  : MakeSerializedFileOfObjects(GetPersistentManager(), name, objects);
        std::string path = folder + "/" + name;
        if (!WriteSerializedFile(path, file))
        {
            fprintf(stderr, "KestoSampleData: cannot write %s\n", path.c_str());
            return false;
        }
        return true;
    }

    // The GUI folder: a camera with a plain background and the GUI sample script, which draws its
    // controls on the built-in skin and a cube through Graphics.DrawMesh with "Sample/Unlit Texture".
    bool WriteGUISample(const std::string& folder, MonoScript& script, int32_t nextLocalID, std::vector<ObjectToWrite>& mainData)
    {
        // The counter comes in by value here, so main's own copy does not move. That is enough
        // because main exits right after this call.
        Kesto::GameObject& cameraObject = CreateGameObjectWithComponents("GUI Camera", "Transform", "Camera", nullptr);
        // Both components are looked up by exact class and tested for null, so a camera object
        // that lacks one is left with its defaults for that part.
        if (Transform* transform = static_cast<Transform*>(cameraObject.QueryComponentExactClass(Transform::GetClassIDStatic())))
            transform->SetPosition(Vector3f(0, 0, -10));
        if (Camera* camera = static_cast<Camera*>(cameraObject.QueryComponentExactClass(Camera::GetClassIDStatic())))
        {
            camera->SetClearFlags(kCameraClearSolidColor);
            camera->SetBackgroundColor(ColorRGBA(0.3f, 0.3f, 0.35f, 1.0f));
            // The tag is set only when the camera component is there, so an object without a
            // camera never carries the main camera's tag.
            cameraObject.SetTag(kMainCameraTag);
        }
        AddGameObject(cameraObject, nextLocalID, mainData);
        Shader* unlit = MakeSampleShaderFromFile(std::string("Shaders/UnlitTexture.shader"), "Sample/Unlit Texture");
        // The sample draws its cube with this shader, so a missing one ends the run with exit code
        // 1 instead of giving a folder without it.
        if (unlit == nullptr)
            return false;
        mainData.push_back({ unlit, nextLocalID++ });
        AddSampleShaderToMapper(unlit, "Sample/Unlit Texture", mainData);
        // The script goes into the same file as the object that runs it, under a local ID of its
        // own. The object's behaviour refers to it, so the two entries belong together.
        mainData.push_back({ &script, nextLocalID++ });
        AddGameObject(MakeScriptedObject("Sample GUI", script), nextLocalID, mainData);
        if (!WriteBuiltinResources(folder, MakeBuiltinShaders(mainData)))
            return false;
        // The build settings list two scenes, so this folder also needs a second one, however
        // small. It is a file of its own and counts its local IDs from 1 again.
        std::vector<ObjectToWrite> level;
        int32_t levelLocalID = 1;
        AddGameObject(MakeSceneObject("Second Scene Object"), levelLocalID, level);
        // The shared assets come before the scene, in the same order as in main. The && chain
        // stops at the first file that fails, and the files after it are not written.
        const bool ok = WriteSharedAssets(folder, "sharedassets0.assets") && WriteFile(folder, "mainData", mainData, false)
            && WriteFile(folder, "level0", level, false) && WriteSharedAssets(folder, "sharedassets1.assets");
        if (ok)
        {
            printf("KestoSampleData: wrote %s\n", folder.c_str());
            // main ends the process with _Exit, which need not write out buffered output, so the
            // line is flushed here.
            fflush(stdout);
        }
        return ok;
    }
}

// Runs in a fixed order: options, folder, engine, global managers, scene managers, then either one
// of the special samples or the full main scene. The exit code is 2 for a wrong command line, 1
// for a failure while making or writing the data, and 0 after all files are written.
int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        fprintf(stderr, "usage: KestoSampleData FOLDER [-wrongclass LOCALID] [-duplicate LOCALID] [-omit LOCALID] [-corruptlevel] [-targetglesgraphics N] [-appvariant CLASS] [-uiscene] [-uipage PAGE] [-guisample] [-crafted] [-tweeneventscene]\n");
        return 2;
    }
    // Done before the engine starts, so a folder that cannot be made ends the run early. The
    // writers below put their files straight into it.
    if (!CreateDirectoryRecursive(EngineString(options.folder.c_str())))
    {
        fprintf(stderr, "KestoSampleData: cannot create %s\n", options.folder.c_str());
        return 1;
    }

    // The engine as the data tool runs it; the built-in shaders parse against its device.
    StartBuilderEngine();

    // The global managers at local IDs 1 to 17 (slot i at i + 1); the scripting manager lists
    // the engine assembly.
    std::vector<ObjectToWrite> mainData;
    // The table gives the class ID for each manager slot. The global managers come first, up to
    // kGlobalManagerCount, and the scene's own managers follow up to kManagerCount.
    const ManagerContext& context = GetManagerContext();
    // The scripts are made before the managers because the scripting manager lists them by
    // instance ID, which they have only once they exist. They join a file's object list much
    // later, next to the objects that run them.
    MonoScript* probe = MakeSampleScript();
    MonoScript* network = MakeSampleScript("SampleNetwork");
    MonoScript* networkSpawn = MakeSampleScript("SampleNetworkSpawn");
    // Being non-null also serves as the switch for the GUI folder further down.
    MonoScript* gui = options.guiSample ? MakeSampleScript("SampleGUI") : nullptr;
    // Kept for the network views near the end. It stays null when that slot is omitted or holds
    // another class, and the views are then left out.
    NetworkManager* networkManager = nullptr;
    for (int slot = 0; slot < kGlobalManagerCount; ++slot)
    {
        // An omitted manager leaves a gap and the others keep their IDs. With -omit 3, slot 2 is
        // skipped and slot 3 still gets local ID 4.
        const int localID = slot + 1;
        if (options.omitted.count(localID))
            continue;
        int classID = context.m_ManagerClassIDs[slot];
        // The time manager's class stands in for the right one. Naming the time manager's own
        // local ID therefore changes nothing.
        if (localID == options.wrongClassLocalID)
            classID = context.m_ManagerClassIDs[kTimeManager];
        Object* manager = MakeManager(classID);
        if (manager == nullptr)
            continue;
        // The slot alone does not prove the type, because -wrongclass may have put a time manager
        // here. The class check is what makes the cast below valid, and the blocks for the other
        // slots do the same.
        if (slot == kBuildSettings && classID == BuildSettings::GetClassIDStatic())
        {
            BuildSettings& build = *static_cast<BuildSettings*>(manager);
            // The order of the two entries matters: the first stands for the scene in mainData,
            // the second for the one in level0.
            build.levels.push_back(EngineString("Assets/Scenes/Main.kesto"));
            build.levels.push_back(EngineString("Assets/Scenes/Second.kesto"));
            build.m_Version = GetEngineReleaseString();
            // The sample box and GUI texture log their mouse messages.
            build.usesOnMouseEvents = true;
        }
        if (slot == kMonoManager && classID == MonoManager::GetClassIDStatic())
        {
            // Index 1 is never loaded by the player; the scene script's assembly comes after it.
            MonoManager& scripting = *static_cast<MonoManager*>(manager);
            scripting.GetAssemblyNames().push_back(EngineString("KestoEngine.dll"));
            scripting.GetAssemblyNames().push_back(EngineString("KestoEditor.dll"));
            scripting.GetAssemblyNames().push_back(EngineString(kSampleScriptsAssembly));
            // Each script is registered by its instance ID, and one that could not be made is left
            // out of the list.
            if (probe != nullptr)
                scripting.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(probe->GetInstanceID()));
            if (network != nullptr)
                scripting.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(network->GetInstanceID()));
            if (networkSpawn != nullptr)
                scripting.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(networkSpawn->GetInstanceID()));
            if (gui != nullptr)
                scripting.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(gui->GetInstanceID()));
        }
        if (slot == kPlayerSettings && classID == PlayerSettings::GetClassIDStatic())
        {
            // Auto-rotation within all four orientations: the device's turns reach the scripts.
            PlayerSettings& player = *static_cast<PlayerSettings*>(manager);
            // The desktop window's title and the user folders' name.
            std::string name;
            // The pointer may lead into name, so name has to stay alive until this assignment is
            // done. That is why it is declared here and not inside ProductName.
            player.productName = ProductName(options, name);
            player.defaultScreenOrientation = 4;
            player.allowedAutorotateToPortrait = true;
            player.allowedAutorotateToPortraitUpsideDown = true;
            player.allowedAutorotateToLandscapeRight = true;
            player.allowedAutorotateToLandscapeLeft = true;
            // The default of -1 leaves the player settings' own value in place, while 0 is passed
            // on as a real choice.
            if (options.targetGlesGraphics >= 0)
                player.targetGlesGraphics = options.targetGlesGraphics;
        }
        if (slot == kNetworkManager && classID == NetworkManager::GetClassIDStatic())
            networkManager = static_cast<NetworkManager*>(manager);
        mainData.push_back({ manager, localID });
    }
    // Starts well above the global managers' IDs, so nothing numbered from this counter can meet 1
    // to 17.
    int32_t nextLocalID = 100;
    // The range check keeps the index inside the global part of the table: local ID 5 reads slot
    // 4, and 0, the default, would read slot -1. The extra manager takes local ID 100, and the
    // scene managers then start at 101 instead of 100.
    if (options.duplicateLocalID >= 1 && options.duplicateLocalID <= kGlobalManagerCount)
        if (Object* extra = MakeManager(context.m_ManagerClassIDs[options.duplicateLocalID - 1]))
            mainData.push_back({ extra, nextLocalID++ });

    // The first scene: its scene managers and two objects.
    for (int slot = kGlobalManagerCount; slot < kManagerCount; ++slot)
        if (Object* manager = MakeManager(context.m_ManagerClassIDs[slot]))
            mainData.push_back({ manager, nextLocalID++ });
    // From here on the special samples branch off. Each gets the managers gathered so far and the
    // next free local ID, writes its own files and ends the process, so at most one of them runs
    // and the first one tested wins.
    if (options.uiScene)
    {
        if (!WriteSampleUIScene(options.folder, mainData, nextLocalID))
            return 1;
        printf("KestoSampleData: wrote %s\n", options.folder.c_str());
        fflush(stdout);
        // Ends the process at once, without destructors or exit handlers, which is why the output
        // is flushed just before. The other branches end the same way.
        _Exit(0);
    }
    if (!options.uiPage.empty())
    {
        if (!WriteSampleUIPage(options.folder, mainData, nextLocalID, options.uiPage))
            return 1;
        printf("KestoSampleData: wrote %s\n", options.folder.c_str());
        fflush(stdout);
        _Exit(0);
    }
    // The crafted scene builds on the same managers as the ordinary one, so what sets it apart is
    // the data its own writer adds.
    if (options.crafted)
    {
        if (!WriteSampleCraftedScene(options.folder, mainData, nextLocalID))
            return 1;
        printf("KestoSampleData: wrote %s\n", options.folder.c_str());
        fflush(stdout);
        _Exit(0);
    }
    if (options.tweenEventScene)
    {
        if (!WriteSampleTweenEventScene(options.folder, mainData, nextLocalID))
            return 1;
        printf("KestoSampleData: wrote %s\n", options.folder.c_str());
        fflush(stdout);
        _Exit(0);
    }
    // WriteGUISample prints its own success line, so only its result has to become the exit code.
    if (gui != nullptr)
        _Exit(WriteGUISample(options.folder, *gui, nextLocalID, mainData) ? 0 : 1);
    AddGameObject(MakeSceneObject("Sample Object"), nextLocalID, mainData);
    Shader* tint = MakeSampleShader();
    // The counter moves only when the shader was made, so a missing one leaves no hole in the
    // numbering.
    if (tint != nullptr)
        mainData.push_back({ tint, nextLocalID++ });
    AddSampleShaders({ tint }, mainData);
    // The first scene's shared assets, placed before the scene that refers to them.
    std::vector<ObjectToWrite> sharedAssets;
    // The helpers from here on are not handed nextLocalID, so their local IDs do not come from
    // this counter. A clash between the two would be reported by HasUniqueLocalIDs when the file
    // is written, and that file would not be made.
    AddSampleTextures(sharedAssets);
    AddSampleMeshes(mainData, sharedAssets);
    AddSampleCompressedMesh(mainData);
    AddSampleMaterials(mainData, sharedAssets);
    AddSampleLights(mainData);
    AddSampleCameras(mainData);
    AddSampleSceneObjects(mainData);
    AddSampleLitCube(sharedAssets, mainData);
    AddSampleLighting(mainData);
    AddSampleProcedural(mainData);
    AddSampleOcclusion(mainData);
    AddSampleResources(mainData);
    AddSampleSkinning(mainData);
    // Looked up in the finished list instead of being remembered from the loop above. It stays
    // null when -omit or -wrongclass took the scripting manager away, and the samples that need
    // scripts are then skipped while the rest of the scene is still written.
    MonoManager* scripting = nullptr;
    for (const ObjectToWrite& entry : mainData)
        if (entry.object != nullptr && entry.object->GetClassID() == MonoManager::GetClassIDStatic())
            scripting = static_cast<MonoManager*>(entry.object);
    // Takes the pointer as it is, null included. The other script samples take a reference, which
    // is why they sit behind a null check.
    AddSampleTerrain(mainData, scripting);
    if (scripting != nullptr)
    {
        AddSamplePhysics(mainData, *scripting);
        AddSamplePhysicsBindings(mainData, *scripting);
    }
    if (scripting != nullptr)
        AddSampleNavigation(mainData, *scripting);
    if (scripting != nullptr)
        AddSampleCoreBindings(mainData, *scripting);
    if (scripting != nullptr)
    {
        AddSampleAnimation(mainData, *scripting);
        AddSampleAnimationBindings(mainData, *scripting);
        AddSampleAvatars(mainData);
        AddSampleAvatarBuilder(mainData, *scripting);
        AddSampleAnimatorController(mainData);
        AddSampleAnimators(mainData, *scripting);
    }
    // Besides adding objects, this call writes files of its own into the folder, so it can fail
    // and end the run. The app variant's object is made in it too, so without a scripting manager
    // there is no variant.
    if (scripting != nullptr && !AddSampleDownloads(options.folder, options.appVariant, mainData, *scripting))
        return 1;
    // MakeBuiltinShaders is handed the object list as it stands at this point. Moving this call up
    // or down changes which objects are in that list.
    if (!WriteBuiltinResources(options.folder, MakeBuiltinShaders(mainData)))
        return 1;
    AddSampleText(mainData);
    AddSampleAudio(mainData);
    if (scripting != nullptr)
        AddSampleAudioBindings(mainData, *scripting);
    if (scripting != nullptr)
        AddSampleAudioFeatures(mainData, *scripting);
    AddSampleParticles(mainData);
    if (scripting != nullptr)
        AddSampleParticleBindings(mainData, *scripting);
    if (scripting != nullptr)
        AddSampleSceneApi(mainData, *scripting);
    if (scripting != nullptr)
        AddSampleLegacyRain(mainData, *scripting);
    if (scripting != nullptr)
        AddSampleOverlays(sharedAssets, *scripting, mainData);
    if (probe != nullptr)
    {
        mainData.push_back({ probe, nextLocalID++ });
        AddGameObject(MakeScriptedObject("Sample Probe", *probe), nextLocalID, mainData);
    }
    // Logs the network messages; nothing connects unless a server or a client is started.
    if (network != nullptr)
    {
        // The script's entry does not depend on the spawn script: without that one the object is
        // still written, only without its network views.
        mainData.push_back({ network, nextLocalID++ });
        Kesto::GameObject& networkObject = MakeScriptedObject("Sample Network", *network);
        if (networkSpawn != nullptr && networkManager != nullptr)
        {
            // This local ID counts within the shared assets, not within mainData, so it is a fixed
            // number and leaves nextLocalID alone.
            sharedAssets.push_back({ networkSpawn, 2900 });
            // Comes before networkObject is added to mainData, so that components put on it here
            // still get entries of their own.
            AddSampleNetworkViews(networkObject, MakeScriptedObject("Sample Network Prefab", *networkSpawn), *networkManager, sharedAssets);
        }
        AddGameObject(networkObject, nextLocalID, mainData);
    }

    // The second scene holds one object and no managers. Its object takes local ID 1 and the
    // transform 2, which does not clash with mainData because it is another file.
    std::vector<ObjectToWrite> level;
    int32_t levelLocalID = 1;
    AddGameObject(MakeSceneObject("Second Scene Object"), levelLocalID, level);

    // The shared assets first: the scene's references to them become external ones.
    bool ok = WriteSharedAssets(options.folder, "sharedassets0.assets", sharedAssets) &&
        WriteFile(options.folder, "mainData", mainData, false) &&
        WriteFile(options.folder, "level0", level, options.corruptLevel) &&
        WriteSharedAssets(options.folder, "sharedassets1.assets") &&
        WriteSampleProceduralPackage(options.folder);
    // The file that failed has already been named on stderr by WriteFile or WriteSharedAssets, and
    // files written before it stay in the folder.
    if (!ok)
        return 1;
    printf("KestoSampleData: wrote %s\n", options.folder.c_str());
    fflush(stdout);
    // Skips the engine's teardown: nothing of this process is kept.
    _Exit(0);
}
