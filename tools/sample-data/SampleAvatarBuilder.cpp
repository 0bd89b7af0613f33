#include "tools/sample-data/SampleAvatarBuilder.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

namespace
{
    const int32_t kFirstAvatarBuilderLocalID = 3780;
}

void AddSampleAvatarBuilder(std::vector<TestObjectToWrite>& objects, MonoManager& scripting)
{
    int32_t localID = kFirstAvatarBuilderLocalID;
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    if (script == nullptr)
        return;
    script->Reset();
    script->SetName("SampleAvatarBuilder");
    script->SetNames(EngineString("SampleAvatarBuilder"), EngineString(""), EngineString("KestoSampleScripts.dll"));
    objects.push_back({ script, localID++ });
    scripting.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(script->GetInstanceID()));
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Avatar Builder", "Transform", nullptr);
    MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (behaviour != nullptr)
    {
        behaviour->Reset();
        go.AddComponentInternal(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script));
    }
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}
