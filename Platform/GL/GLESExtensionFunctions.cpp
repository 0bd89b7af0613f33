/*
 * Fills a table of extension entry points by name, with each lookup going through one replaceable
 * function. LookupGLFunction asks s_Lookup when one is installed, and otherwise the emulated APPLE
 * pair and then EGL. A table keeps the pointers it was filled with, so a new lookup takes effect
 * only after loading again.
 */
#include "Platform/GL/GLESExtensionFunctions.h"
#include "Platform/GL/GLESContext.h"
#include "Platform/GL/GLExtensions.h"
#include "Platform/GL/GLMultisampleShim.h"
#include <cstring>

GLESExtensionFunctions g_GLESExtensions = {};

namespace
{
    GLFunctionLookup s_Lookup = nullptr;

    void* LookupShimOrDriver(const char* name)
    {
        // The emulated names must be tested first: EGL can return a non-null pointer for a
        // function the driver lacks, which would hide the emulation.
        if (strcmp(name, "glRenderbufferStorageMultisampleAPPLE") == 0)
            return (void*)&PlatformGL::RenderbufferStorageMultisampleAPPLE;
        if (strcmp(name, "glResolveMultisampleFramebufferAPPLE") == 0)
            return (void*)&PlatformGL::ResolveMultisampleFramebufferAPPLE;
        return PlatformGL::GLESContext::GetProcAddress(name);
    }

    template<class F>
    void Load(F& field, const char* name)
    {
        field = (F)LookupGLFunction(name);
    }
}

void* LookupGLFunction(const char* name)
{
    // Filtered here, so an installed lookup never receives null or an empty name.
    if (name == nullptr || *name == '\0')
        return nullptr;
    return s_Lookup != nullptr ? s_Lookup(name) : LookupShimOrDriver(name);
}

void SetGLFunctionLookup(GLFunctionLookup lookup)
{
    // An installed lookup replaces the whole chain, the emulated pair included.
    s_Lookup = lookup;
}

void LoadGLESExtensionFunctions(GLESExtensionFunctions& f)
{
    Load(f.PushGroupMarkerEXT, "glPushGroupMarkerEXT");
    Load(f.PopGroupMarkerEXT, "glPopGroupMarkerEXT");
    Load(f.DiscardFramebufferEXT, "glDiscardFramebufferEXT");
    Load(f.MapBufferOES, "glMapBufferOES");
    Load(f.UnmapBufferOES, "glUnmapBufferOES");
    Load(f.RenderbufferStorageMultisampleAPPLE, "glRenderbufferStorageMultisampleAPPLE");
    Load(f.ResolveMultisampleFramebufferAPPLE, "glResolveMultisampleFramebufferAPPLE");
    Load(f.RenderbufferStorageMultisampleIMG, "glRenderbufferStorageMultisampleIMG");
    Load(f.FramebufferTexture2DMultisampleIMG, "glFramebufferTexture2DMultisampleIMG");
    Load(f.DrawBuffersNV, "glDrawBuffersNV");
    Load(f.AlphaFuncQCOM, "glAlphaFuncQCOM");
    Load(f.GenVertexArraysOES, "glGenVertexArraysOES");
    Load(f.BindVertexArrayOES, "glBindVertexArrayOES");
    Load(f.DeleteVertexArraysOES, "glDeleteVertexArraysOES");
    ResetGLExtensionCache();
}
