/*
 * Counts nested scopes; the outermost one swaps the delete entry points for empty functions and
 * puts the saved tables back when it ends.
 */
#include "Runtime/GfxDevice/opengles20/LostContextScope.h"
#include "Runtime/GfxDevice/GpuMemory.h"
#include "Runtime/GfxDevice/TextureIDMap.h"

namespace
{
    int s_Depth = 0;

    void GL_APIENTRY ForgetNames(GLsizei, const GLuint*) {}
    void GL_APIENTRY ForgetName(GLuint) {}

    void ForgetTexture(TextureID id, uintptr_t) { UNREGISTER_GPU_MEMORY(id); }
}

LostContextScope::LostContextScope()
    : m_GLES2(g_GLES2), m_GLES1(g_GLES1), m_Extensions(g_GLESExtensions)
{
    // A nested scope copies tables that already hold the no-ops, so its copies must never be
    // restored.
    if (s_Depth++ > 0)
        return;
    GetTextureIDMap().clear(&ForgetTexture);
    g_GLES2.DeleteBuffers = &ForgetNames;
    g_GLES2.DeleteFramebuffers = &ForgetNames;
    g_GLES2.DeleteRenderbuffers = &ForgetNames;
    g_GLES2.DeleteTextures = &ForgetNames;
    g_GLES2.DeleteProgram = &ForgetName;
    g_GLES2.DeleteShader = &ForgetName;
    g_GLES1.DeleteFramebuffersOES = &ForgetNames;
    g_GLES1.DeleteRenderbuffersOES = &ForgetNames;
    g_GLES1.DeleteVertexArraysOES = &ForgetNames;
    g_GLESExtensions.DeleteVertexArraysOES = &ForgetNames;
}

LostContextScope::~LostContextScope()
{
    // The outermost scope must end last, as only its copies hold the real functions.
    if (--s_Depth > 0)
        return;
    g_GLES2 = m_GLES2;
    g_GLES1 = m_GLES1;
    g_GLESExtensions = m_Extensions;
}

bool LostContextScope::IsActive() { return s_Depth > 0; }
