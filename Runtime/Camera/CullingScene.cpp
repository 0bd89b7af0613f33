#include "Runtime/Camera/CullingScene.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
CullingScene* s_Scene = nullptr;

// Index buffers of a cull live on the stack up to this size.
constexpr size_t kMaxStackIndexBytes = 1999;

// Every renderer in the node arrays is a scene renderer.
Renderer* AsSceneRenderer(BaseRenderer* renderer)
{
    return static_cast<Renderer*>(renderer);
}
}

CullingScene::CullingScene()
    : m_IntermediateRenderers(kMemDynamicArray), m_PendingRemoval(kMemDynamicArray), m_Nodes(kMemDynamicArray),
      m_Bounds(kMemDynamicArray), m_Visibility(kMemDynamicArray), m_Dirty(kMemDynamicArray)
{
}

CullingScene::~CullingScene()
{
    ClearIntermediateRenderers();
    m_Animations.clear();
}

SceneHandle CullingScene::AddRenderer(Renderer* renderer)
{
    if (IsLocked())
        return kInvalidSceneHandle;
    const AABB bounds = renderer->GetWorldAABB();
    return AddNode(renderer, bounds, renderer->GetLayer());
}

SceneHandle CullingScene::AddNode(BaseRenderer* renderer, const AABB& bounds, int layer)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = layer;
    m_Nodes.push_back(node);
    m_Bounds.push_back(bounds);
    m_Visibility.push_back(0);
    return SceneHandle(m_Nodes.size() - 1);
}

BaseRenderer* CullingScene::RemoveRenderer(SceneHandle handle)
{
    if (!IsValidHandle(handle))
    {
        ErrorString("Invalid SceneHandle");
        return nullptr;
    }
    BaseRenderer* renderer = m_Nodes[handle].renderer;
    if (IsLocked())
    {
        m_PendingRemoval.push_back(handle);
        m_Nodes[handle].pendingRemoval = 1;
        return renderer;
    }
    RemoveNodeNow(handle);
    return renderer;
}

void CullingScene::RemoveNodeNow(SceneHandle handle)
{
    if (handle < m_PVSObjectCount)
    {
        // Visibility-data nodes keep their place.
        SceneNode& node = m_Nodes[handle];
        node.renderer = nullptr;
        node.dirtyAABB = 0;
        node.pendingRemoval = 0;
        m_Visibility[handle] = 0;
        return;
    }
    const SceneHandle last = SceneHandle(m_Nodes.size() - 1);
    if (handle != last)
    {
        m_Nodes[handle] = m_Nodes[last];
        m_Bounds[handle] = m_Bounds[last];
        m_Visibility[handle] = m_Visibility[last];
        SceneNode& moved = m_Nodes[handle];
        if (moved.dirtyAABB)
            m_Dirty.push_back(handle);
        if (moved.renderer != nullptr)
            AsSceneRenderer(moved.renderer)->SetSceneHandle(handle);
    }
    m_Nodes.pop_back();
    m_Bounds.pop_back();
    m_Visibility.pop_back();
}

void CullingScene::ProcessPendingRemovals()
{
    if (m_PendingRemoval.empty())
        return;
    std::sort(m_PendingRemoval.begin(), m_PendingRemoval.end());
    int* end = std::unique(m_PendingRemoval.begin(), m_PendingRemoval.end());
    for (int* it = end; it != m_PendingRemoval.begin();)
    {
        --it;
        if (IsValidHandle(*it))
            RemoveNodeNow(*it);
    }
    m_PendingRemoval.clear();
}

void CullingScene::SetDirty(SceneHandle handle)
{
    if (!IsValidHandle(handle))
        return;
    SceneNode& node = m_Nodes[handle];
    if (node.dirtyAABB)
        return;
    node.dirtyAABB = 1;
    m_Dirty.push_back(handle);
}

void CullingScene::RefreshDirtyBounds()
{
    for (int handle : m_Dirty)
    {
        if (!IsValidHandle(handle))
            continue;
        SceneNode& node = m_Nodes[handle];
        if (!node.dirtyAABB)
            continue;
        if (node.renderer != nullptr && !node.pendingRemoval)
            m_Bounds[handle] = node.renderer->GetWorldAABB();
        node.dirtyAABB = 0;
    }
    m_Dirty.clear();
}

