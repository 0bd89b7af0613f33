/*
 * Builds and takes down the small navigation world each test runs in. SetUp registers the classes
 * if needed, renews the message handler and installs fresh layers and settings; the helpers then
 * make assets, objects and agents and note their ids in m_Made. TearDown destroys what is left of
 * those and empties the manager before the settings and layers go. Step drives time and navigation
 * by hand, so results do not depend on the real clock.
 */
#include "Runtime/NavMesh/NavigationSceneTestSupport.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"

NavMeshTileWriter CorridorTile(const char* cells)
{
    return GridTile(0, 0, 10, 1, 1.0f, 0.0f, 0.0f, cells);
}

void NavigationSceneTest::SetUp()
{
    if (Object::FindClassInfo(NavMeshAgent::GetClassIDStatic()) == nullptr || GetNavMeshManagerPtr() == nullptr)
    {
        InstallNavMeshClassImplementations();
        RegisterAllClasses();
        Object::InitializeAllClasses();
        Object::CallInitializeClasses();
        InstallComponentRequirementHooks();
    }
    // The handler is made anew for every test, so both component classes are initialized on it
    // again before the tables are built.
    CleanupMessageHandler();
    InitializeMessageHandler();
    NavMeshAgent::InitializeClass();
    NavMeshObstacle::InitializeClass();
    BuildMessageHandlerTables();
    if (GetTimeManagerPtr() == nullptr)
    {
        Object* time = Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
        time->Reset();
        SetManagerByIndex(kTimeManager, time);
    }
    GetTimeManager().SetTimeScale(1.0f);
    // A capture rate of 10 makes every frame 1/10 = 0.1 s long; TearDown sets it back to 0.
    GetTimeManager().SetCaptureFramerate(10);
    m_Layers = static_cast<NavMeshLayers*>(Object::CreateByClassID(NavMeshLayers::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    m_Layers->Reset();
    SetManagerByIndex(kNavMeshLayers, m_Layers);
    m_Settings = static_cast<NavMeshSettings*>(Object::CreateByClassID(NavMeshSettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kNavMeshSettings, m_Settings);
    // No mesh yet: the crowd of an earlier test is emptied.
    Manager().LoadData(nullptr, nullptr);
}

void NavigationSceneTest::TearDown()
{
    // Newest first, so an agent goes before the mesh made ahead of it. Ids are kept instead of
    // pointers because a test may already have destroyed an object; the lookup then gives null and
    // it is skipped.
    for (auto it = m_Made.rbegin(); it != m_Made.rend(); ++it)
        if (Object* object = Object::FindByInstanceID(*it))
            DestroyObjectImmediate(object);
    m_Made.clear();
    Manager().LoadData(nullptr, nullptr);
    // The slots are cleared before the objects are destroyed, so no lookup can return a dead
    // manager.
    SetManagerByIndex(kNavMeshSettings, nullptr);
    SetManagerByIndex(kNavMeshLayers, nullptr);
    DestroySingleObject(m_Settings);
    DestroySingleObject(m_Layers);
    GetTimeManager().SetCaptureFramerate(0);
}

NavMesh& NavigationSceneTest::NewAsset(std::initializer_list<const NavMeshTileWriter*> tiles)
{
    NavMesh* mesh = static_cast<NavMesh*>(Object::CreateByClassID(NavMesh::GetClassIDStatic(), 0, kMemNavigation, kRegisterNow));
    mesh->Reset();
    WriteBlob(mesh->GetMeshData(), tiles);
    // Builds the run-time mesh, so the blob has to be written first.
    mesh->AwakeAfterLoad(1);
    m_Made.push_back(mesh->GetInstanceID());
    return *mesh;
}

NavMesh& NavigationSceneTest::LoadScene(std::initializer_list<const NavMeshTileWriter*> tiles)
{
    NavMesh& mesh = NewAsset(tiles);
    m_Settings->SetNavMesh(&mesh);
    // SetNavMesh just stores the asset. A nonzero mode is needed for the settings to pass it to
    // the manager.
    m_Settings->AwakeAfterLoad(1);
    return mesh;
}

void NavigationSceneTest::ReloadScene()
{
    m_Settings->AwakeAfterLoad(1);
}

Kesto::GameObject& NavigationSceneTest::NewObject(const char* name, const Vector3f& position)
{
    Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", nullptr);
    m_Made.push_back(go.GetInstanceID());
    TransformOf(go).SetPosition(position);
    return go;
}

NavMeshAgent& NavigationSceneTest::NewAgent(const Vector3f& position)
{
    // The object is placed before the component is added, so the agent starts out at the given
    // position.
    Kesto::GameObject& go = NewObject("Agent", position);
    AddComponentsByName(go, "NavMeshAgent", nullptr);
    return Get<NavMeshAgent>(go);
}

void NavigationSceneTest::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
    {
        // Time advances first, so the navigation step uses this frame's 0.1 s; Step(10) simulates
        // one second.
        GetTimeManager().Update();
        Manager().Update();
    }
}

Transform& NavigationSceneTest::TransformOf(Kesto::GameObject& go)
{
    return *static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()));
}
