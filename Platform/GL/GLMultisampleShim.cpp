/*
 * Answers whether the current context can stand in for the APPLE multisample calls, and carries
 * them out with ES 3 storage, blits and invalidation. The calls first go through
 * HasEmulatedMultisampleAPPLE, which keeps its answer per thread and works it out again when the
 * context, its API or the request generation changes. Without the pair, storage and resolve do
 * nothing, while discard turns to the driver's EXT function.
 */
#include "Platform/GL/GLMultisampleShim.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLESFunctions.h"
#include <GLES3/gl31.h>
#include <atomic>
#include <cstring>

namespace PlatformGL
{
namespace
{
    // Per context: whether it has the pair, as decided under the device request of that generation.
    struct ShimState
    {
        const GLESContext* context = nullptr;
        int api = 0;
        // Differs from the starting s_Generation of 0, so a fresh state is not taken for an
        // answer.
        int generation = -1;
        bool available = false;
    };
    thread_local ShimState s_State;

    std::atomic<bool> s_RequestedByDevice { false };
    // Moves on with every change of the request, so each thread's cached answer is made again.
    std::atomic<int> s_Generation { 0 };

    bool ComputeAvailable()
    {
        GLESContext* context = GLESContext::GetCurrent();
        if (context == nullptr || context->GetAPI() != kGLESAPI2)
            return false;
        // Index 10 is the major version digit: '3' in "OpenGL ES 3.2" passes, '2' in "OpenGL ES
        // 2.0" does not, and "OpenGL ES-CM 1.1" already fails the prefix.
        const char* version = (const char*)g_GLES2.GetString(GL_VERSION);
        // "OpenGL ES 3.2 Mesa ..."
        if (version == nullptr || strncmp(version, "OpenGL ES ", 10) != 0 || version[10] < '3' || version[10] > '9')
            return false;
        GLint samples = 0;
        g_GLES2.GetIntegerv(GL_MAX_SAMPLES, &samples);
        // Clears the pending errors, so one raised by the sample query does not surface in the
        // caller's next check.
        while (glGetError() != GL_NO_ERROR) {}
        if (samples <= 1)
            return false;
        return s_RequestedByDevice.load() || !IsSoftwareRendererName((const char*)g_GLES2.GetString(GL_RENDERER));
    }

    // Size of a framebuffer's first colour attachment (renderbuffer or texture level 0).
    bool ColorAttachmentSize(GLenum target, GLint& width, GLint& height)
    {
        GLint type = GL_NONE, name = 0;
        glGetFramebufferAttachmentParameteriv(target, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        glGetFramebufferAttachmentParameteriv(target, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
        if (type == GL_RENDERBUFFER)
        {
            GLint previous = 0;
            glGetIntegerv(GL_RENDERBUFFER_BINDING, &previous);
            // The size can only be asked of the bound renderbuffer, so this one is bound briefly
            // and the caller's binding restored.
            glBindRenderbuffer(GL_RENDERBUFFER, (GLuint)name);
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_WIDTH, &width);
            glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_HEIGHT, &height);
            glBindRenderbuffer(GL_RENDERBUFFER, (GLuint)previous);
            return true;
        }
        if (type == GL_TEXTURE)
        {
            // Measures the level that is attached: level 1 of a 256 by 256 texture gives 128 by
            // 128.
            GLint level = 0, previous = 0;
            glGetFramebufferAttachmentParameteriv(target, GL_COLOR_ATTACHMENT0, GL_FRAMEBUFFER_ATTACHMENT_TEXTURE_LEVEL, &level);
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
            glBindTexture(GL_TEXTURE_2D, (GLuint)name);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
            glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
            return true;
        }
        return false;
    }
}

bool IsSoftwareRendererName(const char* renderer)
{
    if (renderer == nullptr)
        return true;
    for (const char* name : { "llvmpipe", "softpipe", "swrast", "Software Rasterizer", "SwiftShader" })
        if (strstr(renderer, name) != nullptr)
            return true;
    return false;
}

void SetMultisampleRequestedByDevice(bool requested)
{
    // The request is stored before the generation moves on; the other way round a thread could
    // cache the old answer under the new generation and keep it.
    s_RequestedByDevice.store(requested);
    s_Generation.fetch_add(1);
}

bool IsMultisampleRequestedByDevice()
{
    return s_RequestedByDevice.load();
}

bool HasEmulatedMultisampleAPPLE()
{
    const GLESContext* context = GLESContext::GetCurrent();
    if (context == nullptr)
        return false;
    // Read before the answer is worked out: if the request changes meanwhile, the older number is
    // cached and the next query computes again.
    const int generation = s_Generation.load();
    if (s_State.context != context || s_State.api != context->GetAPI() || s_State.generation != generation)
    {
        s_State.context = context;
        s_State.api = context->GetAPI();
        s_State.generation = generation;
        s_State.available = ComputeAvailable();
    }
    return s_State.available;
}

bool IsEmulatedGLExtension(const char* name)
{
    return name != nullptr && strcmp(name, "GL_APPLE_framebuffer_multisample") == 0 && HasEmulatedMultisampleAPPLE();
}

void RenderbufferStorageMultisampleAPPLE(unsigned target, int samples, unsigned internalFormat, int width, int height)
{
    if (!HasEmulatedMultisampleAPPLE())
        return;
    glRenderbufferStorageMultisample(target, samples, internalFormat, width, height);
}

void ResolveMultisampleFramebufferAPPLE()
{
    if (!HasEmulatedMultisampleAPPLE())
        return;
    GLint width = 0, height = 0;
    if (!ColorAttachmentSize(GL_READ_FRAMEBUFFER, width, height))
    {
        // Let the driver report the missing attachment as the real call would.
        glBlitFramebuffer(0, 0, 0, 0, 0, 0, 0, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        return;
    }
    // Resolving multisampled storage requires equal source and destination rectangles in ES 3, so
    // nothing is scaled here.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}
}

namespace PlatformGL
{
void DiscardFramebufferEXT(unsigned target, int count, const unsigned* attachments)
{
    if (HasEmulatedMultisampleAPPLE())
    {
        glInvalidateFramebuffer(target, count, attachments);
        return;
    }
    typedef void (*Discard)(GLenum, GLsizei, const GLenum*);
    // Looked up once, on the first call that gets this far; when null, the call is dropped, which
    // costs no correctness because a discard is only a hint.
    static Discard s_Discard = (Discard)GLESContext::GetProcAddress("glDiscardFramebufferEXT");
    if (s_Discard != nullptr)
        s_Discard(target, count, attachments);
}
}
