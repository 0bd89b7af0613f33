/*
 * Resolves a multisampled colour renderbuffer into a temporary single-sample framebuffer for as
 * long as the object exists. The constructor makes its checks before it creates any GL object and
 * returns when one fails, so a zero m_Framebuffer means there is nothing to undo. When the checks
 * pass, it builds the copy, resolves into it and leaves it bound; the destructor rebinds
 * m_Original and deletes both GL objects. The same GL context must be current at both ends.
 */
#include "Runtime/GfxDevice/opengles20/ResolvedReadFramebufferGLES20.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include "Platform/GL/GLESExtensionFunctions.h"
#include "Platform/GL/GLESFunctions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
    const GLenum kReadFramebufferAPPLE = 0x8CA8;
    const GLenum kDrawFramebufferAPPLE = 0x8CA9;

    // The internal format and size of the bound framebuffer's colour renderbuffer; false when its
    // colour is not a renderbuffer (multisampled colour always is one here).
    bool ColorRenderbuffer(GLint& format, GLint& width, GLint& height)
    {
        GLint type = GL_NONE, name = 0;
        g_GLES2.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
            GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type != GL_RENDERBUFFER)
            return false;
        g_GLES2.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
            GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        // Renderbuffer parameters can only be queried through the binding point, so the caller's
        // binding is saved here and put back after the three queries.
        GLint bound = 0;
        g_GLES2.GetIntegerv(GL_RENDERBUFFER_BINDING, &bound);
        g_GLES2.BindRenderbuffer(GL_RENDERBUFFER, GLuint(name));
        g_GLES2.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &format);
        g_GLES2.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
        g_GLES2.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
        g_GLES2.BindRenderbuffer(GL_RENDERBUFFER, GLuint(bound));
        return width > 0 && height > 0;
    }
}

ResolvedReadFramebufferGLES20::ResolvedReadFramebufferGLES20()
{
    GLint sampleBuffers = 0;
    g_GLES2.GetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    if (sampleBuffers <= 0 || !GetGraphicsCaps().hasAppleMSAA ||
        g_GLESExtensions.ResolveMultisampleFramebufferAPPLE == nullptr)
        return;
    GLint original = 0;
    g_GLES2.GetIntegerv(GL_FRAMEBUFFER_BINDING, &original);
    // The default framebuffer has no colour attachment to copy from.
    if (original == 0)
        return;
    GLint format = 0, width = 0, height = 0;
    if (!ColorRenderbuffer(format, width, height))
        return;
    m_Original = GLuint(original);

    GLint boundRenderbuffer = 0;
    g_GLES2.GetIntegerv(GL_RENDERBUFFER_BINDING, &boundRenderbuffer);
    g_GLES2.GenRenderbuffers(1, &m_Renderbuffer);
    g_GLES2.BindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffer);
    g_GLES2.RenderbufferStorage(GL_RENDERBUFFER, GLenum(format), width, height);
    g_GLES2.BindRenderbuffer(GL_RENDERBUFFER, GLuint(boundRenderbuffer));
    g_GLES2.GenFramebuffers(1, &m_Framebuffer);
    // The resolve reads from the read binding and writes to the draw binding, so the copy goes on
    // draw and the multisampled original on read.
    g_GLES2.BindFramebuffer(kDrawFramebufferAPPLE, m_Framebuffer);
    g_GLES2.FramebufferRenderbuffer(kDrawFramebufferAPPLE, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffer);
    g_GLES2.BindFramebuffer(kReadFramebufferAPPLE, m_Original);
    // The resolve copies the whole image, whatever scissor the last draw left.
    const bool scissor = g_GLES2.IsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    if (scissor)
        g_GLES2.Disable(GL_SCISSOR_TEST);
    g_GLESExtensions.ResolveMultisampleFramebufferAPPLE();
    if (scissor)
        g_GLES2.Enable(GL_SCISSOR_TEST);
    // Binding to GL_FRAMEBUFFER replaces the separate read and draw bindings, so later reads and
    // draws both reach the copy.
    g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, m_Framebuffer);
}

ResolvedReadFramebufferGLES20::~ResolvedReadFramebufferGLES20()
{
    if (m_Framebuffer == 0)
        return;
    // Rebinding comes first, since deleting a bound framebuffer would make GL fall back to
    // framebuffer 0.
    g_GLES2.BindFramebuffer(GL_FRAMEBUFFER, m_Original);
    g_GLES2.DeleteFramebuffers(1, &m_Framebuffer);
    g_GLES2.DeleteRenderbuffers(1, &m_Renderbuffer);
}
