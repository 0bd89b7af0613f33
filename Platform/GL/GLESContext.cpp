/*
 * Opens one surfaceless EGL display on first use and creates, binds and destroys OpenGL ES
 * contexts on it. Create goes from display to bound API to config to context and returns null at
 * the first step that fails. It does not bind the new context: MakeCurrent must follow before any
 * GL call. s_Current tracks the bound context per thread and changes only in MakeCurrent and
 * ClearCurrent, so a direct eglMakeCurrent elsewhere would leave it stale.
 */
#include "Platform/GL/GLESContext.h"
#include "Runtime/Utilities/LogAssert.h"
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <cstdio>

namespace PlatformGL
{
namespace
{
    EGLDisplay s_Display = EGL_NO_DISPLAY;
    bool s_DisplayTried = false;
    thread_local GLESContext* s_Current = nullptr;

    EGLDisplay GetDisplay()
    {
        if (s_DisplayTried)
            return s_Display;
        // Set before the attempt, so a failure is remembered too: later calls return
        // EGL_NO_DISPLAY without trying or logging again.
        s_DisplayTried = true;
        auto getPlatformDisplay = (PFNEGLGETPLATFORMDISPLAYEXTPROC)eglGetProcAddress("eglGetPlatformDisplayEXT");
        if (getPlatformDisplay == nullptr)
        {
            ErrorString("EGL has no eglGetPlatformDisplayEXT: no OpenGL ES display");
            return EGL_NO_DISPLAY;
        }
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        {
            ErrorString("Could not open the surfaceless EGL display");
            return EGL_NO_DISPLAY;
        }
        s_Display = display;
        return s_Display;
    }

    bool ChooseConfig(EGLDisplay display, int api, EGLConfig& out)
    {
        EGLint renderable = api == kGLESAPI1 ? EGL_OPENGL_ES_BIT : EGL_OPENGL_ES2_BIT;
        const EGLint attributes[] = {
            EGL_RENDERABLE_TYPE, renderable,
            EGL_SURFACE_TYPE, EGL_PBUFFER_BIT,
            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
            EGL_NONE };
        EGLConfig configs[64];
        EGLint count = 0;
        if (!eglChooseConfig(display, attributes, configs, 64, &count) || count <= 0)
            return false;
        // Exact 8-8-8-8 sizes: the list also offers 10-10-10-2 and 16-bit configs.
        for (EGLint i = 0; i < count; ++i)
        {
            EGLint r, g, b, a;
            eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &r);
            eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &g);
            eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &b);
            eglGetConfigAttrib(display, configs[i], EGL_ALPHA_SIZE, &a);
            if (r == 8 && g == 8 && b == 8 && a == 8)
            {
                out = configs[i];
                return true;
            }
        }
        // No exact match. eglChooseConfig treats the colour sizes as minimums, so the first config
        // still has at least 8 bits in each channel.
        out = configs[0];
        return true;
    }
}

bool IsEGLAvailable()
{
    return GetDisplay() != EGL_NO_DISPLAY;
}

GLESContext* GLESContext::Create(int api, GLESContext* share)
{
    if (api != kGLESAPI1 && api != kGLESAPI2)
        return nullptr;
    EGLDisplay display = GetDisplay();
    if (display == EGL_NO_DISPLAY)
        return nullptr;
    if (!eglBindAPI(EGL_OPENGL_ES_API))
        return nullptr;
    EGLConfig config;
    if (!ChooseConfig(display, api, config))
    {
        ErrorString(api == kGLESAPI1 ? "No EGL config for OpenGL ES 1.1" : "No EGL config for OpenGL ES 2.0");
        return nullptr;
    }
    // The enum values double as the client version EGL expects: kGLESAPI1 is 1 and kGLESAPI2 is 2.
    // Renumbering them would break this.
    const EGLint attributes[] = { EGL_CONTEXT_CLIENT_VERSION, api, EGL_NONE };
    EGLContext shared = share != nullptr ? (EGLContext)share->m_Context : EGL_NO_CONTEXT;
    EGLContext context = eglCreateContext(display, config, shared, attributes);
    if (context == EGL_NO_CONTEXT)
    {
        char message[96];
        snprintf(message, sizeof(message), "Could not create an OpenGL ES %s context (EGL error 0x%04X)", api == kGLESAPI1 ? "1.1" : "2.0", eglGetError());
        ErrorString(message);
        return nullptr;
    }
    GLESContext* result = new GLESContext();
    result->m_Context = context;
    result->m_API = api;
    return result;
}

GLESContext::~GLESContext()
{
    // Unbinds first, because EGL only marks a context for deletion while it is current, and
    // s_Current would go on pointing to a freed object.
    if (s_Current == this)
        ClearCurrent();
    if (m_Context != nullptr)
        eglDestroyContext(s_Display, (EGLContext)m_Context);
}

bool GLESContext::MakeCurrent()
{
    // The bound API is per-thread state in EGL, so it is set again for a thread that did not run
    // Create.
    eglBindAPI(EGL_OPENGL_ES_API);
    // On failure s_Current keeps its former value.
    if (!eglMakeCurrent(s_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, (EGLContext)m_Context))
        return false;
    s_Current = this;
    return true;
}

bool GLESContext::IsCurrent() const
{
    return s_Current == this;
}

GLESContext* GLESContext::GetCurrent()
{
    return s_Current;
}

void GLESContext::ClearCurrent()
{
    // Without a display no context can have been bound, so only the pointer needs resetting.
    if (s_Display != EGL_NO_DISPLAY)
        eglMakeCurrent(s_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    s_Current = nullptr;
}

void* GLESContext::GetProcAddress(const char* name)
{
    return (void*)eglGetProcAddress(name);
}
}
