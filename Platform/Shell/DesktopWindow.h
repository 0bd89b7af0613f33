#pragma once

#include <functional>
#include <string>
#include <vector>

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
    // happens here, on the main thread: the frames come as pixels and are put into the window,
    // so a display that goes away is only a closed connection (the GL driver never speaks to it).
    class DesktopWindow
    {
    public:
        // Opens the display that DISPLAY names; false when none is set or none answers, with the
        // reason in failure (the display tried and what the connection said).
        static bool OpenDisplay(std::string* failure = nullptr);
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
        int GetWidth() const { return m_Width; }
        int GetHeight() const { return m_Height; }
        bool IsDisplayLost() const;
        void SetTitle(const char* title);
        // Shows a frame (RGBA8, top row first) in the whole window, scaled to its size, and keeps
        // it to show again when the window is uncovered.
        void ShowFrame(const unsigned char* rgba, int width, int height);
        unsigned long long GetShownFrameCount() const { return m_ShownFrames; }

        // Reads every event the connection holds and reports it (the run-loop source's callback).
        void ProcessEvents();
        // Reports a close asked of the window, leaving its other events for ProcessEvents: for a
        // main thread busy elsewhere, so that closing the window is never held up.
        void ProcessCloseRequests();
        bool HasPendingEvents() const;

    private:
        DesktopWindow() = default;
        void Destroy();
        bool PrepareImage();
        void PutImage();

        unsigned long m_Window = 0;
        int m_Width = 0;
        int m_Height = 0;
        unsigned long m_DeleteAtom = 0;
        unsigned long long m_Source = 0;
        DesktopWindowEvents m_Events;
        // The window's picture in the visual's pixel format, and the image and context that put it.
        std::vector<unsigned> m_Pixels;
        void* m_Image = nullptr;
        void* m_GC = nullptr;
        int m_ImageWidth = 0;
        int m_ImageHeight = 0;
        unsigned long long m_ShownFrames = 0;
    };
}
