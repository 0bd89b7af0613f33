/*
 * Connects the loaded navigation mesh, the crowd simulation and the components that take part in
 * it. Components register here whether or not a mesh is loaded, and keep their array position so
 * that they can be removed without a search. Loading a mesh empties the crowd, sets it up on the
 * new mesh, then puts the registered agents and obstacles back in. Each frame the crowd is stepped
 * first and the agents then read their results from it.
 */
#include "Runtime/NavMesh/NavMeshManager.h"

#include "Runtime/Input/TimeManager.h"
#include "Runtime/NavMesh/CrowdProfiler.h"
#include "Runtime/NavMesh/HeightMeshQuery.h"
#include "Runtime/NavMesh/Library/MeshQuery.h"
#include "Runtime/NavMesh/Library/TiledMesh.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/Utilities/MemoryManager.h"

// Registering the classes again keeps the manager that exists.
void NavMeshManager::Create()
{
    if (GetNavMeshManagerPtr() != nullptr)
        return;
    NavMeshManager* manager = KESTO_NEW(NavMeshManager, kMemNavigation)();
    SetNavMeshManager(manager);
}

void NavMeshManager::Destroy()
{
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager == nullptr)
        return;
    // The slot is emptied before the delete, so anything that asks for the manager during
    // destruction gets null.
    SetNavMeshManager(nullptr);
    KESTO_DELETE(manager, kMemNavigation);
}

NavMeshManager* GetNavMeshManagerPtr()
{
    // The slot holds the interface type; the cast gives null both for an empty slot and for
    // another implementation.
    return dynamic_cast<NavMeshManager*>(GetNavMeshManager());
}

NavMeshManager::NavMeshManager()
    : m_Agents(kMemNavigation), m_Obstacles(kMemNavigation), m_Crowd(nullptr), m_DebugInfo(nullptr), m_HeightMeshQuery(nullptr),
      m_Profiler(KESTO_NEW(CrowdProfiler, kMemNavigation)())
{
}

NavMeshManager::~NavMeshManager()
{
    KESTO_DELETE(m_DebugInfo, kMemNavigation);
    if (m_Crowd != nullptr)
        m_Crowd->Purge();
    KESTO_DELETE(m_Crowd, kMemNavigation);
    KESTO_DELETE(m_HeightMeshQuery, kMemNavigation);
    KESTO_DELETE(m_Profiler, kMemNavigation);
}

void NavMeshManager::RegisterAgent(NavMeshAgent& agent, int& index)
{
    // index refers to the caller's own variable. It has to match the array position for as long as
    // the agent is registered, since UnregisterAgent finds the entry by it alone.
    index = int(m_Agents.size());
    m_Agents.push_back(&agent);
}

void NavMeshManager::UnregisterAgent(int& index)
{
    if (index < 0 || index >= int(m_Agents.size()))
        return;
    // The last agent fills the gap and is told its new position. Removing index 0 from a, b, c
    // leaves c, b, with c now at 0. The order of the array is therefore not kept.
    const int last = int(m_Agents.size()) - 1;
    if (index != last)
    {
        m_Agents[index] = m_Agents[last];
        m_Agents[index]->SetManagerIndex(index);
    }
    m_Agents.pop_back();
    index = -1;
}

void NavMeshManager::RegisterObstacle(NavMeshObstacle& obstacle, int& index)
{
    index = int(m_Obstacles.size());
    m_Obstacles.push_back(&obstacle);
}

void NavMeshManager::UnregisterObstacle(int& index)
{
    // An obstacle that is not registered has index -1 and is ignored, so a second call does
    // nothing.
    if (index < 0 || index >= int(m_Obstacles.size()))
        return;
    const int last = int(m_Obstacles.size()) - 1;
    if (index != last)
    {
        m_Obstacles[index] = m_Obstacles[last];
        m_Obstacles[index]->SetManagerIndex(index);
    }
    m_Obstacles.pop_back();
    index = -1;
}

const dtMeshQuery* NavMeshManager::GetNavMeshQuery() const
{
    return m_Crowd != nullptr ? m_Crowd->GetQuery() : nullptr;
}

const dtTiledMesh* NavMeshManager::GetNavMesh() const
{
    const dtMeshQuery* query = GetNavMeshQuery();
    return query != nullptr ? query->GetMesh() : nullptr;
}

void NavMeshManager::LeaveCrowd()
{
    // Agents take themselves out of the crowd, while obstacles just drop their index. That is
    // enough because each caller goes on to purge or initialise the crowd, which frees the slots.
    for (NavMeshAgent* agent : m_Agents)
        agent->RemoveFromCrowd();
    for (NavMeshObstacle* obstacle : m_Obstacles)
        obstacle->ForgetCrowdIndex();
}

void NavMeshManager::CleanupMeshDependencies(const dtTiledMesh* mesh)
{
    // A null mesh is turned away here, as it would otherwise equal the null that GetNavMesh
    // returns when nothing is loaded. LoadData deals with null itself.
    if (mesh == nullptr || mesh != GetNavMesh())
        return;
    LeaveCrowd();
    if (m_Crowd != nullptr)
        m_Crowd->Purge();
}

