#pragma once

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Mesh;
namespace Kesto { class Material; }

// A renderer that draws one sub-mesh of one mesh with one material at one matrix, for the
// current frame or for one camera's render. Made for a mesh, it links its node into the mesh's
// one-frame users; the mesh detaches it when it releases its device data or is destroyed, and
// the renderer then draws nothing.
class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer();
    ~IntermediateRenderer() override;

    // From the pool: a renderer drawing the mesh's sub-mesh (its local bounds when none given).
    static IntermediateRenderer* Create(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
        PPtr<Kesto::Material> material, int layer, bool castShadows, bool receiveShadows, int subMesh);
    static IntermediateRenderer* CreateFromMesh(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Kesto::Material> material,
        int layer, bool castShadows, bool receiveShadows, int subMesh);
    // Destroys a renderer made by Create.
    static void Destroy(IntermediateRenderer* renderer);

    void Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds, PPtr<Kesto::Material> material,
        int layer, bool castShadows, bool receiveShadows, int subMesh);
    // Copies the block; the caller's block may change or go away at once.
    void SetPropertyBlock(const MaterialPropertyBlock& block);

    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    void UpdateTransformInfo() override {}
    int GetLayer() override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Kesto::Material> GetMaterial(int) const override { return m_Material; }
    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    int GetSubMeshIndex() const { return m_SubMeshIndex; }
    const SceneNode& GetSceneNode() const { return m_SceneNode; }

    // Links into the mesh's one-frame users (null unlinks).
    void SetMesh(Mesh* mesh);
    Mesh* GetMesh() const { return m_Mesh; }
    // The mesh goes away: draw nothing from now on.
    void DetachMesh() { m_Mesh = nullptr; }
    ListNode<IntermediateRenderer>& GetMeshNode() { return m_MeshNode; }

protected:
    SceneNode m_SceneNode;
    ListNode<IntermediateRenderer> m_MeshNode;
    PPtr<Kesto::Material> m_Material;
    Mesh* m_Mesh;
    MaterialPropertyBlock m_Properties;
    int m_Layer;
    int m_SubMeshIndex;
};

typedef dynamic_array<IntermediateRenderer*> IntermediateRenderers;

// Queues the renderer on the camera, or on the culling scene without a camera.
void AddIntermediateRenderer(IntermediateRenderer* renderer, Camera* camera);
// Destroys the queued renderers from position first on (null entries skipped) and shortens the queue.
void ClearIntermediateRenderers(IntermediateRenderers& queue, size_t first = 0);
