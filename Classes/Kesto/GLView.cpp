/*
 * Gives the view a GL layer at construction, which makes the unchecked cast in GetGLLayer valid;
 * GetGLLayerOfView accepts any view and therefore tests first.
 */
#include "Classes/Kesto/GLView.h"
#include "Platform/GL/GLLayer.h"

GLView::GLView(const Platform::ViewRect& frame)
    : Platform::View(frame, std::make_unique<PlatformGL::GLLayer>())
{
}

PlatformGL::GLLayer& GLView::GetGLLayer()
{
    return static_cast<PlatformGL::GLLayer&>(GetLayer());
}

PlatformGL::GLLayer* GetGLLayerOfView(Platform::View* view)
{
    if (view == nullptr || !view->GetLayer().IsGLLayer())
        return nullptr;
    return static_cast<PlatformGL::GLLayer*>(&view->GetLayer());
}
