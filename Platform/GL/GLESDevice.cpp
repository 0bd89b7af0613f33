/*
 * Renders into an offscreen framebuffer on one OpenGL ES context and reads it back as RGBA8
 * pixels. The constructor makes the context current and reads the limits; CreateFramebuffer checks
 * sizes against them and must succeed before ReadPixels can return anything. Later methods do not
 * bind the context again, so the caller has to keep it current. Framebuffer calls are looked up by
 * name for the context's API on each use, while the others go straight to the linked GL functions.
 * An object name of 0 means not created.
 */
#include "Platform/GL/GLESDevice.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLExtensions.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cstdio>
#include <cstring>

namespace PlatformGL
{
namespace
{
    // The framebuffer-object entry points: core names on ES 2.0, the OES family on ES 1.1
    // (libGLESv1_CM does not export them; they come from eglGetProcAddress).
    struct FramebufferFunctions
    {
        void (*genFramebuffers)(GLsizei, GLuint*);
        void (*deleteFramebuffers)(GLsizei, const GLuint*);
        void (*bindFramebuffer)(GLenum, GLuint);
        void (*genRenderbuffers)(GLsizei, GLuint*);
        void (*deleteRenderbuffers)(GLsizei, const GLuint*);
        void (*bindRenderbuffer)(GLenum, GLuint);
        void (*renderbufferStorage)(GLenum, GLenum, GLsizei, GLsizei);
        void (*framebufferRenderbuffer)(GLenum, GLenum, GLenum, GLuint);
        GLenum (*checkFramebufferStatus)(GLenum);
    };

    // With oes set, "glGenFramebuffers" is looked up as "glGenFramebuffersOES". The buffer must
    // hold the name, the suffix and the terminator; the longest one used here,
    // "glFramebufferRenderbufferOES", takes 29 bytes.
    template<class F>
    void Load(F& out, const char* name, bool oes)
    {
        char full[64];
        snprintf(full, sizeof(full), "%s%s", name, oes ? "OES" : "");
        out = (F)GLESContext::GetProcAddress(full);
    }

    FramebufferFunctions GetFunctions(int api)
    {
        FramebufferFunctions f;
        bool oes = api == kGLESAPI1;
        Load(f.genFramebuffers, "glGenFramebuffers", oes);
        Load(f.deleteFramebuffers, "glDeleteFramebuffers", oes);
        Load(f.bindFramebuffer, "glBindFramebuffer", oes);
        Load(f.genRenderbuffers, "glGenRenderbuffers", oes);
        Load(f.deleteRenderbuffers, "glDeleteRenderbuffers", oes);
        Load(f.bindRenderbuffer, "glBindRenderbuffer", oes);
        Load(f.renderbufferStorage, "glRenderbufferStorage", oes);
        Load(f.framebufferRenderbuffer, "glFramebufferRenderbuffer", oes);
        Load(f.checkFramebufferStatus, "glCheckFramebufferStatus", oes);
        return f;
    }

