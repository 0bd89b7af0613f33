/*
 * Lists each ES 1.1 function once and derives the table type from that list, so members, driver
 * table, names and recorder wrappers stay in step. A user defines a macro taking (ret, name,
 * params, args), passes it to one of the lists and undefines it again. Callers go through g_GLES1,
 * whose entries can be replaced one by one, while GetDriverGLES1Functions keeps giving the
 * unmodified driver table.
 */
#pragma once

#include "Platform/GL/GLESFunctions.h"
#include <GLES/gl.h>
#include <GLES/glext.h>

// The OpenGL ES 1.1 half of the entry-point table: the fixed-function calls that the ES 2.0
// table lacks, and the OES framebuffer, mipmap and vertex-array calls, which the ES 1.1 library
// does not export and which are looked up by name on first use. The calls both APIs share go
// through g_GLES2. Device code calls GL only through these tables, never a linked symbol.
// X(return type, name without "gl", parameters, arguments)
#define KESTO_GLES1_CORE_FUNCTIONS(X) \
    X(void, AlphaFunc, (GLenum func, GLfloat ref), (func, ref)) \
    X(void, ClientActiveTexture, (GLenum texture), (texture)) \
    X(void, Color4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha)) \
    X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const void *pointer), (size, type, stride, pointer)) \
    X(void, DisableClientState, (GLenum array), (array)) \
    X(void, EnableClientState, (GLenum array), (array)) \
    X(void, Fogf, (GLenum pname, GLfloat param), (pname, param)) \
    X(void, Fogfv, (GLenum pname, const GLfloat *params), (pname, params)) \
    X(void, LightModelf, (GLenum pname, GLfloat param), (pname, param)) \
    X(void, LightModelfv, (GLenum pname, const GLfloat *params), (pname, params)) \
    X(void, Lightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param)) \
    X(void, Lightfv, (GLenum light, GLenum pname, const GLfloat *params), (light, pname, params)) \
    X(void, LoadIdentity, (), ()) \
    X(void, LoadMatrixf, (const GLfloat *m), (m)) \
    X(void, Materialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param)) \
    X(void, Materialfv, (GLenum face, GLenum pname, const GLfloat *params), (face, pname, params)) \
    X(void, MatrixMode, (GLenum mode), (mode)) \
    X(void, NormalPointer, (GLenum type, GLsizei stride, const void *pointer), (type, stride, pointer)) \
    X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void *pointer), (size, type, stride, pointer)) \
    X(void, TexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param)) \
    X(void, TexEnvfv, (GLenum target, GLenum pname, const GLfloat *params), (target, pname, params)) \
    X(void, TexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param)) \
    X(void, VertexPointer, (GLint size, GLenum type, GLsizei stride, const void *pointer), (size, type, stride, pointer))

// A name must keep its OES suffix, because the lookup string is "gl" plus the name. params and
// args are parenthesised so that their commas pass through X as one argument; args must repeat the
// parameter names in order, since it is pasted after the function pointer to make the call.
#define KESTO_GLES1_EXTENSION_FUNCTIONS(X) \
    X(void, BindFramebufferOES, (GLenum target, GLuint framebuffer), (target, framebuffer)) \
    X(void, BindRenderbufferOES, (GLenum target, GLuint renderbuffer), (target, renderbuffer)) \
    X(void, BindVertexArrayOES, (GLuint array), (array)) \
    X(GLenum, CheckFramebufferStatusOES, (GLenum target), (target)) \
    X(void, DeleteFramebuffersOES, (GLsizei n, const GLuint *framebuffers), (n, framebuffers)) \
    X(void, DeleteRenderbuffersOES, (GLsizei n, const GLuint *renderbuffers), (n, renderbuffers)) \
    X(void, DeleteVertexArraysOES, (GLsizei n, const GLuint *arrays), (n, arrays)) \
    X(void, FramebufferRenderbufferOES, (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer), (target, attachment, renderbuffertarget, renderbuffer)) \
    X(void, FramebufferTexture2DOES, (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level), (target, attachment, textarget, texture, level)) \
    X(void, GenerateMipmapOES, (GLenum target), (target)) \
    X(void, GenFramebuffersOES, (GLsizei n, GLuint *framebuffers), (n, framebuffers)) \
    X(void, GenRenderbuffersOES, (GLsizei n, GLuint *renderbuffers), (n, renderbuffers)) \
    X(void, GenVertexArraysOES, (GLsizei n, GLuint *arrays), (n, arrays)) \
    X(void, GetFramebufferAttachmentParameterivOES, (GLenum target, GLenum attachment, GLenum pname, GLint *params), (target, attachment, pname, params)) \
    X(void, RenderbufferStorageOES, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height), (target, internalformat, width, height))

// The driver table's initialiser is positional and expands the two lists in this same order;
// swapping them here alone would put functions in the wrong slots. Names and recorder indices
// follow this macro by themselves.
#define KESTO_GLES1_FUNCTIONS(X) KESTO_GLES1_CORE_FUNCTIONS(X) KESTO_GLES1_EXTENSION_FUNCTIONS(X)

namespace PlatformGL
{
    struct GLES1Functions
    {
// The MatrixMode row, for example, expands to void (GL_APIENTRY *MatrixMode) (GLenum mode); where
// GL_APIENTRY keeps the driver's calling convention.
#define KESTO_GLES1_MEMBER(ret, name, params, args) ret (GL_APIENTRY *name) params;
        KESTO_GLES1_FUNCTIONS(KESTO_GLES1_MEMBER)
#undef KESTO_GLES1_MEMBER
    };

    const GLES1Functions& GetDriverGLES1Functions();
    int GetGLES1FunctionCount();
    // Returns the name with its "gl" prefix, or an empty string when index is outside 0 to count -
    // 1.
    const char* GetGLES1FunctionName(int index);
    // Forgets the looked-up extension entries (a new context or a new lookup).
    void ResetGLES1ExtensionEntries();
}

// Writable, so that a GLESCallRecorder can swap in its wrappers and later put the saved entries
// back.
extern PlatformGL::GLES1Functions g_GLES1;
