/*
 * Builds a navigation mesh of one tile and an agent with a script that walks on it, and appends
 * both to the scene's objects. The mesh goes in first and is handed to the navigation settings
 * already in the list, so those have to be added before this runs. One running local ID is passed
 * along by reference, so the order of the pushes decides every ID.
 */
#include "tools/sample-data/SampleNavigation.h"

#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/NavMesh/Library/NavMeshGridTiles.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshSettings.h"

namespace
{
    const int32_t kFirstNavigationLocalID = 2750;

    // Lists the components that are attached at the time of the call; one added later would not be
    // written. The game object takes the current local ID and its components the ones after it.
    void AddObject(Kesto::GameObject& go, int32_t& localID, std::vector<ObjectToWrite>& objects)
    {
        objects.push_back({ &go, localID++ });
        for (int i = 0; i < go.GetComponentCount(); ++i)
            objects.push_back({ &go.GetComponentAtIndex(i), localID++ });
    }
}

void AddSampleNavigation(std::vector<ObjectToWrite>& objects, MonoManager& scripting)
{
    int32_t localID = kFirstNavigationLocalID;
    NavMesh* mesh = static_cast<NavMesh*>(Object::CreateByClassID(NavMesh::GetClassIDStatic(), 0, kMemNavigation, kRegisterNow));
    // Without a mesh neither the agent nor the script is added, and the settings stay as they
    // were.
    if (mesh == nullptr)
        return;
    mesh->Reset();
    mesh->SetName("Sample NavMesh");
    // The floor, x -4..4 and z -1..1 in cells of 1 m, is tile (0, 0) of a grid of 10 m tiles
    // whose origin (-5, 0, -5) puts that tile around it: queries find a point's tile from the
    // grid, so every point of the floor has to lie inside the tile that holds it.
    const NavMeshTileWriter floor = GridTile(0, 0, 8, 2, 1.0f, -4.0f, -1.0f, "################");
    const float gridOrigin[3] = { -5.0f, 0.0f, -5.0f };
    WriteBlob(mesh->GetMeshData(), { &floor }, 10.0f, 1, 64, gridOrigin);
    objects.push_back({ mesh, localID++ });
    for (const ObjectToWrite& entry : objects)
        if (entry.object != nullptr && entry.object->GetClassID() == NavMeshSettings::GetClassIDStatic())
            static_cast<NavMeshSettings*>(entry.object)->SetNavMesh(mesh);

    Kesto::GameObject& agent = CreateGameObjectWithComponents("Sample Capsule", "Transform", "NavMeshAgent", nullptr);
    if (Transform* transform = static_cast<Transform*>(agent.QueryComponentExactClass(Transform::GetClassIDStatic())))
        transform->SetPosition(Vector3f(-3.0f, 0.0f, 0.0f));
    MonoScript* script = static_cast<MonoScript*>(Object::CreateByClassID(MonoScript::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    // If the script cannot be created, the agent is still written, only without a behaviour.
    if (script != nullptr)
    {
        script->Reset();
        script->SetName("SampleNavigation");
        script->SetNames(EngineString("SampleNavigation"), EngineString(""), EngineString("KestoSampleScripts.dll"));
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
            Object::CreateByClassID(MonoBehaviour::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (behaviour != nullptr)
        {
            behaviour->Reset();
            agent.AddComponentInternal(behaviour);
            behaviour->SetScript(PPtr<MonoScript>(script));
        }
        objects.push_back({ script, localID++ });
        // The manager's set holds MonoScriptReference pointers, so the entry is made from the
        // script's instance ID rather than from the MonoScript pointer.
        scripting.GetScripts().insert(PPtr<MonoScriptReference>::FromInstanceID(script->GetInstanceID()));
    }
    // Comes last so that the walk over the components includes the behaviour attached above. With
    // the mesh at 2750 and the script at 2751, the agent is 2752.
    AddObject(agent, localID, objects);
}
