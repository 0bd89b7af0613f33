/*
 * Builds the UI data folders: a full scene with many sample objects, or a page with a single
 * scripted object. Both start from the same base, which resets the level, assembly and script
 * lists and adds shaders, two cameras and textures. Each then appends its own scripts and objects
 * to mainData, and finally writes three files. A running local ID is passed by reference through
 * the helpers, so the order of the calls decides the numbering. A failed step ends the build
 * before anything is written.
 */
#include "tools/sample-data/SampleUIScene.h"

#include <cstdio>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Tags.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/Shader.h"
#include "tools/data-common/BuiltinShaders.h"
#include "tools/data-common/BuiltinResources.h"
#include "tools/sample-data/SampleFonts.h"
#include "tools/sample-data/SampleShaders.h"
#include "tools/sample-data/SampleUIAtlas.h"
#include "tools/sample-data/SampleUIGlyphs.h"
#include "tools/sample-data/SampleUIEvents.h"
#include "tools/sample-data/SampleUILanguages.h"

namespace
{
    const char* const kUIKitAssembly = "Assembly-CSharp-firstpass.dll";
    const char* const kUIScriptsAssembly = "KestoSampleUIScripts.dll";
    // The shaders are numbered from here, apart from the running ID: five entries take 1200 to
    // 1204. The nextLocalID a caller passes has to stay clear of that range, and a longer table
    // widens it.
    const int32_t kFirstUIShaderLocalID = 1200;

    struct UIShader
    {
        // The path is relative to the Shaders folder, which WriteUIBase puts in front.
        const char* file;
        const char* name;
    };
    // The position in the table sets the local ID, so UI/Depth, at index 3, becomes 1203;
    // inserting an entry renumbers those after it.
    const UIShader kUIShaders[] = {
        { "UI/VertexColor.shader", "Kesto UI/Vertex Color" },
        { "UI/VertexColorAlphaClip.shader", "Kesto UI/Vertex Color (AlphaClip)" },
        { "UI/VertexColorSoftClip.shader", "Kesto UI/Vertex Color (SoftClip)" },
        { "UI/Depth.shader", "Kesto UI/Depth" },
        { "UnlitColor.shader", "Sample/Unlit Color" },
    };

    // Compares class IDs for equality, so the cast is only made on an object of exactly class T;
    // null means the list has none.
    template<class T>
    T* Find(std::vector<ObjectToWrite>& objects)
    {
        for (const ObjectToWrite& entry : objects)
            if (entry.object != nullptr && entry.object->GetClassID() == T::GetClassIDStatic())
                return static_cast<T*>(entry.object);
        return nullptr;
    }

    // Lists the object and then the components it has at this moment, so everything has to be
    // attached before the call.
    void AddGameObject(Kesto::GameObject& go, int32_t& localID, std::vector<ObjectToWrite>& objects)
    {
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }

    // Returns the component and not the object; callers reach the object through GetGameObject.
    // The result is null if the camera could not be added.
    Camera* MakeCamera(const char* name)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", "Camera", nullptr);
        if (Transform* transform = static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic())))
            transform->SetPosition(Vector3f(0, 0, -10));
        return static_cast<Camera*>(go.QueryComponentExactClass(Camera::GetClassIDStatic()));
    }

    // A script asset the scripting manager lists, so that components can be added by its class name.
    MonoScript* AddScriptAsset(MonoManager& scripting, const char* className, const char* assembly,
        std::vector<ObjectToWrite>& objects, int32_t& localID)
    {
        MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        if (script == nullptr)
            return nullptr;
        script->Reset();
        script->SetName(className);
        script->SetNames(EngineString(className), EngineString(""), EngineString(assembly));
        // Without this entry the manager would not list the script, even though the asset itself
        // is in the file.
        scripting.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(script->GetInstanceID()));
        objects.push_back({ script, localID++ });
        return script;
    }

    // A game object carrying one behaviour of the script.
    bool AddScriptObject(const char* name, MonoScript* script, std::vector<ObjectToWrite>& objects, int32_t& localID)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        // Accepts a null script so that callers can pass the result of AddScriptAsset straight in;
        // its failure then comes out here as false.
        if (script == nullptr || behaviour == nullptr)
            return false;
        Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", nullptr);
        behaviour->Reset();
        // Attaching comes before AddGameObject, which would otherwise number the object without
        // its behaviour.
        go.AddComponentInternal(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script));
        AddGameObject(go, localID, objects);
        return true;
    }

    bool Write(const std::string& folder, const char* name, const std::vector<ObjectToWrite>& objects)
    {
        // Used for sharedassets0.assets, which the UI folders write with no objects of their own.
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
}

