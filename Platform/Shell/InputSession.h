#pragma once

#include <string>
#include <vector>

namespace Platform
{
    class PlatformValue;

    // One step of a recorded input session: a finger pressed, moved or lifted before the display
    // link's frame of that number, in points from the game view's top left; or the on-screen
    // keyboard's text typed (the shown keyboard's text becomes `text`) or its Done key pressed.
    struct InputStep
    {
        enum Action { kPress, kMove, kRelease, kType, kDone, kKeyDown, kKeyUp };
        unsigned long long frame = 0;
        Action action = kPress;
        float x = 0.0f;
        float y = 0.0f;
        // The session's own finger number; the second finger of a gesture is 1.
        int finger = 0;
        // A type step's text, or a key step's key name.
        std::string text;
    };

    // The simulated keyboard's own controls, which the session's keyboard steps play through.
    // Null entries skip those steps.
    struct InputSessionKeyboard
    {
        void (*type)(const std::string& text) = nullptr;
        void (*done)() = nullptr;
        // A hardware key by its input name ("tab", "return", "up"), pressed or let go.
        void (*key)(const std::string& name, bool down) = nullptr;
    };

    // The "InputSession" array of the device settings: dictionaries with "Frame", "Action"
    // ("press", "move", "release", "type" with its "Text", "done", or "keydown" and "keyup" with
    // their "Key"), "X", "Y" and optionally "Finger". A step without a frame, a type step without
    // a text, a key step without a key or with another action is skipped with a warning. The steps come out in frame order
    // (steps of one frame in their written order).
    std::vector<InputStep> ReadInputSession(const PlatformValue& array);

    // Plays a session on the simulated touch screen, one frame at a time.
    class InputSessionPlayer
    {
    public:
        explicit InputSessionPlayer(std::vector<InputStep> steps, InputSessionKeyboard keyboard = {});
        // Plays every step due by this frame that was not played yet. A move or release of a
        // finger that is not down does nothing.
        void PlayFrame(unsigned long long frame);
        bool IsDone() const { return m_Next >= m_Steps.size(); }

    private:
        enum { kMaxFingers = 16 };
        std::vector<InputStep> m_Steps;
        InputSessionKeyboard m_Keyboard;
        size_t m_Next = 0;
        // The touch screen's finger for each session finger, -1 when it is up.
        int m_Fingers[kMaxFingers];
    };
}
