/*
 * Numbers the network views among a scene's objects from 1 upward in list order, so the same list
 * gives the same IDs each time.
 */
#include "tools/data-builder/SceneViewIDs.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Network/NetworkView.h"
#include "tools/data-builder/ContentRecord.h"

bool AssignSceneViewIDs(const std::string& sceneName, const std::vector<ObjectToWrite>& objects)
{
    unsigned next = 1;
    for (const ObjectToWrite& entry : objects)
    {
        if (entry.object == nullptr || !entry.object->IsDerivedFrom(NetworkView::GetClassIDStatic()))
            continue;
        NetworkView& view = *static_cast<NetworkView*>(entry.object);
        // Tested before an ID is handed out, so kMaxSceneViewID itself can still be used. On
        // failure the views already passed keep their new IDs.
        if (next > kMaxSceneViewID)
        {
            Kesto::GameObject* go = view.GetGameObjectPtr();
            Fail("%s", "the scene \"" + sceneName + "\" holds more network views than scene IDs can number (" +
                std::to_string(kMaxSceneViewID) + "): the one on \"" + (go != nullptr ? go->GetName() : "") + "\" is one too many");
            return false;
        }
        view.SetViewID(NetworkViewID::Scene(0, next++));
    }
    return true;
}
