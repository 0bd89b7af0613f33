#pragma once

#include "Runtime/Math/Rect.h"

// The render manager's window rectangle (pixels of the back buffer) and the viewport the current
// camera set. The camera lists come with the cameras.
class RenderManager
{
public:
    const Rectf& GetWindowRect() const { return m_WindowRect; }
    void SetWindowRect(const Rectf& rect) { m_WindowRect = rect; }
    const int* GetCurrentViewport() const { return m_CurrentViewport; }
    void SetCurrentViewport(const int viewport[4]);

private:
    Rectf m_WindowRect;
    int m_CurrentViewport[4] = { 0, 0, 0, 0 };
};

RenderManager& GetRenderManager();
