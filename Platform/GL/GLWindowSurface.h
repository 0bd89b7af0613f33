#pragma once

namespace PlatformGL
{
    class GLESContext;

    // A native window that shows the frames a layer presents. The engine's contexts render into
    // framebuffer objects; at each present the window's own context (sharing their objects)
    // copies the layer's storage onto the window surface, scaled to the window's size, and swaps.
    // Needs the X11 display of UseX11Display. Main thread only.
    class GLWindowSurface
    {
    public:
        // nativeWindow is an X11 window of the visual visualID.
        GLWindowSurface(unsigned long nativeWindow, unsigned long visualID);
        ~GLWindowSurface();
        GLWindowSurface(const GLWindowSurface&) = delete;
        GLWindowSurface& operator=(const GLWindowSurface&) = delete;

        // Shows the renderbuffer (of the current context's share group); the current context is
        // current again afterwards. False (logged once) when the window cannot be drawn into.
        bool Present(unsigned renderbuffer, int width, int height);
        unsigned long long GetSwapCount() const { return m_SwapCount; }
        // The window's display connection is gone: its EGL objects are forgotten, never touched
        // again (not even to be destroyed), and nothing more is presented.
        void Abandon();

    private:
        bool Prepare(GLESContext& share);

        unsigned long m_NativeWindow;
        unsigned long m_VisualID;
        void* m_Config = nullptr;
        void* m_Context = nullptr;
        void* m_Surface = nullptr;
        unsigned m_Framebuffer = 0;
        bool m_Failed = false;
        unsigned long long m_SwapCount = 0;
    };
}
