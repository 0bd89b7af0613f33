/*
 * Attaches network views to a scene object and to a prefab, then lists the prefab with the shared
 * assets and enters it in the manager's prefab map under a fixed GUID. The views go on first,
 * because the prefab's components are collected by walking them afterwards.
 */
#include "tools/sample-data/SampleNetwork.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkView.h"

namespace
{
    NetworkView& AddView(Kesto::GameObject& go, const NetworkViewID& id, int observedClassID = Transform::GetClassIDStatic())
    {
        NetworkView* view = static_cast<NetworkView*>(Object::CreateByClassID(NetworkView::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        go.AddComponentInternal(view);
        view->Reset();
        // Looks on the same game object for the class or one derived from it, so what the view
        // observes must be attached before the view is made.
        view->SetObserved(go.QueryComponentDerivedFrom(observedClassID));
        view->SetViewID(id);
        return *view;
    }
}

void AddSampleNetworkViews(Kesto::GameObject& sceneObject, Kesto::GameObject& prefab, NetworkManager& manager,
    std::vector<ObjectToWrite>& sharedAssets)
{
    AddView(sceneObject, NetworkViewID::Scene(0, 1));
    AddView(sceneObject, NetworkViewID::Scene(0, 2), MonoBehaviour::GetClassIDStatic());
    AddView(prefab, NetworkViewID());
    int32_t localID = 2901;
    sharedAssets.push_back({ &prefab, localID++ });
    // The prefab itself is 2901, so its components are numbered from 2902, the new view among
    // them.
    for (int i = 0; i < prefab.GetComponentCount(); ++i)
        sharedAssets.push_back({ &prefab.GetComponentAtIndex(i), localID++ });
    KestoGUID guid;
    guid.data[0] = 0x6e657477;
    guid.data[1] = 0x6f726b70;
    guid.data[2] = 0x72656661;
    guid.data[3] = 0x62000001;
    manager.GetAssetToPrefab()[guid] = PPtr<Kesto::GameObject>(&prefab);
}
