/*
 * Keeps a terrain's tree list within range and builds, per stored prototype, the mesh reference,
 * material copies and sizes needed for drawing. Edits to instances clamp the list and then tell
 * the terrain's users kTreeInstancesChanged; a new prototype list rebuilds the run-time array and
 * tells them kReloadEverything. The run-time array follows the order of m_TreePrototypes, so one
 * tree index serves both. Callers that change the lists through the non-const getters must follow
 * up with UpdateTreeInstances or RefreshPrototypes, because the getters neither clamp nor notify.
 */
#include "Runtime/Terrain/TreeDatabase.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshFilter.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
    const int kHiddenDontSave = 13;
}

TreeDatabase::Prototype::Prototype()
    : inverseAlphaCutoff(kMemTerrain), materials(kMemTerrain), materialColors(kMemTerrain), billboardMaterials(kMemTerrain)
{
}

TreeDatabase::Prototype::~Prototype()
{
    DestroyMaterials();
}

void TreeDatabase::Prototype::DestroyMaterials()
{
    for (OwnedObject<Kesto::Material>& material : materials)
        material.Destroy();
    for (OwnedObject<Kesto::Material>& material : billboardMaterials)
        material.Destroy();
}

bool TreeDatabase::Prototype::SetMaterial(int index, Kesto::Material& material)
{
    // Set must have sized the arrays first. An index outside them changes nothing and returns
    // true, so false keeps its single meaning of a missing billboard shader.
    if (index < 0 || size_t(index) >= materials.size())
        return true;
    const FastPropertyName color = ShaderPropertyID("_Color");
    const FastPropertyName cutoff = ShaderPropertyID("_Cutoff");
    materialColors[size_t(index)] = material.HasProperty(color) ? material.GetColor(color) : ColorRGBA(1, 1, 1, 1);
    // A cutoff of 0.25 gives 2 and 0.5 gives 1, the same as for a material without the property.
    inverseAlphaCutoff[size_t(index)] = material.HasProperty(cutoff) ? 0.5f / material.GetFloat(cutoff) : 1.0f;
    materials[size_t(index)].Destroy();
    billboardMaterials[size_t(index)].Destroy();
    materials[size_t(index)].Set(Kesto::Material::CreateMaterialCopy(material, kHiddenDontSave));
    // A second copy, because its shader is about to be swapped while the first keeps the source's.
    Kesto::Material* billboard = Kesto::Material::CreateMaterialCopy(material, kHiddenDontSave);
    billboardMaterials[size_t(index)].Set(billboard);
    Shader* shader = billboard != nullptr ? billboard->GetShader() : nullptr;
    Shader* billboardShader = shader != nullptr ? shader->FindDependency("BillboardShader") : nullptr;
    if (billboardShader == nullptr)
        return false;
    billboard->SetShader(billboardShader);
    return true;
}

void TreeDatabase::Prototype::Set(PPtr<Kesto::GameObject> prefabReference, float bend, const TerrainData& terrain)
{
    // The failure returns below leave a new prototype with empty material arrays and sizes of 1,
    // which RenderPrototype skips.
    prefab = prefabReference;
    Kesto::GameObject* go = prefab;
    if (go == nullptr)
    {
        char message[512];
        snprintf(message, sizeof(message),
            "A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the %s asset in a scene and make it reference only tree prefabs that exist.",
            terrain.GetName());
        ErrorStringWithInstanceID(message, terrain.GetInstanceID());
        return;
    }
    const EngineString name(go->GetName());
    MeshFilter* filter = static_cast<MeshFilter*>(go->QueryComponentDerivedFrom(MeshFilter::GetClassIDStatic()));
    Renderer* renderer = static_cast<Renderer*>(go->QueryComponentDerivedFrom(Renderer::GetClassIDStatic()));
    Mesh* sharedMesh = filter != nullptr ? static_cast<Mesh*>(filter->GetSharedMesh()) : nullptr;
    if (renderer == nullptr || sharedMesh == nullptr)
    {
        WarningStringWithInstanceID(("The tree " + name + " couldn't be instanced because the prefab contains no valid mesh renderer").c_str(),
            go->GetInstanceID());
        return;
    }
    mesh = PPtr<Mesh>(sharedMesh);
    const int count = renderer->GetMaterialCount();
    // Every material is checked before a copy is made, so one gap rejects the whole prototype and
    // the dereference further down does not meet null.
    for (int i = 0; i < count; ++i)
        if (static_cast<Kesto::Material*>(renderer->GetMaterial(i)) == nullptr)
        {
            WarningStringWithInstanceID(("The tree " + name + " couldn't be instanced because one of the materials is missing").c_str(),
                go->GetInstanceID());
            return;
        }
    DestroyMaterials();
    // All four arrays share one length, as SetMaterial tests its index against materials alone and
    // then uses it on each.
    inverseAlphaCutoff.resize_initialized(size_t(count), 1.0f);
    materials.resize_initialized(size_t(count), OwnedObject<Kesto::Material>());
    materialColors.resize_initialized(size_t(count), ColorRGBA(1, 1, 1, 1));
    billboardMaterials.resize_initialized(size_t(count), OwnedObject<Kesto::Material>());
    for (int i = 0; i < count; ++i)
        if (!SetMaterial(i, *static_cast<Kesto::Material*>(renderer->GetMaterial(i))))
            WarningStringWithInstanceID(
                ("The tree " + name + " must use the Nature/Soft Occlusion shader. Otherwise billboarding/lighting will not work correctly.").c_str(),
                go->GetInstanceID());
    bounds = sharedMesh->GetLocalAABB();
    const Vector3f min = bounds.GetMin(), max = bounds.GetMax();
    // The top above the mesh's origin, while treeHeight is the whole box: for y from -1 to 9 they
    // are 9 and 10.
    treeVisibleHeight = max.y;
    treeHeight = 2 * bounds.GetExtent().y;
    bendFactor = bend;
    // Twice the farthest reach from the origin along x or z, less five percent. A box from -1 to 3
    // in x and narrower in z gives 5.7.
    treeWidth = 1.9f * std::max(std::max(std::fabs(min.x), std::fabs(max.x)), std::max(std::fabs(min.z), std::fabs(max.z)));
    treeAspectRatio = treeWidth / treeHeight;
}

