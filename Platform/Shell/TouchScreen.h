#pragma once

#include "Platform/Shell/Touch.h"
#include <deque>
#include <memory>
#include <vector>

namespace Platform
{
    class View;

    // The simulated touch screen. A harness (a test, a recorded session) presses, moves and lifts
    // fingers in the points of the touched view; each change reaches that view's touch methods at
    // once, with the changed finger and every finger down, as the system delivers touches on the
    // main thread. Call it on the main thread, for example from a run-loop source, so the touches
    // arrive between frames. The shell names the view that receives them (its game view).
    class TouchScreen
    {
    public:
        enum { kMaxFingers = 16 };

        static TouchScreen& Main();

        void SetTouchedView(View* view);
        View* GetTouchedView() const { return m_View; }

        // A new finger; its id for the calls below, or -1 when all fingers are down already.
        int Press(float x, float y);
        // False for a finger that is not down.
        bool Move(int finger, float x, float y);
        bool Release(int finger);
        bool Cancel(int finger);
        int GetFingerCount() const;

        // Every finger lifted without delivery and the touch records released (tests).
        void Reset();

    private:
        bool Finish(int finger, int phase);
        void Deliver(Touch& touch);
        std::vector<Touch*> FingersDown() const;

        View* m_View = nullptr;
        Touch* m_Fingers[kMaxFingers] = {};
        // Ended touches stay valid a while: the engine's touch table holds them to the next frames.
        std::deque<std::unique_ptr<Touch>> m_Touches;
    };
}