    std::string GetGLString(GLenum name)
    {
        // glGetString returns null when the query fails, and a std::string must not be built from
        // null.
        const char* text = (const char*)glGetString(name);
        return text != nullptr ? text : "";
    }
}

GLESDevice::GLESDevice(GLESContext& context)
    : m_Context(context)
{
    if (!m_Context.IsCurrent())
        m_Context.MakeCurrent();
    ReadCaps();
}

GLESDevice::~GLESDevice()
{
    // Framebuffer names belong to the context that made them. With another context current, the
    // deletes would hit that context's objects, so they are skipped.
    if (m_Context.IsCurrent())
        DestroyFramebuffer();
}

int GLESDevice::GetAPI() const
{
    return m_Context.GetAPI();
}

void GLESDevice::ReadCaps()
{
    m_Caps.renderer = GetGLString(GL_RENDERER);
    m_Caps.vendor = GetGLString(GL_VENDOR);
    m_Caps.version = GetGLString(GL_VERSION);
    m_Caps.driver = m_Caps.version;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    m_Caps.maxTextureSize = size;
    if (GetAPI() == kGLESAPI2)
    {
        // ES 2.0 allows non-power-of-two sizes with clamping and no mipmaps; the extension lifts that.
        m_Caps.npotTextures = IsGLExtensionSupported("GL_OES_texture_npot") ? 2 : 1;
        m_Caps.npotRenderTargets = true;
        GLint samples = 0;
        glGetIntegerv(0x8D57 /* GL_MAX_SAMPLES */, &samples);
        // GL_MAX_SAMPLES is not part of ES 2.0 itself. A context that does not know it raises an
        // error, which is consumed here and reported as 0 samples.
        if (glGetError() != GL_NO_ERROR)
            samples = 0;
        m_Caps.maxSamples = samples;
    }
    else
    {
        bool npot = IsGLExtensionSupported("GL_OES_texture_npot") || IsGLExtensionSupported("GL_APPLE_texture_2D_limited_npot");
        // Either extension counts only as restricted support on ES 1.1, so even
        // GL_OES_texture_npot gives 1 here, where ES 2.0 gives 2.
        m_Caps.npotTextures = npot ? 1 : 0;
        m_Caps.npotRenderTargets = npot;
        m_Caps.maxSamples = 0;
    }
    // Each glGetError call hands back one recorded error, so this loops until none is left.
    // Otherwise ReadPixels could fail on an error left over from here.
    while (glGetError() != GL_NO_ERROR) {}
}

void GLESDevice::DestroyFramebuffer()
{
    if (m_Framebuffer == 0 && m_ColorBuffer == 0 && m_DepthBuffer == 0)
        return;
    FramebufferFunctions f = GetFunctions(GetAPI());
    if (m_Framebuffer != 0)
        f.deleteFramebuffers(1, &m_Framebuffer);
    GLuint buffers[2] = { m_ColorBuffer, m_DepthBuffer };
    // GL ignores the name 0 when deleting, so a framebuffer with only one of its buffers made can
    // pass through here as well.
    f.deleteRenderbuffers(2, buffers);
    m_Framebuffer = m_ColorBuffer = m_DepthBuffer = 0;
}

bool GLESDevice::CreateFramebuffer(int width, int height)
{
    // With a limit of 2048, 2048x1 passes and 2049x1 is refused. The check comes before
    // DestroyFramebuffer, so a refused size leaves the existing framebuffer usable.
    if (width <= 0 || height <= 0 || width > m_Caps.maxTextureSize || height > m_Caps.maxTextureSize)
    {
        char message[96];
        snprintf(message, sizeof(message), "Invalid framebuffer size %dx%d", width, height);
        ErrorString(message);
        return false;
    }
    DestroyFramebuffer();
    FramebufferFunctions f = GetFunctions(GetAPI());
    f.genFramebuffers(1, &m_Framebuffer);
    f.bindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
    f.genRenderbuffers(1, &m_ColorBuffer);
    f.bindRenderbuffer(GL_RENDERBUFFER, m_ColorBuffer);
    f.renderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_ColorBuffer);
    f.genRenderbuffers(1, &m_DepthBuffer);
    f.bindRenderbuffer(GL_RENDERBUFFER, m_DepthBuffer);
    f.renderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    // One packed 24+8 bit renderbuffer serves both purposes, so the same object is attached at the
    // depth point and again at the stencil point.
    f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    f.framebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_DepthBuffer);
    GLenum status = f.checkFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE)
    {
        char message[96];
        snprintf(message, sizeof(message), "Framebuffer incomplete (0x%04X)", status);
        ErrorString(message);
        // Releases the half-built objects and leaves m_Framebuffer at 0, which makes ReadPixels
        // return false.
        DestroyFramebuffer();
        return false;
    }
    m_Width = width;
    m_Height = height;
    // The GL viewport does not follow the framebuffer's size, so it is set to cover the new one.
    glViewport(0, 0, width, height);
    return true;
}

void GLESDevice::BindFramebuffer()
{
    GetFunctions(GetAPI()).bindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
}

void GLESDevice::SetViewport(int x, int y, int width, int height)
{
    glViewport(x, y, width, height);
}

// Only the values whose flag is set are used: color is not read without kGLESClearColor. A scissor
// or a colour or stencil mask set by the caller still limits the clear.
void GLESDevice::Clear(unsigned flags, const float color[4], float depth, int stencil)
{
    GLbitfield mask = 0;
    if (flags & kGLESClearColor)
    {
        glClearColor(color[0], color[1], color[2], color[3]);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if (flags & kGLESClearDepth)
    {
        glClearDepthf(depth);
        // glClear obeys the depth mask, so with depth writes off the depth clear would do nothing.
        // Depth writes stay on afterwards.
        glDepthMask(GL_TRUE);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & kGLESClearStencil)
    {
        glClearStencil(stencil);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    if (mask != 0)
        glClear(mask);
}

void GLESDevice::SetPresentHook(PresentHook hook, void* userData)
{
    m_PresentHook = hook;
    m_PresentUserData = userData;
}

void GLESDevice::PresentFrame()
{
    // Counted before the hook runs, so the hook sees a count that includes this frame. Frames
    // without a hook count too.
    ++m_PresentCount;
    if (m_PresentHook != nullptr)
        m_PresentHook(*this, m_PresentUserData);
}

void GLESDevice::FinishRendering()
{
    glFinish();
}

// Works in a temporary buffer, so out is left unchanged when this returns false.
bool GLESDevice::ReadPixels(std::vector<unsigned char>& out)
{
    if (m_Framebuffer == 0)
        return false;
    BindFramebuffer();
    size_t row = (size_t)m_Width * 4;
    std::vector<unsigned char> pixels(row * (size_t)m_Height);
    // Rows must be tightly packed to fit the buffer. At width 3 a row is 12 bytes, and a pack
    // alignment of 8 would pad it to 16.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_Width, m_Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    if (glGetError() != GL_NO_ERROR)
        return false;
    out.resize(pixels.size());
    // GL delivers the bottom row first, so the rows are copied in reverse: at height 32, output
    // row 0 comes from row 31.
    for (int y = 0; y < m_Height; ++y)
        memcpy(&out[(size_t)y * row], &pixels[(size_t)(m_Height - 1 - y) * row], row);
    // Alpha is the fourth byte of each pixel: offsets 3, 7, 11 and so on.
    for (size_t i = 3; i < out.size(); i += 4)
        out[i] = 255;
    return true;
}
}
