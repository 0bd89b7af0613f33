/*
 * Attaches script components to game objects. Both public functions go through one helper,
 * differing just in the namespace and assembly they give it. The helper creates a script object
 * and a behaviour, links them, lists the script with the scripting manager and queues it for
 * writing under the caller's next local ID. The behaviour is returned unqueued.
 */
#include "tools/sample-data/SampleScripts.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

namespace
{
    MonoBehaviour* AddScript(Kesto::GameObject& go, const char* className, const char* nameSpace, const char* assembly,
        MonoManager& scripting, std::vector<ObjectToWrite>& objects, int32_t& localID)
    {
        MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
            Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        // Giving up here leaves the game object, the object list and localID as they were.
        if (script == nullptr || behaviour == nullptr)
            return nullptr;
        script->Reset();
        script->SetName(className);
        script->SetNames(EngineString(className), EngineString(nameSpace), EngineString(assembly));
        behaviour->Reset();
        go.AddComponentInternal(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script));
        // One call uses one ID: entered with 6415, the script gets 6415 and the caller's counter
        // then holds 6416.
        objects.push_back({ script, localID++ });
        scripting.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(script->GetInstanceID()));
        return behaviour;
    }
}

MonoBehaviour* AddSampleScript(Kesto::GameObject& go, const char* className, MonoManager& scripting,
    std::vector<ObjectToWrite>& objects, int32_t& localID)
{
    return AddScript(go, className, "", "KestoSampleScripts.dll", scripting, objects, localID);
}

MonoBehaviour* AddEngineScript(Kesto::GameObject& go, const char* className, MonoManager& scripting,
    std::vector<ObjectToWrite>& objects, int32_t& localID)
{
    return AddScript(go, className, "KestoEngine", "KestoEngine.dll", scripting, objects, localID);
}
