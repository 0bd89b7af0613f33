/*
 * Builds one small terrain, stores it once, and derives the damaged terrain seeds from copies of
 * those bytes. The same terrain then backs a collider seed, and a wind zone gives the last two.
 * Each input starts with the selector byte passed to WithLead: 0, 1 or 2. The objects are live
 * engine objects, so they are destroyed here once their bytes are taken, the terrain last.
 */
#include "fuzz/seeds/TerrainSeeds.h"

#include <cmath>
#include <cstring>
#include <vector>
#include "fuzz/seeds/SeedWriting.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Utilities/dynamic_array.h"

// The terrain target: a selector byte (modulo 3: terrain data, terrain collider, wind zone), then the stored data.
void TerrainSeeds()
{
    const char* target = "TerrainDataFuzzer";
    TerrainData* terrain = static_cast<TerrainData*>(Object::CreateByClassID(TerrainData::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
    terrain->Reset();
    terrain->GetHeightmap().SetResolution(0);
    terrain->GetHeightmap().SetSize(Vector3f(32, 10, 32));
    // 33 x 33 samples, the counts SetHeights is told below; the two must change together.
    std::vector<float> heights(33 * 33);
    // Uneven heights from 0 to 1 that are the same at each run: sample 1 gives 0.37, sample 3
    // gives 111 % 101 = 10, so 0.10.
    for (size_t i = 0; i < heights.size(); ++i)
        heights[i] = float((i * 37) % 101) / 100.0f;
    terrain->GetHeightmap().SetHeights(0, 0, 33, 33, heights.data(), false);
    terrain->GetSplatDatabase().SetAlphamapResolution(16);
    terrain->GetSplatDatabase().SetBaseMapResolution(16);
    dynamic_array<SplatPrototype> splats;
    splats.push_back(SplatPrototype());
    splats.push_back(SplatPrototype());
    splats[1].tileSize = Vector2f(0, 0);
    terrain->GetSplatDatabase().SetSplatPrototypes(splats);
    TreeInstance tree;
    // Past the one tree prototype added below, so the stored tree names a prototype that is not
    // there.
    tree.index = 5;
    terrain->GetTreeDatabase().GetInstances().push_back(tree);
    terrain->GetTreeDatabase().GetTreePrototypes().push_back(TreePrototype());
    terrain->GetDetailDatabase().GetDetailPrototypes().push_back(DetailPrototype());
    const std::vector<uint8_t> stored = StoredData(*terrain);
    Put(target, "terrain", WithLead(0, stored));
    Put(target, "terrain-cut", WithLead(0, Cut(stored, stored.size() / 2)));
    Put(target, "terrain-damaged", WithLead(0, Damage(stored, stored.size() - 200, 0x7F)));
    // The heightmap's last fields: width, height, levels and the scale, set out of step.
    std::vector<uint8_t> grid = stored;
    const int32_t bad[3] = { 65, 33, 7 };
    // The three integers take the first 12 of the last 24 bytes; the 12 after them, the scale,
    // stay as stored.
    memcpy(&grid[grid.size() - 24], bad, sizeof(bad));
    Put(target, "terrain-wrong-grid", WithLead(0, grid));
    std::vector<uint8_t> scale = stored;
    const float values[3] = { std::nanf(""), INFINITY, 0 };
    // Three floats of four bytes each, so only the scale is overwritten.
    memcpy(&scale[scale.size() - 12], values, sizeof(values));
    Put(target, "terrain-non-finite-scale", WithLead(0, scale));

    Kesto::GameObject& go = CreateGameObjectWithComponents("Terrain", "Transform", "TerrainCollider", nullptr);
    TerrainCollider* collider = static_cast<TerrainCollider*>(go.QueryComponentExactClass(TerrainCollider::GetClassIDStatic()));
    collider->SetTerrainData(PPtr<TerrainData>(terrain));
    Put(target, "terrain-collider", WithLead(1, StoredData(*collider)));
    DestroyObjectImmediate(&go);
    WindZone* zone = static_cast<WindZone*>(Object::CreateByClassID(WindZone::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    zone->SetMode(3);
    zone->SetRadius(0);
    const std::vector<uint8_t> wind = StoredData(*zone);
    Put(target, "wind-zone-radial", WithLead(2, wind));
    Put(target, "wind-zone-cut", WithLead(2, Cut(wind, wind.size() - 6)));
    DestroySingleObject(zone);
    // The alpha maps are assets of their own.
    for (int i = 0; i < terrain->GetSplatDatabase().GetAlphamapTextureCount(); ++i)
        DestroySingleObject(terrain->GetSplatDatabase().GetAlphamapTexture(i));
    // The loop above still reaches the textures through the terrain's splat database, so the
    // terrain goes after them.
    DestroySingleObject(terrain);
}
