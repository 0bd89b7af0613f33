#pragma once

namespace PlatformGL { class GLESContext; }

// Prints "OpenGLES error 0x%04X in %s:%i\n" when the context has an error; the work goes on.
void CheckGLError(const char* file, int line);
#define GLES_CHK(expr) do { expr; CheckGLError(__FILE__, __LINE__); } while (0)

// The framebuffer entry points of the current context's API: the core names on ES 2.0, the OES
// family on ES 1.1; the APPLE multisample pair and the discard extension where present.
struct GLSurfaceFunctions
{
    void (*genFramebuffers)(int, unsigned*);
    void (*deleteFramebuffers)(int, const unsigned*);
    void (*bindFramebuffer)(unsigned, unsigned);
    void (*genRenderbuffers)(int, unsigned*);
    void (*deleteRenderbuffers)(int, const unsigned*);
    void (*bindRenderbuffer)(unsigned, unsigned);
    void (*renderbufferStorage)(unsigned, unsigned, int, int);
    void (*framebufferRenderbuffer)(unsigned, unsigned, unsigned, unsigned);
    void (*framebufferTexture2D)(unsigned, unsigned, unsigned, unsigned, int);
    unsigned (*checkFramebufferStatus)(unsigned);
    void (*getFramebufferAttachmentParameteriv)(unsigned, unsigned, unsigned, int*);
    void (*renderbufferStorageMultisample)(unsigned, int, unsigned, int, int);
    void (*resolveMultisampleFramebuffer)();
    void (*discardFramebuffer)(unsigned, int, const unsigned*);
};
const GLSurfaceFunctions& GetGLSurfaceFunctions();

// The three capabilities the surfaces use, detected once for the main context.
struct GLSurfaceCapabilities
{
    bool discard = false;             // GL_EXT_discard_framebuffer
    bool multisample = false;         // GL_APPLE_framebuffer_multisample (emulated on ES 3)
    bool packedDepthStencil = false;  // GL_OES_packed_depth_stencil
};
const GLSurfaceCapabilities& GetGLSurfaceCapabilities();
// Reads them from the current context.
void DetectGLSurfaceCapabilities();
// Tests take capabilities away to drive the other branches.
void SetGLSurfaceCapabilities(const GLSurfaceCapabilities& caps);
// An extension of the current context, the emulated ones included.
bool HasSurfaceGLExtension(const char* name);

// Makes a context current for the guard's scope and restores the one that was current.
class GLContextSwitchGuard
{
public:
    explicit GLContextSwitchGuard(PlatformGL::GLESContext* context);
    ~GLContextSwitchGuard();
    GLContextSwitchGuard(const GLContextSwitchGuard&) = delete;
    GLContextSwitchGuard& operator=(const GLContextSwitchGuard&) = delete;

private:
    PlatformGL::GLESContext* m_Previous;
    bool m_Switched;
};
