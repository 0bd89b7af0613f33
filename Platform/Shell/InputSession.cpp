/*
 * Turns a settings array into input steps sorted by frame, then plays them against the touch
 * screen and keyboard callbacks. Reading drops malformed entries with a warning, so the player
 * gets steps with a known action and the text that action needs. The player keeps a cursor into
 * the sorted list and a table from session fingers to touch screen fingers, and both carry over
 * from one PlayFrame call to the next.
 */
#include "Platform/Shell/InputSession.h"

#include <algorithm>
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/PlatformValue.h"
#include "Platform/Shell/TouchScreen.h"

namespace Platform
{
    std::vector<InputStep> ReadInputSession(const PlatformValue& array)
    {
        std::vector<InputStep> steps;
        if (!array.IsArray())
            return steps;
        for (const PlatformValue& item : array.GetArray())
        {
            // An entry that is no dictionary leaves both pointers null, so the check below rejects
            // it along with entries that lack a field.
            const PlatformValue* frame = item.IsDictionary() ? item.Find("Frame") : nullptr;
            const PlatformValue* action = item.IsDictionary() ? item.Find("Action") : nullptr;
            InputStep step;
            // Negative frames are refused here because the later cast to unsigned would turn -1
            // into a huge frame number that is never due.
            if (frame == nullptr || !frame->IsNumber() || frame->GetInt64Value() < 0 || action == nullptr || !action->IsString())
            {
                PlatformWarning("Input session step skipped: it needs a frame and an action");
                continue;
            }
            const std::string& name = action->GetString();
            if (name == "press")
                step.action = InputStep::kPress;
            else if (name == "move")
                step.action = InputStep::kMove;
            else if (name == "release")
                step.action = InputStep::kRelease;
            else if (name == "type")
                step.action = InputStep::kType;
            else if (name == "done")
                step.action = InputStep::kDone;
            else if (name == "keydown")
                step.action = InputStep::kKeyDown;
            else if (name == "keyup")
                step.action = InputStep::kKeyUp;
            else
            {
                PlatformWarning("Input session step skipped: unknown action \"%s\"", name.c_str());
                continue;
            }
            if (step.action == InputStep::kType)
            {
                // The text itself is never logged: it may be a password.
                const PlatformValue* text = item.Find("Text");
                if (text == nullptr || !text->IsString())
                {
                    PlatformWarning("Input session step skipped: a type step needs a text");
                    continue;
                }
                step.text = text->GetString();
            }
            // Key steps reuse the text field for the key name. Unlike a typed text, which may be
            // empty, the name must not be.
            if (step.action == InputStep::kKeyDown || step.action == InputStep::kKeyUp)
            {
                const PlatformValue* key = item.Find("Key");
                if (key == nullptr || !key->IsString() || key->GetString().empty())
                {
                    PlatformWarning("Input session step skipped: a key step needs a key");
                    continue;
                }
                step.text = key->GetString();
            }
            step.frame = (unsigned long long)frame->GetInt64Value();
            // Coordinates and finger are optional: a missing or non-numeric one keeps the default
            // 0. The finger's range is checked only when the step is played.
            if (const PlatformValue* x = item.Find("X"); x != nullptr && x->IsNumber())
                step.x = x->GetFloatValue();
            if (const PlatformValue* y = item.Find("Y"); y != nullptr && y->IsNumber())
                step.y = y->GetFloatValue();
            if (const PlatformValue* finger = item.Find("Finger"); finger != nullptr && finger->IsNumber())
                step.finger = finger->GetIntValue();
            steps.push_back(step);
        }
        // The sort must be stable: a press and a move both written for frame 4 have to stay in
        // that order, or the move would find no finger down.
        std::stable_sort(steps.begin(), steps.end(), [](const InputStep& a, const InputStep& b) { return a.frame < b.frame; });
        return steps;
    }

    InputSessionPlayer::InputSessionPlayer(std::vector<InputStep> steps, InputSessionKeyboard keyboard)
        : m_Steps(std::move(steps)), m_Keyboard(keyboard)
    {
        std::fill(m_Fingers, m_Fingers + kMaxFingers, -1);
    }

    void InputSessionPlayer::PlayFrame(unsigned long long frame)
    {
        TouchScreen& screen = TouchScreen::Main();
        // The cursor moves past a step even when the step has no effect, so no step plays twice.
        // With steps at frames 3 and 4, a first call with frame 5 plays both.
        for (; m_Next < m_Steps.size() && m_Steps[m_Next].frame <= frame; ++m_Next)
        {
            const InputStep& step = m_Steps[m_Next];
            if (step.action == InputStep::kType || step.action == InputStep::kDone)
            {
                if (step.action == InputStep::kType && m_Keyboard.type != nullptr)
                    m_Keyboard.type(step.text);
                else if (step.action == InputStep::kDone && m_Keyboard.done != nullptr)
                    m_Keyboard.done();
                continue;
            }
            if (step.action == InputStep::kKeyDown || step.action == InputStep::kKeyUp)
            {
                if (m_Keyboard.key != nullptr)
                    m_Keyboard.key(step.text, step.action == InputStep::kKeyDown);
                continue;
            }
            // Guards the table index below; valid session fingers are 0 to 15.
            if (step.finger < 0 || step.finger >= kMaxFingers)
                continue;
            // A reference, so the press and release cases update the table entry itself.
            int& finger = m_Fingers[step.finger];
            switch (step.action)
            {
            case InputStep::kPress:
                // A second press of a finger that is already down is ignored; taking a new touch
                // screen finger would lose the one still held.
                if (finger < 0)
                    finger = screen.Press(step.x, step.y);
                break;
            case InputStep::kMove:
                if (finger >= 0)
                    screen.Move(finger, step.x, step.y);
                break;
            case InputStep::kRelease:
                // The release step's own coordinates are not used.
                if (finger >= 0)
                    screen.Release(finger);
                finger = -1;
                break;
            // Handled before the switch; listed so that it names every action.
            case InputStep::kType:
            case InputStep::kDone:
            case InputStep::kKeyDown:
            case InputStep::kKeyUp:
                break;
            }
        }
    }
}
