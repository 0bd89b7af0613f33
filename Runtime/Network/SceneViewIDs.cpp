/*
 * Numbers the network views among a scene's objects in list order, so reordering the objects
 * changes their IDs. An empty string means success; otherwise the text tells the error and no view
 * has been changed.
 */
#include "Runtime/Network/SceneViewIDs.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/NetworkViewID.h"

std::string AssignSceneViewIDs(const std::string& sceneName, const std::vector<ObjectToWrite>& objects)
{
    std::vector<NetworkView*> views;
    for (const ObjectToWrite& entry : objects)
        if (entry.object != nullptr && entry.object->IsDerivedFrom(NetworkView::GetClassIDStatic()))
            views.push_back(static_cast<NetworkView*>(entry.object));
    if (views.size() > NetworkViewID::kMaxSceneID)
    {
        // Indexes start at 0, so this is the first view past the limit.
        Kesto::GameObject* go = views[NetworkViewID::kMaxSceneID]->GetGameObjectPtr();
        return "the scene \"" + sceneName + "\" holds " + std::to_string(views.size()) + " network views, more than the " +
            std::to_string(NetworkViewID::kMaxSceneID) + " scene IDs can number: the first without one is on \"" + (go != nullptr ? go->GetName() : "") + "\"";
    }
    // IDs start at 1: three views get 1, 2 and 3.
    for (size_t i = 0; i < views.size(); ++i)
        views[i]->SetViewID(NetworkViewID::Scene(0, uint32_t(i + 1)));
    return std::string();
}
