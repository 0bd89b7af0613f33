#pragma once

#include <map>
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/dynamic_array.h"

class Camera;
class Shader;
namespace Kesto { class Material; }

// Something drawn when the render loop reaches its render queue (projectors, halos).
class Renderable
{
public:
    virtual ~Renderable() {}
    virtual void RenderRenderable(int renderStage) = 0;
};

// The enabled cameras in two depth-sorted lists (to the screen, into a render texture), the
// renderables by queue, the OnRenderObject behaviours, the current camera, the window
// rectangle and the current viewport. Cameras enabled or disabled while a list is rendered are
// applied when the pass ends.
class RenderManager
{
public:
    typedef dynamic_array<PPtr<Camera>> CameraContainer;
    typedef std::multimap<int, Renderable*> Renderables;

    RenderManager();

    Camera* GetCurrentCamera() const { return m_CurrentCamera; }
    Camera* GetCurrentCameraPtr() const { return m_CurrentCamera; }
    void SetCurrentCamera(Camera* camera) { m_CurrentCamera = camera; }

    void AddCamera(Camera* camera);
    void RemoveCamera(Camera* camera);
    const CameraContainer& GetOnscreenCameras() const { return m_Cameras; }
    const CameraContainer& GetOffscreenCameras() const { return m_OffScreenCameras; }
    bool IsInsideRender() const { return m_InsideRenderPass; }

    void RenderOffscreenCameras();
    void RenderCameras();
    // Finishes the particle jobs, then registers the renderers that queued a scene update.
    void UpdateAllRenderers();

    const Rectf& GetWindowRect() const { return m_WindowRect; }
    // Stores the rectangle and tells every on-screen camera the window size changed.
    void SetWindowRect(const Rectf& rect);
    const int* GetCurrentViewport() const { return m_CurrentViewport; }
    int* GetCurrentViewportWriteable() { return m_CurrentViewport; }
    void SetCurrentViewport(const int viewport[4]);

    void AddRenderable(Renderable* renderable, int queue);
    void RemoveRenderable(Renderable* renderable);
    const Renderables& GetRenderables() const { return m_Renderables; }

    // The behaviours of the OnRenderObject list, each once, in list order.
    void InvokeOnRenderObjectCallbacks();

    // Drops every camera and renderable (class clean-up and tests).
    void Reset();

private:
    void AddRemoveCamerasDelayed();
    void RenderCameraList(CameraContainer& cameras, bool onscreen);

    Camera* m_CurrentCamera;
    CameraContainer m_Cameras;
    CameraContainer m_OffScreenCameras;
    CameraContainer m_CamerasToAdd;
    CameraContainer m_CamerasToRemove;
    bool m_InsideRenderPass;
    Rectf m_WindowRect;
    int m_CurrentViewport[4];
    Renderables m_Renderables;
};

// Particle systems finish their update jobs here before renderers register (empty until
// particle systems exist).
void SetParticleSyncJobsFunction(void (*syncJobs)());

RenderManager& GetRenderManager();
RenderManager* GetRenderManagerPtr();
void InitializeRenderManager();
void CleanupRenderManager();

void SetWorldMatrixAndType(const Matrix4x4f& matrix, int type);

// The quality filter of shader passes: a pass renders when its required options are all
// allowed (soft vegetation only when the quality level has it).
bool CheckShouldRenderPass(int passIndex, Kesto::Material& material);
bool IsSoftVegetationEnabled();
