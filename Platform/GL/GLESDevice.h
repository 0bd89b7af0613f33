#pragma once

#include <string>
#include <vector>

namespace PlatformGL
{
    class GLESContext;

    // What the device reports of the driver (from glGetString and the limits).
    struct GLESCaps
    {
        std::string renderer;
        std::string vendor;
        std::string version;
        std::string driver;          // version text as the driver gives it
        int npotTextures = 0;        // 0 none, 1 restricted, 2 full
        bool npotRenderTargets = false;
        int maxTextureSize = 0;
        int maxSamples = 0;          // 0 when the API has no multisampled framebuffers
    };

    enum GLESClearFlags
    {
        kGLESClearColor = 1,
        kGLESClearDepth = 2,
        kGLESClearStencil = 4,
    };

    // A minimal OpenGL ES device over one context: a framebuffer of colour (RGBA8) and packed
    // depth-stencil renderbuffers, clear, finish, read-back, and a present hook the shell installs.
    class GLESDevice
    {
    public:
        typedef void (*PresentHook)(GLESDevice& device, void* userData);

        explicit GLESDevice(GLESContext& context);
        ~GLESDevice();
        GLESDevice(const GLESDevice&) = delete;
        GLESDevice& operator=(const GLESDevice&) = delete;

        int GetAPI() const;
        const GLESCaps& GetCaps() const { return m_Caps; }

        // (Re)creates the framebuffer at the size; false (logged) when it is incomplete.
        bool CreateFramebuffer(int width, int height);
        unsigned GetFramebuffer() const { return m_Framebuffer; }
        int GetWidth() const { return m_Width; }
        int GetHeight() const { return m_Height; }
        void BindFramebuffer();
        void SetViewport(int x, int y, int width, int height);

        void Clear(unsigned flags, const float color[4], float depth, int stencil);
        // Calls the present hook, if any.
        void PresentFrame();
        void SetPresentHook(PresentHook hook, void* userData);
        // Waits until the GPU is done.
        void FinishRendering();
        void BeginFrameStats() { ++m_FrameStatsStarted; }
        int GetFrameStatsStarted() const { return m_FrameStatsStarted; }
        unsigned long long GetPresentCount() const { return m_PresentCount; }

        // RGBA8 pixels of the framebuffer, top row first, alpha forced to 255.
        bool ReadPixels(std::vector<unsigned char>& out);

    private:
        void DestroyFramebuffer();
        void ReadCaps();

        GLESContext& m_Context;
        GLESCaps m_Caps;
        unsigned m_Framebuffer = 0;
        unsigned m_ColorBuffer = 0;
        unsigned m_DepthBuffer = 0;
        int m_Width = 0;
        int m_Height = 0;
        PresentHook m_PresentHook = nullptr;
        void* m_PresentUserData = nullptr;
        int m_FrameStatsStarted = 0;
        unsigned long long m_PresentCount = 0;
    };
}
