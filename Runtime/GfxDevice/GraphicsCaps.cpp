#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
bool s_RenderTexturesAllowed = true;
}

GraphicsCaps& GetGraphicsCaps()
{
    static GraphicsCaps caps;
    return caps;
}

bool IsRenderTextureEnabled()
{
    return s_RenderTexturesAllowed && GetGraphicsCaps().hasRenderToTexture;
}

void SetRenderTextureEnabled(bool enabled)
{
    s_RenderTexturesAllowed = enabled;
}
