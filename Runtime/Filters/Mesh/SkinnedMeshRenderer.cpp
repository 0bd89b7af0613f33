/*
 * Draws a mesh deformed by bones and blend shapes and works out its bounds. UpdateCachedMesh
 * mirrors m_Mesh into the raw pointer that drawing and bounds use, and joins that mesh's user list
 * to hear of changes. Visibility messages reach ResumeSkinning and PauseSkinning, which add the
 * renderer to the shared skin list or take it out. Render calls SkinNow only when the vertex
 * buffer is missing, lost or out of date, and then draws one submesh from it. UpdateTransformInfo
 * takes the bounds from the live bones or from the stored box m_AABB, which it fills on demand.
 */
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"

#include <cmath>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/ClothDeformer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Bone matrices for bounds below this many bytes live on the stack.
constexpr size_t kMaxStackBoneBytes = 2000;

// A scratch array of bone matrices: on the stack when small, else from the temporary allocator.
class BoneMatrixScratch
{
public:
    // A matrix is 64 bytes, so 31 of them (1984 bytes) stay on the stack and 32 (2048 bytes) go to
    // the allocator. The limit agrees with the array below, whose size 2000 / 64 rounds down to
    // 31.
    explicit BoneMatrixScratch(int count)
        : m_Heap(count > 0 && size_t(count) * sizeof(Matrix4x4f) >= kMaxStackBoneBytes
                ? static_cast<Matrix4x4f*>(KESTO_MALLOC_ALIGNED(kMemTempAlloc, size_t(count) * sizeof(Matrix4x4f), 16))
                : nullptr)
    {
    }
    ~BoneMatrixScratch() { KESTO_FREE(kMemTempAlloc, m_Heap); }
    Matrix4x4f* Get() { return m_Heap != nullptr ? m_Heap : m_Stack; }
    // A copy would hold the same heap block, and both destructors would free it.
    BoneMatrixScratch(const BoneMatrixScratch&) = delete;
    BoneMatrixScratch& operator=(const BoneMatrixScratch&) = delete;

private:
    Matrix4x4f* m_Heap;
    Matrix4x4f m_Stack[kMaxStackBoneBytes / sizeof(Matrix4x4f)];
};
}

// m_DirtyAABB starts true so that the first bounds update fills m_AABB. m_SkinVisible starts
// false, which keeps the renderer out of the skin list until it is reported visible.
SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererSkinnedMesh, label, mode), m_CachedMesh(nullptr), m_Bones(kMemDynamicArray),
      m_BlendShapeWeights(label), m_AABB(Vector3f::zero, Vector3f::zero), m_Quality(0), m_UpdateWhenOffscreen(false),
      m_DirtyAABB(true), m_SkinVisible(false), m_VBO(nullptr), m_SkinnedOutput(kMemDynamicArray), m_CachedChannels(0),
      m_MeshDirty(false), m_VisibilityChanged(false), m_Cloth(nullptr), m_DeviceSkinning(nullptr), m_MeshNode(this),
      m_SkinNode(this)
{
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    // The device owns these two objects' deletion, so they are released through it and only while
    // it exists.
    if (HasGfxDevice())
    {
        if (m_DeviceSkinning != nullptr)
            GetGfxDevice().DeleteGPUSkinningInfo(m_DeviceSkinning);
        if (m_VBO != nullptr)
            GetGfxDevice().DeleteVBO(m_VBO);
    }
    m_DeviceSkinning = nullptr;
    m_VBO = nullptr;
    // Both nodes point back at this renderer. Leaving them linked would let the skin list or the
    // mesh reach it after its destruction.
    m_SkinNode.RemoveFromList();
    m_MeshNode.RemoveFromList();
}

void SkinnedMeshRenderer::Reset()
{
    Renderer::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB(Vector3f::zero, Vector3f::zero);
}

// A renderer without a game object counts as inactive.
bool SkinnedMeshRenderer::IsGameObjectActive()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    return go != nullptr && go->IsActive();
}

void SkinnedMeshRenderer::AwakeAfterLoad(int mode)
{
    // The null test keeps a repeated call from creating a second skinning object.
    if (m_DeviceSkinning == nullptr && HasGfxDevice())
        m_DeviceSkinning = GetGfxDevice().CreateGPUSkinningInfo();
    Renderer::AwakeAfterLoad(mode);
    UpdateCachedMesh();
    UpdateSkinListMembership(IsGameObjectActive());
    TransformChanged();
    // UpdateCachedMesh returns early when the mesh has not changed, so the weights are matched to
    // its shapes here in any case.
    ResizeBlendShapeWeights(m_CachedMesh);
}

