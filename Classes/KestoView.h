#pragma once

#include "Classes/Kesto/GLView.h"
#include <vector>

namespace Platform { struct Touch; }

// The game view: a GL view that remembers the size its surface was made for and the engine
// orientation it was last rotated to, and hands its touches to the touch table.
class KestoView : public GLView
{
public:
    explicit KestoView(const Platform::ViewRect& frame);

    void LayoutSubviews() override;
    void WillRotateTo(int orientation);
    void DidRotate();
    int ContentOrientation() const { return _curOrientation; }
    void RecreateGLESSurfaceIfNeeded();
    void RecreateGLESSurface();

    void TouchesBegan(const std::vector<Platform::Touch*>& touches, const std::vector<Platform::Touch*>& allTouches) override;
    void TouchesMoved(const std::vector<Platform::Touch*>& touches, const std::vector<Platform::Touch*>& allTouches) override;
    void TouchesEnded(const std::vector<Platform::Touch*>& touches, const std::vector<Platform::Touch*>& allTouches) override;
    void TouchesCancelled(const std::vector<Platform::Touch*>& touches, const std::vector<Platform::Touch*>& allTouches) override;

    float GetSurfaceWidth() const { return _surfaceSize.width; }
    float GetSurfaceHeight() const { return _surfaceSize.height; }
    bool NeedsRecreateView() const { return _recreateView; }

private:
    Platform::ViewRect _surfaceSize;
    int _curOrientation = 0;
    bool _recreateView = false;
};
