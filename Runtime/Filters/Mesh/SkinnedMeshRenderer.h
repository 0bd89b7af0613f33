#pragma once

#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"

class ClothDeformer;
class Mesh;
class VBO;
struct SkinMeshInfo;

// Draws a mesh deformed by bone transforms. Visible renderers sit in the class-wide skin list
// and are skinned once a frame into their own vertex buffer; bounds follow the root bone and
// the bones instead of the renderer's own transform.
class SkinnedMeshRenderer : public Renderer
{
    KESTO_DECLARE_OBJECT_CLASS(SkinnedMeshRenderer, Renderer, 137, false)
public:
    // Preparation flags.
    enum
    {
        kSkinLeaveBuffer = 1,       // no buffer creation or refill (baking)
        kSkinIntoOutputBuffer = 2,  // write into the skinned-output buffer
        kSkinRootTranslationOnly = 4, // the root matrix keeps only the root's translation (cloth)
        kSkinAllowDevice = 8,       // skinning on the graphics processor is allowed
    };

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;
    void Reset() override;
    void Deactivate(int mode) override;
    void UpdateTransformInfo() override;
    void UpdateSceneRegistration() override;
    virtual void ResumeSkinning();
    virtual void PauseSkinning();
    void Render(int subsetIndex, const ChannelAssigns& channels) override;

    Mesh* GetMesh() const;
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void SetMesh(Mesh* mesh);
    void UpdateCachedMesh();
    const dynamic_array<PPtr<Transform>>& GetBones() const { return m_Bones; }
    void SetBones(const dynamic_array<PPtr<Transform>>& bones);
    PPtr<Transform> GetRootBone() const { return m_RootBone; }
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    int GetQuality() const { return m_Quality; }
    void SetQuality(int quality) { m_Quality = quality; }
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update);
    AABB GetLocalAABB();
    void SetLocalAABB(const AABB& box);
    const AABB& GetStoredAABB() const { return m_AABB; }
    bool IsAABBDirty() const { return m_DirtyAABB; }
    // Logs "Array index (%d) is out of bounds (size=%d)" out of range.
    void SetBlendShapeWeight(unsigned index, float weight);
    const dynamic_array<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }
    Transform& GetRootTransform();
    // 1, 2 or 4: the quality, or the quality level's blend weights when it is 0.
    int GetBonesPerVertex() const;
    bool IsBoneDriven() const;

    // Bone matrices and bounds; false when they cannot be computed.
    bool CalculateBoneMatrices(Matrix4x4f* out, int count);
    bool CalculateBoneMatricesRelative(const Matrix4x4f& base, Matrix4x4f* out, int count);
    bool CalculateBonesBounds(const Matrix4x4f* boneMatrices, MinMaxAABB& out);
    bool CalculateRootLocalBonesBounds(MinMaxAABB& out);
    void AddBlendShapeBounds(MinMaxAABB& box);

    // The skin list and the skinning pass. Mode 1 is the frame's skinning phase, mode 0 the
    // cloth pass, which appends the renderers it skinned to the list.
    static void UpdateAllSkinnedMeshes(int mode, dynamic_array<SkinnedMeshRenderer*>* list = nullptr);
    static bool SkinNow(SkinnedMeshRenderer& renderer, uint32_t channels);
    static bool PrepareSkinning(SkinnedMeshRenderer& renderer, SkinMeshInfo& info, uint32_t channels, int flags);
    static bool PrepareDeviceSkinning(SkinnedMeshRenderer& renderer, SkinMeshInfo& info, uint32_t channels, int flags);
    static void DispatchSkinning(SkinnedMeshRenderer& renderer, SkinMeshInfo& info, bool lastDeviceSkinned, uint32_t fence, int flags);
    static bool CalculateSkinMatrices(SkinnedMeshRenderer& renderer, const Matrix4x4f& root, Matrix4x4f* out, int count);
    static bool UseDeviceSkinning(SkinnedMeshRenderer& renderer);
    static void HandSkinnedVerticesToCloth(SkinnedMeshRenderer& renderer, const SkinMeshInfo& info);
    static void CopyClothResultsToBuffers(dynamic_array<SkinnedMeshRenderer*>& list);
    static void BakeMesh(SkinnedMeshRenderer& renderer, Mesh& destination);
    // The members of the skin list, front first.
    static int GetSkinListCount();
    bool IsInSkinList() const { return m_SkinNode.IsInList(); }
    void UpdateSkinListMembership(bool active);

    // Set and cleared by the skinned cloth.
    void SetCloth(ClothDeformer* cloth) { m_Cloth = cloth; }
    ClothDeformer* GetCloth() const { return m_Cloth; }
    VBO* GetVertexBuffer() const { return m_VBO; }
    const dynamic_array<uint8_t>& GetSkinnedOutput() const { return m_SkinnedOutput; }
    bool IsSkinVisible() const { return m_SkinVisible; }
    bool IsMeshDirty() const { return m_MeshDirty; }
    void* GetDeviceSkinningInfo() const { return m_DeviceSkinning; }

    // Message handlers.
    void DidDeleteMesh();
    void DidModifyMesh() { m_MeshDirty = true; }
    void DidModifyBlendShapeCount();

    static void InitializeClass();
    static void CleanupClass();

private:
    static List<SkinnedMeshRenderer>& GetSkinList();
    bool IsGameObjectActive();
    void ResizeBlendShapeWeights(Mesh* mesh);

    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh;
    dynamic_array<PPtr<Transform>> m_Bones;
    PPtr<Transform> m_RootBone;
    dynamic_array<float> m_BlendShapeWeights;
    AABB m_AABB;
    int32_t m_Quality;
    bool m_UpdateWhenOffscreen;
    bool m_DirtyAABB;
    bool m_SkinVisible;
    VBO* m_VBO;
    dynamic_array<uint8_t> m_SkinnedOutput;
    uint32_t m_CachedChannels;
    bool m_MeshDirty;
    bool m_VisibilityChanged;
    ClothDeformer* m_Cloth;
    void* m_DeviceSkinning;
    ListNode<Object> m_MeshNode;
    ListNode<SkinnedMeshRenderer> m_SkinNode;
};

template<class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality");
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen");
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones");
    transfer.Transfer(m_RootBone, "m_RootBone");
    transfer.Transfer(m_AABB, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB");
    transfer.Align();
}

void RegisterClass_SkinnedMeshRenderer();