namespace
{
    // What every UI data folder holds: the kit's assemblies, one level, the UI shaders, the main
    // and UI cameras, the atlas and glyph textures.
    MonoManager* WriteUIBase(std::vector<ObjectToWrite>& mainData, int32_t& nextLocalID)
    {
        // The managers must already be in mainData. They are changed in place, and null is
        // returned before any change if either is missing.
        MonoManager* scripting = Find<MonoManager>(mainData);
        BuildSettings* build = Find<BuildSettings>(mainData);
        if (scripting == nullptr || build == nullptr)
        {
            fprintf(stderr, "KestoSampleData: the UI scene needs the scripting manager and the build settings\n");
            return nullptr;
        }
        build->levels.clear();
        build->levels.push_back(EngineString("Assets/Scenes/UI.kesto"));
        // The sample box's mouse messages go through the main camera.
        build->usesOnMouseEvents = true;

        // Index 1 is never loaded by the player; the kit comes before the scripts that use it.
        dynamic_array<EngineString>& assemblies = scripting->GetAssemblyNames();
        assemblies.clear();
        assemblies.push_back(EngineString("KestoEngine.dll"));
        assemblies.push_back(EngineString("KestoEditor.dll"));
        assemblies.push_back(EngineString(kUIKitAssembly));
        assemblies.push_back(EngineString(kUIScriptsAssembly));
        assemblies.push_back(EngineString("KestoSampleScripts.dll"));
        // Drops the scripts registered for other scenes; it has to come before the first
        // AddScriptAsset, or this scene's own entries would be lost.
        scripting->GetScripts().clear();

        int32_t shaderLocalID = kFirstUIShaderLocalID;
        for (const UIShader& entry : kUIShaders)
        {
            Shader* shader = MakeSampleShaderFromFile(std::string("Shaders/") + entry.file, entry.name);
            if (shader == nullptr)
                return nullptr;
            mainData.push_back({ shader, shaderLocalID++ });
            // Uses the same name the shader was made with, so the mapper entry and the shader
            // agree.
            AddSampleShaderToMapper(shader, entry.name, mainData);
        }

        Camera* main = MakeCamera("Main Camera");
        Camera* ui = MakeCamera("UI Camera");
        if (main == nullptr || ui == nullptr)
            return nullptr;
        main->SetClearFlags(kCameraClearSolidColor);
        main->SetBackgroundColor(ColorRGBA(0.2f, 0.2f, 0.6f, 1.0f));
        // The two culling masks are complements, so each layer is drawn by exactly one of the
        // cameras. For a layer numbered 8, say, the UI camera's mask would be 0x100 and the main
        // camera's 0xFFFFFEFF.
        main->SetCullingMask(~(1u << kSampleUILayer));
        main->GetGameObject().SetTag(kMainCameraTag);
        // The tweens' camera fade is a GUI texture, drawn by the main camera's GUI layer.
        if (AddComponentByNameLogged(main->GetGameObject(), "GUILayer") == nullptr)
            return nullptr;
        // Runs after the GUI layer is added, so that it is numbered and written with the camera.
        AddGameObject(main->GetGameObject(), nextLocalID, mainData);
        // Only depth is cleared, which keeps the main camera's picture as the background of the
        // UI.
        ui->SetClearFlags(kCameraClearDepth);
        // Cameras draw in order of rising depth, and the UI has to come after the main camera to
        // lie on top of it.
        ui->SetDepth(1.0f);
        ui->SetOrthographic(true);
        // Two units high: the script's screen root scales its UI to 2 / 960 a pixel.
        ui->SetOrthographicSize(1.0f);
        ui->SetCullingMask(1u << kSampleUILayer);
        ui->GetGameObject().SetLayer(kSampleUILayer);
        AddGameObject(ui->GetGameObject(), nextLocalID, mainData);

        // From nextLocalID 1300, the main camera object and its three components take 1300 to
        // 1303, the UI camera object and its two 1304 to 1306, the atlas and checker 1307 and
        // 1308, and the glyphs and their table 1309 and 1310. The caller goes on from 1311.
        if (!AddSampleUIAtlas(mainData, nextLocalID) || !AddSampleUIGlyphs(mainData, nextLocalID))
            return nullptr;
        // The manager is returned so that callers can register their own scripts without searching
        // for it again.
        return scripting;
    }
}

// Takes nextLocalID by value: the base and the helpers advance this local copy, and the caller's
// counter does not move.
bool WriteSampleUIPage(const std::string& folder, std::vector<ObjectToWrite>& mainData,
    int32_t nextLocalID, const std::string& page)
{
    MonoManager* scripting = WriteUIBase(mainData, nextLocalID);
    if (scripting == nullptr)
        return false;
    // The page picks the script class by suffix, so "Scroll" gives SampleUIPageScroll. Only the
    // name is recorded here, so the class has to exist under it in the UI scripts assembly.
    const std::string className = "SampleUIPage" + page;
    if (!AddScriptObject("Sample UI Page", AddScriptAsset(*scripting, className.c_str(), kUIScriptsAssembly, mainData, nextLocalID),
            mainData, nextLocalID))
        return false;
    // Has to follow the last append, as it is given the whole of mainData, and its result goes
    // into the built-in resources file.
    std::vector<ObjectToWrite> builtin = MakeBuiltinShaders(mainData);
    // Each write runs only if the one before succeeded, so a false return can leave the earlier
    // files in the folder.
    return Write(folder, "sharedassets0.assets", {}) && Write(folder, "mainData", mainData) &&
        WriteBuiltinResources(folder, builtin);
}

