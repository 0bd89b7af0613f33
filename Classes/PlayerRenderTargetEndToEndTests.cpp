/*
 * Runs the sample player in a child process and inspects it at three successive frames. The first
 * step compares the screen manager's size with the display's colour and depth surfaces, binds a
 * render texture and goes back to the display, then asks for half the resolution. The two later
 * steps expect that request to be in force one frame on and not to be applied a second time. Their
 * order matters: the requested size travels through two file statics, and a marker through the
 * shell's window rectangle. A step reports a problem as text and success as an empty string.
 */
#include "Classes/Kesto/RenderingSurface.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Runtime/iPhone/WindowRect.h"
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <string>

// The screen manager and the display's render surfaces as the player's real start-up (KestoMain
// on the sample data) leaves them, checked from the main run loop between frames in a child.

namespace
{
    // Written by the first step and read by the second; both run in the same child process, so
    // plain statics carry the values.
    int s_RequestedWidth = 0, s_RequestedHeight = 0;

    GLint BoundFramebuffer()
    {
        // Stays -1 if the query writes nothing, so a failed query is not mistaken for framebuffer
        // 0, which is a valid binding.
        GLint bound = -1;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        return bound;
    }

    std::string CheckTheDisplaySurfaces()
    {
        KestoRenderingSurface* main = GetMainRenderingSurface();
        if (main == nullptr)
            return "no main display surface";
        const RenderSurfaceES2* color = main->kestoColorBuffer;
        const RenderSurfaceES2* depth = main->kestoDepthBuffer;
        if (color == nullptr || depth == nullptr)
            return "the display's buffers are no device surfaces";
        const ScreenManager& screen = GetScreenManager();
        if (!color->isColor || depth->isColor)
            return "the display's colour and depth surfaces are mixed up";
        if (color->width != screen.GetWidth() || color->height != screen.GetHeight() || depth->width != screen.GetWidth()
            || depth->height != screen.GetHeight())
            return "the display's surfaces are " + std::to_string(color->width) + "x" + std::to_string(color->height)
                + ", the screen " + std::to_string(screen.GetWidth()) + "x" + std::to_string(screen.GetHeight());
        // The expected format follows the surface's own flag, so the check holds for a 32-bit
        // display (ARGB32) and for a 16-bit one (RGB565).
        if (depth->renderbuffer != main->depthRB || color->format != (main->use32bitColor ? kRTFormatARGB32 : kRTFormatRGB565))
            return "the display's surfaces do not describe its buffers";

        // Binding no render texture binds the display's framebuffer, also after a render texture.
        GfxDevice& device = GetGfxDevice();
        const TextureID id = device.CreateTextureID();
        RenderSurfaceHandle rtColor = device.CreateRenderColorSurface(id, 16, 16, 1, kTexDim2D, kRTFormatARGB32, 0);
        RenderSurfaceHandle rtDepth = device.CreateRenderDepthSurface(0, 16, 16, 1, kDepthFormat16, 0);
        if (rtColor == nullptr || rtDepth == nullptr)
            return "the player's device makes no render surfaces";
        RenderSurfaceHandle colors[1] = { rtColor };
        // The render texture is bound first so that the null bind below has a binding to change.
        // Without this step the display could simply still be bound, and the second check would
        // prove nothing.
        device.SetRenderTargets(1, colors, rtDepth, -1);
        const GLint intoTexture = BoundFramebuffer();
        colors[0] = nullptr;
        device.SetRenderTargets(1, colors, nullptr, -1);
        const GLint backBuffer = BoundFramebuffer();
        // Both bindings are already saved in locals and the display is bound again, so the
        // surfaces can go before the results are judged. Neither return below has to clean them
        // up.
        device.DestroyRenderSurface(rtColor);
        device.DestroyRenderSurface(rtDepth);
        if (intoTexture == GLint(GetDrawFramebuffer(*main)))
            return "the render texture was drawn into the display";
        if (backBuffer != GLint(GetDrawFramebuffer(*main)))
            return "binding no render texture bound framebuffer " + std::to_string(backBuffer);
        return "";
    }

    // The screen manager and the display's surfaces as the start-up left them; then a request
    // for half the resolution, which waits for the frame.
    std::string CheckAndRequestHalfTheResolution()
    {
        ScreenManager& screen = GetScreenManager();
        // The pointer comparison shows that both accessors give the same object, the cast that the
        // object really has the device type.
        if (&screen != GetScreenManagerIPhonePtr() || dynamic_cast<ScreenManagerIPhone*>(&screen) == nullptr)
            return "GetScreenManager does not answer with the device screen manager";
        // Has to come before the request, while the screen still has the size that the start-up
        // gave it.
        std::string display = CheckTheDisplaySurfaces();
        if (!display.empty())
            return display;
        // Integer division rounds down: a 640 x 960 screen would ask for 320 x 480, a width of 641
        // also for 320.
        s_RequestedWidth = screen.GetWidth() / 2;
        s_RequestedHeight = screen.GetHeight() / 2;
        screen.RequestResolution(s_RequestedWidth, s_RequestedHeight, true, -1);
        if (screen.GetWidth() == s_RequestedWidth)
            return "the request was applied at once";
        return "";
    }

    std::string CheckTheFrameAppliedTheRequest()
    {
        ScreenManager& screen = GetScreenManager();
        if (screen.GetWidth() != s_RequestedWidth || screen.GetHeight() != s_RequestedHeight)
            return "the frame did not apply the request";
        // -1 in both dimensions means that no request is waiting.
        if (screen.GetRequestedWidth() != -1 || screen.GetRequestedHeight() != -1)
            return "the request is still pending after it was applied";
        // A second application would move the window rectangle back to the request.
        ShellWindowRect moved;
        // A marker size for the next step to look for, unlike what the request would set.
        moved.width = 7.0f;
        moved.height = 9.0f;
        SetShellWindowRect(moved);
        return "";
    }

    std::string CheckTheRequestWasNotAppliedAgain()
    {
        // The marker is still there only if nothing rewrote the rectangle in the frame between. 7
        // is exact in a float, so the plain comparison is reliable.
        return GetShellWindowRect().width == 7.0f ? "" : "the request was applied twice";
    }

    // One step a frame: check and request, see it applied, see it not applied again.
    void RunAndCheckTheScreenAndDisplaySurfaces()
    {
        // The steps sit on neighbouring frames because each looks at what the single frame before
        // it did.
        RunCheckedSamplePlayer({ .name = "e2e-render-targets", .frames = 10,
            .steps = { { 2, &CheckAndRequestHalfTheResolution }, { 3, &CheckTheFrameAppliedTheRequest },
                { 4, &CheckTheRequestWasNotAppliedAgain } },
            .passLine = "e2e: render targets checked" });
    }
}

TEST(PlayerRenderTargetEndToEnd, TheScreenManagerAndTheDisplaySurfacesOfTheRealStartUp)
{
    // In this style GoogleTest starts the test binary afresh for the child, so the player does not
    // start up in a bare fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndCheckTheScreenAndDisplaySurfaces(), ::testing::ExitedWithCode(0), "e2e: render targets checked");
}
