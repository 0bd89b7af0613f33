/*
 * Keeps the GL surface in step with the view's size and feeds touches to the touch table. A layout
 * with a new size only records it and raises _recreateView. The rebuild comes later, from
 * DidRotate or RecreateGLESSurfaceIfNeeded, and RecreateGLESSurface lowers the flag again.
 * Recreation goes through the display manager's main display and, once the engine has started,
 * draws a frame into the new surface at once.
 */
#include "Classes/KestoView.h"
#include "Classes/KestoAppController.h"
#include "Classes/Orientation.h"
#include "Classes/Kesto/DisplayManager.h"
#include "Classes/Kesto/GlesHelpers.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/TouchInput.h"

KestoView::KestoView(const Platform::ViewRect& frame)
    : GLView(frame)
{
    multipleTouchEnabled = true;
    exclusiveTouch = true;
    // Starting from the frame's own size means a first layout at that size does not ask for a
    // rebuild.
    _surfaceSize = Platform::ViewRect { 0.0f, 0.0f, frame.width, frame.height };
}

void KestoView::LayoutSubviews()
{
    const Platform::ViewRect& bounds = GetBounds();
    // A quarter turn from 320x480 to 480x320 differs here and raises the flag; a half turn keeps
    // the size and does not.
    if (bounds.width != _surfaceSize.width || bounds.height != _surfaceSize.height)
    {
        _surfaceSize.width = bounds.width;
        _surfaceSize.height = bounds.height;
        _recreateView = true;
    }
}

void KestoView::WillRotateTo(int orientation)
{
    _curOrientation = orientation;
    NotifyOrientation(orientation);
    SetCurrentOrientation(orientation);
}

// Depends on a layout having run since the turn, because LayoutSubviews is what raises the flag
// tested here.
void KestoView::DidRotate()
{
    if (!_recreateView)
        return;
    RecreateGLESSurface();
    // The frame drawn during the rebuild was not presented, so another tick follows to put one on
    // screen.
    PlayerTick();
}

void KestoView::RecreateGLESSurfaceIfNeeded()
{
    DisplayManager* manager = DisplayManager::InstancePtr();
    if (manager == nullptr || manager->MainDisplay() == nullptr)
        return;
    const KestoRenderingSurface& surface = manager->MainDisplay()->GetSurface();
    int width = 0, height = 0;
    GetCurrentScreenSize(&width, &height);
    bool same = surface.use32bitColor == GetUse32BitDisplayBuffer() && surface.use24bitDepth == GetUse24BitDepthBuffer()
        && (int)surface.targetW == width && (int)surface.targetH == height;
    // The sample count is compared only where multisampling exists; elsewhere a differing count
    // would not be a reason to rebuild.
    if (same && GetGLSurfaceCapabilities().multisample)
        same = surface.msaaSamples == GetMSAASampleCount(0);
    if (same && !_recreateView)
        return;
    RecreateGLESSurface();
}

void KestoView::RecreateGLESSurface()
{
    DisplayManager* manager = DisplayManager::InstancePtr();
    if (IsGraphicsReady() && manager != nullptr && manager->MainDisplay() != nullptr)
    {
        DisplayConnection& main = *manager->MainDisplay();
        int width = 0, height = 0;
        GetCurrentScreenSize(&width, &height);
        main.RecreateSurface(GetUse32BitDisplayBuffer(), GetUse24BitDepthBuffer(), GetMSAASampleCount(0), width, height);
        if (IsEngineStarted())
        {
            // The frame renders into the new surface; the present skips it.
            SetSurfaceRecreationInProgress(true);
            // The new framebuffer must be bound before the tick, or the frame would not be drawn
            // into it.
            BindDisplayFramebuffer(main.GetSurface());
            PlayerTick();
            FinishGfxRendering();
            SetSurfaceRecreationInProgress(false);
        }
    }
    _recreateView = false;
}

void KestoView::TouchesBegan(const std::vector<Platform::Touch*>& touches, const std::vector<Platform::Touch*>& all) { UpdateTouches(touches, all); }
void KestoView::TouchesMoved(const std::vector<Platform::Touch*>& touches, const std::vector<Platform::Touch*>& all) { UpdateTouches(touches, all); }
void KestoView::TouchesEnded(const std::vector<Platform::Touch*>& touches, const std::vector<Platform::Touch*>& all) { UpdateTouches(touches, all); }
void KestoView::TouchesCancelled(const std::vector<Platform::Touch*>& touches, const std::vector<Platform::Touch*>& all) { UpdateTouches(touches, all); }
