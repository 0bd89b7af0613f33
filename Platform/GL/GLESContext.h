#pragma once

// OpenGL ES contexts on Mesa's EGL. Headless (the default) uses the surfaceless platform: a
// context renders into framebuffer objects only. All contexts share one display, opened on first
// use and kept for the process.
namespace PlatformGL
{
    enum GLESAPI
    {
        kGLESAPINone = 0,
        kGLESAPI1 = 1,  // OpenGL ES 1.1
        kGLESAPI2 = 2,  // OpenGL ES 2.0 (Mesa gives a 3.2 context)
    };

    class GLESContext
    {
    public:
        // A context of the API, sharing objects with share when given; null (logged) on failure.
        static GLESContext* Create(int api, GLESContext* share = nullptr);
        ~GLESContext();
        GLESContext(const GLESContext&) = delete;
        GLESContext& operator=(const GLESContext&) = delete;

        int GetAPI() const { return m_API; }
        bool MakeCurrent();
        bool IsCurrent() const;
        static GLESContext* GetCurrent();
        static void ClearCurrent();

        // An entry point of the context's API (eglGetProcAddress answers even for made-up names:
        // check extensions through the extension string, never by a non-null entry point).
        static void* GetProcAddress(const char* name);

    private:
        GLESContext() = default;
        void* m_Context = nullptr;
        int m_API = kGLESAPINone;
    };

    // Whether the display could be opened at all.
    bool IsEGLAvailable();
}
