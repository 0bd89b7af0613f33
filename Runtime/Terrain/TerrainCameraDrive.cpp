/*
 * For one camera, finds the terrain colliders worth drawing and keeps a terrain, a detail and a
 * tree renderer for each pair of camera and collider in s_Terrains. A call first drops pairs whose
 * camera or collider is gone, then looks up or builds the renderers and runs step 1 for each
 * terrain that passes the filter. Steps 2 and 3 follow as separate passes over the same list, and
 * grass and trees come last. The map owns the renderers through raw pointers, so an entry has to
 * go through Release before it is erased or cleared.
 */
#include "Runtime/Terrain/TerrainCameraDrive.h"

#include <map>
#include <utility>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Physics/TerrainCollider.h"
#include "Runtime/Terrain/DetailRenderer.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Terrain/TreeRenderer.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    const float kPixelErrorTolerance = 5.0f;
    const float kBaseMapDistance = 1000.0f;
    const int kMaximumLodLevel = 0;
    // The terrain component's defaults for details and trees.
    const float kDetailObjectDistance = 80.0f;
    const float kDetailObjectDensity = 1.0f;
    const float kTreeDistance = 5000.0f;
    const float kTreeBillboardDistance = 50.0f;
    const float kTreeCrossFadeLength = 5.0f;
    const int kTreeMaximumFullLODCount = 50;
    // The component hands the tree renderer at most this many lights.
    const size_t kMaxTreeLights = 16;

    // The three renderers are built together and released together, so a null renderer pointer
    // means that none of them exists and that terrainData and position hold nothing of use.
    struct DrivenTerrain
    {
        TerrainRenderer* renderer = nullptr;
        DetailRenderer* details = nullptr;
        TreeRenderer* trees = nullptr;
        // An instance ID instead of a pointer, so that it can be compared with the current data
        // even after the old data was destroyed.
        int32_t terrainData = 0;
        Vector3f position;
    };

    // Keyed by (camera, collider) instance IDs.
    typedef std::map<std::pair<int32_t, int32_t>, DrivenTerrain> DrivenTerrains;
    DrivenTerrains s_Terrains;

    // Leaves the entry in the map with null pointers, which is the state the culling takes as a
    // request to build again. Calling it on an empty entry does nothing.
    void Release(DrivenTerrain& driven)
    {
        if (driven.renderer != nullptr)
            KESTO_DELETE(driven.renderer, kMemTerrain);
        driven.renderer = nullptr;
        if (driven.details != nullptr)
        {
            driven.details->Dispose();
            KESTO_DELETE(driven.details, kMemTerrain);
        }
        driven.details = nullptr;
        if (driven.trees != nullptr)
            KESTO_DELETE(driven.trees, kMemTerrain);
        driven.trees = nullptr;
    }

    // The enabled lights, as the component's script would gather them.
    dynamic_array<Light*> SceneLights()
    {
        dynamic_array<Light*> lights(kMemTempAlloc);
        LightManager* manager = GetLightManagerPtr();
        if (manager == nullptr)
            return lights;
        // The walk goes on past the limit but adds nothing more, so with 20 lights the first 16 in
        // the manager's order are kept.
        manager->GetLights().ForEach([&](ListNode<Light>& node) {
            if (lights.size() < kMaxTreeLights)
                lights.push_back(node.GetData());
        });
        return lights;
    }

    // Renderers of cameras or colliders that went away.
    void DropStale()
    {
        // Erasing invalidates the iterator, so the loop continues from the one erase returns and
        // advances by itself only past entries it keeps.
        for (DrivenTerrains::iterator it = s_Terrains.begin(); it != s_Terrains.end();)
        {
            Object* camera = Object::FindByInstanceID(it->first.first);
            Object* collider = Object::FindByInstanceID(it->first.second);
            if (camera != nullptr && collider != nullptr)
            {
                ++it;
                continue;
            }
            Release(it->second);
            it = s_Terrains.erase(it);
        }
    }
}

