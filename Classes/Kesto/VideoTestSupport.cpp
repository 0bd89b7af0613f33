/*
 * Gives GL video tests a controlled setting: an ES 2 context, a manual clock, captured console
 * output and default cache results. The constructor sets these up, and the destructor runs pending
 * work before taking them down.
 */
#include "Classes/Kesto/VideoTestSupport.h"
#include "Classes/Kesto/CVTextureCache.h"
#include "Platform/Shell/MediaFoundation.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/Utilities/LogAssert.h"
#include <GLES2/gl2.h>
#include <cstdarg>
#include <cstdio>

namespace
{
    void CaptureConsole(int, const char* format, va_list args)
    {
        char line[1024];
        // Text beyond 1023 characters is cut off.
        vsnprintf(line, sizeof(line), format, args);
        VideoGLFixture::Console() += line;
    }
}

std::string& VideoGLFixture::Console()
{
    static std::string s_Text;
    return s_Text;
}

VideoGLFixture::VideoGLFixture()
{
    Console().clear();
    m_PreviousHook = GetConsoleOutputHook();
    SetConsoleOutputHook(CaptureConsole);
    Platform::SetClockKind(Platform::ClockKind::kManual);
    m_Context.reset(PlatformGL::GLESContext::Create(PlatformGL::kGLESAPI2));
    if (m_Context)
        m_Context->MakeCurrent();
    // Tests begin on the cache path with successful statuses, whatever an earlier test had set.
    SetVideoToTextureOverride(1);
    SetCVTextureCacheCreateStatus(0);
    SetCVTextureFromImageStatus(0);
}

VideoGLFixture::~VideoGLFixture()
{
    // Queued work runs while the context, the registered media and the console hook are still in
    // place.
    DrainMainLoop();
    SetVideoToTextureOverride(-1);
    Platform::MediaLibrary::Shared().Clear();
    SetConsoleOutputHook(m_PreviousHook);
    if (m_Context)
    {
        // GL keeps errors until they are read, so leftovers are emptied here.
        while (glGetError() != GL_NO_ERROR) {}
        PlatformGL::GLESContext::ClearCurrent();
    }
}

void VideoGLFixture::DrainMainLoop()
{
    // Work done in one pass may queue more for the next; a zero timeout keeps each pass from
    // waiting.
    for (int i = 0; i < 4; ++i)
        Platform::RunLoop::Main().RunInMode(Platform::kRunLoopDefaultMode, 0.0, false);
}

std::vector<unsigned char> VideoGLFixture::ReadTexture(unsigned texture, int width, int height)
{
    std::vector<unsigned char> pixels((size_t)width * height * 4, 0);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // An incomplete framebuffer leaves the result all zero.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    return pixels;
}
