#pragma once

#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/Matrix4x4.h"

class Mesh;
struct BatchRendererEntry;

// A private copy of the mesh with a non-uniform scale baked in, and the scale it was built with.
struct ScaledMeshData
{
    Matrix4x4f scaleMatrix;
    Mesh* mesh = nullptr;
};

// Draws its game object's mesh with one material per sub-mesh.
class MeshRenderer : public Renderer
{
    KESTO_DECLARE_OBJECT_CLASS(MeshRenderer, Renderer, 23, false)
public:
    MeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~MeshRenderer() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { Super::Transfer(transfer); }

    void AwakeAfterLoad(int mode) override;
    void Deactivate(int mode) override;
    void UpdateLocalAABB() override;

    void Render(int subsetIndex, const ChannelAssigns& channels) override;
    // Draws a run of mesh renderers of one shader pass: static batches from combined meshes,
    // dynamic batches of small meshes, single draws for the rest.
    static void RenderMultiple(const BatchRendererEntry* instances, size_t count, const ChannelAssigns& channels);
    int GetStaticBatchIndex() const override;
    uint32_t GetMeshIDForBatching() const override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void UpdateCachedMesh();
    Mesh* GetMeshUsedForRendering();
    void FreeScaledMesh();
    // The private scaled copy, null when the renderer draws the mesh itself.
    Mesh* GetScaledMesh() const { return m_ScaledMeshData != nullptr ? m_ScaledMeshData->mesh : nullptr; }

    // Message handlers.
    void OnTransformChangedMessage(int changeMask);
    void DidModifyMeshBounds();
    void DidDeleteMesh() { m_CachedMesh = nullptr; }
    void DidModifyMesh();

    static void InitializeClass();
    static void CleanupClass() {}

private:
    ListNode<Object> m_MeshNode;
    Mesh* m_CachedMesh;
    PPtr<Mesh> m_Mesh;
    ScaledMeshData* m_ScaledMeshData;
    bool m_ScaledMeshDirty;
    bool m_MeshWasModified;
};

void RegisterClass_MeshRenderer();
