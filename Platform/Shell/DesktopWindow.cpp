#include "Platform/Shell/DesktopWindow.h"
#include "Platform/Shell/RunLoop.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cstdlib>
#include <cstring>

namespace Platform
{
namespace
{
    Display* s_Display = nullptr;
    bool s_Lost = false;
    DesktopWindow* s_Main = nullptr;

    // The default handler prints and exits; a lost display is reported to the window's owner
    // instead, and every later call on the connection returns at once.
    int OnIOError(Display*) { return 0; }
    void OnIOErrorExit(Display*, void*) { s_Lost = true; }
    // A request that fails (a window that is gone) is not fatal.
    int OnError(Display*, XErrorEvent*) { return 0; }

    void AppendUTF8(std::string& out, unsigned long codepoint)
    {
        if (codepoint < 0x80)
            out += (char)codepoint;
        else if (codepoint < 0x800)
        {
            out += (char)(0xC0 | (codepoint >> 6));
            out += (char)(0x80 | (codepoint & 0x3F));
        }
        else if (codepoint < 0x10000)
        {
            out += (char)(0xE0 | (codepoint >> 12));
            out += (char)(0x80 | ((codepoint >> 6) & 0x3F));
            out += (char)(0x80 | (codepoint & 0x3F));
        }
        else if (codepoint < 0x110000)
        {
            out += (char)(0xF0 | (codepoint >> 18));
            out += (char)(0x80 | ((codepoint >> 12) & 0x3F));
            out += (char)(0x80 | ((codepoint >> 6) & 0x3F));
            out += (char)(0x80 | (codepoint & 0x3F));
        }
    }

    // The character a key press types: Latin-1 key symbols are their code points, and the
    // symbols of the 0x01000000 range carry theirs.
    unsigned long KeySymToCodepoint(KeySym symbol)
    {
        if (symbol >= 0x20 && symbol <= 0x7E)
            return symbol;
        if (symbol >= 0xA0 && symbol <= 0xFF)
            return symbol;
        if ((symbol & 0xFF000000UL) == 0x01000000UL)
            return symbol & 0x00FFFFFFUL;
        return 0;
    }
}

bool DesktopWindow::OpenDisplay()
{
    if (s_Display != nullptr)
        return true;
    const char* name = getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
        return false;
    Display* display = XOpenDisplay(name);
    if (display == nullptr)
        return false;
    XSetIOErrorHandler(OnIOError);
    XSetIOErrorExitHandler(display, OnIOErrorExit, nullptr);
    XSetErrorHandler(OnError);
    s_Display = display;
    s_Lost = false;
    return true;
}

bool DesktopWindow::IsDisplayOpen()
{
    return s_Display != nullptr && !s_Lost;
}

void* DesktopWindow::GetNativeDisplay()
{
    return s_Display;
}

DesktopWindow* DesktopWindow::Main()
{
    return s_Main;
}

DesktopWindow* DesktopWindow::Create(int width, int height, const char* title, DesktopWindowEvents events)
{
    if (!IsDisplayOpen() || s_Main != nullptr || width <= 0 || height <= 0)
        return nullptr;
    Display* display = s_Display;
    int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    XSetWindowAttributes attributes;
    memset(&attributes, 0, sizeof(attributes));
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | StructureNotifyMask;
    // Nothing is painted behind the frames.
    attributes.background_pixmap = None;
    Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, (unsigned)width, (unsigned)height, 0,
        DefaultDepth(display, screen), InputOutput, visual, CWEventMask | CWBackPixmap, &attributes);
    if (window == 0)
        return nullptr;

    DesktopWindow* result = new DesktopWindow();
    result->m_Window = window;
    result->m_VisualID = XVisualIDFromVisual(visual);
    result->m_Width = width;
    result->m_Height = height;
    result->m_Events = std::move(events);
    Atom protocols = XInternAtom(display, "WM_DELETE_WINDOW", False);
    result->m_DeleteAtom = protocols;
    XSetWMProtocols(display, window, &protocols, 1);
    result->SetTitle(title);
    XMapWindow(display, window);
    XFlush(display);