void NavMeshManager::LoadData(const dtTiledMesh* mesh, const dynamic_array<HeightmapData>* heightmaps)
{
    CleanupMeshDependencies(mesh);
    if (mesh == nullptr)
    {
        // A scene without a mesh: nothing stays in the crowd.
        LeaveCrowd();
        if (m_Crowd != nullptr)
            m_Crowd->Purge();
        return;
    }
    // The set-up values come from the header of tile 0; the headers of other tiles are not
    // consulted.
    const dtTile* tile = mesh->GetTileCapacity() > 0 ? mesh->GetTile(0) : nullptr;
    if (tile == nullptr || tile->header == nullptr)
        return;
    if (m_Crowd == nullptr)
        m_Crowd = KESTO_NEW(dtAgentCrowd, kMemNavigation)();
    // Init frees every agent and obstacle slot of the previous mesh.
    LeaveCrowd();
    m_Crowd->Init(kMaxAgents, 10.0f * tile->header->agentRadius, mesh, kIterationsPerStep);
    InstallHeightQuery(*mesh, heightmaps);
    // Activating links writes to the mesh, which arrives as const.
    const_cast<dtTiledMesh*>(mesh)->ActivateAllOffMeshLinks();
    SetAvoidancePresets();
    // Components go in last, once the crowd has its mesh, height query and presets. They are added
    // in array order, so the first registered agent asks for a slot first.
    for (NavMeshAgent* agent : m_Agents)
        agent->AddToCrowd();
    for (NavMeshObstacle* obstacle : m_Obstacles)
        obstacle->AddToCrowd();
}

void NavMeshManager::InstallHeightQuery(const dtTiledMesh& mesh, const dynamic_array<HeightmapData>* heightmaps)
{
    dtMeshQuery* query = const_cast<dtMeshQuery*>(m_Crowd->GetQuery());
    if (query == nullptr)
        return;
    const dtTileHeader& header = *mesh.GetTile(0)->header;
    const bool terrains = heightmaps != nullptr && !heightmaps->empty();
    // With neither terrain heightmaps nor a height mesh in the tile, the query is cleared so that
    // one set for an earlier mesh does not stay in use.
    if (!terrains && (header.flags & NAV_TILE_HEIGHT_MESH) == 0)
    {
        query->SetHeightQuery(nullptr);
        return;
    }
    if (m_HeightMeshQuery == nullptr)
        m_HeightMeshQuery = KESTO_NEW(HeightMeshQuery, kMemNavigation)();
    m_HeightMeshQuery->query = query;
    m_HeightMeshQuery->heightmaps = heightmaps;
    // The tolerance is five percent above the agent's climb: a climb of 0.4 gives 0.42.
    m_HeightMeshQuery->verticalTolerance = header.agentClimb * 1.05f;
    query->SetHeightQuery(m_HeightMeshQuery);
}

void NavMeshManager::SetAvoidancePresets()
{
    const dtAvoidanceParams* defaults = m_Crowd->GetAvoidancePreset(0);
    if (defaults == nullptr)
        return;
    struct Quality
    {
        uint8_t ringSamples, ringCount, refineDepth;
    };
    static const Quality kPresets[4] = { { 5, 2, 1 }, { 5, 2, 2 }, { 7, 2, 3 }, { 7, 3, 3 } };
    for (int i = 0; i < 4; ++i)
    {
        // Each preset starts as a copy of preset 0, so fields other than these three keep the
        // crowd's defaults. Row 0 goes to preset 1 and row 3 to preset 4, leaving preset 0 as the
        // template.
        dtAvoidanceParams preset = *defaults;
        preset.ringSamples = kPresets[i].ringSamples;
        preset.ringCount = kPresets[i].ringCount;
        preset.refineDepth = kPresets[i].refineDepth;
        m_Crowd->SetAvoidancePreset(i + 1, preset);
    }
}

void NavMeshManager::UpdateLayerCost(int layer, float cost)
{
    if (m_Crowd == nullptr)
        return;
    // The crowd keeps area costs per agent slot, so a change to one layer has to be written to
    // each slot.
    for (int slot = 0; slot < m_Crowd->GetAgentCount(); ++slot)
        m_Crowd->SetAreaCost(slot, layer, cost);
}

void NavMeshManager::Update()
{
    if (m_Crowd == nullptr || m_Crowd->GetQuery() == nullptr)
        return;
    TimeManager* time = GetTimeManagerPtr();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    if (dt == 0.0f)
        return;
    m_Crowd->Update(dt, m_DebugInfo, m_Profiler);
    // The size is read again on each pass, so the index stays in bounds if an agent unregisters
    // during its update. Agents without a crowd slot have no result to read.
    for (size_t i = 0; i < m_Agents.size(); ++i)
        if (m_Agents[i]->GetCrowdIndex() != -1)
            m_Agents[i]->UpdateFromCrowd(dt);
}
