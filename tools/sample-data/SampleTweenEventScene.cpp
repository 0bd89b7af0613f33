/*
 * Turns a list of already made managers into a complete data folder for one small scene. It first
 * resets the level, assembly and script lists, then appends a shader, a camera, two script assets
 * and one scripted object to the same list, numbering them from a running local ID. Nothing is
 * written to the folder until the last statement, so an earlier failure returns false with no file
 * written, though the list may already have grown.
 */
#include "tools/sample-data/SampleTweenEventScene.h"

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

namespace
{
    const char* const kTweeningAssembly = "Assembly-CSharp-firstpass.dll";
    const char* const kScriptsAssembly = "KestoSampleUIScripts.dll";

    // Returns the first entry of exactly class T, or null; an object of a derived class does not
    // match, since the IDs are compared for equality.
    template<class T>
    T* Find(std::vector<ObjectToWrite>& objects)
    {
        for (const ObjectToWrite& entry : objects)
            if (entry.object != nullptr && entry.object->GetClassID() == T::GetClassIDStatic())
                return static_cast<T*>(entry.object);
        return nullptr;
    }

    // The object takes the first ID and its components the following ones: from 10, an object with
    // two components uses 10 to 12 and leaves localID at 13. Components attached after this call
    // would not be listed, so the object has to be complete by then.
    void AddGameObject(Kesto::GameObject& go, int32_t& localID, std::vector<ObjectToWrite>& objects)
    {
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }

    // A script asset the scripting manager lists, so that components can be added by class name.
    MonoScript* AddScriptAsset(MonoManager& scripting, const char* className, const char* assembly,
        std::vector<ObjectToWrite>& objects, int32_t& localID)
    {
        MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        if (script == nullptr)
            return nullptr;
        script->Reset();
        script->SetName(className);
        script->SetNames(EngineString(className), EngineString(""), EngineString(assembly));
        // The manager's set holds references of another pointer type, so the entry is built from
        // the instance ID and not from the script pointer.
        scripting.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(script->GetInstanceID()));
        objects.push_back({ script, localID++ });
        return script;
    }

    // An empty list gives a file of default contents without going through the persistent manager.
    bool Write(const std::string& folder, const char* name, const std::vector<ObjectToWrite>& objects)
    {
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

bool WriteSampleTweenEventScene(const std::string& folder, std::vector<ObjectToWrite>& mainData,
    int32_t nextLocalID)
{
    // Both managers are edited in place; they stay the entries they already were in mainData and
    // need no new IDs.
    MonoManager* scripting = Find<MonoManager>(mainData);
    BuildSettings* build = Find<BuildSettings>(mainData);
    if (scripting == nullptr || build == nullptr)
    {
        fprintf(stderr, "KestoSampleData: the tween event scene needs the scripting manager and the build settings\n");
        return false;
    }
    build->levels.clear();
    build->levels.push_back(EngineString("Assets/Scenes/TweenEvents.kesto"));

    // Index 1 is never loaded by the player.
    dynamic_array<EngineString>& assemblies = scripting->GetAssemblyNames();
    assemblies.clear();
    assemblies.push_back(EngineString("KestoEngine.dll"));
    assemblies.push_back(EngineString("KestoEditor.dll"));
    assemblies.push_back(EngineString(kTweeningAssembly));
    assemblies.push_back(EngineString(kScriptsAssembly));
    // The list is emptied before AddScriptAsset fills it; clearing it later would drop the scripts
    // this scene registers.
    scripting->GetScripts().clear();

    // The cubes' vertex colours.
    Shader* shader = MakeSampleShaderFromFile(std::string("Shaders/UI/VertexColor.shader"), "Kesto UI/Vertex Color");
    if (shader == nullptr)
        return false;
    // From nextLocalID 100, the shader takes 100, the camera object and its two components 101 to
    // 103, the script assets 104 and 105, and the scripted object with its two components 106 to
    // 108.
    mainData.push_back({ shader, nextLocalID++ });
    AddSampleShaderToMapper(shader, "Kesto UI/Vertex Color", mainData);

    Kesto::GameObject& cameraObject = CreateGameObjectWithComponents("Main Camera", "Transform", "Camera", nullptr);
    Camera* camera = static_cast<Camera*>(cameraObject.QueryComponentExactClass(Camera::GetClassIDStatic()));
    Transform* cameraTransform = static_cast<Transform*>(cameraObject.QueryComponentExactClass(Transform::GetClassIDStatic()));
    if (camera == nullptr || cameraTransform == nullptr)
        return false;
    cameraTransform->SetPosition(Vector3f(0, 0, -10));
    camera->SetClearFlags(kCameraClearSolidColor);
    camera->SetBackgroundColor(ColorRGBA(0.2f, 0.2f, 0.6f, 1.0f));
    cameraObject.SetTag(kMainCameraTag);
    AddGameObject(cameraObject, nextLocalID, mainData);

    // The tweens add their components by class name.
    if (AddScriptAsset(*scripting, "MotionTween", kTweeningAssembly, mainData, nextLocalID) == nullptr)
        return false;
    MonoScript* script = AddScriptAsset(*scripting, "SampleTweenEvents", kScriptsAssembly, mainData, nextLocalID);
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    // Both pointers are checked together before the game object exists, so neither failure leaves
    // a half-built object in mainData.
    if (script == nullptr || behaviour == nullptr)
        return false;
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Tween Events", "Transform", nullptr);
    behaviour->Reset();
    // The behaviour is created on its own and attached here, before AddGameObject walks the
    // components and gives it an ID.
    go.AddComponentInternal(behaviour);
    behaviour->SetScript(PPtr<MonoScript>(script));
    AddGameObject(go, nextLocalID, mainData);

    // Takes mainData once every scene object is in it, and has to run before mainData is written.
    std::vector<ObjectToWrite> builtin = MakeBuiltinShaders(mainData);
    // The calls run from left to right and stop at the first failure, so files written before it
    // stay in the folder.
    return Write(folder, "sharedassets0.assets", {}) && Write(folder, "mainData", mainData) &&
        WriteBuiltinResources(folder, builtin);
}
