#include "tools/sample-data/SampleCoreBindings.h"

#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

namespace
{
    const int32_t kFirstCoreBindingsLocalID = 7400;
}

void AddSampleCoreBindings(std::vector<TestObjectToWrite>& objects, MonoManager& scripting)
{
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (script == nullptr || behaviour == nullptr)
        return;
    script->Reset();
    script->SetName("SampleCoreBindings");
    script->SetNames(EngineString("SampleCoreBindings"), EngineString(""), EngineString("KestoSampleScripts.dll"));
    scripting.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(script->GetInstanceID()));

    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Core Bindings", "Transform", nullptr);
    behaviour->Reset();
    go.AddComponentInternal(behaviour);
    behaviour->SetScript(PPtr<MonoScript>(script));

    int32_t localID = kFirstCoreBindingsLocalID;
    objects.push_back({ script, localID++ });
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}
