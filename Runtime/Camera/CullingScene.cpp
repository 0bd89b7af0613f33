/*
 * Culls the scene's renderers for one view at a time and tracks which became visible or invisible
 * between frames. Nodes, bounds and visibility bytes share one index, the SceneHandle, so adding,
 * moving or removing a node must change all three arrays together. CullRenderers narrows the nodes
 * by occlusion query or planes, filters them by layer, LOD and distance, passes survivors to the
 * callback, then tests animations and intermediate renderers. EndFrameVisibility closes the frame
 * by shifting the visibility bytes and applying queued removals. Occlusion set-up moves the
 * visibility data's objects to the front, an order that removal and the query rely on.
 */
#include "Runtime/Camera/CullingScene.h"

#include <algorithm>
#include <cmath>
#include "Platform/OcclusionKit/OcclusionKit.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Camera/LODGroupManager.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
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
    // The cast is unchecked, so a renderer given to AddNode must really be a Renderer. One-frame
    // renderers stay in their own lists and get a temporary node during a cull.
    return static_cast<Renderer*>(renderer);
}
}

CullingScene::CullingScene()
    : m_IntermediateRenderers(kMemDynamicArray), m_PendingRemoval(kMemDynamicArray), m_Nodes(kMemDynamicArray),
      m_Bounds(kMemDynamicArray), m_Visibility(kMemDynamicArray), m_Dirty(kMemDynamicArray),
      m_GateStates(kMemDynamicArray), m_BoundPortals(kMemDynamicArray)
{
}

CullingScene::~CullingScene()
{
    ClearIntermediateRenderers();
    m_Animations.clear();
    // Passing the scene's own pointer satisfies the identity check, so a query in use is torn down
    // and its portals lose their gate index. With no data the call returns at once.
    ForgetVisibilityData(m_PVSData);
}

SceneHandle CullingScene::AddRenderer(Renderer* renderer)
{
    // Appending could reallocate the arrays while a visibility walk is calling renderer handlers,
    // so a locked scene refuses new renderers.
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
    // A zero byte means not seen in this frame or the last, so the first successful cull leads to
    // a RendererBecameVisible call.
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
    // While locked the node keeps its index and its renderer pointer; only the flag takes it out
    // of culling and notifications. The handle stored in the renderer is not reset here, on either
    // path.
    if (IsLocked())
    {
        m_PendingRemoval.push_back(handle);
        m_Nodes[handle].pendingRemoval = 1;
        return renderer;
    }
    RemoveNodeNow(handle);
    return renderer;
}

// Removes in constant time by moving the last node into the gap, so the handle of that last
// renderer changes. Handles must not be cached across a removal.
void CullingScene::RemoveNodeNow(SceneHandle handle)
{
    if (handle < m_PVSObjectCount)
    {
        // Visibility-data nodes keep their place.
        SceneNode& node = m_Nodes[handle];
        // Shifting this node would break the match between node index and object index. The null
        // renderer makes PassesNodeFilters reject the slot when the query reports it visible.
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
        // The entry in m_Dirty still names the old last index, so the new index is listed too.
        // RefreshDirtyBounds skips the stale entry by range or by the cleared flag.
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
    // Removal runs from the highest handle down, after duplicates are dropped. With nodes 0 to 4
    // and handles 1 and 4 queued, 4 goes first and node 3 then fills slot 1. In ascending order
    // node 4 would move into slot 1 and handle 4 would be out of range, leaving that node in the
    // scene.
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
        // A node waiting for removal keeps its old bounds, because its renderer must not be called
        // any more.
        if (node.renderer != nullptr && !node.pendingRemoval)
            m_Bounds[handle] = node.renderer->GetWorldAABB();
        // The flag is cleared even when the bounds were not read; otherwise SetDirty would treat
        // the node as already listed and ignore it.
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
        // In spherical mode a distance of zero means the layer has no limit.
        if (distance == 0.0f)
            return false;
        // Compares squares to avoid a root and measures to the centre, ignoring the box's size.
        // With distance 10, a centre 12 units away gives 144 > 100 and is culled.
        return SqrMagnitude(bounds.GetCenter() - params.position) > distance * distance;
    }
    if (params.layerCull == kLayerCullPlanar)
    {
        // Without a far plane in the array there is no normal to build the layer's plane from.
        if (params.cullingPlaneCount <= kPlaneFrustumFar)
            return false;
        // The layer's value replaces the distance term of the far plane while the normal stays, so
        // a box is culled only when it fails the test against that one plane.
        const Plane farPlane(params.cullingPlanes[kPlaneFrustumFar].normal, distance);
        return !IntersectAABBPlanes(bounds, &farPlane, 1);
    }
    return false;
}

