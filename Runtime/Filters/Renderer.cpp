/*
 * Keeps a renderer's node in the culling scene in step with its component state, and manages the
 * materials, subset indices, transform and bounds it draws with. A renderer that should enter the
 * scene goes on a shared pending list; FlushPendingSceneUpdates drains it and calls
 * UpdateSceneRegistration, which adds, refreshes or removes the node. Layer changes are written
 * straight to an existing node, while movement only sets dirty flags that UpdateTransformInfo
 * later resolves into a matrix and boxes. PostInitializeClass has to run before GetTransform can
 * fall back on the identity transform.
 */
#include "Runtime/Filters/Renderer.h"

#include <cmath>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/MaterialPropertyBlock.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The renderers waiting for their scene registration; the front is flushed first.
List<Renderer>& PendingSceneUpdates()
{
    // A function-local static, so the list is built on first use, whatever the order of static
    // initialisation.
    static List<Renderer> s_List;
    return s_List;
}

Transform* s_IdentityTransform = nullptr;

// Bit 4 of a game object's supported messages: a script receives OnWillRenderObject.
constexpr uint32_t kWillRenderObjectBit = 16;

bool IsFiniteBits(float value)
{
    return std::isfinite(value);
}
}

// A new renderer is enabled and renderable but outside the scene: its handle stays invalid until a
// flush registers it.
Renderer::Renderer(RendererType type, MemoryLabel label, ObjectCreationMode mode)
    : Kesto::Component(label, mode), BaseRenderer(type), m_SceneHandle(kInvalidSceneHandle), m_SceneUpdateNode(this),
      m_Materials(kMemRenderer), m_SubsetIndices(kMemRenderer), m_LODGroup(nullptr), m_Enabled(1), m_IsRenderable(1),
      m_UseLightProbes(0), m_ReportedNoTransform(0), m_LastLightProbeTetIndex(-1)
{
}

Renderer::~Renderer()
{
    delete m_CustomProperties;
    m_CustomProperties = nullptr;
    if (m_LODGroup != nullptr)
        m_LODGroup->RemoveRenderer(this);
    // The node may sit in the pending list or in a flush's local batch; unlinking it keeps either
    // from pointing at a destroyed renderer.
    m_SceneUpdateNode.RemoveFromList();
    // Destruction without a deactivation first (tests, shutdown) must not leave a node behind.
    if (m_SceneHandle != kInvalidSceneHandle && GetScenePtr() != nullptr)
        GetScene().RemoveRenderer(m_SceneHandle);
}

void Renderer::AwakeAfterLoad(int mode)
{
    Kesto::Component::AwakeAfterLoad(mode);
    // With bit 0 of mode clear, membership is checked at once, so a renderer that no longer
    // qualifies leaves now. The call at the end then queues a renderer on an active object even if
    // it is already in the scene, so that the flush refreshes its node from the loaded data.
    if ((mode & 1) == 0)
        SetRenderable(IsRenderable());
    Kesto::GameObject* go = GetGameObjectPtr();
    SetSceneUpdatePending(go != nullptr && go->IsActive());
}

void Renderer::CheckConsistency()
{
    Kesto::Component::CheckConsistency();
    // Loaded data can hold subset and material arrays of different lengths; this brings them back
    // to the same length.
    ResizeSubsetIndices();
}

void Renderer::ResetFromContext()
{
    SetMaterialCount(1);
}

void Renderer::SupportedMessagesDidChange(int mask)
{
    // Outside the scene there is no node to update, and UpdateSceneEntry reads the mask again on
    // registration. A mask of 24 contains 16 and gives 1; a mask of 8 gives 0.
    if (IsInScene())
        GetScene().GetNode(m_SceneHandle).needsCullCallback = (uint32_t(mask) & kWillRenderObjectBit) ? 1 : 0;
}

