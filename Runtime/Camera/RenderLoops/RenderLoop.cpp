#include "Runtime/Camera/RenderLoops/RenderLoop.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Utilities/MemoryManager.h"

CameraRenderLoop::CameraRenderLoop(Camera& camera) : m_Camera(camera), m_PendingTextures(), m_PendingTextureCount(0)
{
}

CameraRenderLoop::~CameraRenderLoop()
{
}

void CameraRenderLoop::AddPendingTexture(RenderTexture* texture)
{
    if (m_PendingTextureCount < kMaxPendingTextures)
        m_PendingTextures[m_PendingTextureCount++] = texture;
}

void CameraRenderLoop::ReleasePendingTextures()
{
    RenderBufferManager* buffers = GetRenderBufferManagerPtr();
    for (int i = 0; i < m_PendingTextureCount; ++i)
        if (buffers != nullptr)
            buffers->ReleaseTempBuffer(m_PendingTextures[i]);
    m_PendingTextureCount = 0;
    ShaderLang::ReleaseGrabTextures();
}

CameraRenderLoop* CreateRenderLoop(Camera& camera)
{
    return KESTO_NEW(CameraRenderLoop, kMemRenderer)(camera);
}

void DeleteRenderLoop(CameraRenderLoop* loop)
{
    if (loop != nullptr)
        KESTO_DELETE(loop, kMemRenderer);
}

void DoRenderLoop(CameraRenderLoop& loop, int renderingPath, VisibleNodes& visibleNodes, Shader* replacementShader,
    const EngineString& replacementTag)
{
    (void)renderingPath;
    (void)visibleNodes;
    (void)replacementShader;
    (void)replacementTag;
    // Until the path loops exist the camera is only cleared; nothing is drawn.
    loop.GetCamera().Clear();
}