    s_Main = result;
    result->m_Source = RunLoop::Main().AddReadableSource(ConnectionNumber(display), kRunLoopCommonModes,
        [result] { result->ProcessEvents(); }, [result] { return result->HasPendingEvents(); });
    return result;
}

void DesktopWindow::SetTitle(const char* title)
{
    if (!IsDisplayOpen() || m_Window == 0 || title == nullptr)
        return;
    XStoreName(s_Display, m_Window, title);
    Atom name = XInternAtom(s_Display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(s_Display, "UTF8_STRING", False);
    XChangeProperty(s_Display, m_Window, name, utf8, 8, PropModeReplace, (const unsigned char*)title, (int)strlen(title));
    XFlush(s_Display);
}

bool DesktopWindow::IsDisplayLost() const
{
    return s_Lost;
}

bool DesktopWindow::HasPendingEvents() const
{
    return IsDisplayOpen() && XEventsQueued(s_Display, QueuedAfterReading) > 0;
}

void DesktopWindow::ProcessEvents()
{
    // Reading may find the connection closed: XPending then reports it through the handlers.
    while (IsDisplayOpen() && XPending(s_Display) > 0)
    {
        XEvent event;
        XNextEvent(s_Display, &event);
        if (event.xany.window != m_Window)
            continue;
        switch (event.type)
        {
        case ButtonPress:
        case ButtonRelease:
            // Buttons 4 to 7 are the wheel.
            if (event.xbutton.button <= 3 && m_Events.mouseButton)
                m_Events.mouseButton((int)event.xbutton.button, event.type == ButtonPress, event.xbutton.x, event.xbutton.y);
            break;
        case MotionNotify:
            if (m_Events.mouseMotion)
                m_Events.mouseMotion(event.xmotion.x, event.xmotion.y);
            break;
        case KeyPress:
        {
            char buffer[16];
            KeySym symbol = 0;
            XLookupString(&event.xkey, buffer, sizeof(buffer), &symbol, nullptr);
            if (!m_Events.key)
                break;
            if (symbol == XK_BackSpace)
                m_Events.key(kDesktopKeyBackspace, std::string());
            else if (symbol == XK_Return || symbol == XK_KP_Enter)
                m_Events.key(kDesktopKeyReturn, std::string());
            else if (symbol == XK_Escape)
                m_Events.key(kDesktopKeyEscape, std::string());
            else if (unsigned long codepoint = KeySymToCodepoint(symbol))
            {
                std::string text;
                AppendUTF8(text, codepoint);
                m_Events.key(kDesktopKeyText, text);
            }
            break;
        }
        case ConfigureNotify:
            if (event.xconfigure.width != m_Width || event.xconfigure.height != m_Height)
            {
                m_Width = event.xconfigure.width;
                m_Height = event.xconfigure.height;
                if (m_Events.resized)
                    m_Events.resized(m_Width, m_Height);
            }
            break;
        case ClientMessage:
            if ((unsigned long)event.xclient.data.l[0] == m_DeleteAtom && m_Events.closeRequested)
                m_Events.closeRequested();
            break;
        case DestroyNotify:
            // Destroyed from outside: nothing more comes from it.
            m_Window = 0;
            if (m_Events.closeRequested)
                m_Events.closeRequested();
            break;
        default:
            break;
        }
        if (m_Window == 0)
            break;
    }
    if (s_Lost && m_Source != 0)
    {
        // The socket stays readable (closed) forever: stop listening, then tell the owner once.
        RunLoop::Main().RemoveSource(m_Source);
        m_Source = 0;
        if (m_Events.displayLost)
            m_Events.displayLost();
    }
}

void DesktopWindow::Destroy()
{
    if (m_Source != 0)
        RunLoop::Main().RemoveSource(m_Source);
    m_Source = 0;
    if (IsDisplayOpen() && m_Window != 0)
        XDestroyWindow(s_Display, m_Window);
    m_Window = 0;
}

void DesktopWindow::CloseAll()
{
    if (s_Main != nullptr)
    {
        s_Main->Destroy();
        delete s_Main;
        s_Main = nullptr;
    }
    if (s_Display != nullptr && !s_Lost)
        XCloseDisplay(s_Display);
    s_Display = nullptr;
    s_Lost = false;
}
}