void Renderer::Deactivate(int mode)
{
    RemoveFromScene();
    // Leaving the scene does not cancel a queued update, so that is done separately.
    SetSceneUpdatePending(false);
}

int Renderer::GetLayer()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    return go != nullptr ? int(go->GetLayer()) : 0;
}

PPtr<Kesto::Material> Renderer::GetMaterial(int index) const
{
    if (index < 0 || index >= int(m_Materials.size()))
        return PPtr<Kesto::Material>();
    return m_Materials[index];
}

// Without a table, or outside its range, a material index is its own subset. With the table {4,
// 7}, index 1 gives 7 and index 5 gives 5.
int Renderer::GetSubsetIndex(int materialIndex) const
{
    if (m_SubsetIndices.empty() || materialIndex < 0 || materialIndex >= int(m_SubsetIndices.size()))
        return materialIndex;
    return int(m_SubsetIndices[materialIndex]);
}

void Renderer::SetEnabled(bool enabled)
{
    m_Enabled = enabled ? 1 : 0;
    // Passes the current flag back in: m_IsRenderable keeps its value, and only the membership
    // check is repeated with the new m_Enabled.
    SetRenderable(IsRenderable());
}

bool Renderer::ShouldBeInScene()
{
    if (!m_Enabled || !m_IsRenderable)
        return false;
    Kesto::GameObject* go = GetGameObjectPtr();
    if (go == nullptr || !go->IsActive())
        return false;
    // Stored data can name a transform that does not load: nothing places the renderer.
    if (QueryTransform(*go) == nullptr)
    {
        // This check runs at flushes and state changes, so the flag limits the error to one per
        // renderer.
        if (!m_ReportedNoTransform)
            ErrorStringWithInstanceID("Renderer's game object has no Transform: the renderer is not drawn", GetInstanceID());
        m_ReportedNoTransform = 1;
        return false;
    }
    return true;
}

void Renderer::SetRenderable(bool renderable)
{
    m_IsRenderable = renderable ? 1 : 0;
    const bool shouldBeInScene = ShouldBeInScene();
    // Compares the wanted state with the scene, not with the pending list. A renderer that is
    // queued but not yet registered therefore stays queued when it is hidden;
    // UpdateSceneRegistration tests again and does not add it.
    if (shouldBeInScene == IsInScene())
        return;
    if (shouldBeInScene)
    {
        SetSceneUpdatePending(true);
        return;
    }
    RemoveFromScene();
    SetSceneUpdatePending(false);
    InvokeEvent(1);
}

void Renderer::SetSceneUpdatePending(bool pending)
{
    if (pending)
    {
        // A node that is already linked keeps its place, so repeated requests queue the renderer
        // once.
        if (m_SceneUpdateNode.IsInList())
            return;
        PendingSceneUpdates().push_front(m_SceneUpdateNode);
    }
    else
        m_SceneUpdateNode.RemoveFromList();
}

void Renderer::FlushPendingSceneUpdates()
{
    // The renderers pending now are processed once: one that marks itself pending again while
    // it is processed (a trail, a bone-driven skinned renderer) waits for the next flush.
    List<Renderer>& list = PendingSceneUpdates();
    List<Renderer> batch;
    // Pushing a node onto the batch takes it off the pending list, which is what ends this loop.
    // The order is kept: if A and then B were marked, the list is B, A and B is processed first.
    while (!list.empty())
        batch.push_back(*list.front());
    while (!batch.empty())
    {
        Renderer* renderer = batch.front()->GetData();
        // Unlinked before the update, because SetSceneUpdatePending ignores a node that is still
        // in a list and a renderer could not queue itself again. A renderer deactivated by
        // another's update drops out of the batch through this same node.
        renderer->m_SceneUpdateNode.RemoveFromList();
        renderer->UpdateSceneRegistration();
    }
}

int Renderer::GetPendingSceneUpdateCount()
{
    return int(PendingSceneUpdates().size_slow());
}