bool CullingScene::PassesNodeFilters(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& params) const
{
    // The range check must come before the shift, since shifting a 32-bit value by a negative
    // amount or by 32 or more is undefined.
    if (node.layer < 0 || node.layer >= 32 || (params.cullingMask & (1u << node.layer)) == 0)
        return false;
    if (node.renderer == nullptr || node.pendingRemoval)
        return false;
    // Nodes outside LOD control have a zero mask and skip this test. Otherwise one shared bit is
    // enough: node mask 2 fails against group mask 1 but passes against 3.
    if (node.lodIndexMask != 0 && params.lodMasks != nullptr)
    {
        if (node.lodGroup < 0 || node.lodGroup >= params.lodMaskCount)
            return false;
        if ((node.lodIndexMask & params.lodMasks[node.lodGroup]) == 0)
            return false;
    }
    return !IsLayerDistanceCulled(node.layer, bounds, params);
}

bool CullingScene::TestBoundsVisible(const AABB& bounds, const SceneCullingParameters& params) const
{
    // Work memory is set only between QueryOcclusion and its release, so this pointer tells
    // whether the kit can answer box tests for the current cull.
    if (m_OcclusionQuery != nullptr && params.occlusionWorkMemory != nullptr)
    {
        const Vector3f min = bounds.GetMin();
        const Vector3f max = bounds.GetMax();
        return m_OcclusionQuery->TestBox(min.GetPtr(), max.GetPtr());
    }
    return IntersectAABBPlanes(bounds, params.cullingPlanes, params.cullingPlaneCount);
}

// Fills indices with the visible objects and returns their number, or size_t(-1) on failure, which
// differs from a valid result of zero. The buffer needs room for m_PVSObjectCount entries. The
// work memory outlives the call because later box tests use it.
size_t CullingScene::QueryOcclusion(SceneCullingParameters& params, int* indices, bool& resultFlag)
{
    // The kit camera: the view's world-to-clip planes, then any planes past the frustum's six.
    float extra[kMaxCullingPlanes][4];
    int extraCount = 0;
    // Planes are renumbered from zero: with eight culling planes, numbers 6 and 7 become extra
    // planes 0 and 1.
    for (int i = kPlaneFrustumCount; i < params.cullingPlaneCount && i < kMaxCullingPlanes; ++i, ++extraCount)
    {
        const Plane& plane = params.cullingPlanes[i];
        extra[extraCount][0] = plane.normal.x;
        extra[extraCount][1] = plane.normal.y;
        extra[extraCount][2] = plane.normal.z;
        extra[extraCount][3] = plane.distance;
    }
    const OcclusionKit::Camera camera =
        OcclusionKit::BuildCamera(params.worldToClipMatrix.GetPtr(), params.position.GetPtr(), extra, extraCount);
    params.occlusionWorkMemory = KESTO_MALLOC(kMemTempAlloc, OcclusionKit::kQueryWorkMemorySize);
    if (params.occlusionWorkMemory == nullptr ||
        !m_OcclusionQuery->SetWorkMemory(params.occlusionWorkMemory, OcclusionKit::kQueryWorkMemorySize))
    {
        ReleaseOcclusionWorkMemory(params);
        return size_t(-1);
    }
    // The kit writes object indices; nodes 0..S-1 hold those objects in order.
    static_assert(sizeof(int) == sizeof(uint32_t), "node indices are the kit's object indices");
    const int count = m_OcclusionQuery->QueryVisibility(uint32_t(m_QueryMode), reinterpret_cast<uint32_t*>(indices),
        uint32_t(m_PVSObjectCount), camera, &resultFlag);
    return count < 0 ? size_t(-1) : size_t(count);
}

