/*
 * Runs one on-screen keyboard through a single KeyboardDelegate, which the free functions reach by
 * Instance, creating it if needed, or by Existing, which may answer null. Show fills the text
 * field or the text view and queues ShowUI for the main run loop. The keyboard's frame
 * notifications then place the controls through PositionInput and record the covered area, which
 * hiding clears. The wish to hide the input, the area and the environment live outside the
 * delegate, so they outlast Destroy.
 */
#include "Classes/UI/Keyboard.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Classes/Orientation.h"
#include "Classes/ShellServices.h"
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Platform/Shell/RunLoop.h"
#include <memory>

namespace
{
    std::unique_ptr<KeyboardDelegate> s_Delegate;
    bool s_HideInput = false;
    KeyboardRect s_Area;

    const KeyboardToolbarItem kViewItems[] = { kToolbarDone, kToolbarCancel };
    const KeyboardToolbarItem kFieldItems[] = { kToolbarTextField, kToolbarDone, kToolbarCancel };

    float DefaultGameViewHeight() { return 480.0f; }
    float DefaultStatusBarHeight() { return 0.0f; }
    KeyboardEnvironment s_Environment = { DefaultGameViewHeight, DefaultStatusBarHeight, GetScreenManagerDPI };

    // The types for which a hidden input is honoured; 4, 5 and 6 keep their input visible.
    bool HidesInput(int keyboardType)
    {
        return keyboardType == 0 || keyboardType == 1 || keyboardType == 2 || keyboardType == 3 || keyboardType == 7;
    }
}

void SetKeyboardEnvironment(const KeyboardEnvironment& e)
{
    // A null entry puts the default back rather than keeping the previous function, so
    // PositionInput can call all three without a check.
    s_Environment.gameViewHeight = e.gameViewHeight != nullptr ? e.gameViewHeight : DefaultGameViewHeight;
    s_Environment.statusBarHeight = e.statusBarHeight != nullptr ? e.statusBarHeight : DefaultStatusBarHeight;
    s_Environment.screenDPI = e.screenDPI != nullptr ? e.screenDPI : GetScreenManagerDPI;
}

KeyboardDelegate::KeyboardDelegate()
{
    // The constructor runs before reset stores the new pointer, so the first delegate finds the
    // holder empty and passes this check.
    if (s_Delegate)
        AssertString("You can have only one instance of KeyboardDelegate");
    m_TextView.frame = { 0, 480, 480, 30 };
    m_TextView.hidden = true;
    m_TextField.frame = { 0, 0, 120, 30 };
    m_Toolbar.frame = { 0, 160, 320, 64 };
    m_Toolbar.hidden = true;
}

void KeyboardDelegate::Initialize()
{
    if (s_Delegate)
    {
        AssertString("[KeyboardDelegate Initialize] called after creating keyboard");
        return;
    }
    s_Delegate.reset(new KeyboardDelegate());
}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    if (!s_Delegate)
        s_Delegate.reset(new KeyboardDelegate());
    return *s_Delegate;
}

KeyboardDelegate* KeyboardDelegate::Existing() { return s_Delegate.get(); }
void KeyboardDelegate::Destroy() { s_Delegate.reset(); }

void KeyboardDelegate::Show(const KeyboardShowParam& param)
{
    // The old keyboard must be hidden before the fields below change: Hide uses the old
    // m_Multiline and m_InputView to find the controls to take down.
    if (m_Active)
        Hide();
    m_InitialText = param.text != nullptr ? param.text : "";
    m_Multiline = param.multiline;
    m_KeyboardType = param.keyboardType;
    KeyboardInputControl& input = Input();
    if (!m_Multiline)
        m_TextField.placeholder = param.placeholder != nullptr ? param.placeholder : "";
    input.text = m_InitialText;
    input.keyboardType = param.keyboardType;
    input.autocorrectionType = param.autocorrectionType;
    input.secure = param.secure;
    input.keyboardAppearance = param.keyboardAppearance;
    m_InputView = &input;
    if (m_Multiline)
    {
        m_Toolbar.items = kViewItems;
        m_Toolbar.itemCount = 2;
    }
    else
    {
        m_Toolbar.items = kFieldItems;
        m_Toolbar.itemCount = 3;
    }
    // Depends on the m_Multiline and m_KeyboardType stored above. The toolbar's own hidden flag
    // waits until PositionInput knows the keyboard's frame.
    SetInputHidden(s_HideInput);
    m_TextField.returnKeyType = m_InputHidden ? 9 : 0;
    // Cleared after the Hide above, which sets m_Done for the keyboard being replaced.
    m_Done = false;
    m_Canceled = false;
    m_Active = true;
    // The task looks the delegate up again when it runs instead of capturing this, because Destroy
    // may have been called in between.
    Platform::RunLoop::Main().PerformOnMainThread([]() {
        if (KeyboardDelegate* d = KeyboardDelegate::Existing())
            d->ShowUI();
    });
}

