/*
 * Simulates fingers on a screen and passes each change straight to the touched view. Press takes a
 * free slot, Move updates it, and Release and Cancel both end in Finish, which frees it. The slots
 * hold plain pointers to records owned by m_Touches, so a record must outlive its slot. Ended
 * records are kept for a while after delivery.
 */
#include "Platform/Shell/TouchScreen.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/View.h"

namespace Platform
{
namespace
{
    // Touch records kept alive (ended ones are dropped oldest first beyond this).
    const size_t kKeptTouches = 64;
}

TouchScreen& TouchScreen::Main()
{
    static TouchScreen s_Screen;
    return s_Screen;
}

void TouchScreen::SetTouchedView(View* view)
{
    m_View = view;
}

int TouchScreen::GetFingerCount() const
{
    int count = 0;
    for (Touch* finger : m_Fingers)
        count += finger != nullptr;
    return count;
}

std::vector<Touch*> TouchScreen::FingersDown() const
{
    std::vector<Touch*> down;
    for (Touch* finger : m_Fingers)
        if (finger != nullptr)
            down.push_back(finger);
    return down;
}

void TouchScreen::Deliver(Touch& touch)
{
    // Without a view nothing is delivered, but the callers still update the finger's state.
    if (m_View == nullptr)
        return;
    std::vector<Touch*> changed { &touch };
    std::vector<Touch*> all = FingersDown();
    bool listed = false;
    for (Touch* t : all)
        listed = listed || t == &touch;
    // Finish clears the slot before delivering, so an ended or cancelled touch is missing from
    // FingersDown and is added here, last in the list.
    if (!listed)
        all.push_back(&touch);
    switch (touch.phase)
    {
    case 0: m_View->TouchesBegan(changed, all); break;
    case 1: m_View->TouchesMoved(changed, all); break;
    case 3: m_View->TouchesEnded(changed, all); break;
    case 4: m_View->TouchesCancelled(changed, all); break;
    default: break;
    }
}

int TouchScreen::Press(float x, float y)
{
    // The lowest free slot becomes the id, so ids are reused: with 0 and 2 down, the next press
    // gets 1.
    int finger = 0;
    while (finger < kMaxFingers && m_Fingers[finger] != nullptr)
        ++finger;
    if (finger == kMaxFingers)
        return -1;
    std::unique_ptr<Touch> touch = std::make_unique<Touch>();
    touch->phase = 0;
    touch->timestamp = GetClockSeconds();
    touch->tapCount = 1;
    touch->x = touch->previousX = x;
    touch->y = touch->previousY = y;
    touch->view = m_View;
    // The slot is filled before delivery, so the view already sees the new finger among those
    // down.
    m_Fingers[finger] = touch.get();
    m_Touches.push_back(std::move(touch));
    Deliver(*m_Fingers[finger]);
    return finger;
}

bool TouchScreen::Move(int finger, float x, float y)
{
    if (finger < 0 || finger >= kMaxFingers || m_Fingers[finger] == nullptr)
        return false;
    Touch& touch = *m_Fingers[finger];
    // Saved before the overwrite: a move from x 10 to 14 reports previousX 10 and x 14.
    touch.previousX = touch.x;
    touch.previousY = touch.y;
    touch.x = x;
    touch.y = y;
    touch.phase = 1;
    touch.timestamp = GetClockSeconds();
    Deliver(touch);
    return true;
}

bool TouchScreen::Finish(int finger, int phase)
{
    if (finger < 0 || finger >= kMaxFingers || m_Fingers[finger] == nullptr)
        return false;
    Touch& touch = *m_Fingers[finger];
    m_Fingers[finger] = nullptr;
    // A lift has no position of its own, so both locations become the last one and the touch
    // reports no movement.
    touch.previousX = touch.x;
    touch.previousY = touch.y;
    touch.phase = phase;
    touch.timestamp = GetClockSeconds();
    Deliver(touch);
    // Drop the oldest ended records; a finger still down is never dropped.
    while (m_Touches.size() > kKeptTouches)
    {
        bool down = false;
        for (Touch* f : m_Fingers)
            down = down || f == m_Touches.front().get();
        // Records leave only from the front, so a long-held oldest finger stops the trimming and
        // the list may exceed kKeptTouches until a later Finish.
        if (down)
            break;
        m_Touches.pop_front();
    }
    return true;
}

bool TouchScreen::Release(int finger) { return Finish(finger, 3); }
bool TouchScreen::Cancel(int finger) { return Finish(finger, 4); }

void TouchScreen::Reset()
{
    // The slots point into m_Touches, so they must be emptied along with it or they would dangle.
    for (Touch*& finger : m_Fingers)
        finger = nullptr;
    m_Touches.clear();
    m_View = nullptr;
}
}
