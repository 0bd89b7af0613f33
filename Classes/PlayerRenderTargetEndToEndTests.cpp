#include "Classes/KestoAppController.h"
#include "Classes/ProcessEntry.h"
#include "Classes/Kesto/RenderingSurface.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformLog.h"
#include "Platform/Shell/RunLoop.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/iPhone/ScreenManagerIPhone.h"
#include "Runtime/iPhone/WindowRect.h"
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

// The screen manager and the display's render surfaces as the player's real start-up (KestoMain
// on the sample data) leaves them, checked from the main run loop between frames in a child.

namespace
{
    std::function<std::string(unsigned long long tick)> s_Check;
    std::string s_Problem = "the check never ran";
    bool s_Done = false;
    unsigned long long s_LastTick = 0;

    void ExitWithTheResult(int code)
    {
        fflush(stdout);
        if (code == 0 && !s_Done)
            s_Problem = "the player ended before the check finished: " + s_Problem;
        if (code == 0 && s_Problem.empty())
            fprintf(stderr, "e2e: render targets checked\n");
        else
            fprintf(stderr, "e2e failed (%d): %s\n", code, s_Problem.c_str());
        fflush(stderr);
        _exit(code == 0 && s_Problem.empty() ? 0 : 1);
    }

    // Never returns. The check answers "" to go on, "done" when finished, anything else fails.
    void RunPlayerChecking(int frames)
    {
        dup2(2, 1);
        Platform::SetExitHandler(ExitWithTheResult);
        Platform::RunLoop::Main().AddTimer(0.0, 0.004, Platform::kRunLoopTrackingMode, [] {
            Platform::DisplayLink* link = GetShellDisplayLink();
            if (s_Done || link == nullptr || link->GetFireCount() == s_LastTick)
                return;
            s_LastTick = link->GetFireCount();
            std::string answer = s_Check(s_LastTick);
            if (answer == "done")
            {
                s_Done = true;
                s_Problem.clear();
            }
            else if (!answer.empty())
            {
                s_Done = true;
                s_Problem = answer;
            }
        });
        const char* build = getenv("KESTO_BUILD_DIR");
        std::string data = std::string(build ? build : ".") + "/SampleData/Data";
        std::string log = ::testing::TempDir() + "e2e-render-targets.log";
        std::string count = std::to_string(frames);
        std::vector<std::string> args = { "KestoPlayer", "-batchmode", "-datafolder", data, "-logfile", log,
            "-quitafterframes", count };
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        KestoMain(int(args.size()), argv.data());
        _exit(7);
    }

    GLint BoundFramebuffer()
    {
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
        device.SetRenderTargets(1, colors, rtDepth, -1);
        const GLint intoTexture = BoundFramebuffer();
        colors[0] = nullptr;
        device.SetRenderTargets(1, colors, nullptr, -1);
        const GLint backBuffer = BoundFramebuffer();
        device.DestroyRenderSurface(rtColor);
        device.DestroyRenderSurface(rtDepth);
        if (intoTexture == GLint(GetDrawFramebuffer(*main)))
            return "the render texture was drawn into the display";
        if (backBuffer != GLint(GetDrawFramebuffer(*main)))
            return "binding no render texture bound framebuffer " + std::to_string(backBuffer);
        return "";
    }

    void RunAndCheckTheScreenAndDisplaySurfaces()
    {
        static int s_RequestedWidth = 0, s_RequestedHeight = 0;
        static int s_Stage = 0;
        // One stage per frame from the second tick on: check and request, see it applied, see it
        // not applied again.
        s_Check = [](unsigned long long tick) -> std::string {
            ScreenManager& screen = GetScreenManager();
            if (tick < 2)
                return "";
            const int stage = s_Stage++;
            if (stage == 0)
            {
                if (&screen != GetScreenManagerIPhonePtr() || dynamic_cast<ScreenManagerIPhone*>(&screen) == nullptr)
                    return "GetScreenManager does not answer with the device screen manager";
                std::string display = CheckTheDisplaySurfaces();
                if (!display.empty())
                    return display;
                s_RequestedWidth = screen.GetWidth() / 2;
                s_RequestedHeight = screen.GetHeight() / 2;
                screen.RequestResolution(s_RequestedWidth, s_RequestedHeight, true, -1);
                if (screen.GetWidth() == s_RequestedWidth)
                    return "the request was applied at once";
                return "";
            }
            if (stage == 1)
            {
                if (screen.GetWidth() != s_RequestedWidth || screen.GetHeight() != s_RequestedHeight)
                    return "the frame did not apply the request";
                if (screen.GetRequestedWidth() != -1 || screen.GetRequestedHeight() != -1)
                    return "the request is still pending after it was applied";
                // A second application would move the window rectangle back to the request.
                ShellWindowRect moved;
                moved.width = 7.0f;
                moved.height = 9.0f;
                SetShellWindowRect(moved);
                return "";
            }
            return GetShellWindowRect().width == 7.0f ? "done" : "the request was applied twice";
        };
        RunPlayerChecking(10);
    }
}

TEST(PlayerRenderTargetEndToEnd, TheScreenManagerAndTheDisplaySurfacesOfTheRealStartUp)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunAndCheckTheScreenAndDisplaySurfaces(), ::testing::ExitedWithCode(0), "e2e: render targets checked");
}
