#pragma once

#include <cstdint>
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/LinkedList.h"
#include "Runtime/Utilities/dynamic_array.h"

class BaseRenderer;
class IntermediateRenderer;
class Renderer;
namespace OcclusionKit
{
class Query;
class VisibilityData;
}

// Index of a renderer's node in the culling scene; -1 = not registered.
typedef int SceneHandle;
enum { kInvalidSceneHandle = -1 };

struct SceneNode
{
    BaseRenderer* renderer = nullptr; // null for a placeholder node
    int layer = 0;
    int pvsHandle = -1;               // index in the visibility data, -1 = dynamic
    int lodGroup = 0;
    uint32_t lodIndexMask = 0;        // 0 = not controlled by a LOD group
    uint8_t disableShadowCasterBounds = 0;
    uint8_t needsCullCallback = 0;    // a script of the object has OnWillRenderObject
    uint8_t dirtyAABB = 0;
    uint8_t pendingRemoval = 0;
};

// Visibility byte bits.
enum
{
    kVisibleCurrentFrame = 1,
    kVisibleLastFrame = 2,
    kBecameVisibleCalled = 4,
};

// Layer cull distance modes.
enum
{
    kLayerCullNone = 0,
    kLayerCullPlanar = 1,
    kLayerCullSpherical = 2,
};

enum { kMaxCullingPlanes = 10 };

// What a camera (or projector or shadow caster) asks the scene to cull.
struct SceneCullingParameters
{
    Vector3f lodPosition = Vector3f(0, 0, 0);
    float fieldOfView = 60.0f;
    float orthoSize = 5.0f;
    int viewportHeight = 0;
    Plane cullingPlanes[kMaxCullingPlanes];
    int cullingPlaneCount = 0;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float layerFarCullDistances[32] = {};
    int layerCull = kLayerCullNone;
    bool isOrthographic = false;
    bool useOcclusionCulling = false;
    // Written during a cull: the LOD group manager's current masks (null = every LOD level).
    const uint8_t* lodMasks = nullptr;
    int lodMaskCount = 0;
    void* occlusionWorkMemory = nullptr;
    Matrix4x4f worldToClipMatrix;
    Vector3f position = Vector3f(0, 0, 0);
};

// Called for every node that passes the culling; true marks it visible this frame.
typedef bool (*CullingCallback)(void* userData, const SceneNode& node, const AABB& bounds);

// An animation that turns itself off while its culling bounds are outside every view.
class CullableAnimation
{
public:
    CullableAnimation() : m_CullingLink(this) {}
    virtual ~CullableAnimation() {}
    virtual int GetCullingLayer() = 0;
    virtual void CalculateCullingBounds(AABB& bounds) = 0;
    virtual void SetVisible(bool visible) = 0;

    ListNode<CullableAnimation>& GetCullingLink() { return m_CullingLink; }
    uint8_t& SeenThisFrame() { return m_SeenThisFrame; }

private:
    ListNode<CullableAnimation> m_CullingLink;
    uint8_t m_SeenThisFrame = 0;
};

typedef dynamic_array<IntermediateRenderer*> IntermediateRendererList;

// Every scene renderer that may be drawn: nodes, bounds and visibility bytes in three parallel
// arrays indexed by SceneHandle. Main thread only.
class CullingScene
{
public:
    CullingScene();
    ~CullingScene();
    CullingScene(const CullingScene&) = delete;
    CullingScene& operator=(const CullingScene&) = delete;

    // -1 while locked.
    SceneHandle AddRenderer(Renderer* renderer);
    SceneHandle AddNode(BaseRenderer* renderer, const AABB& bounds, int layer);
    // Returns the removed node's renderer; null for a handle out of range.
    BaseRenderer* RemoveRenderer(SceneHandle handle);
    void SetLocked(bool locked) { m_LockCount += locked ? 1 : -1; }
    bool IsLocked() const { return m_LockCount > 0; }
    void ProcessPendingRemovals();

    void CullRenderers(SceneCullingParameters& params, CullingCallback callback, void* userData,
        IntermediateRendererList* cameraIntermediateRenderers);
    void EndFrameVisibility();