void SkinnedMeshRenderer::Deactivate(int mode)
{
    Renderer::Deactivate(mode);
    // Passes false outright, so the renderer leaves the skin list whatever its game object reports
    // at this moment.
    UpdateSkinListMembership(false);
}

Mesh* SkinnedMeshRenderer::GetMesh() const
{
    return m_Mesh;
}

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = PPtr<Mesh>(mesh);
    UpdateCachedMesh();
}

// Keeps one weight per blend shape, with added ones at 0. Without shapes the array is emptied,
// which matters beyond memory: IsBoneDriven and the bounds code treat a non-empty array as a sign
// that blend shapes are in use.
void SkinnedMeshRenderer::ResizeBlendShapeWeights(Mesh* mesh)
{
    const size_t count = mesh != nullptr ? mesh->GetShapes().size() : 0;
    if (count == 0)
    {
        m_BlendShapeWeights.clear_dealloc();
        return;
    }
    m_BlendShapeWeights.resize_initialized(count, 0.0f);
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh;
    if (mesh == m_CachedMesh)
        return;
    // Makes the next Render skin again even if a vertex buffer of the previous mesh is still
    // there.
    m_MeshDirty = true;
    m_CachedMesh = mesh;
    SetTransformDirty();
    m_TransformDirty = true;
    // The node has to leave the old mesh's user list before it can join the new one's. With no new
    // mesh it stays unlinked.
    m_MeshNode.RemoveFromList();
    ResizeBlendShapeWeights(mesh);
    if (mesh != nullptr)
        mesh->AddUser(m_MeshNode);
}

// The order matters: entry i is paired with matrix i and with the mesh's bone box i.
void SkinnedMeshRenderer::SetBones(const dynamic_array<PPtr<Transform>>& bones)
{
    m_Bones.assign(bones.begin(), bones.end());
}

void SkinnedMeshRenderer::SetUpdateWhenOffscreen(bool update)
{
    m_UpdateWhenOffscreen = update;
    SetSceneUpdatePending(IsGameObjectActive());
    // The flag changes where the bounds come from, so they have to be worked out again although
    // nothing moved.
    SetTransformDirty();
}

AABB SkinnedMeshRenderer::GetLocalAABB()
{
    // The refresh comes first because it may fill both boxes, m_AABB included.
    if (m_TransformDirty || m_BoundsDirty)
        UpdateTransformInfoAndClearDirty();
    // The stored box does not include the growth from blend shapes; that is only added to the copy
    // used for m_TransformInfo.
    return m_UpdateWhenOffscreen ? m_TransformInfo.localAABB : m_AABB;
}

