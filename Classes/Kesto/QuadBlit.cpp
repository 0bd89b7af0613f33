/*
 * Draws one texture over the viewport that is already set, in whatever GL context is current. The
 * entry function turns the engine's texture ID into a GL name and then branches on the context's
 * API: ES 1.1 goes to the fixed-function blit, the rest to a textured quad drawn with a cached
 * program. The cache is keyed by context address and filled on first use, because program names
 * belong to the context that made them. A failed lookup, compile or link ends the call without
 * drawing.
 */
#include "Classes/Kesto/QuadBlit.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Classes/Kesto/GlesHelpers.h"
#include "Classes/Kesto/ShellGfxServices.h"
#include "Runtime/Graphics/Texture.h"
#include "Platform/GL/GLESContext.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES2/gl2.h>

namespace
{
    // A slot is in use when program is nonzero. The locations are kept with the program because
    // they hold for that linked program alone; -1 is GL's own answer for a name it can't find.
    struct BlitProgram
    {
        const PlatformGL::GLESContext* context = nullptr;
        GLuint program = 0;
        GLint position = -1;
        GLint uv = -1;
        GLint sampler = -1;
    };
    // One program per context (the main display and a few external ones); the oldest is replaced.
    enum { kProgramSlots = 4 };
    BlitProgram s_Programs[kProgramSlots];
    // Runs 0, 1, 2, 3, 0 and so on, so a fifth program goes into slot 0 again.
    int s_NextSlot = 0;

    // Positions arrive as clip coordinates already, so no matrix is involved.
    const char* const kVertex =
        "attribute vec2 a_position;\n"
        "attribute vec2 a_uv;\n"
        "varying vec2 v_uv;\n"
        "void main() { v_uv = a_uv; gl_Position = vec4(a_position, 0.0, 1.0); }\n";
    const char* const kFragment =
        "precision mediump float;\n"
        "varying vec2 v_uv;\n"
        "uniform sampler2D u_texture;\n"
        "void main() { gl_FragColor = texture2D(u_texture, v_uv); }\n";

    // Gives the shader's name, or 0 after logging, which EnsureProgram takes as failure.
    GLuint Compile(GLenum type, const char* source)
    {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok)
        {
            ErrorString("The blit shader did not compile");
            glDeleteShader(shader);
            return 0;
        }
        return shader;
    }

    const BlitProgram* EnsureProgram()
    {
        const PlatformGL::GLESContext* context = PlatformGL::GLESContext::GetCurrent();
        for (BlitProgram& slot : s_Programs)
            if (slot.context == context && slot.program != 0)
            {
                // An equal address is not enough: the name must also be a program in the current
                // context.
                if (glIsProgram(slot.program))
                    return &slot;
                slot = BlitProgram();  // a new context at an old address
            }
        BlitProgram& made = s_Programs[s_NextSlot];
        s_NextSlot = (s_NextSlot + 1) % kProgramSlots;
        // Emptied before compiling, so that a failure leaves program at 0 and the search above
        // passes the slot over.
        made = BlitProgram();
        GLuint vs = Compile(GL_VERTEX_SHADER, kVertex);
        GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragment);
        if (vs == 0 || fs == 0)
            return nullptr;
        GLuint program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        // A shader attached to a program is only marked for deletion here and goes when the
        // program does.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok)
        {
            ErrorString("The blit program did not link");
            glDeleteProgram(program);
            return nullptr;
        }
        made.context = context;
        made.program = program;
        made.position = glGetAttribLocation(program, "a_position");
        made.uv = glGetAttribLocation(program, "a_uv");
        made.sampler = glGetUniformLocation(program, "u_texture");
        return &made;
    }
}

void BlitTextureToCurrentFramebuffer(Texture& texture)
{
    unsigned name = 0;
    if (!FindTextureIDMapping(int(texture.GetTextureID()), name) || name == 0)
        return;
    PlatformGL::GLESContext* context = PlatformGL::GLESContext::GetCurrent();
    if (context == nullptr)
        return;
    if (context->GetAPI() == PlatformGL::kGLESAPI1)
    {
        BlitTextureGLES1(name);
        // The blit changed GL state behind the fixed-function device's shadow.
        if (GfxDevice* device = GetCurrentGfxDevice())
            device->InvalidateState();
        return;
    }
    const BlitProgram* program = EnsureProgram();
    if (program == nullptr)
        return;
    const BlitProgram& blit = *program;
    // Strip order is bottom left, bottom right, top left, top right. Each UV is (position + 1) /
    // 2, so corner (-1, -1) samples (0, 0).
    static const GLfloat kPositions[] = { -1, -1, 1, -1, -1, 1, 1, 1 };
    static const GLfloat kUVs[] = { 0, 0, 1, 0, 0, 1, 1, 1 };
    GLES_CHK(glDisable(GL_BLEND));
    GLES_CHK(glDisable(GL_CULL_FACE));
    GLES_CHK(glDisable(GL_SCISSOR_TEST));
    // With a buffer bound, the array pointers below would be read as offsets into it.
    GLES_CHK(glBindBuffer(GL_ARRAY_BUFFER, 0));
    GLES_CHK(glUseProgram(blit.program));
    GLES_CHK(glActiveTexture(GL_TEXTURE0));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, name));
    // Sampler value 0 means texture unit 0, the one made active above.
    GLES_CHK(glUniform1i(blit.sampler, 0));
    GLES_CHK(glEnableVertexAttribArray(blit.position));
    GLES_CHK(glVertexAttribPointer(blit.position, 2, GL_FLOAT, GL_FALSE, 0, kPositions));
    GLES_CHK(glEnableVertexAttribArray(blit.uv));
    GLES_CHK(glVertexAttribPointer(blit.uv, 2, GL_FLOAT, GL_FALSE, 0, kUVs));
    GLES_CHK(glDrawArrays(GL_TRIANGLE_STRIP, 0, 4));
    GLES_CHK(glDisableVertexAttribArray(blit.position));
    GLES_CHK(glDisableVertexAttribArray(blit.uv));
    GLES_CHK(glBindTexture(GL_TEXTURE_2D, 0));
}
