/*
 * Has the GL driver decompress blocks, so its pixels can serve as a reference for the software
 * decoders. Both public functions go through Get, which on first use creates one GLES 2 context
 * and one textured-quad program and keeps them in function statics. Decode then uploads the
 * blocks, draws them into a renderbuffer of equal size and reads that back. Setup failure leaves
 * the context pointer null, which IsAvailable reports as false and Decode as an empty result.
 */
#include "Runtime/Graphics/TextureDecompression/GLDecodeTestSupport.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <cstring>
#include "Platform/GL/GLESContext.h"

namespace GLDecode
{
namespace
{
    const char* kVertex =
        "attribute vec2 pos;\n"
        "varying highp vec2 uv;\n"
        "void main() { uv = pos * 0.5 + 0.5; gl_Position = vec4(pos, 0.0, 1.0); }\n";
    const char* kFragment =
        "uniform sampler2D tex;\n"
        "varying highp vec2 uv;\n"
        "void main() { gl_FragColor = texture2D(tex, uv); }\n";

    // A non-null context after Get means the whole setup worked, program link included.
    struct Context
    {
        PlatformGL::GLESContext* context = nullptr;
        GLuint program = 0;
        bool s3tc = false;
    };

    // Compile errors are not reported here; they surface as a failed link, which Get checks.
    GLuint Compile(GLenum type, const char* source)
    {
        GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        return shader;
    }

    Context& Get()
    {
        static Context c;
        static bool tried = false;
        if (tried)
            return c;
        // Set before any step can fail, so a failed setup is not repeated on later calls.
        tried = true;
        if (!PlatformGL::IsEGLAvailable())
            return c;
        c.context = PlatformGL::GLESContext::Create(PlatformGL::kGLESAPI2);
        if (c.context == nullptr || !c.context->MakeCurrent())
        {
            c.context = nullptr;
            return c;
        }
        // Needs the current context made above; without one there is no extension string.
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        c.s3tc = ext != nullptr && strstr(ext, "GL_EXT_texture_compression_s3tc") != nullptr;
        c.program = glCreateProgram();
        glAttachShader(c.program, Compile(GL_VERTEX_SHADER, kVertex));
        glAttachShader(c.program, Compile(GL_FRAGMENT_SHADER, kFragment));
        // Takes effect only at the next link, so it has to come before glLinkProgram. Decode
        // relies on location 0.
        glBindAttribLocation(c.program, 0, "pos");
        glLinkProgram(c.program);
        GLint linked = 0;
        glGetProgramiv(c.program, GL_LINK_STATUS, &linked);
        if (!linked)
            c.context = nullptr;
        return c;
    }

    bool IsS3TC(unsigned f)
    {
        return f >= 0x83F0 && f <= 0x83F3;
    }
}

bool IsAvailable(unsigned glFormat)
{
    Context& c = Get();
    // Other formats are not probed; one the driver rejects shows up as an empty Decode result.
    return c.context != nullptr && (!IsS3TC(glFormat) || c.s3tc);
}

std::vector<uint8_t> Decode(unsigned glFormat, int width, int height, const std::vector<uint8_t>& blocks)
{
    std::vector<uint8_t> out;
    Context& c = Get();
    if (c.context == nullptr || !c.context->MakeCurrent())
        return out;
    // Drains errors left by earlier calls, so the check after the upload sees only this call's.
    while (glGetError() != GL_NO_ERROR)
    {
    }
    GLuint tex = 0, color = 0, fbo = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Only level 0 is uploaded, and the default minifying filter would need mipmaps. Nearest also
    // keeps neighbouring texels from blending.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glCompressedTexImage2D(GL_TEXTURE_2D, 0, glFormat, width, height, 0, GLsizei(blocks.size()), blocks.data());
    const bool uploaded = glGetError() == GL_NO_ERROR;
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (uploaded && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
    {
        glViewport(0, 0, width, height);
        glDisable(GL_BLEND);
        glUseProgram(c.program);
        glUniform1i(glGetUniformLocation(c.program, "tex"), 0);
        // Covers the whole viewport. Since uv grows with pos, texture row 0 lands on framebuffer
        // row 0, where glReadPixels starts, so no flip is needed.
        const float quad[8] = { -1, -1, 1, -1, -1, 1, 1, 1 };
        // With no buffer bound, the attribute pointer is read as client memory; quad has to stay
        // alive until the draw.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, quad);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        out.resize(size_t(width) * size_t(height) * 4);
        // Rows of width x 4 bytes already meet the default pack alignment of 4, so out has no
        // padding.
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
        if (glGetError() != GL_NO_ERROR)
            out.clear();
    }
    // Reached on success and failure alike, so the objects of each call are released while the
    // context stays for the next.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &color);
    glDeleteTextures(1, &tex);
    return out;
}
}
