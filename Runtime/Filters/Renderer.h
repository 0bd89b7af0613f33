#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class Transform;
class MaterialPropertyBlock;
class LODGroup;
namespace Kesto { class Material; }

// The component base of every scene renderer. Its node in the culling scene follows its
// enabled state, its game object's activity, its transform and its layer: entering the scene
// waits for the next flush of the pending list, leaving it is immediate.
class Renderer : public Kesto::Component, public BaseRenderer
{
    KESTO_DECLARE_OBJECT_CLASS(Renderer, Kesto::Component, 25, true)
public:
    typedef dynamic_array<PPtr<Kesto::Material>> MaterialArray;
    typedef dynamic_array<uint32_t> IndexArray;

    Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode);
    ~Renderer() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Object / Component
    void AwakeAfterLoad(int mode) override;
    void CheckConsistency() override;
    void ResetFromContext();
    void SupportedMessagesDidChange(int mask) override;
    void Deactivate(int mode) override;

    // Renderer's own virtual operations.
    virtual void BecameVisible();
    virtual void BecameInvisible();
    virtual void UpdateLocalAABB() {}
    virtual void UpdateSceneRegistration();

    // BaseRenderer
    void UpdateTransformInfo() override;
    void RendererBecameVisible() override { BecameVisible(); }
    void RendererBecameInvisible() override { BecameInvisible(); }
    int GetLayer() override;
    int GetMaterialCount() const override { return int(m_Materials.size()); }
    // Null out of range.
    PPtr<Kesto::Material> GetMaterial(int index) const override;
    int GetSubsetIndex(int materialIndex) const override;

    // Enabled state and scene membership.
    bool GetEnabled() const { return m_Enabled != 0; }
    void SetEnabled(bool enabled);
    bool IsRenderable() const { return m_IsRenderable != 0; }
    void SetRenderable(bool renderable);
    bool ShouldBeInScene();
    void SetSceneUpdatePending(bool pending);
    bool IsSceneUpdatePending() const { return m_SceneUpdateNode.IsInList(); }
    static void FlushPendingSceneUpdates();
    static int GetPendingSceneUpdateCount();
    void RemoveFromScene();
    void UpdateSceneEntry();
    void UpdateLODGroupInScene();
    void SetTransformDirty();
    void TransformChanged();
    void UpdateSceneLayer();
    SceneHandle GetSceneHandle() const { return m_SceneHandle; }
    void SetSceneHandle(SceneHandle handle) { m_SceneHandle = handle; }
    bool IsInScene() const { return m_SceneHandle != kInvalidSceneHandle; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }

    // Materials and static-batch subsets.
    void SetMaterialCount(int count);
    // Logs an error out of range.
    void SetMaterial(PPtr<Kesto::Material> material, int index);
    const MaterialArray& GetMaterialArray() const { return m_Materials; }
    Kesto::Material* GetAndAssignInstantiatedMaterial(int index);
    const IndexArray& GetSubsetIndices() const { return m_SubsetIndices; }
    bool IsPartOfStaticBatch() const { return !m_SubsetIndices.empty(); }
    void ResizeSubsetIndices();
    void ClearSubsetIndices();
    void SetSubsetIndex(int materialIndex, uint32_t subset);
    void SetStaticBatchRoot(Transform* root);
    const PPtr<Transform>& GetStaticBatchRoot() const { return m_StaticBatchRoot; }

    // The transform the renderer draws with: its own, or the static batch root (the hidden
    // identity transform when the root is gone, or when stored data left the game object
    // without a transform).
    Transform& GetTransform();
    Matrix4x4f GetLocalToWorldMatrix();
    Matrix4x4f GetWorldToLocalMatrix();

    void SetLightmapIndexInt(int index) { SetLightmapIndex(index); }
    void SetLightmapST(const Vector4f& st);

    // Property block.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    void ClearPropertyBlock();
    MaterialPropertyBlock& GetOrCreatePropertyBlock();

    bool GetUseLightProbes() const { return m_UseLightProbes != 0; }
    void SetUseLightProbes(bool use) { m_UseLightProbes = use ? 1 : 0; }
    void SetLightProbeAnchor(Transform* anchor);
    const PPtr<Transform>& GetLightProbeAnchor() const { return m_LightProbeAnchor; }
    // The anchor's position, else the world box centre ((0, 0, 0) for a non-finite box).
    Vector3f GetLightProbeInterpolationPosition(const AABB* renderLoopWorldAABB = nullptr);
    int& LastLightProbeTetIndex() { return m_LastLightProbeTetIndex; }

    // Set and cleared by the LOD group that lists the renderer.
    void SetLODGroup(LODGroup* group) { m_LODGroup = group; }
    LODGroup* GetLODGroup() const { return m_LODGroup; }

    static void InitializeClass();
    static void PostInitializeClass();
    static void CleanupClass();
    // The hidden identity transform (made after the classes are initialised).
    static Transform* GetIdentityTransform();

private:
    SceneHandle m_SceneHandle;
    ListNode<Renderer> m_SceneUpdateNode;
    MaterialArray m_Materials;
    IndexArray m_SubsetIndices;
    PPtr<Transform> m_StaticBatchRoot;
    LODGroup* m_LODGroup;
    uint8_t m_Enabled;
    uint8_t m_IsRenderable;
    uint8_t m_UseLightProbes;
    uint8_t m_ReportedNoTransform;
    PPtr<Transform> m_LightProbeAnchor;
    int m_LastLightProbeTetIndex;
};

template<class TransferFunction>
void Renderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    bool enabled = m_Enabled != 0;
    bool castShadows = m_CastShadows != 0;
    bool receiveShadows = m_ReceiveShadows != 0;
    transfer.Transfer(enabled, "m_Enabled");
    transfer.Transfer(castShadows, "m_CastShadows");
    transfer.Transfer(receiveShadows, "m_ReceiveShadows");
    transfer.Transfer(m_LightmapIndex, "m_LightmapIndex");
    transfer.Transfer(m_LightmapST, "m_LightmapTilingOffset");
    transfer.Transfer(m_Materials, "m_Materials");
    transfer.Transfer(m_SubsetIndices, "m_SubsetIndices");
    transfer.Transfer(m_StaticBatchRoot, "m_StaticBatchRoot");
    bool useLightProbes = m_UseLightProbes != 0;
    transfer.Transfer(useLightProbes, "m_UseLightProbes");
    transfer.Align();
    transfer.Transfer(m_LightProbeAnchor, "m_LightProbeAnchor");
    if (transfer.ChangesData())
    {
        m_Enabled = enabled ? 1 : 0;
        m_CastShadows = castShadows ? 1 : 0;
        m_ReceiveShadows = receiveShadows ? 1 : 0;
        m_UseLightProbes = useLightProbes ? 1 : 0;
    }
}

void RegisterClass_Renderer();
