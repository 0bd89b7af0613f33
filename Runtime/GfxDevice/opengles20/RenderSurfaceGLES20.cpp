#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Platform/GL/GLESFunctions.h"

namespace
{
    struct BackBuffer
    {
        bool framebufferKnown = false;
        bool formatsRead = false;
        unsigned framebuffer = 0;
        int colorFormat = kRTFormatARGB32;
        DepthBufferFormat depthFormat = kDepthFormatNone;
    };
    BackBuffer s_BackBuffer;

    void ReadFormats()
    {
        GLint red = 0, green = 0, blue = 0, alpha = 0, depth = 0;
        GLint bound = 0;
        g_GLES2.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        if ((unsigned)bound != s_BackBuffer.framebuffer)
            g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, s_BackBuffer.framebuffer);
        g_GLES2.GetIntegerv(GL_RED_BITS, &red);
        g_GLES2.GetIntegerv(GL_GREEN_BITS, &green);
        g_GLES2.GetIntegerv(GL_BLUE_BITS, &blue);
        g_GLES2.GetIntegerv(GL_ALPHA_BITS, &alpha);
        g_GLES2.GetIntegerv(GL_DEPTH_BITS, &depth);
        if ((unsigned)bound != s_BackBuffer.framebuffer)
            g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, (GLuint)bound);
        s_BackBuffer.colorFormat = red == 5 && green == 6 && blue == 5 && alpha == 0 ? kRTFormatRGB565 : kRTFormatARGB32;
        s_BackBuffer.depthFormat = depth <= 0 ? kDepthFormatNone : depth <= 16 ? kDepthFormat16 : kDepthFormat24;
        s_BackBuffer.formatsRead = true;
    }
}

void SetDefaultFramebufferGLES20(unsigned framebuffer)
{
    if (s_BackBuffer.framebufferKnown && s_BackBuffer.framebuffer != framebuffer)
        s_BackBuffer.formatsRead = false;
    s_BackBuffer.framebuffer = framebuffer;
    s_BackBuffer.framebufferKnown = true;
}

void EnsureDefaultFramebufferGLES20()
{
    if (!s_BackBuffer.framebufferKnown)
    {
        GLint bound = 0;
        g_GLES2.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        s_BackBuffer.framebuffer = (unsigned)bound;
        s_BackBuffer.framebufferKnown = true;
    }
    if (!s_BackBuffer.formatsRead)
        ReadFormats();
}

unsigned GetDefaultFramebufferGLES20()
{
    EnsureDefaultFramebufferGLES20();
    return s_BackBuffer.framebuffer;
}

void BindDefaultFramebufferGLES20()
{
    g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, GetDefaultFramebufferGLES20());
}

int GetBackBufferColorFormatGLES20()
{
    EnsureDefaultFramebufferGLES20();
    return s_BackBuffer.colorFormat;
}

DepthBufferFormat GetBackBufferDepthFormatGLES20()
{
    EnsureDefaultFramebufferGLES20();
    return s_BackBuffer.depthFormat;
}

bool ActiveColorTargetIsNotDepthGLES20() { return true; }

void ResetDefaultFramebufferGLES20() { s_BackBuffer = BackBuffer(); }