bool IsLayerDistanceCulled(int layer, const AABB& bounds, const SceneCullingParameters& params)
{
    if (layer < 0 || layer >= 32)
        return false;
    const float distance = params.layerFarCullDistances[layer];
    if (params.layerCull == kLayerCullSpherical)
    {
        if (distance == 0.0f)
            return false;
        return SqrMagnitude(bounds.GetCenter() - params.position) > distance * distance;
    }
    if (params.layerCull == kLayerCullPlanar)
    {
        if (params.cullingPlaneCount <= kPlaneFrustumFar)
            return false;
        const Plane farPlane(params.cullingPlanes[kPlaneFrustumFar].normal, distance);
        return !IntersectAABBPlanes(bounds, &farPlane, 1);
    }
    return false;
}

bool CullingScene::PassesNodeFilters(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& params) const
{
    if (node.layer < 0 || node.layer >= 32 || (params.cullingMask & (1u << node.layer)) == 0)
        return false;
    if (node.renderer == nullptr || node.pendingRemoval)
        return false;
    if (node.lodIndexMask != 0 && params.lodMasks != nullptr)
    {
        if (node.lodGroup < 0 || node.lodGroup >= params.lodMaskCount)
            return false;
        if ((node.lodIndexMask & params.lodMasks[node.lodGroup]) == 0)
            return false;
    }
    return !IsLayerDistanceCulled(node.layer, bounds, params);
}

void CullingScene::CullNodes(SceneCullingParameters& params, CullingCallback callback, void* userData)
{
    RefreshDirtyBounds();
    const size_t count = m_Nodes.size();
    const size_t bytes = count * sizeof(int);
    int stackIndices[kMaxStackIndexBytes / sizeof(int)];
    dynamic_array<int> heapIndices(kMemTempAlloc);
    int* indices = stackIndices;
    if (bytes > kMaxStackIndexBytes)
    {
        heapIndices.resize_uninitialized(count);
        indices = heapIndices.data();
    }

    // Without an occlusion kit every node is tested against the planes.
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i)
    {
        if (!IntersectAABBPlanes(m_Bounds[i], params.cullingPlanes, params.cullingPlaneCount))
            continue;
        if (!PassesNodeFilters(m_Nodes[i], m_Bounds[i], params))
            continue;
        indices[kept++] = int(i);
    }

    for (size_t k = 0; k < kept; ++k)
    {
        const int i = indices[k];
        if (callback(userData, m_Nodes[i], m_Bounds[i]))
            m_Visibility[i] |= kVisibleCurrentFrame;
    }
}

void CullingScene::CullIntermediateRenderers(IntermediateRendererList& list, SceneCullingParameters& params,
    CullingCallback callback, void* userData)
{
    for (IntermediateRenderer* renderer : list)
    {
        if (renderer == nullptr)
            continue;
        const AABB bounds = renderer->GetWorldAABB();
        if (!IntersectAABBPlanes(bounds, params.cullingPlanes, params.cullingPlaneCount))
            continue;
        SceneNode node;
        node.renderer = renderer;
        node.layer = renderer->GetLayer();
        if (!PassesNodeFilters(node, bounds, params))
            continue;
        callback(userData, node, bounds);
    }
}

