/*
 * Connects the game view to one desktop window: presented frames go out to it, and its mouse, key,
 * resize and close events come back to the player. OpenDesktopDisplay has to succeed first, since
 * ShowGameViewInDesktopWindow does nothing outside window mode. The event handlers share s_Window,
 * which holds the mode, the mouse-to-finger translator and whether a quit was already asked for.
 * Both ways of losing the window end in RequestQuit, at most once between them.
 */
#include "Classes/DesktopWindowShell.h"
#include "Classes/KestoView.h"
#include "Classes/UI/Keyboard.h"
#include "Platform/GL/GLLayer.h"
#include "Platform/Shell/ConsoleWriter.h"
#include "Platform/Shell/DesktopWindow.h"
#include "Platform/Shell/PointerFingers.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/TouchScreen.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/iPhone/DeviceState.h"
#include "Runtime/iPhone/WindowRect.h"
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
    struct WindowShellState
    {
        // Says that a display was opened, not that a window exists yet.
        bool windowMode = false;
        // Shared by the close and display-lost handlers, so that whichever comes second does not
        // ask again.
        bool quitRequested = false;
        // Null until the view is first shown, and again after a failed window creation; the
        // handlers outside the mouse lambdas check for that.
        std::unique_ptr<Platform::PointerFingers> fingers;
    };
    WindowShellState s_Window;

    void PrintLine(const char* text)
    {
        Platform::WriteConsoleLine(stdout, text);
    }

    // A script's quit: the next tick cleans the player up (quit messages, preferences written)
    // and exits with code 0. Before the engine has its input manager the request waits for it.
    void RequestQuit()
    {
        if (InputManager* input = GetInputManagerPtr())
        {
            input->SetShouldQuit(true);
            return;
        }
        // Queues itself again every 0.02 seconds until an input manager turns up, without blocking
        // the caller.
        Platform::RunLoop::Main().PerformAfterDelay(0.02, [] { RequestQuit(); });
    }

    void EraseLastCharacter(std::string& text)
    {
        if (text.empty())
            return;
        // For "b" followed by the bytes C3 A9, end starts at A9, a continuation byte, and steps
        // back to C3; erasing from there leaves "b". The end > 0 test stops the walk in text made
        // of continuation bytes alone.
        size_t end = text.size() - 1;
        // Back over UTF-8 continuation bytes to the character's first byte.
        while (end > 0 && ((unsigned char)text[end] & 0xC0) == 0x80)
            --end;
        text.erase(end);
    }
}

bool OpenDesktopDisplay(bool batchMode)
{
    // Cleared before anything can fail, so a later attempt in batch mode or without a display does
    // not keep an older true.
    s_Window.windowMode = false;
    if (batchMode)
        return false;
    std::string failure;
    if (!Platform::DesktopWindow::OpenDisplay(&failure))
    {
        PrintLine(("No display: running without a window: " + failure).c_str());
        return false;
    }
    s_Window.windowMode = true;
    return true;
}

bool IsDesktopWindowMode()
{
    return s_Window.windowMode;
}

void ShowGameViewInDesktopWindow(KestoView& view)
{
    // A second call while the window exists changes nothing.
    if (!s_Window.windowMode || Platform::DesktopWindow::Main() != nullptr)
        return;
    const Platform::ViewRect& bounds = view.GetBounds();
    const float scale = view.GetContentScaleFactor();
    // Bounds are in points: 320 by 480 at scale 2 makes a 640 by 960 window. Rounding keeps a
    // product such as 639.99 from losing a pixel.
    const int width = (int)std::lround(bounds.width * scale);
    const int height = (int)std::lround(bounds.height * scale);
    PlayerSettings* settings = GetPlayerSettingsPtr();
    std::string title = settings != nullptr ? settings->GetProductName().c_str() : "";
    if (title.empty())
        title = "KestoPlayer";

    // Made before the window, because the mouse handlers below use the pointer without a check.
    s_Window.fingers = std::make_unique<Platform::PointerFingers>(Platform::TouchScreen::Main());
    s_Window.fingers->SetWindowSize(width, height);
    Platform::DesktopWindowEvents events;
    events.mouseButton = [](int button, bool down, int x, int y) { s_Window.fingers->Button(button, down, x, y); };
    events.mouseMotion = [](int x, int y) { s_Window.fingers->Motion(x, y); };
    events.key = [](int key, const std::string& text) { HandleDesktopWindowKey(key, text.c_str()); };
    // The lambdas hold the view by reference, so the window has to be closed before the view is
    // destroyed; UninstallDisplayServices keeps that order.
    events.resized = [&view](int w, int h) { HandleDesktopWindowResize(view, w, h); };
    events.closeRequested = [&view] { HandleDesktopWindowClose(view); };
    events.displayLost = [&view] { HandleDesktopDisplayLost(view); };
    Platform::DesktopWindow* window = Platform::DesktopWindow::Create(width, height, title.c_str(), std::move(events));
    if (window == nullptr)
    {
        ErrorString("Could not create the desktop window: running without a window");
        s_Window.fingers.reset();
        return;
    }
    // Each presented frame of the view's layer is put into the window.
    if (PlatformGL::GLLayer* layer = GetGLLayerOfView(&view))
        layer->SetFrameReceiver([](const unsigned char* rgba, int w, int h) {
            // The window is looked up for each frame rather than captured, so a frame that arrives
            // after it has gone is dropped.
            if (Platform::DesktopWindow* shown = Platform::DesktopWindow::Main())
                shown->ShowFrame(rgba, w, h);
        });
}

