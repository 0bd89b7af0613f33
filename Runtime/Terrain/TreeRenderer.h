#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Terrain/OwnedObject.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreePartition.h"
#include "Runtime/Terrain/WindZone.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Light;
class Mesh;
class TreeImposterTexture;
struct ShadowCasterCullPlanes;
namespace Kesto { class Material; }

// What the terrain component asks of a tree render.
struct TreeRenderArguments
{
    float billboardStartDistance = 50;
    float treeDistance = 5000;
    float crossFadeLength = 5;
    int maxMeshTrees = 50;
    int layer = 0;
};

// Squared distance from the point to the box in x and z only.
float SqrHorizontalDistance(const AABB& box, const Vector3f& point);

// Draws a terrain's trees per camera: near trees as their prototype's meshes bent by the wind and
// squashed while they fade out, trees past the fade band as camera-facing quads from the imposter
// atlas, and whole distant leaves of the partition as cached billboard meshes.
class TreeRenderer
{
public:
    TreeRenderer(TreeDatabase& database, const Vector3f& position, int lightmapIndex);
    ~TreeRenderer();
    TreeRenderer(const TreeRenderer&) = delete;
    TreeRenderer& operator=(const TreeRenderer&) = delete;

    void Render(Camera& camera, const dynamic_array<Light*>& lights, const TreeRenderArguments& args);
    // The trees outside the camera's view that cast shadows into it, for the light.
    void RenderShadowCasters(Light& light, Camera& camera, float shadowDistance, int maxCount, int layer);
    void InjectTree(const TreeInstance& tree);
    void RemoveTrees(const Vector3f& position, float radius, int prototype);
    void ReloadTrees();
    void InvalidateImposters();
    void Cleanup();

    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    bool IsActive() const { return m_Database != nullptr; }
    TreePartitionNode* GetPartition() const { return m_Partition; }
    TreeImposterTexture* GetImposters() const { return m_Imposters; }
    Kesto::Material* GetBillboardMaterial() const;
    const dynamic_array<TreeInstance>& GetMeshTrees() const { return m_MeshTrees; }
    const dynamic_array<TreeInstance>& GetBillboards() const { return m_Billboards; }
    const dynamic_array<TreePartitionNode*>& GetVisibleLeaves() const { return m_VisibleLeaves; }
    float GetTreeDistanceSqr() const { return m_TreeDistanceSqr; }
    float GetMeshDistanceSqr() const { return m_MeshDistanceSqr; }
    float GetCrossFade() const { return m_CrossFade; }
    float GetFadeEndSqr() const { return m_FadeEndSqr; }

    // Fills billboard meshes (at most 16384 trees each) from the trees, with indices in list
    // order when asked; meshes are made or dropped to match the count.
    void UpdateBillboardMeshes(dynamic_array<OwnedObject<Mesh> >& meshes, const dynamic_array<TreeInstance>& trees, bool withIndices,
        bool dynamic);
    // The leaf's quads drawn back to front for its camera sector.
    void SortLeafQuads(TreePartitionNode& leaf);

private:
    const TreeDatabase::Prototype* PrototypeOf(const TreeInstance& tree) const;
    bool HasBillboard(const TreeInstance& tree) const;
    void CullTrees(TreePartitionNode* node);
    void CullShadowCasters(TreePartitionNode* node, const Plane cameraPlanes[6], const ShadowCasterCullPlanes& casterPlanes);
    void GetLeafBillboardMesh(TreePartitionNode& leaf);
    void RebuildPartition();
    void ReleaseBillboardMeshes();
    void SetBillboardProperties(Camera& camera);
    void DrawBillboardMesh(Mesh& mesh, int layer, Camera& camera);
    void DrawMeshTree(Mesh& mesh, const Matrix4x4f& matrix, Kesto::Material* material, int layer, Camera& camera, int subMesh, bool shadows,
        float ws, float hs);
    void CreateImposters();

    MaterialPropertyBlock m_Properties;
    TreeDatabase* m_Database;
    OwnedObject<Kesto::Material> m_BillboardMaterial;
    Vector3f m_Size;
    Vector3f m_Position;
    TreePartitionNode* m_Partition;
    float m_TreeDistanceSqr;
    float m_MeshDistanceSqr;
    float m_CrossFade;
    float m_FadeEndSqr;
    int m_LightmapIndex;
    dynamic_array<OwnedObject<Mesh> > m_BillboardMeshes;
    dynamic_array<TreeInstance> m_MeshTrees;
    dynamic_array<TreeInstance> m_Billboards;
    dynamic_array<TreePartitionNode*> m_VisibleLeaves;
    TreeImposterTexture* m_Imposters;
    Vector3f m_CameraPosition;
    Plane m_Frustum[6];
};

AABB ComputeTreeBox(const TreeInstance& tree, const TreeDatabase::Prototype& prototype, const Vector3f& position, const Vector3f& size);
// The rotation bending a tree by the wind at its box (7 degrees per unit, gusts from the noise)
// and that wind.
Matrix4x4f ComputeTreeBend(const AABB& box, float bend, float time, TreeWind& wind);
