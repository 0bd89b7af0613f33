/*
 * Replaces the main display's GL context with a new one of the same API, then makes the device
 * objects and the display's framebuffers again. Until the new context is current nothing is given
 * up, so a failure there returns false with the old one still in use. Past that point the old
 * context is deleted and there is no way back.
 */
#include "Classes/Kesto/MainContextRecreation.h"
#include "Classes/Kesto/DisplayManager.h"
#include "Classes/Kesto/RenderingSurface.h"
#include "Classes/MainDisplay.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLLayer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/LostContextScope.h"
#include "Runtime/Utilities/LogAssert.h"

bool RecreateMainDisplayContext()
{
    DisplayManager* manager = DisplayManager::InstancePtr();
    DisplayConnection* main = manager != nullptr ? manager->MainDisplay() : nullptr;
    if (main == nullptr || main->GetSurface().context == nullptr || !HasGfxDevice())
    {
        ErrorString("The GL context cannot be re-created: the main display has none");
        return false;
    }
    KestoRenderingSurface& s = main->GetSurface();
    PlatformGL::GLESContext* old = s.context;
    PlatformGL::GLESContext* fresh = PlatformGL::GLESContext::Create(old->GetAPI());
    if (fresh == nullptr || !fresh->MakeCurrent())
    {
        // Create may have returned null, for which delete does nothing.
        delete fresh;
        if (old != nullptr)
            old->MakeCurrent();
        ErrorString("The GL context cannot be re-created: no new context could be made");
        return false;
    }
    // Everything the old context held goes with it.
    if (GetMainDisplay().context == old)
        GetMainDisplay().context = fresh;
    // Both holders of the old pointer are updated before the delete, so neither is left dangling.
    s.context = fresh;
    delete old;
    fresh->MakeCurrent();

    {
        LostContextScope lost;
        // The surface's names were the old context's: forget them before anything is made.
        if (s.layer != nullptr)
            s.layer->DetachStorage(s.systemColorRB);
        // Names belong to one context: an old number kept here could match an unrelated object in
        // the new one.
        s.systemFB = s.systemColorRB = 0;
        s.targetFB = s.targetColorRT = 0;
        s.msaaFB = s.msaaColorRB = 0;
        s.depthRB = 0;
        GetGfxDevice().ReloadResources();
        CreateSystemRenderingSurface(s);
        CreateRenderingSurface(s);
        CreateSharedDepthbuffer(s);
        // The engine's records of the display buffers are kept and given the new names.
        CreateKestoRenderBuffers(s);
    }
    BindDisplayFramebuffer(s);
    LogString("Re-created the GL context: every device object was made again");
    return true;
}
