#pragma once

#include <memory>
#include <vector>

namespace Platform
{
    struct Touch;

    struct ViewRect
    {
        float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    };

    // The layer behind a view: its bounds follow the view's, its scale the view's content scale.
    class ViewLayer
    {
    public:
        virtual ~ViewLayer() {}
        virtual bool IsGLLayer() const { return false; }

        float boundsWidth = 0.0f;
        float boundsHeight = 0.0f;
        float contentsScale = 1.0f;
        bool opaque = false;
    };

    class ViewController;
    class Window;

    // A view of the hierarchy: bounds in points, a rotation transform, content scale, touch flags,
    // subviews. Views do not own each other; their makers do.
    class View
    {
    public:
        // A view with a plain layer, or with the given one.
        explicit View(const ViewRect& frame, std::unique_ptr<ViewLayer> layer = nullptr);
        virtual ~View();
        View(const View&) = delete;
        View& operator=(const View&) = delete;

        const ViewRect& GetBounds() const { return m_Bounds; }
        void SetBounds(const ViewRect& bounds);
        // Radians of the affine rotation (0: identity).
        float GetTransformRotation() const { return m_Rotation; }
        void SetTransformRotation(float radians) { m_Rotation = radians; }
        float GetContentScaleFactor() const { return m_ContentScale; }
        void SetContentScaleFactor(float scale);

        ViewLayer& GetLayer() { return *m_Layer; }
        const ViewLayer& GetLayer() const { return *m_Layer; }

        bool multipleTouchEnabled = false;
        bool exclusiveTouch = false;
        unsigned autoresizingMask = 0;
        bool autoresizesSubviews = false;

        void AddSubview(View* view);
        void RemoveFromSuperview();
        void BringSubviewToFront(View* view);
        const std::vector<View*>& GetSubviews() const { return m_Subviews; }
        View* GetSuperview() const { return m_Superview; }

        virtual void LayoutSubviews() {}

        // The fingers that changed and all fingers of the event; a plain view ignores them.
        virtual void TouchesBegan(const std::vector<Touch*>& touches, const std::vector<Touch*>& allTouches) {}
        virtual void TouchesMoved(const std::vector<Touch*>& touches, const std::vector<Touch*>& allTouches) {}
        virtual void TouchesEnded(const std::vector<Touch*>& touches, const std::vector<Touch*>& allTouches) {}
        virtual void TouchesCancelled(const std::vector<Touch*>& touches, const std::vector<Touch*>& allTouches) {}

    private:
        ViewRect m_Bounds;
        float m_Rotation = 0.0f;
        float m_ContentScale = 1.0f;
        std::unique_ptr<ViewLayer> m_Layer;
        std::vector<View*> m_Subviews;
        View* m_Superview = nullptr;
    };

    // A window on a screen (its index in the screen list).
    class Window : public View
    {
    public:
        Window(const ViewRect& frame, int screenIndex) : View(frame), screen(screenIndex) {}
        void MakeKeyAndVisible() { keyAndVisible = true; }

        int screen;
        bool keyAndVisible = false;
        ViewController* rootViewController = nullptr;
    };

    // A view controller: its view and the interface orientation (1..4) it is in.
    class ViewController
    {
    public:
        virtual ~ViewController() {}
        View* view = nullptr;
        int interfaceOrientation = 1;
        bool wantsFullScreenLayout = false;
    };
}