void KeyboardDelegate::ShowUI()
{
    // A keyboard hidden before its queued task ran is no longer active, so nothing is brought up.
    if (m_InputView == nullptr || !m_Active)
        return;
    m_Toolbar.inView = true;
    if (m_Multiline)
        m_TextView.inView = true;
    m_InputView->firstResponder = true;
}

void KeyboardDelegate::Hide()
{
    // Clears the area and the active flag here as well, without waiting for the system's
    // notification.
    KeyboardWillHide();
    if (m_InputView != nullptr)
    {
        m_InputView->firstResponder = false;
        if (m_Multiline)
            m_TextView.inView = false;
    }
    m_Toolbar.inView = false;
    m_Done = true;
}

std::string KeyboardDelegate::GetText() const
{
    // The control still holds the edited text after a cancel; the text given to Show is answered
    // in its place.
    if (m_Canceled)
        return m_InitialText;
    return Input().text;
}

void KeyboardDelegate::SetText(const std::string& text) { Input().text = text; }

void KeyboardDelegate::SetInputHidden(bool hidden)
{
    m_InputHidden = hidden && !m_Multiline && HidesInput(m_KeyboardType);
}

// Applies the flag computed by SetInputHidden to the controls. With the input hidden the whole
// toolbar goes, and the return key becomes "done" because the toolbar's Done button is out of
// sight.
void KeyboardDelegate::UpdateInputHidden()
{
    m_TextField.returnKeyType = m_InputHidden ? 9 : 0;
    m_Toolbar.hidden = m_InputHidden;
}

void KeyboardDelegate::PositionInput(const KeyboardRect& k, float x, float y)
{
    if (m_Multiline)
    {
        // The toolbar sits directly on the keyboard and the text view on the toolbar. With y = 264
        // and 326 DPI, the toolbar starts at 216 and the 75-high text view at 141.
        m_Toolbar.frame = { 0, y - 48, k.width, 48 };
        float h = s_Environment.screenDPI() > 300.0f ? 75.0f : 100.0f;
        m_TextView.frame = { 0, y - 48 - h, k.width, h };
        m_TextView.hidden = false;
    }
    else
    {
        // The status bar's height is cut to whole points: 20.5 counts as 20, so with y = 264 the
        // toolbar starts at 264 - 48 - 20 = 196.
        float s = float(int(s_Environment.statusBarHeight()));
        m_Toolbar.frame = { 0, y - 48 - s, k.width, 48 };
        // A 320-wide keyboard leaves 320 - 154 = 166 for the field.
        m_TextField.frame.width = k.width - 154;
    }
    // The area is that of the keyboard alone, without the toolbar or the text view above it.
    s_Area = { x, y, k.width, k.height };
    UpdateInputHidden();
}

bool KeyboardDelegate::TextFieldShouldReturn()
{
    Hide();
    return true;
}

void KeyboardDelegate::TextInputDone() { Hide(); }

void KeyboardDelegate::TextInputCancel()
{
    // Hide leaves this flag alone, so GetText answers the initial text until the next Show clears
    // it.
    m_Canceled = true;
    Hide();
}

void KeyboardDelegate::KeyboardDidShow(const KeyboardRect* endFrame)
{
    if (endFrame == nullptr || m_InputView == nullptr)
        return;
    PositionInput(*endFrame, endFrame->x, endFrame->y);
    m_Active = true;
}

void KeyboardDelegate::KeyboardWillHide()
{
    s_Area = KeyboardRect();
    if (m_InputView != nullptr)
    {
        m_Toolbar.hidden = true;
        m_TextView.hidden = true;
        m_Active = false;
    }
}

void KeyboardDelegate::KeyboardDidChangeFrame(const KeyboardRect& endFrame)
{
    m_Active = true;
    // A top edge at or below the view's bottom means the keyboard is off screen: with the default
    // height, y = 480 deactivates and y = 300 positions the controls. m_Done stays as it is in
    // both cases.
    if (endFrame.y >= s_Environment.gameViewHeight())
    {
        m_Active = false;
        m_Toolbar.hidden = true;
        m_TextView.hidden = true;
    }
    else
        PositionInput(endFrame, endFrame.x, endFrame.y);
}

