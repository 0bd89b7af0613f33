/*
 * Appends one scripted game object to the scene's list, giving the game object and then its
 * components consecutive local IDs; when the script cannot be attached it returns before adding
 * either.
 */
#include "tools/sample-data/SampleAvatarBuilder.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "tools/sample-data/SampleScripts.h"

namespace
{
    const int32_t kFirstAvatarBuilderLocalID = 3780;
}

void AddSampleAvatarBuilder(std::vector<ObjectToWrite>& objects, MonoManager& scripting)
{
    int32_t localID = kFirstAvatarBuilderLocalID;
    Kesto::GameObject& go = CreateGameObjectWithComponents("Sample Avatar Builder", "Transform", nullptr);
    if (AddSampleScript(go, "SampleAvatarBuilder", scripting, objects, localID) == nullptr)
        return;
    objects.push_back({ &go, localID++ });
    for (int i = 0; i < go.GetComponentCount(); ++i)
        objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
}