TreeDatabase::TreeDatabase(TerrainData& owner)
    : m_Owner(owner), m_Instances(kMemTerrain), m_TreePrototypes(kMemTerrain), m_Prototypes(kMemTerrain)
{
}

TreeDatabase::~TreeDatabase()
{
    DestroyRuntimePrototypes();
}

void TreeDatabase::DestroyRuntimePrototypes()
{
    // The array owns these raw pointers, so those taken earlier from GetRuntimePrototypes are dead
    // after this.
    for (Prototype* prototype : m_Prototypes)
        KESTO_DELETE(prototype, kMemTerrain);
    m_Prototypes.clear();
}

void TreeDatabase::SetTreePrototypes(const dynamic_array<TreePrototype>& prototypes)
{
    // The new list goes in first because ValidateTrees clamps against its size: going from three
    // prototypes to two turns index 2 into 1.
    m_TreePrototypes = prototypes;
    ValidateTrees();
    RefreshPrototypes();
}

void TreeDatabase::RefreshPrototypes()
{
    DestroyRuntimePrototypes();
    m_Prototypes.reserve(m_TreePrototypes.size());
    for (const TreePrototype& source : m_TreePrototypes)
    {
        Prototype* prototype = KESTO_NEW(Prototype, kMemTerrain)();
        // Stored before Set can fail, so a broken prefab still holds its place and later indices
        // do not shift.
        m_Prototypes.push_back(prototype);
        prototype->Set(source.prefab, source.bendFactor, m_Owner);
    }
    m_Owner.NotifyUsers(kReloadEverything);
}

void TreeDatabase::UpdateTreeInstances()
{
    ValidateTrees();
    m_Owner.NotifyUsers(kTreeInstancesChanged);
}

void TreeDatabase::Ground(TreeInstance& tree) const
{
    const Heightmap& heightmap = m_Owner.GetHeightmap();
    const float scale = heightmap.GetScale().y;
    // Heights are kept as a fraction of the vertical scale: height 5 at scale 20 is stored as
    // 0.25. A zero scale gives 0 instead of a division by zero.
    tree.position.y = scale != 0 ? heightmap.GetInterpolatedHeight(tree.position.x, tree.position.z) / scale : 0.0f;
}

void TreeDatabase::AddTree(const TreeInstance& tree)
{
    m_Instances.push_back(tree);
    Ground(m_Instances.back());
    ValidateTrees();
    m_Owner.NotifyUsers(kTreeInstancesChanged);
}

int TreeDatabase::RemoveTrees(const Vector2f& position, float radius, int prototype)
{
    dynamic_array<TreeInstance> kept(kMemTerrain);
    kept.reserve(m_Instances.size());
    const float radiusSqr = radius * radius;
    for (const TreeInstance& tree : m_Instances)
    {
        // The circle's y is compared with the tree's z. A matching tree exactly on the edge is
        // removed too.
        const float dx = tree.position.x - position.x, dz = tree.position.z - position.y;
        if ((prototype != -1 && prototype != tree.index) || dx * dx + dz * dz > radiusSqr)
            kept.push_back(tree);
    }
    const int removed = int(m_Instances.size() - kept.size());
    if (removed > 0)
    {
        m_Instances.swap(kept);
        ValidateTrees();
        m_Owner.NotifyUsers(kTreeInstancesChanged);
    }
    return removed;
}

void TreeDatabase::RecalculateTreePositions()
{
    for (TreeInstance& tree : m_Instances)
        Ground(tree);
    ValidateTrees();
    m_Owner.NotifyUsers(kTreeInstancesChanged);
}

void TreeDatabase::ValidateTrees()
{
    // Three prototypes give 2, so index 9 becomes 2 and -4 becomes 0. An empty list gives -1,
    // which non-negative indices then take.
    const int last = int(m_TreePrototypes.size()) - 1;
    for (TreeInstance& tree : m_Instances)
    {
        tree.position.x = std::min(std::max(tree.position.x, 0.0f), 1.0f);
        tree.position.y = std::min(std::max(tree.position.y, 0.0f), 1.0f);
        tree.position.z = std::min(std::max(tree.position.z, 0.0f), 1.0f);
        tree.index = tree.index < 0 ? 0 : std::min(tree.index, last);
    }
}

void TreeDatabase::RemoveTreePrototype(int)
{
    ErrorString("only implemented in editor");
}

void TreeDatabase::Cleanup()
{
    // Unlike the edits above, this sends no notice.
    DestroyRuntimePrototypes();
    m_Instances.clear();
    m_TreePrototypes.clear();
}
