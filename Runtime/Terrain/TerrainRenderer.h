#pragma once

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Terrain/OwnedObject.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Mesh;
class SplatMaterials;
class TerrainData;
namespace Kesto { class Material; }

// The patch quadtree of one terrain as drawn by cameras: per camera it picks the patches to
// draw and their level of detail (step 1), keeps drawn neighbours within one level of each
// other, across terrains too (step 2), and builds, stitches and queues the patch meshes (step 3).
// Each step must have run for every terrain of a camera before the next one runs for any.
class TerrainRenderer
{
public:
    enum Mode { kNotDrawn = 0, kSplit = 1, kDrawn = 2 };

    struct QuadTreeNode
    {
        OwnedObject<Mesh> mesh;
        int stitchMask = -1;
        float error = 1.0f;
        int mode = kNotDrawn;
        int previousMode = kNotDrawn;
        int x = 0, y = 0, level = 0;
        AABB bounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        bool useSplatMaterials = false;
    };

    TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex);
    ~TerrainRenderer();

    void RenderStep1(Camera& camera, int maximumLevel, float tolerance, float baseMapDistance);
    void RenderStep2();
    void RenderStep3(Camera& camera, int layer, bool castShadows, Kesto::Material* templateMaterial);
    void SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom);

    void ReloadPrecomputedError();
    void ReloadBounds();
    void ReloadAll();
    void Cleanup();

    TerrainData* GetTerrainData() const;
    void SetTerrainData(PPtr<TerrainData> terrainData) { m_TerrainData = terrainData; }
    int GetLightmapIndex() const { return m_LightmapIndex; }
    void SetLightmapIndex(int index) { m_LightmapIndex = index; }
    TerrainRenderer* GetLeftNeighbor() const { return m_Left; }
    TerrainRenderer* GetRightNeighbor() const { return m_Right; }
    TerrainRenderer* GetTopNeighbor() const { return m_Top; }
    TerrainRenderer* GetBottomNeighbor() const { return m_Bottom; }
    const Vector3f& GetPosition() const { return m_Position; }
    float GetErrorFactor() const { return m_ErrorFactor; }
    // From the last RenderStep1.
    float GetBaseMapDistanceSquared() const { return m_BaseMapDistanceSquared; }
    int GetLevels() const { return m_Levels; }
    SplatMaterials& GetSplatMaterials() { return *m_SplatMaterials; }

    // The node at (x, y, level), walking into neighbouring terrains across borders; null outside.
    QuadTreeNode* GetNode(int x, int y, int level, TerrainRenderer** owner = nullptr);
    const dynamic_array<QuadTreeNode>& GetNodes() const { return m_Quadtree; }
    int GetStitchMask(const QuadTreeNode& node);

private:
    void BuildQuadtree();
    QuadTreeNode& Node(int x, int y, int level);
    float SquaredDistanceToBounds(const AABB& bounds) const;
    void Select(QuadTreeNode& node);
    void MarkDescendantsNotDrawn(QuadTreeNode& node);
    void Step2Recurse(QuadTreeNode& node);
    void ForceSplit(QuadTreeNode& node);
    void Step3Visit(QuadTreeNode& node);
    void CleanupNode(QuadTreeNode& node);
    void CreatePatchMesh(QuadTreeNode& node, int stitchMask);
    void DestroyMesh(QuadTreeNode& node);
    void DestroyAllMeshes();
    void RenderNode(QuadTreeNode& node);
    QuadTreeNode* Child(const QuadTreeNode& node, int index);

    TerrainRenderer* m_Top;
    TerrainRenderer* m_Right;
    TerrainRenderer* m_Bottom;
    TerrainRenderer* m_Left;
    Vector3f m_Scale;
    dynamic_array<QuadTreeNode> m_Quadtree;
    int m_Levels;
    SplatMaterials* m_SplatMaterials;
    Vector3f m_Position;
    bool m_CastShadows;
    Vector3f m_CameraPosition;
    int m_MaximumLevel;
    float m_ErrorFactor;
    float m_BaseMapDistanceSquared;
    int m_Layer;
    Camera* m_Camera;
    Kesto::Material* m_BaseMapMaterial;
    int m_PassCount;
    Kesto::Material** m_PassMaterials;
    PPtr<TerrainData> m_TerrainData;
    int m_LightmapIndex;
    // The heightmap of the data the quadtree was built from (SetTerrainData changes nothing
    // until ReloadAll).
    PPtr<TerrainData> m_BuiltFrom;
};