void CullingScene::ReleaseOcclusionWorkMemory(SceneCullingParameters& params)
{
    // The query lets go of the block before it is freed.
    if (m_OcclusionQuery != nullptr)
        m_OcclusionQuery->ReleaseWorkMemory();
    KESTO_FREE(kMemTempAlloc, params.occlusionWorkMemory);
    params.occlusionWorkMemory = nullptr;
}

void CullingScene::CullNodes(SceneCullingParameters& params, CullingCallback callback, void* userData)
{
    // Must run before the first test, or renderers that moved would be culled by their old bounds.
    RefreshDirtyBounds();
    const size_t count = m_Nodes.size();
    const size_t bytes = count * sizeof(int);
    // The array holds 499 four-byte indices. A count of 499 needs 1996 bytes and fits; 500 needs
    // 2000, exceeds the limit and goes to the heap.
    int stackIndices[kMaxStackIndexBytes / sizeof(int)];
    dynamic_array<int> heapIndices(kMemTempAlloc);
    int* indices = stackIndices;
    if (bytes > kMaxStackIndexBytes)
    {
        heapIndices.resize_uninitialized(count);
        indices = heapIndices.data();
    }

    size_t candidates = 0;
    size_t dynamicStart = 0;
    bool occluded = false;
    // The count check guarantees that the index buffer, sized by the node count, can take all the
    // objects the kit may report.
    if (m_OcclusionQuery != nullptr && params.useOcclusionCulling && m_PVSObjectCount <= int(count))
    {
        bool resultFlag = false;
        const size_t found = QueryOcclusion(params, indices, resultFlag);
        if (found != size_t(-1))
        {
            occluded = true;
            for (size_t k = 0; k < found; ++k)
            {
                // Reads and writes share one buffer. This works because candidates never exceeds
                // k, so a write cannot overwrite an index not yet read. The plane test is skipped
                // when the kit sets resultFlag.
                const int i = indices[k];
                if (resultFlag || IntersectAABBPlanes(m_Bounds[i], params.cullingPlanes, params.cullingPlaneCount))
                    indices[candidates++] = i;
            }
            // The kit's list covers only nodes below m_PVSObjectCount; later nodes are dynamic and
            // are tested one box at a time.
            dynamicStart = size_t(m_PVSObjectCount);
            for (size_t i = dynamicStart; i < count; ++i)
                if (TestBoundsVisible(m_Bounds[i], params))
                    indices[candidates++] = int(i);
        }
    }
    if (!occluded)
        for (size_t i = 0; i < count; ++i)
            if (IntersectAABBPlanes(m_Bounds[i], params.cullingPlanes, params.cullingPlaneCount))
                indices[candidates++] = int(i);

    // Filters run after the spatial tests and compact the same buffer in place, so the callback
    // loop sees only nodes that passed both.
    size_t kept = 0;
    for (size_t k = 0; k < candidates; ++k)
    {
        const int i = indices[k];
        if (PassesNodeFilters(m_Nodes[i], m_Bounds[i], params))
            indices[kept++] = i;
    }

    for (size_t k = 0; k < kept; ++k)
    {
        const int i = indices[k];
        // The bit is added with OR so that last frame's bit and the notification bit survive when
        // several views cull in one frame.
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
        if (!TestBoundsVisible(bounds, params))
            continue;
        // The temporary node's default zero LOD mask lets it pass the LOD test. It has no
        // visibility byte, so the callback's result is ignored.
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
    params.lodMasks = nullptr;
    params.lodMaskCount = 0;
    if (LODGroupManager* lods = GetLODGroupManagerPtr())
    {
        // The masks depend on this view's parameters and must be in place before CullNodes, whose
        // filters read them.
        params.lodMasks = lods->CalculateLODMasks(params);
        params.lodMaskCount = lods->GetLODGroupCount();
    }

    CullNodes(params, callback, userData);

    m_Animations.ForEach([&](ListNode<CullableAnimation>& link) {
        CullableAnimation& animation = *link.GetData();
        // One view that sees the animation is enough for the whole frame; later views skip it
        // until EndFrameVisibility clears the mark.
        if (animation.SeenThisFrame())
            return;
        const int layer = animation.GetCullingLayer();
        if (layer < 0 || layer >= 32 || (params.cullingMask & (1u << layer)) == 0)
            return;
        AABB bounds;
        animation.CalculateCullingBounds(bounds);
        if (TestBoundsVisible(bounds, params) && !IsLayerDistanceCulled(layer, bounds, params))
        {
            animation.SetVisible(true);
            animation.SeenThisFrame() = 1;
        }
    });

    CullIntermediateRenderers(m_IntermediateRenderers, params, callback, userData);
    if (cameraIntermediateRenderers != nullptr)
        CullIntermediateRenderers(*cameraIntermediateRenderers, params, callback, userData);

    // The masks are borrowed from the LOD group manager, so the pointer is dropped before the
    // parameters go back to the caller.
    params.lodMasks = nullptr;
    params.lodMaskCount = 0;
    // Released only now, because the animation and intermediate renderer tests above may still use
    // the kit's box test.
    ReleaseOcclusionWorkMemory(params);
    SendBecameVisible();
}

void CullingScene::SendBecameVisible()
{
    SetLocked(true);
    for (size_t i = 0; i < m_Visibility.size(); ++i)
    {
        // Only the exact value 1 is new. A node also seen last frame holds 3, and one already
        // notified this frame holds 5, so a second view does not notify again.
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
        // Keeps only the current-frame bit, moved to the last-frame position: 1, 3 and 5 all
        // become 2. If no view sees the node in the next frame, the byte is still 2 there, the
        // renderer is told it became invisible, and the byte drops to 0.
        m_Visibility[i] = uint8_t((m_Visibility[i] << 1) & kVisibleLastFrame);
    }
    SetLocked(false);
    // Locks nest, so an outer lock may still be held; the queue then waits for a later call.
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
        // Clearing the mark lets the next frame's culls test this animation again.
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
    // Cleared before the set-up runs, so a request raised during it stays pending for the next
    // call.
    m_OcclusionInitPending = false;
    InitializeOcclusion();
}

// Exchanges two nodes and tells their renderers the new handles. Entries in m_Dirty and
// m_PendingRemoval are not rewritten, so both lists should be empty when this is called.
void CullingScene::SwapNodes(SceneHandle a, SceneHandle b)
{
    std::swap(m_Nodes[a], m_Nodes[b]);
    std::swap(m_Bounds[a], m_Bounds[b]);
    std::swap(m_Visibility[a], m_Visibility[b]);
    if (m_Nodes[a].renderer != nullptr)
        AsSceneRenderer(m_Nodes[a].renderer)->SetSceneHandle(a);
    if (m_Nodes[b].renderer != nullptr)
        AsSceneRenderer(m_Nodes[b].renderer)->SetSceneHandle(b);
}

// Rebuilds the occlusion state from the scene settings: each data object is matched to a loaded
// renderer's node or a placeholder, nodes are reordered to follow the data, then the query is
// created and its gates are tied to portals.
void CullingScene::InitializeOcclusion()
{
    // Handles move below: nothing may still name an old one.
    if (!IsLocked())
        ProcessPendingRemovals();
    RefreshDirtyBounds();
    CleanupOcclusion();

    SceneSettings* settings = GetSceneSettingsPtr();
    const OcclusionKit::VisibilityData* data = settings != nullptr ? settings->GetPVSData() : nullptr;
    if (data == nullptr || IsLocked())
        return;
    m_PVSData = data;
    m_QueryMode = int(settings->GetQueryMode());

    const auto& objects = settings->GetPVSObjects();
    const uint32_t objectCount = data->GetObjectCount();
    for (uint32_t i = 0; i < objectCount; ++i)
    {
        const uint32_t user = data->GetObjectUserIndex(i);
        SceneHandle handle = kInvalidSceneHandle;
        if (user < objects.size())
        {
            // Only renderers already loaded take part.
            Object* object = Object::FindByInstanceID(objects[user].GetInstanceID());
            Renderer* renderer = object != nullptr && object->IsDerivedFrom(Renderer::GetClassIDStatic()) ? static_cast<Renderer*>(object) : nullptr;
            if (renderer != nullptr && IsValidHandle(renderer->GetSceneHandle()) &&
                m_Nodes[renderer->GetSceneHandle()].renderer == renderer && m_Nodes[renderer->GetSceneHandle()].pvsHandle < 0)
                handle = renderer->GetSceneHandle();
        }
        // A missing renderer, or one listed twice, keeps its object's place with a placeholder.
        if (handle == kInvalidSceneHandle)
            handle = AddNode(nullptr, AABB(Vector3f::zero, Vector3f::zero), 0);
        // Recording the object index also marks the node as taken, so a second object naming the
        // same renderer gets a placeholder.
        m_Nodes[handle].pvsHandle = int(i);
    }
    // Node i holds object i.
    for (SceneHandle position = 0; position < GetNodeCount(); ++position)
        while (m_Nodes[position].pvsHandle >= 0 && m_Nodes[position].pvsHandle != position)
            SwapNodes(position, m_Nodes[position].pvsHandle);
    // The swaps above end because each one puts a node into its final place: pvsHandle values 2,
    // 0, 1 become 1, 0, 2 and then 0, 1, 2. Dynamic nodes end up behind the objects.
    m_PVSObjectCount = int(objectCount);

    m_OcclusionQueryStorage = KESTO_MALLOC_ALIGNED(kMemPVS, OcclusionKit::kQueryObjectSize, 16);
    m_OcclusionQuery = OcclusionKit::CreateQuery(m_OcclusionQueryStorage, OcclusionKit::kQueryObjectSize, *data);
    // With no query CullNodes falls back to plane tests, and the node order set up above does no
    // harm to them.
    if (m_OcclusionQuery == nullptr)
    {
        KESTO_FREE(kMemPVS, m_OcclusionQueryStorage);
        m_OcclusionQueryStorage = nullptr;
        return;
    }

    const auto& portals = settings->GetPVSPortals();
    const uint32_t gateCount = data->GetGateCount();
    if (gateCount == 0 || portals.empty())
        return;
    m_GateStates.resize_initialized(OcclusionKit::GetGateBufferWordCount(gateCount), 0u);
    // The query receives a pointer into m_GateStates, so that array must not be resized or cleared
    // while the query exists.
    m_OcclusionQuery->SetGateBuffer(m_GateStates.data(), uint32_t(m_GateStates.size()));
    for (uint32_t g = 0; g < gateCount; ++g)
    {
        // User indices number the objects first and the portals after them: with 100 objects,
        // index 103 is portal 3. Signed 64-bit arithmetic makes an index below 100 negative
        // instead of wrapping.
        const int64_t p = int64_t(data->GetGateUserIndex(g)) - int64_t(objects.size());
        if (p < 0 || p >= int64_t(portals.size()))
            continue;
        Object* object = Object::FindByInstanceID(portals[size_t(p)].instanceID);
        if (object == nullptr || !object->IsDerivedFrom(OcclusionPortal::GetClassIDStatic()))
            continue;
        OcclusionPortal& portal = *static_cast<OcclusionPortal*>(object);
        portal.SetPortalIndex(int(g));
        m_BoundPortals.push_back(portal.GetInstanceID());
        // The portal's present state is copied at once, so a portal closed before set-up starts
        // with its gate closed.
        m_OcclusionQuery->SetGateOpen(g, portal.IsOpenEffective());
    }
}

void CullingScene::ForgetVisibilityData(const OcclusionKit::VisibilityData* data)
{
    // Data that the query was not built over is ignored, so releasing it leaves occlusion running.
    if (data == nullptr || data != m_PVSData)
        return;
    CleanupOcclusion();
    m_OcclusionInitPending = true;
}

void CullingScene::CleanupOcclusion()
{
    for (int32_t id : m_BoundPortals)
    {
        // Portals are looked up by id because they may have been destroyed since they were bound.
        Object* object = Object::FindByInstanceID(id);
        if (object != nullptr && object->IsDerivedFrom(OcclusionPortal::GetClassIDStatic()))
            static_cast<OcclusionPortal*>(object)->SetPortalIndex(-1);
    }
    m_BoundPortals.clear();
    // The query goes before its storage, in which it was built, and before the gate buffer it
    // points to.
    OcclusionKit::DestroyQuery(m_OcclusionQuery);
    m_OcclusionQuery = nullptr;
    KESTO_FREE(kMemPVS, m_OcclusionQueryStorage);
    m_OcclusionQueryStorage = nullptr;
    m_GateStates.clear();
    m_PVSData = nullptr;
    m_QueryMode = 1;
    for (SceneNode& node : m_Nodes)
        node.pvsHandle = -1;
    // Must be zero before the placeholder loop below, otherwise RemoveNodeNow would keep those
    // nodes in place instead of removing them.
    m_PVSObjectCount = 0;
    // Placeholder nodes go, highest first so each removal moves a kept node. While a cull runs
    // they stay (no renderer: never drawn) until the next set-up.
    if (IsLocked())
        return;
    for (int i = int(m_Nodes.size()) - 1; i >= 0; --i)
        if (i < int(m_Nodes.size()) && m_Nodes[i].renderer == nullptr)
            RemoveNodeNow(i);
}

int CullingScene::GetPortalCount() const
{
    // A query exists only while m_PVSData is set, so testing the query also guards the data
    // pointer.
    return m_OcclusionQuery != nullptr ? int(m_PVSData->GetGateCount()) : 0;
}

bool CullingScene::IsPortalOpen(int portalIndex) const
{
    // Without a query, a valid index or a gate buffer, the portal is reported as open.
    if (m_OcclusionQuery == nullptr || portalIndex < 0 || portalIndex >= GetPortalCount() || m_GateStates.empty())
        return true;
    return OcclusionKit::GetGateBit(m_GateStates.data(), uint32_t(portalIndex));
}

void CullingScene::SetPortalOpen(int portalIndex, bool open)
{
    if (m_OcclusionQuery == nullptr)
        return;
    if (portalIndex < 0 || portalIndex >= GetPortalCount())
    {
        ErrorString("Invalid portal index");
        return;
    }
    m_OcclusionQuery->SetGateOpen(uint32_t(portalIndex), open);
}

void CreateScene()
{
    if (s_Scene == nullptr)
        s_Scene = new CullingScene();
}

void DestroyScene()
{
    // The global still points to the scene while its destructor runs and becomes null only
    // afterwards.
    delete s_Scene;
    s_Scene = nullptr;
}

CullingScene& GetScene()
{
    // Creates the scene on first use, so it also makes a new one after DestroyScene. GetScenePtr
    // never creates and can return null.
    if (s_Scene == nullptr)
        CreateScene();
    return *s_Scene;
}

CullingScene* GetScenePtr()
{
    return s_Scene;
}