// The scene's objects are appended in a fixed order, and each takes the next free IDs. Adding one
// in the middle shifts the IDs of all that follow; adding it at the end leaves the others as they
// are.
bool WriteSampleUIScene(const std::string& folder, std::vector<ObjectToWrite>& mainData,
    int32_t nextLocalID)
{
    MonoManager* scripting = WriteUIBase(mainData, nextLocalID);
    if (scripting == nullptr)
        return false;

    // The main script goes through the same steps as AddScriptAsset and AddScriptObject, but
    // creates script and behaviour together, so that a failure of either leaves mainData without
    // the script.
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (script == nullptr || behaviour == nullptr)
        return false;
    script->Reset();
    script->SetName("SampleUIFrame");
    script->SetNames(EngineString("SampleUIFrame"), EngineString(""), EngineString(kUIScriptsAssembly));
    scripting->GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(script->GetInstanceID()));
    // The script asset is listed before the object that refers to it, the same order the helpers
    // below produce.
    mainData.push_back({ script, nextLocalID++ });
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample UI", "Transform", nullptr);
    behaviour->Reset();
    go.AddComponentInternal(behaviour);
    behaviour->SetScript(PPtr<MonoScript>(script));
    AddGameObject(go, nextLocalID, mainData);
    // This call and the next advance nextLocalID themselves, so the scripts below continue after
    // their last ID.
    if (!AddSampleUILanguages(*scripting, kUIScriptsAssembly, mainData, nextLocalID))
        return false;
    if (!AddSampleUIEventObjects(*scripting, mainData, nextLocalID))
        return false;

    // The tweening library adds its components by class name; the sample's tweens use it.
    if (AddScriptAsset(*scripting, "MotionTween", kUIKitAssembly, mainData, nextLocalID) == nullptr ||
        !AddScriptObject("Sample Tweens", AddScriptAsset(*scripting, "SampleTweens", kUIScriptsAssembly, mainData, nextLocalID),
            mainData, nextLocalID))
        return false;
    // The kit's controls: a button, an animation trigger and a radio pair of toggles.
    if (!AddScriptObject("Sample UI Controls", AddScriptAsset(*scripting, "SampleUIControls", kUIScriptsAssembly, mainData, nextLocalID),
            mainData, nextLocalID))
        return false;
    // The kit's tweens, spring, anchor, stretch and frame animation on widgets of their own.
    if (!AddScriptObject("Sample UI Tweens", AddScriptAsset(*scripting, "SampleUITweens", kUIScriptsAssembly, mainData, nextLocalID),
            mainData, nextLocalID))
        return false;

    // Labels of a bitmap font and of the built-in font, a message log and a kept text entry.
    if (!AddScriptObject("Sample UI Labels", AddScriptAsset(*scripting, "SampleUILabels", kUIScriptsAssembly, mainData, nextLocalID),
            mainData, nextLocalID))
        return false;

    // The kit's choice controls: a stepped slider with a tint and a language list.
    if (!AddScriptObject("Sample UI Choices", AddScriptAsset(*scripting, "SampleUIChoices", kUIScriptsAssembly, mainData, nextLocalID),
            mainData, nextLocalID))
        return false;

    // The inner call runs first, as its result is an argument. From 1400, the script asset takes
    // 1400, the game object 1401 and its Transform and behaviour 1402 and 1403, so the next pair
    // starts at 1404.
    if (!AddScriptObject("Sample Tween Families",
            AddScriptAsset(*scripting, "SampleTweenFamilies", kUIScriptsAssembly, mainData, nextLocalID), mainData, nextLocalID))
        return false;

    // The kit's scroll area over a grid, with its bar and a snap to the nearest item.
    if (!AddScriptObject("Sample UI Scroll", AddScriptAsset(*scripting, "SampleUIScroll", kUIScriptsAssembly, mainData, nextLocalID),
            mainData, nextLocalID))
        return false;

    // Every object of the scene is in mainData by now; anything appended after this line would not
    // be seen by MakeBuiltinShaders.
    std::vector<ObjectToWrite> builtin = MakeBuiltinShaders(mainData);
    return Write(folder, "sharedassets0.assets", {}) && Write(folder, "mainData", mainData) &&
        WriteBuiltinResources(folder, builtin);
}
