#pragma once

#include <string>

// The on-screen keyboard: a single-line text field in a toolbar above the keyboard, or a
// multi-line text view above the toolbar, each with Done and Cancel. The platform controls are
// plain simulated records here; the harness plays the system's keyboard notifications.

struct KeyboardRect { float x = 0, y = 0, width = 0, height = 0; };

struct KeyboardShowParam
{
    const char* text;         // may be null
    const char* placeholder;  // may be null
    int keyboardType;
    int autocorrectionType;
    int keyboardAppearance;
    bool multiline;
    bool secure;
};

struct KeyboardInputControl
{
    KeyboardRect frame;
    std::string text;
    std::string placeholder;
    int keyboardType = 0;
    int autocorrectionType = 0;
    int keyboardAppearance = 0;
    int returnKeyType = 0;  // 0 default, 9 done
    bool secure = false;
    bool hidden = false;
    bool inView = false;    // added to the game view
    bool firstResponder = false;
};

enum KeyboardToolbarItem { kToolbarTextField, kToolbarDone, kToolbarCancel };

struct KeyboardToolbar
{
    KeyboardRect frame;
    bool hidden = true;
    bool inView = false;
    const KeyboardToolbarItem* items = nullptr;
    int itemCount = 0;
};

// Where the keyboard lives: the game view's height, the status bar's height and the screen's dots
// per inch. Null entries keep the defaults (480, 0 and the screen manager's DPI).
struct KeyboardEnvironment
{
    float (*gameViewHeight)();
    float (*statusBarHeight)();
    float (*screenDPI)();
};
void SetKeyboardEnvironment(const KeyboardEnvironment& environment);

class KeyboardDelegate
{
public:
    static void Initialize();
    static KeyboardDelegate& Instance();
    static KeyboardDelegate* Existing();
    static void Destroy();
    static void StartReorientation();
    static void FinishReorientation();

    void Show(const KeyboardShowParam& param);
    void ShowUI();
    void Hide();
    std::string GetText() const;
    void SetText(const std::string& text);
    bool IsActive() const { return m_Active; }
    bool IsDone() const { return m_Done; }
    bool WasCanceled() const { return m_Canceled; }
    void SetInputHidden(bool hidden);
    bool IsInputHidden() const { return m_InputHidden; }
    void UpdateInputHidden();
    void PositionInput(const KeyboardRect& keyboard, float x, float y);

    // Controls and the system's notifications (the end frame in game-view coordinates).
    bool TextFieldShouldReturn();
    void TextInputDone();
    void TextInputCancel();
    void KeyboardDidShow(const KeyboardRect* endFrame);
    void KeyboardWillHide();
    void KeyboardDidChangeFrame(const KeyboardRect& endFrame);

    const KeyboardInputControl& GetTextField() const { return m_TextField; }
    const KeyboardInputControl& GetTextView() const { return m_TextView; }
    KeyboardInputControl& EditTextField() { return m_TextField; }
    KeyboardInputControl& EditTextView() { return m_TextView; }
    const KeyboardToolbar& GetToolbar() const { return m_Toolbar; }
    bool IsMultiline() const { return m_Multiline; }

private:
    KeyboardDelegate();
    KeyboardInputControl& Input() { return m_Multiline ? m_TextView : m_TextField; }
    const KeyboardInputControl& Input() const { return m_Multiline ? m_TextView : m_TextField; }

    KeyboardInputControl m_TextView;
    KeyboardInputControl m_TextField;
    KeyboardInputControl* m_InputView = nullptr;
    KeyboardToolbar m_Toolbar;
    std::string m_InitialText;
    int m_KeyboardType = 0;
    bool m_InputHidden = false;
    bool m_Multiline = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
};

// The plain functions behind the engine's keyboard object.
void KeyboardShow(int type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
    const char* placeholder);
void KeyboardHide();
void KeyboardSetText(const char* text);
void KeyboardGetText(std::string& out);
bool KeyboardIsActive();
bool KeyboardIsDone();
bool KeyboardWasCanceled();
void KeyboardSetInputHidden(bool hidden);
bool KeyboardIsInputHidden();
void KeyboardGetArea(float& x, float& y, float& width, float& height);

// Installs the keyboard entries of the shell services (launch and rotation).
void InstallKeyboardShellServices();
void ResetKeyboardState();
