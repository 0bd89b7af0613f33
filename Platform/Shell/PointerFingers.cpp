/*
 * Turns mouse buttons and motion, given in window pixels, into presses, moves and releases on the
 * touch screen. Button fills or empties two finger slots, Motion moves whichever slots are filled,
 * and ReleaseAll empties both. A slot holds the number that Press returned, or -1 while it is
 * empty, and m_Paired tells whether the second finger sits on the pointer or at its mirror image.
 */
#include "Platform/Shell/PointerFingers.h"
#include "Platform/Shell/TouchScreen.h"
#include "Platform/Shell/View.h"

namespace Platform
{
void PointerFingers::SetWindowSize(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

void PointerFingers::ToView(float x, float y, float& outX, float& outY) const
{
    View* view = m_Screen.GetTouchedView();
    // With no touched view or no window size there is no scale to apply, so pixels pass through
    // unchanged; the size test also keeps the divisions below from dividing by zero.
    if (view == nullptr || m_Width <= 0 || m_Height <= 0)
    {
        outX = x;
        outY = y;
        return;
    }
    const ViewRect& bounds = view->GetBounds();
    outX = x * bounds.width / (float)m_Width;
    outY = y * bounds.height / (float)m_Height;
}

void PointerFingers::Mirror(int x, int y, float& outX, float& outY) const
{
    ToView((float)(m_Width - x), (float)(m_Height - y), outX, outY);
}

void PointerFingers::Button(int button, bool down, int x, int y)
{
    float vx, vy;
    if (button == 1)
    {
        if (down && m_Primary < 0)
        {
            ToView((float)x, (float)y, vx, vy);
            // -1 when the touch screen holds no more fingers: the press is dropped.
            m_Primary = m_Screen.Press(vx, vy);
        }
        else if (!down && m_Primary >= 0)
        {
            ReleaseAll();
        }
    }
    else if (button == 3)
    {
        if (down && m_Primary >= 0 && m_Mirrored < 0)
        {
            Mirror(x, y, vx, vy);
            m_Mirrored = m_Screen.Press(vx, vy);
        }
        else if (down && m_Primary < 0)
        {
            // Two fingers on the pointer; a second the full screen refuses leaves the first alone.
            ToView((float)x, (float)y, vx, vy);
            m_Primary = m_Screen.Press(vx, vy);
            if (m_Primary >= 0)
            {
                m_Mirrored = m_Screen.Press(vx, vy);
                // Set even when the second press returned -1, so that letting go of the right
                // button still lifts the first finger.
                m_Paired = true;
            }
        }
        else if (!down && m_Paired)
        {
            ReleaseAll();
        }
        else if (!down && m_Mirrored >= 0)
        {
            m_Screen.Release(m_Mirrored);
            m_Mirrored = -1;
        }
    }
}

void PointerFingers::Motion(int x, int y)
{
    float vx, vy;
    if (m_Primary >= 0)
    {
        ToView((float)x, (float)y, vx, vy);
        m_Screen.Move(m_Primary, vx, vy);
    }
    if (m_Mirrored >= 0)
    {
        if (m_Paired)
            ToView((float)x, (float)y, vx, vy);
        else
            Mirror(x, y, vx, vy);
        m_Screen.Move(m_Mirrored, vx, vy);
    }
}

void PointerFingers::ReleaseAll()
{
    if (m_Mirrored >= 0)
        m_Screen.Release(m_Mirrored);
    if (m_Primary >= 0)
        m_Screen.Release(m_Primary);
    // With both slots empty and the pairing cleared, a button release that arrives later finds
    // nothing to lift.
    m_Mirrored = m_Primary = -1;
    m_Paired = false;
}
}
