/*
 * Shows a renderbuffer in a native window by blitting it through a second EGL context that shares
 * objects with the engine's, then swapping. Present creates that context and surface on first use
 * through Prepare, finishes the engine's drawing, switches contexts, copies, swaps and switches
 * back. A failed Prepare or a call to Abandon sets m_Failed, after which Present returns false at
 * once.
 */
#include "Platform/GL/GLWindowSurface.h"
#include "Platform/GL/GLESContext.h"
#include "Runtime/Utilities/LogAssert.h"
#include <EGL/egl.h>
#include <GLES3/gl3.h>
#include <cstdio>

namespace PlatformGL
{
namespace
{
    // An OpenGL ES 2.0 (3.x on Mesa, for the framebuffer blit) window config of the visual, exact
    // 8-8-8 colour; the first window config when none names the visual.
    EGLConfig ChooseWindowConfig(EGLDisplay display, unsigned long visualID)
    {
        const EGLint attributes[] = {
            EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
            EGL_SURFACE_TYPE, EGL_WINDOW_BIT,
            EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8,
            EGL_NONE };
        EGLConfig configs[64];
        EGLint count = 0;
        if (!eglChooseConfig(display, attributes, configs, 64, &count) || count <= 0)
            return nullptr;
        for (EGLint i = 0; i < count; ++i)
        {
            // EGL treats the requested sizes as minimums and may list deeper formats first, so
            // 8-8-8 is checked exactly here.
            EGLint visual = 0, r = 0, g = 0, b = 0;
            eglGetConfigAttrib(display, configs[i], EGL_NATIVE_VISUAL_ID, &visual);
            eglGetConfigAttrib(display, configs[i], EGL_RED_SIZE, &r);
            eglGetConfigAttrib(display, configs[i], EGL_GREEN_SIZE, &g);
            eglGetConfigAttrib(display, configs[i], EGL_BLUE_SIZE, &b);
            if ((unsigned long)visual == visualID && r == 8 && g == 8 && b == 8)
                return configs[i];
        }
        return configs[0];
    }
}

GLWindowSurface::GLWindowSurface(unsigned long nativeWindow, unsigned long visualID)
    : m_NativeWindow(nativeWindow)
    , m_VisualID(visualID)
{
}

GLWindowSurface::~GLWindowSurface()
{
    EGLDisplay display = (EGLDisplay)GetEGLDisplay();
    if (display == nullptr)
        return;
    if (m_Surface != nullptr)
        eglDestroySurface(display, (EGLSurface)m_Surface);
    // The framebuffer needs no deletion of its own, as it belongs to this context and goes with
    // it.
    if (m_Context != nullptr)
        eglDestroyContext(display, (EGLContext)m_Context);
}

void GLWindowSurface::Abandon()
{
    // With both handles null the destructor has nothing to destroy, and m_Failed keeps Present
    // from reaching Prepare, which would otherwise create new ones.
    m_Surface = nullptr;
    m_Context = nullptr;
    m_Failed = true;
}

bool GLWindowSurface::Prepare(GLESContext& share)
{
    if (m_Context != nullptr && m_Surface != nullptr)
        return true;
    EGLDisplay display = (EGLDisplay)GetEGLDisplay();
    if (display == nullptr)
        return false;
    m_Config = ChooseWindowConfig(display, m_VisualID);
    if (m_Config == nullptr)
    {
        ErrorString("No EGL window config for the desktop window");
        return false;
    }
    const EGLint attributes[] = { EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE };
    m_Context = eglCreateContext(display, (EGLConfig)m_Config, (EGLContext)share.GetNativeContext(), attributes);
    if (m_Context == EGL_NO_CONTEXT)
    {
        m_Context = nullptr;
        char message[96];
        snprintf(message, sizeof(message), "Could not create the desktop window's context (EGL error 0x%04X)", eglGetError());
        ErrorString(message);
        return false;
    }
    m_Surface = eglCreateWindowSurface(display, (EGLConfig)m_Config, (EGLNativeWindowType)m_NativeWindow, nullptr);
    if (m_Surface == EGL_NO_SURFACE)
    {
        // The context made above is kept; the destructor destroys it, and Present does not try
        // Prepare again.
        m_Surface = nullptr;
        char message[96];
        snprintf(message, sizeof(message), "Could not create the desktop window's surface (EGL error 0x%04X)", eglGetError());
        ErrorString(message);
        return false;
    }
    return true;
}

bool GLWindowSurface::Present(unsigned renderbuffer, int width, int height)
{
    GLESContext* engine = GLESContext::GetCurrent();
    if (m_Failed || engine == nullptr || renderbuffer == 0 || width <= 0 || height <= 0)
        return false;
    if (!Prepare(*engine))
    {
        m_Failed = true;
        return false;
    }
    EGLDisplay display = (EGLDisplay)GetEGLDisplay();
    // The window's context reads what the engine's context drew: that drawing must be done.
    glFinish();
    if (!eglMakeCurrent(display, (EGLSurface)m_Surface, (EGLSurface)m_Surface, (EGLContext)m_Context))
    {
        // Unlike a failed Prepare, this does not set m_Failed, so the next present tries again.
        engine->MakeCurrent();
        return false;
    }
    // Framebuffer objects are not shared between contexts, so the window's context has its own,
    // made once; the swap interval also needs this context and surface current.
    if (m_Framebuffer == 0)
    {
        glGenFramebuffers(1, &m_Framebuffer);
        // The display link paces the frames, not the swap.
        eglSwapInterval(display, 0);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Framebuffer);
    // Attached anew each time: the layer's storage may be a new renderbuffer of the same name.
    glFramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Starting from the frame's size means a failed query gives an unscaled copy.
    EGLint windowWidth = width, windowHeight = height;
    eglQuerySurface(display, (EGLSurface)m_Surface, EGL_WIDTH, &windowWidth);
    eglQuerySurface(display, (EGLSurface)m_Surface, EGL_HEIGHT, &windowHeight);
    // A 640 by 960 frame in a 320 by 480 window is filtered linearly; equal sizes are copied pixel
    // for pixel.
    bool same = windowWidth == width && windowHeight == height;
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
    bool swapped = eglSwapBuffers(display, (EGLSurface)m_Surface) == EGL_TRUE;
    if (swapped)
        ++m_SwapCount;
    // Reached after a failed swap too, so the caller's GL calls go to the engine's context again.
    engine->MakeCurrent();
    return swapped;
}
}
