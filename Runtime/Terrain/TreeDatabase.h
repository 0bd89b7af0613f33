#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/OwnedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;
class TerrainData;
namespace Kesto { class Material; }

// One tree: its place as fractions of the terrain's size, its scales, colours and prototype.
struct TreeInstance
{
    Vector3f position = Vector3f(0, 0, 0);
    float widthScale = 1;
    float heightScale = 1;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    ColorRGBA32 lightmapColor = ColorRGBA32(255, 255, 255, 255);
    int32_t index = 0;
    // Run time only: the tree renderer's mark.
    int32_t temporaryDistance = 0;

    static const char* GetTypeString() { return "TreeInstance"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(position, "position");
        transfer.Transfer(widthScale, "widthScale");
        transfer.Transfer(heightScale, "heightScale");
        transfer.Transfer(color, "color");
        transfer.Transfer(lightmapColor, "lightmapColor");
        transfer.Transfer(index, "index");
    }
};

struct TreePrototype
{
    PPtr<Kesto::GameObject> prefab;
    float bendFactor = 1;

    static const char* GetTypeString() { return "TreePrototype"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(prefab, "prefab");
        transfer.Transfer(bendFactor, "bendFactor");
    }
};

// The trees of a terrain: its prototypes and instances (stored inside the detail database), and
// per prototype what the tree renderer draws it with.
class TreeDatabase
{
public:
    // A prototype as drawn: its mesh, hidden copies of its materials and their billboard forms,
    // and the sizes taken from the mesh's bounds.
    class Prototype
    {
    public:
        Prototype();
        ~Prototype();
        Prototype(const Prototype&) = delete;
        Prototype& operator=(const Prototype&) = delete;

        void Set(PPtr<Kesto::GameObject> prefab, float bendFactor, const TerrainData& terrain);
        // False when the material's shader has no billboard form.
        bool SetMaterial(int index, Kesto::Material& material);
        void DestroyMaterials();

        PPtr<Kesto::GameObject> prefab;
        PPtr<Mesh> mesh;
        dynamic_array<float> inverseAlphaCutoff;
        dynamic_array<OwnedObject<Kesto::Material> > materials;
        dynamic_array<ColorRGBA> materialColors;
        dynamic_array<OwnedObject<Kesto::Material> > billboardMaterials;
        float treeHeight = 1;
        float treeVisibleHeight = 1;
        float treeWidth = 1;
        float treeAspectRatio = 1;
        AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        float bendFactor = 0;
    };

    explicit TreeDatabase(TerrainData& owner);
    ~TreeDatabase();

    dynamic_array<TreeInstance>& GetInstances() { return m_Instances; }
    const dynamic_array<TreeInstance>& GetInstances() const { return m_Instances; }
    dynamic_array<TreePrototype>& GetTreePrototypes() { return m_TreePrototypes; }
    const dynamic_array<TreePrototype>& GetTreePrototypes() const { return m_TreePrototypes; }
    const dynamic_array<Prototype*>& GetRuntimePrototypes() const { return m_Prototypes; }
    bool HasTrees() const { return !m_Instances.empty(); }
    TerrainData& GetOwner() const { return m_Owner; }

    void SetTreePrototypes(const dynamic_array<TreePrototype>& prototypes);
    // Builds every run-time prototype again and tells the users to reload everything.
    void RefreshPrototypes();
    // After the instance list was replaced: clamps and tells the users.
    void UpdateTreeInstances();
    void AddTree(const TreeInstance& tree);
    // Removes the trees of the prototype (-1: any) within the circle, in normalized terrain units.
    int RemoveTrees(const Vector2f& position, float radius, int prototype);
    // Sets every tree on the ground.
    void RecalculateTreePositions();
    // Positions into 0..1, prototype indices into the prototype range.
    void ValidateTrees();
    void RemoveTreePrototype(int index);
    void Cleanup();

private:
    void Ground(TreeInstance& tree) const;
    void DestroyRuntimePrototypes();

    TerrainData& m_Owner;
    dynamic_array<TreeInstance> m_Instances;
    dynamic_array<TreePrototype> m_TreePrototypes;
    dynamic_array<Prototype*> m_Prototypes;
};