    void AddAnimation(CullableAnimation& animation);
    // Scene-wide one-frame renderers; the scene deletes them in ClearIntermediateRenderers.
    void AddIntermediateRenderer(IntermediateRenderer* renderer) { m_IntermediateRenderers.push_back(renderer); }
    void ClearIntermediateRenderers();
    const IntermediateRendererList& GetIntermediateRenderers() const { return m_IntermediateRenderers; }

    // Occlusion culling from the scene settings' visibility data: set up before the next
    // render once requested; without data or a kit query the scene culls by planes alone.
    void RequestOcclusionInit() { m_OcclusionInitPending = true; }
    bool IsOcclusionInitPending() const { return m_OcclusionInitPending; }
    void InitializeOcclusionIfNeeded();
    void InitializeOcclusion();
    void CleanupOcclusion();
    // The scene settings release data the scene may use: the query over it goes at once.
    void ForgetVisibilityData(const OcclusionKit::VisibilityData* data);
    // Opens or closes gate portalIndex of the kit query; "Invalid portal index" past the gates.
    void SetPortalOpen(int portalIndex, bool open);
    bool HasOcclusionQuery() const { return m_OcclusionQuery != nullptr; }
    int GetPVSObjectCount() const { return m_PVSObjectCount; }
    int GetPortalCount() const;
    bool IsPortalOpen(int portalIndex) const;

    // Node access for renderers and the culling code.
    int GetNodeCount() const { return int(m_Nodes.size()); }
    SceneNode& GetNode(SceneHandle handle) { return m_Nodes[handle]; }
    const SceneNode& GetNode(SceneHandle handle) const { return m_Nodes[handle]; }
    AABB& GetBounds(SceneHandle handle) { return m_Bounds[handle]; }
    uint8_t GetVisibility(SceneHandle handle) const { return m_Visibility[handle]; }
    bool IsValidHandle(SceneHandle handle) const { return handle >= 0 && handle < GetNodeCount(); }
    // Marks a node dirty and lists it once.
    void SetDirty(SceneHandle handle);
    int GetPendingRemovalCount() const { return int(m_PendingRemoval.size()); }
    int GetQueryMode() const { return m_QueryMode; }

private:
    void CullNodes(SceneCullingParameters& params, CullingCallback callback, void* userData);
    void RefreshDirtyBounds();
    bool PassesNodeFilters(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& params) const;
    void CullIntermediateRenderers(IntermediateRendererList& list, SceneCullingParameters& params,
        CullingCallback callback, void* userData);
    void SendBecameVisible();
    void RemoveNodeNow(SceneHandle handle);
    void SwapNodes(SceneHandle a, SceneHandle b);
    // The kit's box test while a query's work memory is set, else the planes.
    bool TestBoundsVisible(const AABB& bounds, const SceneCullingParameters& params) const;
    size_t QueryOcclusion(SceneCullingParameters& params, int* indices, bool& resultFlag);
    void ReleaseOcclusionWorkMemory(SceneCullingParameters& params);

    IntermediateRendererList m_IntermediateRenderers;
    dynamic_array<int> m_PendingRemoval;
    dynamic_array<SceneNode> m_Nodes;
    dynamic_array<AABB> m_Bounds;
    dynamic_array<uint8_t> m_Visibility;
    dynamic_array<int> m_Dirty;
    List<CullableAnimation> m_Animations;
    int m_PVSObjectCount = 0; // nodes 0..count-1 belong to the visibility data
    const OcclusionKit::VisibilityData* m_PVSData = nullptr;
    OcclusionKit::Query* m_OcclusionQuery = nullptr;
    void* m_OcclusionQueryStorage = nullptr;
    dynamic_array<uint32_t> m_GateStates;
    // The portals that were given a gate, by instance id: their index is cleared with the query.
    dynamic_array<int32_t> m_BoundPortals;
    int m_QueryMode = 1;
    int m_LockCount = 0;
    bool m_OcclusionInitPending = false;
};

// Culled when the bounds lie beyond the layer's cull distance (mode 1: behind the far plane at
// that distance; mode 2: farther from the reference position than the distance).
bool IsLayerDistanceCulled(int layer, const AABB& bounds, const SceneCullingParameters& params);

// The process-wide scene; made and deleted by the scene-settings class callbacks.
void CreateScene();
void DestroyScene();
CullingScene& GetScene();
CullingScene* GetScenePtr();
