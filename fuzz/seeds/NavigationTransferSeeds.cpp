/*
 * Builds one navigation mesh asset and one layers object in memory, stores their serialized data
 * as seeds and destroys them again. WithLead puts the selector byte in front, 0 for the mesh and 1
 * for the layers.
 */
#include "fuzz/seeds/NavigationTransferSeeds.h"

#include "fuzz/seeds/SeedWriting.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"
#include "Runtime/NavMesh/NavMesh.h"
#include "Runtime/NavMesh/NavMeshLayers.h"

// The navigation transfer target: a selector byte, then a mesh asset's or the layers' stored data.
void NavigationTransferSeeds()
{
    const char* target = "NavigationTransferFuzzer";
    NavMesh* mesh = static_cast<NavMesh*>(Object::CreateByClassID(NavMesh::GetClassIDStatic(), 0, kMemNavigation, kRegisterNow));
    mesh->Reset();
    // The pattern has eight characters, one for each cell of the 4 by 2 grid.
    NavMeshTileWriter tile = GridTile(0, 0, 4, 2, 1.0f, 0.0f, 0.0f, "##.#####");
    const float from[3] = { 1.5f, 0, 0.5f }, to[3] = { 3.5f, 0, 0.5f };
    tile.AddOffMeshLink(from, to, 0.5f, true);
    WriteBlob(mesh->GetMeshData(), { &tile });
    HeightmapData terrain;
    terrain.position = Vector3f(0, 0, 0);
    mesh->GetHeightmaps().push_back(terrain);
    // The selector goes on before the cut and damaged variants are derived, so they start from the
    // complete input.
    const std::vector<uint8_t> stored = WithLead(0, StoredData(*mesh));
    Put(target, "mesh", stored);
    Put(target, "mesh-cut", Cut(stored, stored.size() * 2 / 3));
    Put(target, "mesh-damaged", Damage(stored, 40, 0xFF));
    DestroySingleObject(mesh);
    NavMeshLayers* layers = static_cast<NavMeshLayers*>(Object::CreateByClassID(NavMeshLayers::GetClassIDStatic(), 0, kMemManager, kRegisterNow));
    layers->Reset();
    Put(target, "layers", WithLead(1, StoredData(*layers)));
    // The seeds hold copied bytes, so the object can go once they are stored.
    DestroySingleObject(layers);
}