void CullAllTerrainsWithoutComponent(Camera& camera, uint32_t cullingMask)
{
    DropStale();
    dynamic_array<Object*> colliders(kMemTempAlloc);
    Object::FindAllDerivedObjectPointers(TerrainCollider::GetClassIDStatic(), &colliders, true);
    // Holds pointers into s_Terrains. They stay valid while later colliders add entries, because a
    // std::map does not move its elements, and nothing is erased after DropStale. Another kind of
    // container would break this.
    dynamic_array<std::pair<DrivenTerrain*, int> > visible(kMemTempAlloc);
    for (Object* object : colliders)
    {
        TerrainCollider& collider = *static_cast<TerrainCollider*>(object);
        Kesto::GameObject* go = collider.GetGameObjectPtr();
        TerrainData* data = collider.GetTerrainData();
        // A terrain skipped here keeps the renderers it already has, since DropStale asks only
        // whether the objects exist. Enabling it again or showing its layer reuses them.
        if (go == nullptr || data == nullptr || !collider.GetEnabled() || !go->IsActive() || (cullingMask & go->GetLayerMask()) == 0)
            continue;
        Transform* transform = static_cast<Transform*>(go->QueryComponentExactClass(Transform::GetClassIDStatic()));
        const Vector3f position = transform != nullptr ? transform->GetPosition() : Vector3f::zero;
        DrivenTerrain& driven = s_Terrains[std::make_pair(camera.GetInstanceID(), collider.GetInstanceID())];
        // A moved terrain or new data builds its renderer again.
        if (driven.renderer != nullptr && (driven.terrainData != data->GetInstanceID() || !(driven.position == position)))
            Release(driven);
        if (driven.renderer == nullptr)
        {
            // The data tells its users of changes, as it tells the component's game object.
            data->AddUser(go);
            driven.renderer = KESTO_NEW(TerrainRenderer, kMemTerrain)(PPtr<TerrainData>(data), position, -1);
            driven.details = KESTO_NEW(DetailRenderer, kMemTerrain)(PPtr<TerrainData>(data), position, -1);
            driven.trees = KESTO_NEW(TreeRenderer, kMemTerrain)(data->GetTreeDatabase(), position, -1);
            driven.terrainData = data->GetInstanceID();
            driven.position = position;
        }
        data->GetSplatDatabase().RecalculateBasemapIfDirty();
        driven.renderer->RenderStep1(camera, kMaximumLodLevel, kPixelErrorTolerance, kBaseMapDistance);
        visible.push_back(std::make_pair(&driven, int(go->GetLayer())));
    }
    // Every visible terrain has finished step 1 before the first one starts step 2, and the same
    // holds between steps 2 and 3.
    for (const auto& entry : visible)
        entry.first->renderer->RenderStep2();
    for (const auto& entry : visible)
        entry.first->renderer->RenderStep3(camera, entry.second, true, nullptr);
    if (visible.empty())
        return;
    const dynamic_array<Light*> lights = SceneLights();
    TreeRenderArguments args;
    args.billboardStartDistance = kTreeBillboardDistance;
    args.treeDistance = kTreeDistance;
    args.crossFadeLength = kTreeCrossFadeLength;
    args.maxMeshTrees = kTreeMaximumFullLODCount;
    // The layer is the one argument that differs between terrains, so the rest of args and the
    // light list are prepared once.
    for (const auto& entry : visible)
    {
        entry.first->details->Render(camera, kDetailObjectDistance, entry.second, kDetailObjectDensity);
        args.layer = entry.second;
        entry.first->trees->Render(camera, lights, args);
    }
}

void CleanupTerrainCameraDrive()
{
    for (auto& entry : s_Terrains)
        Release(entry.second);
    s_Terrains.clear();
}

// Counts pairs, not terrains: two cameras that each see three terrains give 6. Pairs that went
// stale still count until the next culling drops them.
int GetTerrainCameraDriveRendererCount()
{
    return int(s_Terrains.size());
}
