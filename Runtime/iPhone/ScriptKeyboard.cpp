/*
 * Forwards a script's keyboard object to the shell's single on-screen keyboard. The object stores
 * only the type, flags and placeholder needed to open it again; text, visibility and outcome are
 * read from the shell on each call, so several objects would all report the same keyboard.
 */
#include "Runtime/iPhone/ScriptKeyboard.h"
#include "Classes/UI/Keyboard.h"
#include <string>

// The opening text is used once and not stored, while the placeholder is copied for later
// reopenings.
ScriptKeyboard::ScriptKeyboard(const char* text, int keyboardType, bool autocorrection, bool multiline, bool secure,
    bool alert, const char* placeholder)
    : m_KeyboardType(keyboardType)
    , m_Placeholder(placeholder != nullptr ? placeholder : "")
    , m_Autocorrection(autocorrection)
    , m_Multiline(multiline)
    , m_Secure(secure)
    , m_Alert(alert)
{
    KeyboardShow(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, text != nullptr ? text : "",
        m_Placeholder.c_str());
}

void ScriptKeyboard::SetActive(bool active)
{
    // The null text marks a reopening without an opening text.
    if (active)
        KeyboardShow(m_KeyboardType, m_Autocorrection, m_Multiline, m_Secure, m_Alert, nullptr, m_Placeholder.c_str());
    else
        KeyboardHide();
}

bool ScriptKeyboard::IsActive() const { return KeyboardIsActive(); }
bool ScriptKeyboard::IsDone() const { return KeyboardIsDone(); }
bool ScriptKeyboard::WasCanceled() const { return KeyboardWasCanceled(); }
void ScriptKeyboard::SetInputHidden(bool hidden) { KeyboardSetInputHidden(hidden); }
bool ScriptKeyboard::IsInputHidden() const { return KeyboardIsInputHidden(); }

Rectf ScriptKeyboard::GetArea() const
{
    Rectf r;
    KeyboardGetArea(r.x, r.y, r.width, r.height);
    return r;
}

EngineString ScriptKeyboard::GetText() const
{
    // The shell fills a std::string, which is then converted through c_str, so the result ends at
    // the first zero character.
    std::string text;
    KeyboardGetText(text);
    return EngineString(text.c_str());
}

void ScriptKeyboard::SetText(const EngineString& text) { KeyboardSetText(text.c_str()); }

void HideOnScreenKeyboard() { KeyboardHide(); }
