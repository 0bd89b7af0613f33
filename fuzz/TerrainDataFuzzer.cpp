// max_len: 4096
// The stored data of a terrain data (heightmap, splat, detail and tree databases), a terrain
// collider or a wind zone (the first byte modulo 3 picks which), read into a live object with the
// physics kit up, awoken
// (the base map built as on the loading thread, then the physics height field) and used:
// heights, normals and blocks at the borders, the delayed errors, the patch quadtree's bounds
// and a patch mesh, the terrain manager's query; the detail grid's layers and a patch's detail
// meshes, the tree partition; a wind zone's wind; then written back.
#include <algorithm>
#include "fuzz/FuzzSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Terrain/TreePartition.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    void UseTerrain(Object& object)
    {
        if (WindZone* zone = dynamic_cast<WindZone*>(&object))
        {
            zone->ComputeWindVector(AABB(Vector3f(1, 2, 3), Vector3f(1, 1, 1)), 5.0f);
            return;
        }
        TerrainData* terrain = dynamic_cast<TerrainData*>(&object);
        if (terrain == nullptr)
            return;
        terrain->AwakeOnLoadingThread();
        terrain->GetSplatDatabase().UploadBasemap();
        Heightmap& heightmap = terrain->GetHeightmap();
        for (float u : { -0.5f, 0.0f, 0.37f, 1.0f, 2.0f })
        {
            heightmap.GetInterpolatedHeight(u, 1 - u);
            heightmap.GetSteepness(u, u);
        }
        float block[4] = {};
        heightmap.GetHeights(heightmap.GetWidth() - 2, heightmap.GetHeight() - 2, 2, 2, block);
        heightmap.SetHeights(0, 0, 2, 2, block, true);
        heightmap.ComputeDelayedLod();
        heightmap.GetPatchBounds(0, 0, heightmap.GetLevels());
        if (Object* made = Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow))
        {
            Mesh& mesh = static_cast<Mesh&>(*made);
            heightmap.UpdatePatchMesh(mesh, 0, 0, 0, nullptr);
            heightmap.UpdatePatchIndices(mesh, 0, 0, 0, 6);
            DestroySingleObject(made);
        }
        float height = 0;
        if (const ITerrainManager* manager = GetTerrainManager())
            manager->GetInterpolatedHeight(terrain, Vector3f(0, 0, 0), Vector3f(1, 0, 1), height);
        terrain->GetSplatDatabase().RecalculateBasemapIfDirty();

        DetailDatabase& details = terrain->GetDetailDatabase();
        details.RefreshPrototypesIfDirty();
        int layers[256] = {};
        const int found = details.GetSupportedLayers(0, 0, 16, 16, nullptr);
        if (found <= 256)
            details.GetSupportedLayers(0, 0, 16, 16, layers);
        int cells[16] = {};
        details.GetLayer(-2, -2, 4, 4, 0, cells);
        details.SetLayers(-2, -2, 4, 4, 0, cells);
        for (int mode = 0; mode < 3; ++mode)
            if (Mesh* mesh = details.BuildMesh(0, 0, heightmap.GetSize(), mode, 1))
                DestroySingleObject(mesh);
        TreeDatabase& trees = terrain->GetTreeDatabase();
        trees.ValidateTrees();
        TreePartitionNode* root = TreePartition::Build(trees.GetInstances(), trees.GetRuntimePrototypes(), Vector3f(0, 0, 0),
            heightmap.GetSize(), 500);
        KESTO_DELETE(root, kMemTerrain);
    }
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    InstallPhysicsClassImplementations();
    InstallTerrainClassImplementations();
    StartFuzzEngine();
    QuietFuzzConsole();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const int classes[3] = { TerrainData::GetClassIDStatic(), TerrainCollider::GetClassIDStatic(), WindZone::GetClassIDStatic() };
    const int classID = classes[data[0] % 3];
    Object* object = Object::CreateByClassID(classID, 0, kMemBaseObject, kRegisterNow);
    if (object == nullptr)
        return 0;
    object->Reset();
    // The alpha maps a load makes are assets of their own: they go with this input.
    dynamic_array<int32_t> before, after;
    Object::FindAllDerivedObjects(Texture2D::GetClassIDStatic(), &before, true);
    ReadAwakeAndWriteBack(*object, data + 1, size - 1, &UseTerrain);
    DestroySingleObject(object);
    Object::FindAllDerivedObjects(Texture2D::GetClassIDStatic(), &after, true);
    for (int32_t id : after)
        if (!std::binary_search(before.begin(), before.end(), id))
            DestroySingleObject(Object::FindByInstanceID(id));
    return 0;
}
