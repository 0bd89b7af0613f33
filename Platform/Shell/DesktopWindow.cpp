/*
 * Keeps one X11 connection and one window in file-level state, turns X events into the owner's
 * callbacks, and converts RGBA frames into an image that is put into the window. OpenDisplay has
 * to succeed before Create, which hands the connection's socket to the main run loop; that source
 * then drives ProcessEvents. ShowFrame fills m_Pixels, and an Expose event puts the same pixels
 * again without a new frame. When the connection breaks, Xlib's exit handler sets s_Lost,
 * IsDisplayOpen turns false and the methods stop sending requests. CloseAll resets the shared
 * state.
 */
#include "Platform/Shell/DesktopWindow.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include "Platform/Shell/TextEncoding.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace Platform
{
namespace
{
    // Stays set after the connection is lost, until CloseAll; IsDisplayOpen is the test for a
    // usable connection.
    Display* s_Display = nullptr;
    bool s_Lost = false;
    DesktopWindow* s_Main = nullptr;

    // The default handler prints and exits; a lost display is reported to the window's owner
    // instead, and every later call on the connection returns at once.
    int OnIOError(Display*) { return 0; }
    // Xlib calls this once OnIOError has returned, in place of its default, which exits. It can
    // run inside any Xlib call, so it only sets the flag that ProcessEvents looks at after its
    // loop.
    void OnIOErrorExit(Display*, void*) { s_Lost = true; }
    // A request that fails (a window that is gone) is not fatal.
    int OnError(Display*, XErrorEvent*) { return 0; }

    // The character a key press types: Latin-1 key symbols are their code points, and the
    // symbols of the 0x01000000 range carry theirs.
    unsigned long KeySymToCodepoint(KeySym symbol)
    {
        if (symbol >= 0x20 && symbol <= 0x7E)
            return symbol;
        if (symbol >= 0xA0 && symbol <= 0xFF)
            return symbol;
        // The euro sign as 0x010020AC gives 0x20AC.
        if ((symbol & 0xFF000000UL) == 0x01000000UL)
            return symbol & 0x00FFFFFFUL;
        // No character: Home (0xFF50) and the other function keys end here, and the caller reports
        // nothing for them.
        return 0;
    }
}

bool DesktopWindow::OpenDisplay(std::string* failure)
{
    if (s_Display != nullptr)
        return true;
    const char* name = getenv("DISPLAY");
    if (name == nullptr || name[0] == '\0')
    {
        if (failure != nullptr)
            *failure = "DISPLAY is not set";
        return false;
    }
    // Cleared so that an error left by some earlier call is not reported as the reason.
    errno = 0;
    Display* display = XOpenDisplay(name);
    if (display == nullptr)
    {
        // Xlib says nothing of why; the connection's error is left in errno.
        int error = errno;
        if (failure != nullptr)
        {
            *failure = std::string("the X server of display \"") + name + "\" did not accept the connection";
            if (error != 0)
                *failure += std::string(" (") + strerror(error) + ")";
        }
        return false;
    }
    XSetIOErrorHandler(OnIOError);
    XSetIOErrorExitHandler(display, OnIOErrorExit, nullptr);
    XSetErrorHandler(OnError);
    // A server that goes away mid-write must fail the write, not end the process.
    signal(SIGPIPE, SIG_IGN);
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

// Null before Create and after CloseAll, which deletes the window; a pointer kept across CloseAll
// dangles.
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
    // StructureNotifyMask brings both the size changes and the destruction of the window. Close
    // requests are client messages, which arrive whatever the mask.
    attributes.event_mask = ButtonPressMask | ButtonReleaseMask | PointerMotionMask | KeyPressMask | StructureNotifyMask | ExposureMask;
    // Nothing is painted behind the frames.
    attributes.background_pixmap = None;
    Window window = XCreateWindow(display, RootWindow(display, screen), 0, 0, (unsigned)width, (unsigned)height, 0,
        DefaultDepth(display, screen), InputOutput, visual, CWEventMask | CWBackPixmap, &attributes);
    if (window == 0)
        return nullptr;

    DesktopWindow* result = new DesktopWindow();
    result->m_Window = window;
    result->m_Width = width;
    result->m_Height = height;
    result->m_Events = std::move(events);
    // Without this protocol a window manager closes the window by cutting the client's connection
    // instead of sending a message.
    Atom protocols = XInternAtom(display, "WM_DELETE_WINDOW", False);
    result->m_DeleteAtom = protocols;
    XSetWMProtocols(display, window, &protocols, 1);
    result->SetTitle(title);
    XMapWindow(display, window);
    XFlush(display);

    s_Main = result;
    // Xlib may already have moved events from the socket into its own queue, where the socket no
    // longer shows as readable; the second callback lets the run loop find those. Both hold a bare
    // pointer, so the source has to be removed before the window is deleted.
    result->m_Source = RunLoop::Main().AddReadableSource(ConnectionNumber(display), kRunLoopCommonModes,
        [result] { result->ProcessEvents(); }, [result] { return result->HasPendingEvents(); });
    return result;
}

void DesktopWindow::SetTitle(const char* title)
{
    if (!IsDisplayOpen() || m_Window == 0 || title == nullptr)
        return;
    // Sets the older WM_NAME; the property below carries the same title marked as UTF-8 for window
    // managers that read it.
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
    // Takes in what the socket holds without blocking and without flushing the output buffer.
    return IsDisplayOpen() && XEventsQueued(s_Display, QueuedAfterReading) > 0;
}

void DesktopWindow::ProcessCloseRequests()
{
    XEvent event;
    // Takes only client messages for this window out of the queue; input, size and expose events
    // keep their order for ProcessEvents.
    while (IsDisplayOpen() && m_Window != 0 && XCheckTypedWindowEvent(s_Display, m_Window, ClientMessage, &event))
        if ((unsigned long)event.xclient.data.l[0] == m_DeleteAtom && m_Events.closeRequested)
            m_Events.closeRequested();
    // Destroyed from outside, as ProcessEvents takes it.
    if (IsDisplayOpen() && m_Window != 0 && XCheckTypedWindowEvent(s_Display, m_Window, DestroyNotify, &event))
    {
        // Zero marks the window as gone, so later calls send no request that names it.
        m_Window = 0;
        if (m_Events.closeRequested)
            m_Events.closeRequested();
    }
}

// The callbacks run inside the loop and members are read after them, so a callback that ran
// CloseAll would delete the object still in use here.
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
            // Used for the key symbol with Shift and the like applied; the text left in the buffer
            // is not read.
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
            // Moving the window sends this event too, so only a new size is passed on. The image
            // keeps its old size until the next ShowFrame.
            if (event.xconfigure.width != m_Width || event.xconfigure.height != m_Height)
            {
                m_Width = event.xconfigure.width;
                m_Height = event.xconfigure.height;
                if (m_Events.resized)
                    m_Events.resized(m_Width, m_Height);
            }
            break;
        case Expose:
            // The count tells how many expose events still follow: three uncovered rectangles come
            // as 2, 1, 0 and cause one redraw.
            if (event.xexpose.count == 0)
                PutImage();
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
        // Leaves the loop and not the method, so the check for a lost display still runs.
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

bool DesktopWindow::PrepareImage()
{
    // Same size: the buffer is not reallocated, and the image's pointer into it stays good.
    if (m_Image != nullptr && m_ImageWidth == m_Width && m_ImageHeight == m_Height)
        return true;
    if (m_Image != nullptr)
    {
        // The pixels are ours, not the image's.
        ((XImage*)m_Image)->data = nullptr;
        XDestroyImage((XImage*)m_Image);
        m_Image = nullptr;
    }
    int screen = DefaultScreen(s_Display);
    // May move the storage the old image pointed into, which is why that image is gone by now.
    m_Pixels.assign((size_t)m_Width * m_Height, 0u);
    // Rows are m_Width * 4 bytes with no gap, so pixel (x, y) is element y * m_Width + x.
    XImage* image = XCreateImage(s_Display, DefaultVisual(s_Display, screen), (unsigned)DefaultDepth(s_Display, screen), ZPixmap, 0,
        (char*)m_Pixels.data(), (unsigned)m_Width, (unsigned)m_Height, 32, m_Width * 4);
    // m_Pixels holds one 32-bit value for each pixel; an image with another pixel size could not
    // be filled from it.
    if (image == nullptr || image->bits_per_pixel != 32)
    {
        if (image != nullptr)
        {
            image->data = nullptr;
            XDestroyImage(image);
        }
        return false;
    }
    m_Image = image;
    m_ImageWidth = m_Width;
    m_ImageHeight = m_Height;
    // Made once and kept through size changes, since it does not depend on the window's size.
    if (m_GC == nullptr)
        m_GC = XCreateGC(s_Display, m_Window, 0, nullptr);
    return true;
}

void DesktopWindow::PutImage()
{
    // There is no image before the first frame, so an early Expose draws nothing.
    if (!IsDisplayOpen() || m_Window == 0 || m_Image == nullptr || m_GC == nullptr)
        return;
    XPutImage(s_Display, m_Window, (GC)m_GC, (XImage*)m_Image, 0, 0, 0, 0, (unsigned)m_ImageWidth, (unsigned)m_ImageHeight);
    XFlush(s_Display);
}

void DesktopWindow::ShowFrame(const unsigned char* rgba, int width, int height)
{
    if (!IsDisplayOpen() || m_Window == 0 || rgba == nullptr || width <= 0 || height <= 0)
        return;
    if (!PrepareImage())
    {
        static bool s_Reported = false;
        if (!s_Reported)
            PlatformError("The desktop window's display has no 24-bit colour visual: the frames are not shown");
        s_Reported = true;
        return;
    }
    const XImage& image = *(const XImage*)m_Image;
    // Channel positions of the visual (8 bits each on a 24-bit visual); the frame is sampled at
    // the nearest pixel when the window is not its size.
    int shifts[3] = { 0, 0, 0 };
    const unsigned long masks[3] = { image.red_mask, image.green_mask, image.blue_mask };
    // Counts the zero bits below each mask: 0xFF0000, 0xFF00 and 0xFF give 16, 8 and 0, so the
    // bytes 12 34 56 (hex) become 0x123456.
    for (int c = 0; c < 3; ++c)
        for (unsigned long m = masks[c]; m != 0 && (m & 1) == 0; m >>= 1)
            ++shifts[c];
    for (int y = 0; y < m_ImageHeight; ++y)
    {
        // For a frame 300 rows high in a window of 600, row 599 reads row 299; rounding down keeps
        // the result below height. The product is taken in 64 bits so that it cannot overflow an
        // int.
        const int sy = m_ImageHeight == height ? y : (int)((long long)y * height / m_ImageHeight);
        const unsigned char* row = rgba + (size_t)sy * width * 4;
        unsigned* out = &m_Pixels[(size_t)y * m_ImageWidth];
        for (int x = 0; x < m_ImageWidth; ++x)
        {
            const int sx = m_ImageWidth == width ? x : (int)((long long)x * width / m_ImageWidth);
            const unsigned char* p = row + (size_t)sx * 4;
            out[x] = ((unsigned)p[0] << shifts[0]) | ((unsigned)p[1] << shifts[1]) | ((unsigned)p[2] << shifts[2]);
        }
    }
    PutImage();
    // Counts frames given to ShowFrame; redraws after an Expose are not included.
    ++m_ShownFrames;
}

void DesktopWindow::Destroy()
{
    // The source goes first, as its callbacks use this object. The image is client memory and is
    // freed even when the display is lost; the context and the window need a live connection.
    if (m_Source != 0)
        RunLoop::Main().RemoveSource(m_Source);
    m_Source = 0;
    if (m_Image != nullptr)
    {
        ((XImage*)m_Image)->data = nullptr;
        XDestroyImage((XImage*)m_Image);
        m_Image = nullptr;
    }
    if (m_GC != nullptr && IsDisplayOpen())
        XFreeGC(s_Display, (GC)m_GC);
    m_GC = nullptr;
    if (IsDisplayOpen() && m_Window != 0)
        XDestroyWindow(s_Display, m_Window);
    m_Window = 0;
}

void DesktopWindow::CloseAll()
{
    if (s_Main != nullptr)
    {
        // Has to come before the display is closed, because it sends requests on it.
        s_Main->Destroy();
        delete s_Main;
        s_Main = nullptr;
    }
    if (s_Display != nullptr && !s_Lost)
        XCloseDisplay(s_Display);
    // Back to the starting state, so OpenDisplay can connect anew even after a loss.
    s_Display = nullptr;
    s_Lost = false;
}
}
