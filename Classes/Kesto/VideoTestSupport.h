#pragma once

#include "Platform/GL/GLESContext.h"
#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

// Shared by the video and camera tests: an ES 2 context made current, captured console text,
// draining the main run loop and reading a texture back.
class VideoGLFixture
{
public:
    VideoGLFixture();
    ~VideoGLFixture();
    bool HasContext() const { return m_Context != nullptr; }
    static void DrainMainLoop();
    // RGBA bytes of a texture (width x height), through a framebuffer.
    static std::vector<unsigned char> ReadTexture(unsigned texture, int width, int height);
    static std::string& Console();

private:
    std::unique_ptr<PlatformGL::GLESContext> m_Context;
    void (*m_PreviousHook)(int, const char*, va_list) = nullptr;
};