void SkinnedMeshRenderer::SetLocalAABB(const AABB& box)
{
    m_AABB = box;
    // A box set by hand counts as final: clearing the flag keeps UpdateTransformInfo from
    // replacing it with one taken from the mesh or the bones.
    m_DirtyAABB = false;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(unsigned index, float weight)
{
    // The index is unsigned, so -1 from a caller becomes a huge number and is refused here too.
    // The weight itself is stored without clamping.
    if (index >= m_BlendShapeWeights.size())
    {
        LogMessage(FormatString("Array index (%d) is out of bounds (size=%d)", int(index), int(m_BlendShapeWeights.size())).c_str(), 0, "",
            0, kLogModeError, GetInstanceID(), 0);
        return;
    }
    m_BlendShapeWeights[index] = weight;
}

// The root bone gives the space of the stored bounds; without one the renderer's own transform
// takes its place.
Transform& SkinnedMeshRenderer::GetRootTransform()
{
    if (Transform* root = m_RootBone)
        return *root;
    return GetTransform();
}

// A quality of 0 defers to the current quality settings, or to 1 bone when there are none. The
// result is 1, 2 or 4, the counts the deformer supports; 3, for example, becomes 1.
int SkinnedMeshRenderer::GetBonesPerVertex() const
{
    int bones = m_Quality;
    if (bones == 0)
    {
        const QualitySettings* quality = GetQualitySettingsPtr();
        bones = quality != nullptr ? quality->GetCurrent().blendWeights : 1;
    }
    return bones == 2 || bones == 4 ? bones : 1;
}

// True in the cases where the bounds can change although the renderer's own transform stays still.
bool SkinnedMeshRenderer::IsBoneDriven() const
{
    return m_UpdateWhenOffscreen || !m_RootBone.IsNull() || !m_BlendShapeWeights.empty();
}

void SkinnedMeshRenderer::UpdateSkinListMembership(bool active)
{
    const bool belongs = m_SkinVisible && GetEnabled() && active;
    // Does nothing when the state already fits, so a node is not pushed into the list a second
    // time.
    if (belongs == m_SkinNode.IsInList())
        return;
    if (belongs)
        GetSkinList().push_front(m_SkinNode);
    else
        m_SkinNode.RemoveFromList();
}

void SkinnedMeshRenderer::ResumeSkinning()
{
    // Has to be set before the membership update below, which reads it.
    m_SkinVisible = true;
    // Bones may have moved while the renderer was hidden, so the bounds are marked stale.
    if (IsBoneDriven())
        m_TransformDirty = true;
    UpdateSkinListMembership(IsGameObjectActive());
    // Forces Render to skin again, since the buffer may hold the pose from before the pause.
    m_VisibilityChanged = true;
    // Resumes the cloth only if it is suspended, so becoming visible without an earlier pause does
    // not lower the count.
    if (m_Cloth != nullptr && m_Cloth->GetSuspendCount() > 0)
        m_Cloth->SetSuspended(false);
}

void SkinnedMeshRenderer::PauseSkinning()
{
    // With this false the renderer does not belong in the skin list, whether or not it is active.
    m_SkinVisible = false;
    UpdateSkinListMembership(IsGameObjectActive());
    if (m_Cloth != nullptr)
        m_Cloth->SetSuspended(true);
}

void SkinnedMeshRenderer::UpdateSceneRegistration()
{
    const bool active = IsGameObjectActive();
    if (GetEnabled() && active && IsBoneDriven())
    {
        SetSceneUpdatePending(true);
        TransformChanged();
    }
    UpdateSkinListMembership(active);
    Renderer::UpdateSceneRegistration();
}

// Writes all count entries and returns true if at least one bone was found. A slot that is missing
// or has no transform gets a default matrix, so a partly filled skeleton still works; a count of 0
// returns false.
bool SkinnedMeshRenderer::CalculateBoneMatrices(Matrix4x4f* out, int count)
{
    bool any = false;
    for (int i = 0; i < count; ++i)
    {
        Transform* bone = i < int(m_Bones.size()) ? static_cast<Transform*>(m_Bones[i]) : nullptr;
        if (bone != nullptr)
        {
            out[i] = bone->GetLocalToWorldMatrix();
            any = true;
        }
        else
            out[i] = Matrix4x4f();
    }
    return any;
}

// Brings the bones into the space base maps to, for example the root's local space. On false the
// multiplication is skipped and out holds only default matrices.
bool SkinnedMeshRenderer::CalculateBoneMatricesRelative(const Matrix4x4f& base, Matrix4x4f* out, int count)
{
    if (!CalculateBoneMatrices(out, count))
        return false;
    for (int i = 0; i < count; ++i)
        out[i] = base * out[i];
    return true;
}

// Transforms each bone's box by that bone's matrix and joins the results, so out is in the space
// the matrices lead to: world space for plain bone matrices, root space for relative ones.
bool SkinnedMeshRenderer::CalculateBonesBounds(const Matrix4x4f* boneMatrices, MinMaxAABB& out)
{
    Mesh* mesh = m_CachedMesh;
    const int count = int(m_Bones.size());
    // Box i is paired with bone i, so a skin that uses an index beyond the bones, or a different
    // number of boxes, is refused.
    if (mesh == nullptr || mesh->GetMaxBoneIndex() >= count)
        return false;
    const dynamic_array<MinMaxAABB>& boxes = mesh->GetBoneBoxes();
    if (int(boxes.size()) != count)
        return false;
    out.Init();
    for (int i = 0; i < count; ++i)
    {
        if (!boxes[i].IsValid())
            continue;
        AABB transformed;
        TransformAABB(AABB(boxes[i]), boneMatrices[i], transformed);
        // The transformed box is aligned to the axes, so its two extreme corners are enough to
        // enclose it.
        out.Encapsulate(transformed.GetMin());
        out.Encapsulate(transformed.GetMax());
    }
    return true;
}

bool SkinnedMeshRenderer::CalculateRootLocalBonesBounds(MinMaxAABB& out)
{
    const int count = int(m_Bones.size());
    BoneMatrixScratch matrices(count);
    const Matrix4x4f base = GetRootTransform().CalculateWorldToLocalMatrix();
    // The order of the two calls matters: the bounds read the matrices that the first call fills
    // in, and && skips them if it failed.
    return CalculateBoneMatricesRelative(base, matrices.Get(), count) && CalculateBonesBounds(matrices.Get(), out);
}

void SkinnedMeshRenderer::AddBlendShapeBounds(MinMaxAABB& box)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    const dynamic_array<MeshBlendShape>& shapes = mesh->GetShapes();
    // The two arrays can differ in length, so only shapes that have a weight are counted.
    const size_t count = std::min(shapes.size(), m_BlendShapeWeights.size());
    for (size_t i = 0; i < count; ++i)
    {
        // Deltas are multiplied by the weight as stored: a minimum delta of -0.1 with the weight 5
        // lowers the minimum by 0.5. The sum over the shapes is an estimate, not a measurement of
        // the deformed vertices.
        box.m_Min += shapes[i].aabbMinDelta * m_BlendShapeWeights[i];
        box.m_Max += shapes[i].aabbMaxDelta * m_BlendShapeWeights[i];
    }
}

