#pragma once

#include <functional>
#include <string>

namespace Platform
{
    class RunLoop;

    // What the desktop window reports, on the main thread, from its run-loop source. Positions
    // are window pixels, origin at the top left.
    struct DesktopWindowEvents
    {
        // Button 1 left, 2 middle, 3 right.
        std::function<void(int button, bool down, int x, int y)> mouseButton;
        std::function<void(int x, int y)> mouseMotion;
        // Text typed (UTF-8), or one of the editing keys below with empty text.
        std::function<void(int key, const std::string& text)> key;
        std::function<void(int width, int height)> resized;
        std::function<void()> closeRequested;
        // The connection to the display broke; the window is gone.
        std::function<void()> displayLost;
    };

    enum DesktopKey
    {
        kDesktopKeyText = 0,
        kDesktopKeyBackspace = 1,
        kDesktopKeyReturn = 2,
        kDesktopKeyEscape = 3,
    };

    // The one desktop window of the process, on an X11 display. Every call into the display
    // happens here, on the main thread; the GL layer gets only the native window and visual.
    class DesktopWindow
    {
    public:
        // Opens the display that DISPLAY names; false when none is set or none answers.
        static bool OpenDisplay();
        static bool IsDisplayOpen();
        // The X display connection (Display*), null when none is open.
        static void* GetNativeDisplay();

        // Creates and maps the window on the open display, its events read from the run loop in
        // every mode. Null when the display is not open or the window cannot be made.
        static DesktopWindow* Create(int width, int height, const char* title, DesktopWindowEvents events);
        static DesktopWindow* Main();
        // Destroys the window and closes the display (a lost display is only forgotten).
        static void CloseAll();

        unsigned long GetNativeWindow() const { return m_Window; }
        unsigned long GetVisualID() const { return m_VisualID; }
        int GetWidth() const { return m_Width; }
        int GetHeight() const { return m_Height; }
        bool IsDisplayLost() const;
        void SetTitle(const char* title);

        // Reads every event the connection holds and reports it (the run-loop source's callback).
        void ProcessEvents();
        bool HasPendingEvents() const;

    private:
        DesktopWindow() = default;
        void Destroy();

        unsigned long m_Window = 0;
        unsigned long m_VisualID = 0;
        int m_Width = 0;
        int m_Height = 0;
        unsigned long m_DeleteAtom = 0;
        unsigned long long m_Source = 0;
        DesktopWindowEvents m_Events;
    };
}
