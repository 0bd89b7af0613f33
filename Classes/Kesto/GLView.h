#pragma once

#include "Platform/Shell/View.h"

namespace PlatformGL { class GLLayer; }

// A view whose layer is a GL drawable.
class GLView : public Platform::View
{
public:
    explicit GLView(const Platform::ViewRect& frame);
    PlatformGL::GLLayer& GetGLLayer();
};

// The view's GL layer, or null for a plain view.
PlatformGL::GLLayer* GetGLLayerOfView(Platform::View* view);
