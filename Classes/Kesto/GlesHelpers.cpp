/*
 * Loads the framebuffer entry points for ES 1.1 and ES 2.0 once and returns the table that suits
 * the context current at the call. The capability flags are separate: they keep what was last
 * detected or set, whichever context is current later. The guard switches contexts for a scope,
 * which can also change the table returned inside it.
 */
#include "Classes/Kesto/GlesHelpers.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLExtensions.h"
#include "Platform/GL/GLMultisampleShim.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cstdio>

namespace
{
    GLSurfaceCapabilities s_Caps;

    template<class F>
    void Load(F& out, const char* name, bool oes)
    {
        char full[64];
        // With oes set, "glGenFramebuffers" becomes "glGenFramebuffersOES". The longest name
        // loaded here takes 41 bytes with suffix and terminator, so 64 suffice.
        snprintf(full, sizeof(full), "%s%s", name, oes ? "OES" : "");
        out = (F)PlatformGL::GLESContext::GetProcAddress(full);
    }

    // Stand in on ES 1.1, so that these two table entries can be called without a null check.
    void NoResolve() {}
    void NoMultisampleStorage(unsigned, int, unsigned, int, int) {}

    GLSurfaceFunctions MakeFunctions(int api)
    {
        GLSurfaceFunctions f;
        bool oes = api == PlatformGL::kGLESAPI1;
        Load(f.genFramebuffers, "glGenFramebuffers", oes);
        Load(f.deleteFramebuffers, "glDeleteFramebuffers", oes);
        Load(f.bindFramebuffer, "glBindFramebuffer", oes);
        Load(f.genRenderbuffers, "glGenRenderbuffers", oes);
        Load(f.deleteRenderbuffers, "glDeleteRenderbuffers", oes);
        Load(f.bindRenderbuffer, "glBindRenderbuffer", oes);
        Load(f.renderbufferStorage, "glRenderbufferStorage", oes);
        Load(f.framebufferRenderbuffer, "glFramebufferRenderbuffer", oes);
        Load(f.framebufferTexture2D, "glFramebufferTexture2D", oes);
        Load(f.checkFramebufferStatus, "glCheckFramebufferStatus", oes);
        Load(f.getFramebufferAttachmentParameteriv, "glGetFramebufferAttachmentParameteriv", oes);
        f.renderbufferStorageMultisample = oes ? NoMultisampleStorage : PlatformGL::RenderbufferStorageMultisampleAPPLE;
        f.resolveMultisampleFramebuffer = oes ? NoResolve : PlatformGL::ResolveMultisampleFramebufferAPPLE;
        f.discardFramebuffer = PlatformGL::DiscardFramebufferEXT;
        return f;
    }
}

void CheckGLError(const char* file, int line)
{
    // glGetError also clears the flag it returns, and an error left by an earlier unchecked call
    // is reported at this place.
    GLenum error = glGetError();
    if (error != GL_NO_ERROR)
        PrintConsole("OpenGLES error 0x%04X in %s:%i\n", (unsigned)error, file, line);
}

const GLSurfaceFunctions& GetGLSurfaceFunctions()
{
    static GLSurfaceFunctions s_Functions[2] = { MakeFunctions(PlatformGL::kGLESAPI1), MakeFunctions(PlatformGL::kGLESAPI2) };
    PlatformGL::GLESContext* context = PlatformGL::GLESContext::GetCurrent();
    // Without a current context the ES 2.0 table is returned. A caller that keeps the reference
    // across a context switch keeps the old API's functions.
    bool es1 = context != nullptr && context->GetAPI() == PlatformGL::kGLESAPI1;
    return s_Functions[es1 ? 0 : 1];
}

const GLSurfaceCapabilities& GetGLSurfaceCapabilities()
{
    return s_Caps;
}

bool HasSurfaceGLExtension(const char* name)
{
    return IsGLExtensionSupported(name) || PlatformGL::IsEmulatedGLExtension(name);
}

void DetectGLSurfaceCapabilities()
{
    s_Caps.discard = HasSurfaceGLExtension("GL_EXT_discard_framebuffer");
    s_Caps.multisample = HasSurfaceGLExtension("GL_APPLE_framebuffer_multisample");
    s_Caps.packedDepthStencil = HasSurfaceGLExtension("GL_OES_packed_depth_stencil");
}

void SetGLSurfaceCapabilities(const GLSurfaceCapabilities& caps)
{
    s_Caps = caps;
}

GLContextSwitchGuard::GLContextSwitchGuard(PlatformGL::GLESContext* context)
    : m_Previous(PlatformGL::GLESContext::GetCurrent())
    , m_Switched(false)
{
    // Null or the already current context leaves m_Switched false, and the destructor then touches
    // nothing.
    if (context != nullptr && context != m_Previous)
    {
        context->MakeCurrent();
        m_Switched = true;
    }
}

GLContextSwitchGuard::~GLContextSwitchGuard()
{
    if (!m_Switched)
        return;
    // Nothing was current before the switch, so that state is restored too.
    if (m_Previous != nullptr)
        m_Previous->MakeCurrent();
    else
        PlatformGL::GLESContext::ClearCurrent();
}