void CullingScene::CullRenderers(SceneCullingParameters& params, CullingCallback callback, void* userData,
    IntermediateRendererList* cameraIntermediateRenderers)
{
    // No LOD group manager yet: every LOD level is current.
    params.lodMasks = nullptr;
    params.lodMaskCount = 0;

    CullNodes(params, callback, userData);

    m_Animations.ForEach([&](ListNode<CullableAnimation>& link) {
        CullableAnimation& animation = *link.GetData();
        if (animation.SeenThisFrame())
            return;
        const int layer = animation.GetCullingLayer();
        if (layer < 0 || layer >= 32 || (params.cullingMask & (1u << layer)) == 0)
            return;
        AABB bounds;
        animation.CalculateCullingBounds(bounds);
        if (IntersectAABBPlanes(bounds, params.cullingPlanes, params.cullingPlaneCount) &&
            !IsLayerDistanceCulled(layer, bounds, params))
        {
            animation.SetVisible(true);
            animation.SeenThisFrame() = 1;
        }
    });

    CullIntermediateRenderers(m_IntermediateRenderers, params, callback, userData);
    if (cameraIntermediateRenderers != nullptr)
        CullIntermediateRenderers(*cameraIntermediateRenderers, params, callback, userData);

    params.lodMasks = nullptr;
    params.lodMaskCount = 0;
    params.occlusionWorkMemory = nullptr;
    SendBecameVisible();
}

void CullingScene::SendBecameVisible()
{
    SetLocked(true);
    for (size_t i = 0; i < m_Visibility.size(); ++i)
    {
        if (m_Visibility[i] != kVisibleCurrentFrame)
            continue;
        m_Visibility[i] |= kBecameVisibleCalled;
        if (m_Nodes[i].renderer != nullptr && !m_Nodes[i].pendingRemoval)
            m_Nodes[i].renderer->RendererBecameVisible();
    }
    SetLocked(false);
}

void CullingScene::EndFrameVisibility()
{
    // Invisible handlers may disable renderers: their removals wait until the walk is over.
    SetLocked(true);
    for (size_t i = 0; i < m_Visibility.size(); ++i)
    {
        // A node waiting for removal may name a renderer that is already gone.
        if (m_Visibility[i] == kVisibleLastFrame && m_Nodes[i].renderer != nullptr && !m_Nodes[i].pendingRemoval)
            m_Nodes[i].renderer->RendererBecameInvisible();
        m_Visibility[i] = uint8_t((m_Visibility[i] << 1) & kVisibleLastFrame);
    }
    SetLocked(false);
    if (!IsLocked())
        ProcessPendingRemovals();

    // Each link moves to the back as it is visited, so removals during the walk are safe.
    dynamic_array<CullableAnimation*> walk(kMemTempAlloc);
    m_Animations.ForEach([&](ListNode<CullableAnimation>& link) { walk.push_back(link.GetData()); });
    for (CullableAnimation* animation : walk)
    {
        if (!animation->GetCullingLink().IsInList())
            continue;
        m_Animations.push_back(animation->GetCullingLink());
        if (!animation->SeenThisFrame())
            animation->SetVisible(false);
        animation->SeenThisFrame() = 0;
    }
}

void CullingScene::AddAnimation(CullableAnimation& animation)
{
    animation.SeenThisFrame() = 0;
    m_Animations.push_back(animation.GetCullingLink());
}

void CullingScene::ClearIntermediateRenderers()
{
    // The renderers come from their own pool: only their clean-up may free them.
    ::ClearIntermediateRenderers(m_IntermediateRenderers, 0);
}

void CullingScene::InitializeOcclusionIfNeeded()
{
    if (!m_OcclusionInitPending)
        return;
    m_OcclusionInitPending = false;
    RefreshDirtyBounds();
    CleanupOcclusion();
}

void CullingScene::CleanupOcclusion()
{
    m_QueryMode = 1;
    for (SceneNode& node : m_Nodes)
        node.pvsHandle = -1;
    m_PVSObjectCount = 0;
    // Placeholder nodes go, highest first so each removal moves a kept node.
    for (int i = int(m_Nodes.size()) - 1; i >= 0; --i)
        if (m_Nodes[i].renderer == nullptr && i < int(m_Nodes.size()))
            RemoveNodeNow(i);
}

void CullingScene::SetPortalOpen(int, bool)
{
    // No occlusion query without an occlusion kit.
}

void CreateScene()
{
    if (s_Scene == nullptr)
        s_Scene = new CullingScene();
}

void DestroyScene()
{
    delete s_Scene;
    s_Scene = nullptr;
}

CullingScene& GetScene()
{
    if (s_Scene == nullptr)
        CreateScene();
    return *s_Scene;
}

CullingScene* GetScenePtr()
{
    return s_Scene;
}
