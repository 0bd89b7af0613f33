#pragma once

#include "Runtime/NavMesh/Library/AgentCrowd.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/Utilities/dynamic_array.h"

class CrowdProfiler;
class HeightMeshQuery;
class NavMeshAgent;
class NavMeshObstacle;

// The one owner of the crowd: loads the scene's mesh into it, keeps the enabled agents and
// obstacles, and steps the crowd once a frame.
class NavMeshManager : public INavMeshManager
{
public:
    enum { kMaxAgents = 4, kIterationsPerStep = 100 };

    // The navigation settings' class callbacks: fill and clear the navigation-manager slot.
    static void Create();
    static void Destroy();

    NavMeshManager();
    ~NavMeshManager() override;

    void RegisterAgent(NavMeshAgent& agent, int& index);
    void UnregisterAgent(int& index);
    void RegisterObstacle(NavMeshObstacle& obstacle, int& index);
    void UnregisterObstacle(int& index);

    dtAgentCrowd* GetCrowd() const { return m_Crowd; }
    // Null without a crowd or while no mesh is loaded.
    const dtMeshQuery* GetNavMeshQuery() const;
    const dtTiledMesh* GetNavMesh() const;

    // When mesh is the crowd's (or null), every agent leaves the crowd and it is purged.
    void CleanupMeshDependencies(const dtTiledMesh* mesh);
    void LoadData(const dtTiledMesh* mesh, const dynamic_array<HeightmapData>* heightmaps);
    void UpdateLayerCost(int layer, float cost);

    // The frame's step on the time manager's delta time; nothing while paused.
    void Update() override;

    int GetAgentCount() const { return int(m_Agents.size()); }
    NavMeshAgent* GetAgent(int index) const { return m_Agents[index]; }

private:
    // Every agent out of the crowd and every obstacle's slot forgotten.
    void LeaveCrowd();
    void InstallHeightQuery(const dtTiledMesh& mesh, const dynamic_array<HeightmapData>* heightmaps);
    void SetAvoidancePresets();

    dynamic_array<NavMeshAgent*> m_Agents;
    dynamic_array<NavMeshObstacle*> m_Obstacles;
    dtAgentCrowd* m_Crowd;
    dtCrowdDebugInfo* m_DebugInfo;
    HeightMeshQuery* m_HeightMeshQuery;
    CrowdProfiler* m_Profiler;
};

// The manager in the navigation-manager slot, or null.
NavMeshManager* GetNavMeshManagerPtr();
