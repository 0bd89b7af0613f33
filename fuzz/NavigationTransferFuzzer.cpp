// max_len: 8192
// The stored data of a navigation mesh asset, the navigation layers, the scene's navigation
// settings, an agent, an obstacle or an off-mesh link (the first byte picks which) read into a
// live object, awoken and written back. A mesh that loads is then queried and loaded into the crowd.
#include "fuzz/FuzzSupport.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/NavMesh/Library/NavMeshTypes.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshAgent.h"
#include "Runtime/NavMesh/NavMeshLayers.h"
#include "Runtime/NavMesh/NavMeshManager.h"
#include "Runtime/NavMesh/NavMeshObstacle.h"
#include "Runtime/NavMesh/NavMeshSettings.h"
#include "Runtime/NavMesh/OffMeshLink.h"

namespace
{
    const int kClasses[6] = { NavMesh::GetClassIDStatic(), NavMeshLayers::GetClassIDStatic(), NavMeshSettings::GetClassIDStatic(),
        NavMeshAgent::GetClassIDStatic(), NavMeshObstacle::GetClassIDStatic(), OffMeshLink::GetClassIDStatic() };

    void UseMesh(Object& read)
    {
        NavMesh* mesh = dynamic_cast<NavMesh*>(&read);
        if (mesh == nullptr || mesh->GetMesh() == nullptr)
            return;
        NavMeshHit hit {};
        NavMeshPathData path;
        const dtAreaFilter filter;
        mesh->SamplePosition(Vector3f(0, 0, 0), hit, filter, 100.0f);
        mesh->Raycast(Vector3f(0, 0, 0), Vector3f(5, 0, 5), hit, filter);
        mesh->DistanceToEdge(Vector3f(1, 0, 1), hit, filter);
        if (mesh->CalculatePolygonPath(Vector3f(0, 0, 0), Vector3f(5, 0, 5), filter, path) > 0)
        {
            Vector3f corners[16];
            mesh->CalculatePathCorners(path, corners, 16);
        }
        dynamic_array<Vector3f> vertices(kMemTempAlloc);
        dynamic_array<int> indices(kMemTempAlloc);
        mesh->Triangulate(vertices, indices);
        if (NavMeshManager* manager = GetNavMeshManagerPtr())
        {
            manager->LoadData(mesh->GetMesh(), &mesh->GetHeightmaps());
            manager->Update();
        }
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallNavMeshClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    Object* object = Object::CreateByClassID(kClasses[data[0] % 6], 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    object->Reset();
    ReadAwakeAndWriteBack(*object, data + 1, size - 1, &UseMesh);
    // The asset's run-time mesh goes with it, and the crowd with it.
    DestroySingleObject(object);
    return 0;
}
