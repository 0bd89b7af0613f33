#pragma once

#include "Runtime/Math/Rect.h"
#include "Runtime/Utilities/EngineString.h"

// The engine's keyboard object behind the managed touch-screen keyboard classes; it drives the
// shell's one on-screen keyboard.
class ScriptKeyboard
{
public:
    // Opens the keyboard; a null text or placeholder counts as "".
    ScriptKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure, bool alert,
        const char* placeholder);

    // True reopens the keyboard with the stored type and flags but without the opening text.
    void SetActive(bool active);
    bool IsActive() const;
    bool IsDone() const;
    bool WasCanceled() const;
    void SetInputHidden(bool hidden);
    bool IsInputHidden() const;
    Rectf GetArea() const;
    EngineString GetText() const;
    void SetText(const EngineString& text);

private:
    int m_KeyboardType;
    EngineString m_Placeholder;
    bool m_Autocorrection;
    bool m_Multiline;
    bool m_Secure;
    bool m_Alert;
};

// Closes the keyboard; the engine calls it when a new level starts loading.
void HideOnScreenKeyboard();
