#include "Runtime/Camera/RenderManager.h"

void RenderManager::SetCurrentViewport(const int viewport[4])
{
    for (int i = 0; i < 4; ++i)
        m_CurrentViewport[i] = viewport[i];
}

RenderManager& GetRenderManager()
{
    static RenderManager s_Manager;
    return s_Manager;
}
