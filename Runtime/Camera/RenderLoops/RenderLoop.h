#pragma once

#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/ImageFilters.h"
#include "Runtime/Utilities/EngineString.h"

class Camera;
class RenderTexture;
class Shader;
struct ForwardLoopState;
struct PrePassLoopState;
struct VertexLitLoopState;

// The per-camera render loop: created with the camera, reused for every render.
class CameraRenderLoop
{
public:
    enum { kMaxPendingTextures = 8 };

    explicit CameraRenderLoop(Camera& camera);
    ~CameraRenderLoop();

    Camera& GetCamera() const { return m_Camera; }
    // A temporary texture given back at the end of the camera's render; past the eighth the
    // texture is refused with an error and released at once.
    void AddPendingTexture(RenderTexture* texture);
    void ReleasePendingTextures();
    int GetPendingTextureCount() const { return m_PendingTextureCount; }
    // The image filters of the camera's scripts.
    bool HasImageFilters() const { return m_ImageFilters.HasFilters(); }
    ImageFilters& GetImageFilters() { return m_ImageFilters; }

    ForwardLoopState& GetForwardState() { return *m_ForwardState; }
    VertexLitLoopState& GetVertexLitState() { return *m_VertexLitState; }
    PrePassLoopState& GetPrePassState() { return *m_PrePassState; }

    CameraRenderLoop(const CameraRenderLoop&) = delete;
    CameraRenderLoop& operator=(const CameraRenderLoop&) = delete;

private:
    Camera& m_Camera;
    ForwardLoopState* m_ForwardState;
    VertexLitLoopState* m_VertexLitState;
    PrePassLoopState* m_PrePassState;
    ImageFilters m_ImageFilters;
    RenderTexture* m_PendingTextures[kMaxPendingTextures];
    int m_PendingTextureCount;
};

CameraRenderLoop* CreateRenderLoop(Camera& camera);
void DeleteRenderLoop(CameraRenderLoop* loop);

// Renders one camera's visible nodes on the rendering path (0 vertex lit, 1 forward,
// 2 deferred lighting).
void DoRenderLoop(CameraRenderLoop& loop, int renderingPath, VisibleNodes& visibleNodes, Shader* replacementShader,
    const EngineString& replacementTag);

// Hands the rendered image to one stage of the camera's image filters (destination: the camera's
// target texture, null for the back buffer); after the opaque stage the camera draws on into
// the texture the final stage reads.
void RenderImageFilters(CameraRenderLoop& loop, RenderTexture* destination, bool opaqueStage);

// Draws the visible nodes with the replacement shader's subshader chosen by the tag (the first
// one for an empty tag); material slots without a matching subshader are skipped.
void RenderNodesWithShaderReplacement(const VisibleNodes& nodes, Shader& shader, const char* tag);
