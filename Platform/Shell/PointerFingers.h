#pragma once

namespace Platform
{
    class TouchScreen;

    // The mouse of a desktop window as fingers on the touch screen. The left button is one
    // finger: press, motion while pressed and release. Holding the right button while the left is
    // down adds a second finger at the pointer's mirror image about the window's centre, which
    // follows the pointer until either button is released (releasing the left lifts both): a
    // pinch. The right button alone is a two-finger touch under the pointer (two fingers on the
    // same point, both following it until it is released): what a gesture read from the second
    // finger, such as a tap of the code scanner's grid, takes at a desk.
    // Positions are window pixels, origin at the top left; the fingers land in the touched view's
    // points (the window shows the whole view, scaled to the window's size).
    class PointerFingers
    {
    public:
        explicit PointerFingers(TouchScreen& screen) : m_Screen(screen) {}

        void SetWindowSize(int width, int height);
        // Button 1 left, 3 right; other buttons do nothing.
        void Button(int button, bool down, int x, int y);
        void Motion(int x, int y);
        // Both fingers lifted, e.g. when the window goes away.
        void ReleaseAll();

        int GetPrimaryFinger() const { return m_Primary; }
        int GetMirroredFinger() const { return m_Mirrored; }

    private:
        void ToView(float x, float y, float& outX, float& outY) const;
        void Mirror(int x, int y, float& outX, float& outY) const;

        TouchScreen& m_Screen;
        int m_Width = 0;
        int m_Height = 0;
        int m_Primary = -1;
        int m_Mirrored = -1;
        // The second finger is on the pointer (the right button alone), not mirrored.
        bool m_Paired = false;
    };
}
