/*
 * Keeps the enabled cameras in two depth-sorted lists, on-screen and off-screen, and renders each
 * list in order. While a list is being rendered it must not change, so additions and removals wait
 * in two pending lists and are applied when the pass ends. The manager also stores renderables by
 * queue for the render loops, along with the current camera, window rectangle and viewport. It is
 * a single instance, created on first use and deleted explicitly.
 */
#include "Runtime/Camera/RenderManager.h"

#include <algorithm>
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullingScene.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviourCallbackList.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPass.h"

namespace
{
RenderManager* s_Manager = nullptr;
// Optional hook that may stay null; UpdateAllRenderers tests it before the call.
void (*s_ParticleSyncJobs)() = nullptr;

// Erases each entry that refers to the camera, and does nothing if there is none, so callers need
// not check first.
void RemoveFrom(RenderManager::CameraContainer& list, Camera* camera)
{
    const PPtr<Camera> reference(camera);
    list.erase(std::remove(list.begin(), list.end(), reference), list.end());
}
}

RenderManager::RenderManager()
    : m_CurrentCamera(nullptr), m_Cameras(kMemRenderer), m_OffScreenCameras(kMemRenderer), m_CamerasToAdd(kMemRenderer),
      m_CamerasToRemove(kMemRenderer), m_InsideRenderPass(false), m_WindowRect(0, 0, 128, 128)
{
    const int viewport[4] = { 0, 0, 128, 128 };
    SetCurrentViewport(viewport);
}

// Adding a camera again is how it gets re-sorted: it is taken out of both lists and put back by
// its present depth and target. Null is ignored.
void RenderManager::AddCamera(Camera* camera)
{
    if (camera == nullptr)
        return;
    if (m_InsideRenderPass)
    {
        // Cancels a removal asked for earlier in the same pass, so the last request wins. The
        // camera may be queued twice, which does no harm because applying an addition first
        // removes the old entry.
        RemoveFrom(m_CamerasToRemove, camera);
        m_CamerasToAdd.push_back(PPtr<Camera>(camera));
        return;
    }
    RemoveFrom(m_CamerasToAdd, camera);
    RemoveFrom(m_CamerasToRemove, camera);
    RemoveFrom(m_Cameras, camera);
    RemoveFrom(m_OffScreenCameras, camera);

    CameraContainer& target = camera->GetTargetTexture() != nullptr ? m_OffScreenCameras : m_Cameras;
    const float depth = camera->GetDepth();
    auto at = target.begin();
    // Stops at the first greater depth, so equal depths keep the order in which they were added: 1
    // put into 0, 1, 2 lands after the existing 1. References that no longer resolve are passed
    // over.
    for (; at != target.end(); ++at)
    {
        Camera* other = *at;
        if (other != nullptr && other->GetDepth() > depth)
            break;
    }
    target.insert(at, PPtr<Camera>(camera));
}

// Drops a pending addition in either case. During a pass the camera stays in its list and only the
// request is stored.
void RenderManager::RemoveCamera(Camera* camera)
{
    RemoveFrom(m_CamerasToAdd, camera);
    RemoveFrom(m_CamerasToRemove, camera);
    if (m_InsideRenderPass)
        m_CamerasToRemove.push_back(PPtr<Camera>(camera));
    else
    {
        RemoveFrom(m_Cameras, camera);
        RemoveFrom(m_OffScreenCameras, camera);
    }
    // The current camera must not remain the removed one, so the first on-screen camera takes its
    // place, or null if that list is empty.
    if (m_CurrentCamera == camera)
        m_CurrentCamera = m_Cameras.empty() ? nullptr : static_cast<Camera*>(m_Cameras.front());
}

// Must run with m_InsideRenderPass cleared, otherwise both calls would just queue the changes
// again. Cameras destroyed while they waited resolve to null and are skipped.
void RenderManager::AddRemoveCamerasDelayed()
{
    // Each list is moved out first: applying a change also edits both pending lists.
    CameraContainer removes(kMemRenderer);
    removes.swap(m_CamerasToRemove);
    for (const PPtr<Camera>& camera : removes)
        if (Camera* resolved = camera)
            RemoveCamera(resolved);
    CameraContainer adds(kMemRenderer);
    adds.swap(m_CamerasToAdd);
    for (const PPtr<Camera>& camera : adds)
        if (Camera* resolved = camera)
            AddCamera(resolved);
}

void RenderManager::RenderCameraList(CameraContainer& cameras, bool onscreen)
{
    // The list does not change during the pass: additions and removals wait.
    for (size_t i = 0; i < cameras.size(); ++i)
    {
        Camera* camera = cameras[i];
        m_CurrentCamera = camera;
        if (camera == nullptr || !camera->GetEnabled())
            continue;
        if (onscreen)
            GetScene().InitializeOcclusionIfNeeded();
        camera->Cull();
        // Tested again because the camera may have been disabled during its own culling.
        if (camera->GetEnabled())
            camera->Render(kRenderFlagSetRenderTarget, nullptr, EngineString());
        if (onscreen)
            GetScene().ProcessPendingRemovals();
    }
}