void Renderer::UpdateSceneRegistration()
{
    // The state may have changed between queueing and the flush, so it is tested again here.
    if (!ShouldBeInScene())
    {
        RemoveFromScene();
        return;
    }
    if (m_SceneHandle == kInvalidSceneHandle)
        m_SceneHandle = GetScene().AddRenderer(this);
    UpdateSceneEntry();
}

void Renderer::UpdateSceneEntry()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    CullingScene& scene = GetScene();
    scene.GetBounds(m_SceneHandle) = GetWorldAABB();
    SceneNode& node = scene.GetNode(m_SceneHandle);
    // The box was written just above, so the node's bounds no longer count as out of date.
    node.dirtyAABB = 0;
    Kesto::GameObject* go = GetGameObjectPtr();
    node.needsCullCallback = go != nullptr && (go->GetSupportedMessages() & kWillRenderObjectBit) ? 1 : 0;
    node.layer = GetLayer();
    UpdateLODGroupInScene();
}

void Renderer::UpdateLODGroupInScene()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    SceneNode& node = GetScene().GetNode(m_SceneHandle);
    // Cleared first, so that a renderer without a group does not keep the values of an earlier
    // one.
    node.lodGroup = 0;
    node.lodIndexMask = 0;
    if (m_LODGroup != nullptr)
        m_LODGroup->GetLODGroupIndexAndMask(this, node.lodGroup, node.lodIndexMask);
}

void Renderer::RemoveFromScene()
{
    if (m_SceneHandle == kInvalidSceneHandle)
        return;
    // Visibility is read before the node goes, and the handle is invalidated before
    // BecameInvisible runs. A callback therefore sees the renderer outside the scene, and a nested
    // RemoveFromScene returns early.
    const bool wasVisible = m_IsVisibleInScene;
    GetScene().RemoveRenderer(m_SceneHandle);
    m_SceneHandle = kInvalidSceneHandle;
    if (wasVisible)
        BecameInvisible();
}

// Marks the bounds but not the matrix, which suits material and subset changes; TransformChanged
// marks both.
void Renderer::SetTransformDirty()
{
    m_BoundsDirty = true;
    if (m_SceneHandle != kInvalidSceneHandle)
        GetScene().SetDirty(m_SceneHandle);
}

void Renderer::TransformChanged()
{
    m_TransformDirty = true;
    SetTransformDirty();
}

void Renderer::UpdateSceneLayer()
{
    if (m_SceneHandle != kInvalidSceneHandle)
        GetScene().GetNode(m_SceneHandle).layer = GetLayer();
}

void Renderer::BecameVisible()
{
    m_IsVisibleInScene = true;
    InvokeEvent(0);
    SendMessage(kOnBecameVisible);
}

void Renderer::BecameInvisible()
{
    m_IsVisibleInScene = false;
    SendMessage(kOnBecameInvisible);
    InvokeEvent(1);
}

