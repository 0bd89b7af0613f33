/*
 * Sizes a renderbuffer from the layer's bounds and scale, remembers it as the layer's storage, and
 * presents it by counting the frame and, when something reads frames, copying the pixels out.
 * RenderbufferStorage must come first: PresentRenderbuffer refuses a bound renderbuffer that is
 * not the remembered one. The size recorded with the storage drives the read-back, so bounds
 * changed later have no effect until the storage is made again.
 */
#include "Platform/GL/GLLayer.h"
#include "Platform/GL/GLESContext.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cmath>
#include <cstring>

namespace PlatformGL
{
namespace
{
    // Looks the function up on each call, because the name depends on the API of the context
    // current at that moment.
    template<class F>
    F Entry(const char* core, const char* oes)
    {
        GLESContext* context = GLESContext::GetCurrent();
        return (F)GLESContext::GetProcAddress(context != nullptr && context->GetAPI() == kGLESAPI1 ? oes : core);
    }
}

int GLLayer::GetPixelWidth() const
{
    return (int)std::lround(boundsWidth * contentsScale);
}

int GLLayer::GetPixelHeight() const
{
    return (int)std::lround(boundsHeight * contentsScale);
}

bool GLLayer::RenderbufferStorage(unsigned renderbuffer)
{
    if (GLESContext::GetCurrent() == nullptr)
        return false;
    auto storage = Entry<PFNGLRENDERBUFFERSTORAGEPROC>("glRenderbufferStorage", "glRenderbufferStorageOES");
    int width = GetPixelWidth(), height = GetPixelHeight();
    // This allocates for whatever renderbuffer is bound, while the parameter is only recorded, so
    // the caller must bind that same name first.
    storage(GL_RENDERBUFFER, colorFormatRGBA8 ? GL_RGBA8_OES : GL_RGB565, width, height);
    m_Storage = renderbuffer;
    m_StorageWidth = width;
    m_StorageHeight = height;
    return true;
}

void GLLayer::DetachStorage(unsigned renderbuffer)
{
    if (m_Storage == renderbuffer)
    {
        m_Storage = 0;
        m_StorageWidth = m_StorageHeight = 0;
    }
}

bool GLLayer::PresentRenderbuffer()
{
    if (GLESContext::GetCurrent() == nullptr || m_Storage == 0)
        return false;
    GLint bound = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
    if ((unsigned)bound != m_Storage)
        return false;
    ++m_PresentCount;
    if (!m_Capture && !m_Receiver)
    {
        glFlush();
        return true;
    }
    // Read the storage through a framebuffer of its own, then put the bindings back.
    auto gen = Entry<PFNGLGENFRAMEBUFFERSPROC>("glGenFramebuffers", "glGenFramebuffersOES");
    auto bind = Entry<PFNGLBINDFRAMEBUFFERPROC>("glBindFramebuffer", "glBindFramebufferOES");
    auto attach = Entry<PFNGLFRAMEBUFFERRENDERBUFFERPROC>("glFramebufferRenderbuffer", "glFramebufferRenderbufferOES");
    auto destroy = Entry<PFNGLDELETEFRAMEBUFFERSPROC>("glDeleteFramebuffers", "glDeleteFramebuffersOES");
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fb = 0;
    gen(1, &fb);
    bind(GL_FRAMEBUFFER, fb);
    attach(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Storage);
    // Kept between frames: a window reads every frame back.
    std::vector<unsigned char>& rows = m_Rows;
    // Four bytes per pixel even for RGB565 storage, since the read asks for RGBA bytes.
    rows.resize((size_t)m_StorageWidth * m_StorageHeight * 4);
    if (!rows.empty())
        glReadPixels(0, 0, m_StorageWidth, m_StorageHeight, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    bind(GL_FRAMEBUFFER, (GLuint)previous);
    destroy(1, &fb);
    // Top row first.
    m_LastFrame.resize(rows.size());
    size_t stride = (size_t)m_StorageWidth * 4;
    // GL returns the bottom row first: with a height of 3, row 0 is copied from row 2.
    for (int y = 0; y < m_StorageHeight; ++y)
        memcpy(&m_LastFrame[(size_t)y * stride], &rows[(size_t)(m_StorageHeight - 1 - y) * stride], stride);
    m_LastWidth = m_StorageWidth;
    m_LastHeight = m_StorageHeight;
    // The pointer is into m_LastFrame, which the next read-back overwrites, so a receiver that
    // needs the pixels longer must copy them.
    if (m_Receiver && !m_LastFrame.empty())
        m_Receiver(m_LastFrame.data(), m_LastWidth, m_LastHeight);
    return true;
}
}