void RenderManager::RenderOffscreenCameras()
{
    m_InsideRenderPass = true;
    // Off-screen cameras may change the viewport, so the values from before the pass are put back
    // afterwards.
    int saved[4];
    for (int i = 0; i < 4; ++i)
        saved[i] = m_CurrentViewport[i];
    RenderCameraList(m_OffScreenCameras, false);
    SetCurrentViewport(saved);
    // The flag has to drop before the pending changes are applied.
    m_InsideRenderPass = false;
    AddRemoveCamerasDelayed();
}

void RenderManager::RenderCameras()
{
    m_InsideRenderPass = true;
    RenderCameraList(m_Cameras, true);
    m_InsideRenderPass = false;
    AddRemoveCamerasDelayed();
}

void RenderManager::UpdateAllRenderers()
{
    // The hook runs ahead of the flush, so scene updates queued by then are part of it.
    if (s_ParticleSyncJobs != nullptr)
        s_ParticleSyncJobs();
    Renderer::FlushPendingSceneUpdates();
}

void RenderManager::SetWindowRect(const Rectf& rect)
{
    m_WindowRect = rect;
    for (const PPtr<Camera>& reference : m_Cameras)
        // A camera that follows the window's aspect recomputes it.
        if (Camera* camera = reference; camera != nullptr && camera->IsImplicitAspect())
            camera->ResetAspect();
}

void RenderManager::SetCurrentViewport(const int viewport[4])
{
    for (int i = 0; i < 4; ++i)
        m_CurrentViewport[i] = viewport[i];
}

// The pointer is stored without taking ownership, and duplicates are kept: one renderable can be
// entered under several queues.
void RenderManager::AddRenderable(Renderable* renderable, int queue)
{
    // A multimap inserts after the equal keys.
    m_Renderables.insert(std::make_pair(queue, renderable));
}

// The map is keyed by queue, so the whole of it is searched by value and each entry of the
// renderable goes, whatever its queue.
void RenderManager::RemoveRenderable(Renderable* renderable)
{
    for (auto it = m_Renderables.begin(); it != m_Renderables.end();)
    {
        if (it->second == renderable)
            it = m_Renderables.erase(it);
        else
            ++it;
    }
}

void RenderManager::InvokeOnRenderObjectCallbacks()
{
    // The list's walk takes every node first: behaviours added meanwhile wait for the next pass,
    // removed ones are skipped.
    GetRenderObjectBehaviourList().ForEach(
        [](Behaviour& behaviour, void*) { static_cast<MonoBehaviour&>(behaviour).CallOnRenderObject(); }, nullptr);
}

// Forgets cameras and renderables without deleting them. The window rectangle and the viewport
// keep their values.
void RenderManager::Reset()
{
    m_CurrentCamera = nullptr;
    m_Cameras.clear();
    m_OffScreenCameras.clear();
    m_CamerasToAdd.clear();
    m_CamerasToRemove.clear();
    m_InsideRenderPass = false;
    m_Renderables.clear();
}

void SetParticleSyncJobsFunction(void (*syncJobs)())
{
    s_ParticleSyncJobs = syncJobs;
}

// Creates the manager on demand, while GetRenderManagerPtr returns null if there is none yet.
RenderManager& GetRenderManager()
{
    if (s_Manager == nullptr)
        InitializeRenderManager();
    return *s_Manager;
}

RenderManager* GetRenderManagerPtr()
{
    return s_Manager;
}

void InitializeRenderManager()
{
    if (s_Manager == nullptr)
        s_Manager = new RenderManager();
}

void CleanupRenderManager()
{
    delete s_Manager;
    // Cleared so that a later GetRenderManager builds a new instance instead of returning the
    // deleted one.
    s_Manager = nullptr;
}

void SetWorldMatrixAndType(const Matrix4x4f& matrix, int type)
{
    GetGfxDevice().SetWorldMatrixAndType(matrix.GetPtr(), type);
}

bool IsSoftVegetationEnabled()
{
    const QualitySettings* quality = GetQualitySettingsPtr();
    return quality != nullptr && quality->GetCurrent().softVegetation;
}

// Tells whether the pass exists in the active subshader and has its option requirements met. A
// material without a shader is judged by the default shader; a missing parsed shader or an index
// out of range gives false.
bool CheckShouldRenderPass(int passIndex, Kesto::Material& material)
{
    Shader* shader = material.GetShader();
    if (shader == nullptr)
        shader = Shader::GetDefault();
    if (shader == nullptr || shader->GetShaderLangShader() == nullptr)
        return false;
    ShaderLang::IntShader& parsed = *shader->GetShaderLangShader();
    const int active = parsed.GetActiveSubShaderIndex();
    if (active < 0 || active >= int(parsed.GetSubShaders().size()))
        return false;
    const ShaderLang::SubShader& subShader = parsed.GetSubShader(active);
    if (passIndex < 0 || passIndex >= int(subShader.GetPasses().size()))
        return false;
    const uint32_t required = uint32_t(subShader.GetPasses()[passIndex]->GetLightModeAndOptions()) & 0xFFFFu;
    // These are the option bits that rule a pass out. With soft vegetation on, bit 0 is left out:
    // a requirement of 1 gives 1 & 0xFFFE = 0 and the pass is drawn, while with it off 1 & 0xFFFF
    // = 1 rejects it. Higher bits reject in both cases.
    const uint32_t allowed = IsSoftVegetationEnabled() ? 0xFFFEu : 0xFFFFu;
    return (required & allowed) == 0;
}