void HandleDesktopWindowResize(KestoView& view, int width, int height)
{
    // Refused before anything is changed, so that fingers, view, screen and shell rectangle keep
    // agreeing on one size.
    if (width <= 0 || height <= 0)
        return;
    if (s_Window.fingers)
        s_Window.fingers->SetWindowSize(width, height);
    // The window shows the whole view: its bounds follow the window, and the screen is the
    // window's pixel size, as after a rotation. The surface is rebuilt at the next tick.
    const float scale = view.GetContentScaleFactor() > 0.0f ? view.GetContentScaleFactor() : 1.0f;
    // The view gets points and the rest gets pixels: 800 by 600 at scale 2 gives bounds of 400 by
    // 300. A scale that is not positive counts as 1, which avoids dividing by zero.
    view.SetBounds(Platform::ViewRect { 0.0f, 0.0f, width / scale, height / scale });
    view.LayoutSubviews();
    SetScreenManagerSize(width, height);
    ShellWindowRect rect;
    rect.width = (float)width;
    rect.height = (float)height;
    SetShellWindowRect(rect);
}

void HandleDesktopWindowKey(int key, const char* text)
{
    // Keys reach only an open text input.
    KeyboardDelegate* keyboard = KeyboardDelegate::Existing();
    if (keyboard == nullptr || !keyboard->IsActive())
        return;
    switch (key)
    {
    case Platform::kDesktopKeyText:
        // Typed text goes at the end of the whole text, as no caret position is kept here.
        if (text != nullptr && text[0] != '\0')
            keyboard->SetText(keyboard->GetText() + text);
        break;
    case Platform::kDesktopKeyBackspace:
    {
        std::string current = keyboard->GetText();
        EraseLastCharacter(current);
        keyboard->SetText(current);
        break;
    }
    case Platform::kDesktopKeyReturn:
        // A multiline input takes the key as a line break; a single-line one is finished by it.
        if (keyboard->IsMultiline())
            keyboard->SetText(keyboard->GetText() + "\n");
        else
            keyboard->TextFieldShouldReturn();
        break;
    case Platform::kDesktopKeyEscape:
        keyboard->TextInputCancel();
        break;
    default:
        break;
    }
}

namespace
{
    // The frames stop going to a window that is gone; the layer no longer reads them back.
    void StopShowingFrames(KestoView& view)
    {
        if (PlatformGL::GLLayer* layer = GetGLLayerOfView(&view))
            layer->SetFrameReceiver(nullptr);
    }
}

void HandleDesktopWindowClose(KestoView& view)
{
    Platform::DesktopWindow* window = Platform::DesktopWindow::Main();
    // A native window of 0 means that it is already gone, so frames must stop now. Otherwise they
    // go on until the player has quit. This precedes the quit check so that a repeated event still
    // detaches the layer.
    if (window != nullptr && window->GetNativeWindow() == 0)
        StopShowingFrames(view);
    if (s_Window.quitRequested)
        return;
    s_Window.quitRequested = true;
    PrintLine("-> windowWillClose()");
    // Lifts any finger the mouse was holding, as its button release may not come any more.
    if (s_Window.fingers)
        s_Window.fingers->ReleaseAll();
    RequestQuit();
}

void HandleDesktopDisplayLost(KestoView& view)
{
    // Nothing more can be shown there (its connection is gone), and the player quits.
    StopShowingFrames(view);
    // Done even when a quit is already under way, since no further mouse events can come to end a
    // touch.
    if (s_Window.fingers)
        s_Window.fingers->ReleaseAll();
    if (s_Window.quitRequested)
        return;
    s_Window.quitRequested = true;
    ErrorString("The connection to the display was lost: quitting");
    RequestQuit();
}

void CloseDesktopWindow()
{
    // The window goes first, while the state its handlers use still exists. The fresh state
    // afterwards also clears quitRequested, so a window opened later can quit again.
    Platform::DesktopWindow::CloseAll();
    s_Window = WindowShellState();
}