void Renderer::UpdateTransformInfo()
{
    Transform& transform = GetTransform();
    if (m_TransformDirty)
    {
        m_TransformInfo.invScale = 1.0f;
        m_TransformInfo.transformType = transform.CalculateLocalToWorldMatrix(m_TransformInfo.worldMatrix);
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();

    // The world box has to come before the scaling below: the matrix is applied to the unscaled
    // local box, and a box scaled first would have the scale counted twice.
    TransformAABB(m_TransformInfo.localAABB, m_TransformInfo.worldMatrix, m_TransformInfo.worldAABB);
    if (m_TransformInfo.transformType == 0)
        return;

    Matrix4x4f scaleMatrix;
    float uniformScale = 1.0f;
    const int type = transform.CalculateTransformMatrixScaleParts(m_TransformInfo.worldMatrix, scaleMatrix, uniformScale);
    // A uniform scale of 2 gives an inverse of 0.5.
    m_TransformInfo.invScale = 1.0f / uniformScale;
    if (type & kNonUniformScaleTransformBit)
    {
        // Fetches the local box afresh, so that a box scaled by an earlier pass is not scaled
        // again.
        UpdateLocalAABB();
        AABB scaled;
        TransformAABB(m_TransformInfo.localAABB, scaleMatrix, scaled);
        m_TransformInfo.localAABB = scaled;
    }
}

// A negative or unchanged count does nothing. Added slots hold a null material, and an existing
// subset table is resized along with the array.
void Renderer::SetMaterialCount(int count)
{
    if (count < 0 || count == int(m_Materials.size()))
        return;
    m_Materials.resize_initialized(size_t(count), PPtr<Kesto::Material>());
    ResizeSubsetIndices();
    SetTransformDirty();
}

void Renderer::SetMaterial(PPtr<Kesto::Material> material, int index)
{
    if (index < 0 || index >= int(m_Materials.size()))
    {
        ErrorStringWithInstanceID("Material index out of range.", GetInstanceID());
        return;
    }
    m_Materials[index] = material;
}

Kesto::Material* Renderer::GetAndAssignInstantiatedMaterial(int index)
{
    Kesto::Material* material = nullptr;
    if (index >= 0 && index < int(m_Materials.size()))
        material = m_Materials[index];
    Kesto::Material* instance = Kesto::Material::GetInstantiatedMaterial(material, this);
    // An unchanged pointer means the slot already holds the right material. Otherwise the instance
    // replaces the slot's material, after growing the array if needed: index 2 with one slot makes
    // three.
    if (instance == material)
        return instance;
    if (index >= int(m_Materials.size()))
        SetMaterialCount(index + 1);
    if (index >= 0)
        m_Materials[index] = PPtr<Kesto::Material>(instance);
    return instance;
}

// An empty table means no static batch and stays empty. Otherwise old entries are kept and new
// ones map to themselves: {5, 6} grown to four materials becomes {5, 6, 2, 3}.
void Renderer::ResizeSubsetIndices()
{
    if (m_SubsetIndices.empty() || m_SubsetIndices.size() == m_Materials.size())
        return;
    const size_t old = m_SubsetIndices.size();
    m_SubsetIndices.resize_initialized(m_Materials.size(), 0);
    for (size_t i = old; i < m_SubsetIndices.size(); ++i)
        m_SubsetIndices[i] = uint32_t(i);
    SetTransformDirty();
}

void Renderer::ClearSubsetIndices()
{
    m_SubsetIndices.clear();
    SetTransformDirty();
}

void Renderer::SetSubsetIndex(int materialIndex, uint32_t subset)
{
    // The first call builds an identity table so that the other materials keep their subsets: with
    // three materials, setting index 1 to 5 gives {0, 5, 2}. A table that is not empty also makes
    // the renderer part of a static batch, which changes what GetTransform returns.
    if (m_SubsetIndices.empty())
    {
        m_SubsetIndices.resize_initialized(m_Materials.size(), 0);
        for (size_t i = 0; i < m_SubsetIndices.size(); ++i)
            m_SubsetIndices[i] = uint32_t(i);
    }
    if (materialIndex < 0 || materialIndex >= int(m_SubsetIndices.size()))
    {
        ErrorStringWithInstanceID("Subset index out of range.", GetInstanceID());
        return;
    }
    m_SubsetIndices[materialIndex] = subset;
    SetTransformDirty();
}

void Renderer::SetStaticBatchRoot(Transform* root)
{
    m_StaticBatchRoot = PPtr<Transform>(root);
}

Transform& Renderer::GetTransform()
{
    // Batched renderers use the batch root rather than their own transform; their own is reached
    // only if neither the root nor the identity transform exists.
    if (!m_SubsetIndices.empty())
    {
        if (Transform* root = m_StaticBatchRoot)
            return *root;
        if (s_IdentityTransform != nullptr)
            return *s_IdentityTransform;
    }
    Kesto::GameObject* go = GetGameObjectPtr();
    Transform* own = go != nullptr ? QueryTransform(*go) : nullptr;
    return own != nullptr ? *own : *s_IdentityTransform;
}

Matrix4x4f Renderer::GetLocalToWorldMatrix()
{
    return GetTransform().GetLocalToWorldMatrix();
}

Matrix4x4f Renderer::GetWorldToLocalMatrix()
{
    return GetTransform().CalculateWorldToLocalMatrix();
}

void Renderer::SetLightmapST(const Vector4f& st)
{
    if (st != m_LightmapST)
        m_LightmapST = st;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block)
{
    // Copied before the old block is deleted, because the argument may be this renderer's own
    // block, obtained from GetOrCreatePropertyBlock.
    MaterialPropertyBlock* copy = new MaterialPropertyBlock(block);
    delete m_CustomProperties;
    m_CustomProperties = copy;
}

void Renderer::ClearPropertyBlock()
{
    delete m_CustomProperties;
    m_CustomProperties = nullptr;
}

MaterialPropertyBlock& Renderer::GetOrCreatePropertyBlock()
{
    if (m_CustomProperties == nullptr)
        m_CustomProperties = new MaterialPropertyBlock();
    return *m_CustomProperties;
}

void Renderer::SetLightProbeAnchor(Transform* anchor)
{
    m_LightProbeAnchor = PPtr<Transform>(anchor);
}

Vector3f Renderer::GetLightProbeInterpolationPosition(const AABB* renderLoopWorldAABB)
{
    if (Transform* anchor = m_LightProbeAnchor)
        return anchor->GetPosition();
    if (renderLoopWorldAABB != nullptr)
        return renderLoopWorldAABB->GetCenter();
    const AABB& box = GetWorldAABB();
    const float values[6] = { box.m_Center.x, box.m_Center.y, box.m_Center.z, box.m_Extent.x, box.m_Extent.y, box.m_Extent.z };
    // Extents are tested too, since a box can have a finite centre and an infinite size. A box
    // passed in by the caller is used without this test.
    for (float value : values)
        if (!IsFiniteBits(value))
            return Vector3f(0, 0, 0);
    return box.GetCenter();
}

Transform* Renderer::GetIdentityTransform()
{
    return s_IdentityTransform;
}

namespace
{
// The cast relies on InitializeClass, which registers this callback for the Renderer class.
void OnTransformChanged(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->TransformChanged();
}

void OnLayersChanged(Object* receiver, int, MessageData&)
{
    static_cast<Renderer*>(receiver)->UpdateSceneLayer();
}
}

void Renderer::InitializeClass()
{
    RegisterMessageCallback(GetClassIDStatic(), kOnTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
    RegisterMessageCallback(GetClassIDStatic(), kOnLayersChanged, &OnLayersChanged, 0);
}

// Both objects are created by class ID, so their classes must be registered first. The pointer is
// set last and stays null if either creation fails.
void Renderer::PostInitializeClass()
{
    Kesto::GameObject* go = static_cast<Kesto::GameObject*>(
        Object::CreateByClassID(Kesto::GameObject::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    Transform* transform = static_cast<Transform*>(
        Object::CreateByClassID(Transform::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (go == nullptr || transform == nullptr)
        return;
    go->Reset();
    go->AwakeAfterLoad(4);
    transform->Reset();
    transform->AwakeAfterLoad(4);
    go->AddComponentInternal(transform);
    go->SetHideFlags(13);
    s_IdentityTransform = transform;
}

void Renderer::CleanupClass()
{
    s_IdentityTransform = nullptr;
    PendingSceneUpdates().clear();
}

KESTO_IMPLEMENT_OBJECT_CLASS(Renderer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Renderer, &Renderer::InitializeClass, &Renderer::PostInitializeClass, &Renderer::CleanupClass)
