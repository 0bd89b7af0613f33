/*
 * Appends a series of game objects, each running one class of the sample script assembly.
 * AddScriptedObject makes the script object, registers it with the scripting manager, attaches a
 * behaviour that uses it and appends them all. Local IDs come from one counter passed by
 * reference, so the order of the calls fixes them; two later groups reset it to bases of their
 * own.
 */
#include "tools/sample-data/SampleCoreBindings.h"

#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

namespace
{
    // An object takes four IDs: script, game object, Transform and behaviour. The nine objects of
    // the first group therefore use 7400 to 7435, clear of the next base.
    const int32_t kFirstCoreBindingsLocalID = 7400;
    const int32_t kFirstDeviceBindingsLocalID = 8000;
    const int32_t kFirstRenderingApiLocalID = 8050;

    // A game object with one script component running the class.
    void AddScriptedObject(const char* name, const char* className, int32_t& localID, std::vector<ObjectToWrite>& objects,
        MonoManager& scripting)
    {
        MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        // Leaves before anything is registered or appended and without moving the counter, so the
        // objects after it would take the IDs this one would have had.
        if (script == nullptr || behaviour == nullptr)
            return;
        script->Reset();
        script->SetName(className);
        script->SetNames(EngineString(className), EngineString(""), EngineString("KestoSampleScripts.dll"));
        scripting.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(script->GetInstanceID()));

        Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", nullptr);
        behaviour->Reset();
        // Attached before the components are listed below, so the behaviour is counted among them
        // and gets its ID after the Transform.
        go.AddComponentInternal(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script));

        objects.push_back({ script, localID++ });
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }
}

void AddSampleCoreBindings(std::vector<ObjectToWrite>& objects, MonoManager& scripting)
{
    int32_t localID = kFirstCoreBindingsLocalID;
    AddScriptedObject("Sample Core Bindings", "SampleCoreBindings", localID, objects, scripting);
    AddScriptedObject("Sample Light Bindings", "SampleLightBindings", localID, objects, scripting);
    AddScriptedObject("Sample Camera Bindings", "SampleCameraBindings", localID, objects, scripting);
    AddScriptedObject("Sample Media Bindings", "SampleMediaBindings", localID, objects, scripting);
    AddScriptedObject("Sample Graphics Bindings", "SampleGraphicsBindings", localID, objects, scripting);
    AddScriptedObject("Sample Runtime Batch", "SampleRuntimeBatch", localID, objects, scripting);
    AddScriptedObject("Sample Many Components Maker", "SampleManyComponents", localID, objects, scripting);
    AddScriptedObject("Sample Compute Bindings", "SampleComputeBindings", localID, objects, scripting);
    AddScriptedObject("Sample Procedural Bindings", "SampleProceduralBindings", localID, objects, scripting);
    // A fixed base keeps these IDs where they are when the first group grows, as long as that
    // group stays below 8000.
    localID = kFirstDeviceBindingsLocalID;
    AddScriptedObject("Sample Device Bindings", "SampleDeviceBindings", localID, objects, scripting);
    localID = kFirstRenderingApiLocalID;
    AddScriptedObject("Sample Rendering Api", "SampleRenderingApi", localID, objects, scripting);
}
