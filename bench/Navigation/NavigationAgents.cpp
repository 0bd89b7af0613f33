// A 100-agent frame of the navigation manager (the crowd step, then every agent's stop state,
// repath check and transform write-back) against the bare crowd step on the same crowd, both on a
// 100 x 100-cell mesh with the agents walking to random destinations.
#include <chrono>
#include <cstdio>
#include <random>
#include <vector>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/NavMesh/Library/NavMeshBlobWriter.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshSettings.h"

namespace
{
// Cells are 1 unit wide, so the mesh spans 0 to 100 on both x and z.
const int kCells = 100;
const int kAgents = 100;
const int kFrames = 300;
// This has to equal one frame at the capture rate set in main (30 per second); otherwise the bare
// crowd step and the manager's frame would advance the agents by different times.
const float kStep = 1.0f / 30.0f;

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Builds one tile of open ground, serialises it, and wraps those bytes in the blob format that
// main puts into the NavMesh object.
void WriteMesh(dynamic_array<uint8_t>& blob)
{
    NavMeshTileWriter tile(0, 0);
    std::vector<char> cells(size_t(kCells * kCells), '#');
    // The terminator ends the 10,000 cells as a C string, since AddGridCells gets only a pointer.
    cells.push_back(0);
    tile.SetBoundsTree(true);
    tile.AddGridCells(kCells, kCells, 1.0f, 0.0f, 0.0f, 0.0f, cells.data());
    dynamic_array<uint8_t> data(kMemNavigation);
    tile.Write(data);
    // One tile covers the whole grid, and 1 << 14 = 16,384 polygons leave room for 10,000 cells
    // even at one polygon a cell.
    const dtTiledMeshParams params = { { 0.0f, 0.0f, 0.0f }, float(kCells), float(kCells), 1, 1 << 14 };
    NavMeshBlobWriter writer(params);
    // The tile's reference puts 1 just above the 14 bits that number the polygons and leaves those
    // bits zero.
    writer.AddTile((1u << 14) | 0u, data);
    writer.Write(blob);
}

}

int main()
{
    InstallNavMeshClassImplementations();
    RegisterAllClasses();
    Object::InitializeAllClasses();
    Object::CallInitializeClasses();
    InstallComponentRequirementHooks();
    CleanupMessageHandler();
    InitializeMessageHandler();
    NavMeshAgent::InitializeClass();
    BuildMessageHandlerTables();
    Object* time = Object::CreateByClassID(TimeManager::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
    time->Reset();
    SetManagerByIndex(kTimeManager, time);
    // The step between frames then follows the fixed rate and not the time the benchmark really
    // takes.
    GetTimeManager().SetCaptureFramerate(30);
    Object* layers = Object::CreateByClassID(NavMeshLayers::GetClassIDStatic(), 0, kMemManager, kRegisterNow);
    layers->Reset();
    SetManagerByIndex(kNavMeshLayers, layers);
    NavMesh* mesh = static_cast<NavMesh*>(Object::CreateByClassID(NavMesh::GetClassIDStatic(), 0, kMemNavigation, kRegisterNow));
    mesh->Reset();
    // The blob goes in before Create; whether a mesh came of it is tested through GetMesh below.
    WriteMesh(mesh->GetMeshData());
    mesh->Create();
    NavMeshSettings* settings = static_cast<NavMeshSettings*>(Object::CreateByClassID(NavMeshSettings::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    SetManagerByIndex(kNavMeshSettings, settings);
    settings->SetNavMesh(mesh);
    settings->AwakeAfterLoad(1);
    NavMeshManager* manager = GetNavMeshManagerPtr();
    if (manager == nullptr || mesh->GetMesh() == nullptr)
    {
        fprintf(stderr, "NavigationAgents: no mesh\n");
        return 1;
    }

    // The fixed seed repeats the same draws in each run, and the range of 1 to 99 keeps points one
    // cell away from the mesh's edge.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(1.0f, float(kCells) - 1.0f);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < kAgents; ++i)
    {
        Kesto::GameObject& go = CreateGameObjectWithComponents("Agent", "Transform", nullptr);
        static_cast<Transform*>(go.QueryComponentExactClass(Transform::GetClassIDStatic()))
            ->SetPosition(Vector3f(coordinate(random), 0.0f, coordinate(random)));
        // The agent component comes after the position is set, so it is added to an object already
        // in its place.
        AddComponentsByName(go, "NavMeshAgent", nullptr);
        agents.push_back(static_cast<NavMeshAgent*>(go.QueryComponentExactClass(NavMeshAgent::GetClassIDStatic())));
    }
    // Successive calls go on drawing from the same generator, so each gives the agents new
    // destinations.
    auto retarget = [&] {
        for (NavMeshAgent* agent : agents)
            agent->SetDestination(Vector3f(coordinate(random), 0.0f, coordinate(random)));
    };
    retarget();
    // Thirty untimed frames, one simulated second, let the agents get under way before the clock
    // starts.
    for (int i = 0; i < 30; ++i)
    {
        GetTimeManager().Update();
        manager->Update();
    }

    // Frames of the two kinds alternate, so that both see the same mix of path searches.
    retarget();
    // The bare step runs on the manager's own crowd, so each pass of the loop below moves the same
    // agents twice.
    dtAgentCrowd& crowd = *manager->GetCrowd();
    double frames = 0.0, bare = 0.0;
    for (int i = 0; i < kFrames; ++i)
    {
        // New destinations at passes 0, 60, 120, 180 and 240 keep the agents walking; handing them
        // out stays outside both timed spans.
        if (i % 60 == 0)
            retarget();
        GetTimeManager().Update();
        auto start = std::chrono::steady_clock::now();
        manager->Update();
        frames += Seconds(start);
        GetTimeManager().Update();
        start = std::chrono::steady_clock::now();
        crowd.Update(kStep, nullptr, nullptr);
        bare += Seconds(start);
    }
    int inCrowd = 0;
    for (NavMeshAgent* agent : agents)
        inCrowd += agent->GetCrowdIndex() != -1 ? 1 : 0;
    // The ratio is one total over the other, so what it shows above 1 is the manager's work around
    // the crowd step.
    printf("NavigationAgents: %d agents in the crowd, %d frames each: manager frame %.3f ms, bare crowd step %.3f ms, ratio %.3f\n", inCrowd, kFrames,
        frames / kFrames * 1e3, bare / kFrames * 1e3, frames / bare);
    return 0;
}