void SkinnedMeshRenderer::UpdateTransformInfo()
{
    Transform& root = GetRootTransform();
    Vector3f position;
    Quaternionf rotation;
    int type = root.GetPositionAndRotationWithTransformType(position, rotation);
    Mesh* mesh = m_CachedMesh;
    // A missing mesh is treated as skinned, so it takes the matrix without scale.
    const bool skinned = mesh == nullptr || !mesh->GetSkin().empty();
    TransformInfo& info = m_TransformInfo;
    if (skinned || type == 0)
    {
        // The matrix holds position and rotation only, as the bones' local-to-world matrices carry
        // their own scale. Of the type only the mirroring bit is kept.
        info.worldMatrix.SetTR(position, rotation);
        info.transformType = type & kOddNegativeScaleTransformBit;
        info.invScale = 1.0f;
    }
    else
    {
        info.worldMatrix = root.GetLocalToWorldMatrix();
        float scale = 1.0f;
        // The scale is judged again from the matrix with a small tolerance, and type takes the
        // result. A uniform scale of 2 gives an invScale of 0.5; other kinds keep 1.
        const int kind = GetMatrixScaleKind(info.worldMatrix, scale, 1e-5f);
        info.transformType = kind;
        info.invScale = kind == kUniformScaleTransform ? 1.0f / scale : 1.0f;
        type = kind;
    }
    // A weighted sum of several bone matrices is in general no longer a pure rotation, even if
    // each bone is one. The result is therefore marked as scaled unevenly.
    if (GetBonesPerVertex() != 1)
        info.transformType |= kNonUniformScaleTransformBit;

    if (m_UpdateWhenOffscreen && skinned)
    {
        const int count = int(m_Bones.size());
        BoneMatrixScratch matrices(count);
        MinMaxAABB bones;
        // The live bones give the world box directly, and the local box is derived from it. If the
        // bones cannot supply bounds, the code falls through to the stored box.
        if (CalculateBoneMatrices(matrices.Get(), count) && CalculateBonesBounds(matrices.Get(), bones))
        {
            info.worldAABB = AABB(bones);
            InverseTransformAABB(info.worldAABB, position, rotation, info.localAABB);
            return;
        }
    }

    if (m_DirtyAABB)
    {
        if (mesh != nullptr && mesh->GetSkin().empty())
        {
            // Without skin data no bones move the vertices, so the mesh's own box serves as the
            // stored one.
            m_AABB = mesh->GetLocalAABB();
            m_DirtyAABB = false;
        }
        else
        {
            MinMaxAABB bones;
            // Measured relative to the root, so the stored box follows the root from then on
            // without visiting the bones again. On failure the flag stays set and the next update
            // tries again, with an empty box at the origin until then.
            if (CalculateRootLocalBonesBounds(bones))
            {
                m_AABB = AABB(bones);
                m_DirtyAABB = false;
            }
            else
                m_AABB = AABB(Vector3f::zero, Vector3f::zero);
        }
    }

    // Works on a copy: adding the blend shape growth to m_AABB itself would enlarge it further
    // with every update.
    MinMaxAABB box(m_AABB);
    if (!m_BlendShapeWeights.empty())
        AddBlendShapeBounds(box);
    const AABB local(box);
    // Without scale, position and rotation describe the transform fully, so the local box can be
    // used as it is.
    if (type == 0)
    {
        info.localAABB = local;
        TransformAABBByPositionRotation(local, position, rotation, info.worldAABB);
        return;
    }
    const Matrix4x4f& localToWorld = root.GetLocalToWorldMatrix();
    TransformAABB(local, localToWorld, info.worldAABB);
    Matrix4x4f inverseRoot;
    inverseRoot.SetTRInverse(position, rotation);
    // The inverse takes position and rotation back out of the full matrix and leaves the scale in
    // the box. With a root scale of 2, a box reaching 1 from the root reaches 2 in localAABB.
    TransformAABB(local, inverseRoot * localToWorld, info.localAABB);
}

void SkinnedMeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    if (mesh->GetSkin().empty() && mesh->GetShapes().empty())
    {
        LogMessage("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.", 0, "", 0, kLogModeError,
            GetInstanceID(), 0);
        return;
    }
    // Normally the skinning has already run by now; this catches a mesh or visibility change and a
    // buffer that is missing or lost.
    if (m_VisibilityChanged || m_MeshDirty || m_VBO == nullptr || m_VBO->IsDeviceBufferLost())
    {
        uint32_t wanted = channels.GetSourceMap();
        if (m_Cloth != nullptr)
            wanted |= 1u << kShaderChannelNormal;
        // When skinning fails nothing is drawn, rather than an outdated buffer.
        if (!SkinNow(*this, wanted))
            return;
    }
    // Checked again because the buffer may still be null after skinning. Ruling out zero submeshes
    // also keeps count - 1 below from becoming -1.
    if (m_VBO == nullptr || mesh->GetSubMeshCount() == 0)
        return;
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetMaterialProperties(m_CustomProperties);
    const int count = int(mesh->GetSubMeshCount());
    // The index is clamped to the existing submeshes: with three of them, 5 draws the last and -1
    // the first.
    const SubMesh& sub = mesh->GetSubMeshes()[size_t(std::min(std::max(subsetIndex, 0), count - 1))];
    m_VBO->DrawRange(channels, sub.firstByte, sub.indexCount, GfxPrimitiveType(sub.topology), sub.firstVertex, sub.vertexCount);
}

void SkinnedMeshRenderer::DidDeleteMesh()
{
    // m_CachedMesh is a raw pointer, so it must be cleared before the mesh goes away.
    m_CachedMesh = nullptr;
    m_BlendShapeWeights.clear_dealloc();
}

void SkinnedMeshRenderer::DidModifyBlendShapeCount()
{
    ResizeBlendShapeWeights(GetMesh());
}

namespace
{
// These handlers are registered for this class's id, which is what makes the static_cast from
// Object valid.
void OnBecameVisible(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->ResumeSkinning();
}
void OnBecameInvisible(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->PauseSkinning();
}
void OnMeshDelete(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->DidDeleteMesh();
}
void OnMeshModified(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->DidModifyMesh();
}
void OnBlendShapeCount(Object* receiver, int, MessageData&)
{
    static_cast<SkinnedMeshRenderer*>(receiver)->DidModifyBlendShapeCount();
}
}

// Connects the messages to the handlers above: two for visibility and three for changes to the
// mesh, which the renderer hears of through its node in the mesh's user list.
void SkinnedMeshRenderer::InitializeClass()
{
    const int id = GetClassIDStatic();
    RegisterMessageCallback(id, kOnBecameVisible, &OnBecameVisible, 0);
    RegisterMessageCallback(id, kOnBecameInvisible, &OnBecameInvisible, 0);
    RegisterMessageCallback(id, kOnDidModifyMeshDelete, &OnMeshDelete, 0);
    RegisterMessageCallback(id, kOnDidModifyMesh, &OnMeshModified, 0);
    RegisterMessageCallback(id, kOnDidModifyMeshBlendShapeCount, &OnBlendShapeCount, 0);
}

KESTO_IMPLEMENT_OBJECT_CLASS(SkinnedMeshRenderer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(SkinnedMeshRenderer, &SkinnedMeshRenderer::InitializeClass, nullptr,
    &SkinnedMeshRenderer::CleanupClass)
