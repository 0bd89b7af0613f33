#pragma once

#include <GLES2/gl2.h>

// The extension entry points of the OpenGL ES 2.0 device, looked up by name at device creation.
// A field is null when the lookup found nothing; the capability of a feature needs both its
// extension name and every entry point it calls.
struct GLESExtensionFunctions
{
    void (GL_APIENTRY *PushGroupMarkerEXT)(GLsizei length, const GLchar* marker);
    void (GL_APIENTRY *PopGroupMarkerEXT)();
    void (GL_APIENTRY *DiscardFramebufferEXT)(GLenum target, GLsizei count, const GLenum* attachments);
    void* (GL_APIENTRY *MapBufferOES)(GLenum target, GLenum access);
    GLboolean (GL_APIENTRY *UnmapBufferOES)(GLenum target);
    void (GL_APIENTRY *RenderbufferStorageMultisampleAPPLE)(GLenum target, GLsizei samples, GLenum internalFormat, GLsizei width, GLsizei height);
    void (GL_APIENTRY *ResolveMultisampleFramebufferAPPLE)();
    void (GL_APIENTRY *RenderbufferStorageMultisampleIMG)(GLenum target, GLsizei samples, GLenum internalFormat, GLsizei width, GLsizei height);
    void (GL_APIENTRY *FramebufferTexture2DMultisampleIMG)(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level, GLsizei samples);
    void (GL_APIENTRY *DrawBuffersNV)(GLsizei count, const GLenum* buffers);
    void (GL_APIENTRY *AlphaFuncQCOM)(GLenum func, GLclampf ref);
    void (GL_APIENTRY *GenVertexArraysOES)(GLsizei count, GLuint* arrays);
    void (GL_APIENTRY *BindVertexArrayOES)(GLuint array);
    void (GL_APIENTRY *DeleteVertexArraysOES)(GLsizei count, const GLuint* arrays);
};

// The process-wide record the device fills and calls through.
extern GLESExtensionFunctions g_GLESExtensions;

// An entry point by name: the shell's emulated ones first (the APPLE multisample pair), then the
// driver's. The driver answers even for names it does not have: never test a feature by a
// non-null pointer alone.
void* LookupGLFunction(const char* name);
// Replaces the lookup (null: the real one), e.g. for a driver that lists an extension without
// exporting its functions.
typedef void* (*GLFunctionLookup)(const char* name);
void SetGLFunctionLookup(GLFunctionLookup lookup);

// Fills every field in order and forgets the cached extension strings (a new context).
void LoadGLESExtensionFunctions(GLESExtensionFunctions& functions);