void KeyboardDelegate::StartReorientation()
{
    // Static, to fit a plain function pointer; a rotation without a delegate does not create one.
    KeyboardDelegate* d = Existing();
    if (d == nullptr || !d->m_Active)
        return;
    if (d->m_Multiline)
        d->m_TextView.hidden = true;
    d->m_Toolbar.hidden = true;
}

void KeyboardDelegate::FinishReorientation()
{
    KeyboardDelegate* d = Existing();
    if (d == nullptr || !d->m_Active)
        return;
    if (d->m_Multiline)
        d->m_TextView.hidden = false;
    // The toolbar comes back only if the input was not hidden, unlike the text view, which a
    // hidden input never affects.
    d->m_Toolbar.hidden = d->m_InputHidden;
    if (d->m_InputView != nullptr)
    {
        // Giving up first responder and taking it again leaves the control focused whatever its
        // state was before.
        d->m_InputView->firstResponder = false;
        d->m_InputView->firstResponder = true;
    }
}

void KeyboardShow(int type, bool autocorrection, bool multiline, bool secure, bool alert, const char* text,
    const char* placeholder)
{
    KeyboardShowParam p;
    p.text = text;
    p.placeholder = placeholder;
    // A type outside 0 to 7 falls back to 0, so both 8 and -3 open type 0.
    p.keyboardType = type >= 0 && type <= 7 ? type : 0;
    // The value is inverted: true becomes 0 and false becomes 1.
    p.autocorrectionType = autocorrection ? 0 : 1;
    p.keyboardAppearance = alert ? 1 : 0;
    p.multiline = multiline;
    p.secure = secure;
    KeyboardDelegate::Instance().Show(p);
}

void KeyboardHide()
{
    if (KeyboardDelegate* d = KeyboardDelegate::Existing())
        d->Hide();
}

void KeyboardSetText(const char* text)
{
    // May create the delegate, but a later Show replaces this text with its own.
    KeyboardDelegate::Instance().SetText(text != nullptr ? text : "");
}

void KeyboardGetText(std::string& out)
{
    KeyboardDelegate* d = KeyboardDelegate::Existing();
    out = d != nullptr ? d->GetText() : std::string();
}

bool KeyboardIsActive() { return KeyboardDelegate::Existing() != nullptr && KeyboardDelegate::Existing()->IsActive(); }
bool KeyboardIsDone() { return KeyboardDelegate::Existing() != nullptr && KeyboardDelegate::Existing()->IsDone(); }
bool KeyboardWasCanceled()
{
    return KeyboardDelegate::Existing() != nullptr && KeyboardDelegate::Existing()->WasCanceled();
}

void KeyboardSetInputHidden(bool hidden)
{
    // Stored even without a delegate, so that the next Show picks it up. KeyboardIsInputHidden
    // answers this wish, while the delegate's IsInputHidden answers whether it took effect for the
    // current type.
    s_HideInput = hidden;
    if (KeyboardDelegate* d = KeyboardDelegate::Existing())
    {
        d->SetInputHidden(hidden);
        d->UpdateInputHidden();
    }
}

bool KeyboardIsInputHidden() { return s_HideInput; }

void KeyboardGetArea(float& x, float& y, float& width, float& height)
{
    x = s_Area.x;
    y = s_Area.y;
    width = s_Area.width;
    height = s_Area.height;
}

void InstallKeyboardShellServices()
{
    ShellServices services = {};
    services.initializeKeyboard = KeyboardDelegate::Initialize;
    SetShellServices(services);
    OrientationServices rotation = {};
    rotation.startKeyboardReorientation = KeyboardDelegate::StartReorientation;
    rotation.finishKeyboardReorientation = KeyboardDelegate::FinishReorientation;
    SetOrientationServices(rotation);
    // A level switch hides the keyboard.
    LevelLoadingHooks loading = {};
    loading.hideKeyboard = KeyboardHide;
    SetLevelLoadingHooks(loading);
}

void ResetKeyboardState()
{
    KeyboardDelegate::Destroy();
    s_HideInput = false;
    s_Area = KeyboardRect();
    // The value-initialised environment has three null entries, which restores the defaults.
    SetKeyboardEnvironment(KeyboardEnvironment());
}
