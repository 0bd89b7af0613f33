/*
 * Looks at one child run from three sides: a step inside the running player, the log at exit and
 * the screenshot. CheckTheSecondScreen compares the camera's targets with the surface's buffers,
 * reads pixels through GL, then passes a bad handle to the registered functions and compares the
 * state again. The checks answer an empty string when all holds, otherwise the text of the first
 * problem they meet.
 */
#include "Classes/Kesto/DisplayManager.h"
#include "Classes/Kesto/GlesHelpers.h"
#include "Classes/Kesto/RenderingSurface.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/ExportGenerated/Rendering/ScriptingRenderBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mono/MonoInternalCalls.h"
#include "Runtime/Scripting/ScriptingObjectWrapper.h"
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>

// The device script's camera on the sample's two-screen phone, in the real player: given the
// second screen's buffers through SetTargetBuffers it draws into that screen and not the main
// one, SetRenderTarget on the same buffers reads its pixel back, and made-up handles change
// nothing.
namespace
{
    // The device script's camera clears to (0.8, 0.6, 0.2) and draws nothing else.
    const int kSecondScreenClear[3] = { 204, 153, 51 };
    // The sample's main camera clears to (0.2, 0.6, 0.4).
    const int kMainBackground[3] = { 51, 153, 102 };

    std::string SourceDir()
    {
        const char* source = getenv("KESTO_SOURCE_DIR");
        return source ? source : ".";
    }

    // Looks through the registered internal calls for an exact name. The lambda captures nothing,
    // so the name goes in and the result comes out through userData. An unknown name gives null,
    // which the caller has to test before calling; of two entries with one name the later wins.
    const void* RegisteredFunction(const char* name)
    {
        struct Search { const char* name; const void* found; } search { name, nullptr };
        ForEachRegisteredInternalCall([](const RegisteredInternalCall& call, void* userData) {
            Search& s = *static_cast<Search*>(userData);
            if (strcmp(call.name, s.name) == 0)
                s.found = call.function;
        }, &search);
        return search.found;
    }

    // The pixel at (x, y) of the display's framebuffer, read in its own context.
    std::string ReadDisplayPixel(KestoRenderingSurface& surface, int x, int y, uint8_t rgba[4])
    {
        // The framebuffer binding belongs to the GL context, so the switch has to come before the
        // binding is queried and changed.
        GLContextSwitchGuard guard(surface.context);
        GLint bound = 0;
        // The current binding is saved here and put back after the read, so the renderer finds its
        // own framebuffer still bound.
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        glBindFramebuffer(GL_FRAMEBUFFER, GetDrawFramebuffer(surface));
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
        return glGetError() == GL_NO_ERROR ? "" : "the second screen's pixels could not be read";
    }

    std::string CheckTheSecondScreen()
    {
        DisplayManager* manager = DisplayManager::InstancePtr();
        DisplayConnection* second = manager != nullptr ? manager->DisplayAt(1) : nullptr;
        if (second == nullptr)
            return "the sample device has no second screen";
        KestoRenderingSurface& surface = second->GetSurface();
        Camera* camera = FindLoadedObject<Camera>("Sample Display Camera");
        if (camera == nullptr)
            return "the device script made no display camera";
        if (camera->GetTargetColorBuffer() != surface.kestoColorBuffer || camera->GetTargetDepthBuffer() != surface.kestoDepthBuffer)
            return "the display camera does not target the second screen's buffers";
        // Pixel indices end at size - 1: for a 512 x 384 target the points are (0, 0), (511, 383)
        // and (256, 192), so a draw that covers only part of the screen is likely to show.
        const int corners[][2] = { { 0, 0 }, { int(surface.targetW) - 1, int(surface.targetH) - 1 }, { int(surface.targetW) / 2, int(surface.targetH) / 2 } };
        for (const auto& corner : corners)
        {
            uint8_t rgba[4] = {};
            std::string problem = ReadDisplayPixel(surface, corner[0], corner[1], rgba);
            if (!problem.empty())
                return problem;
            // One step of rounding is allowed per channel, so red passes from 203 to 205; alpha is
            // not compared.
            for (int c = 0; c < 3; ++c)
                if (std::abs(int(rgba[c]) - kSecondScreenClear[c]) > 1)
                    return "the second screen at (" + std::to_string(corner[0]) + ", " + std::to_string(corner[1]) + ") is ("
                        + std::to_string(rgba[0]) + ", " + std::to_string(rgba[1]) + ", " + std::to_string(rgba[2])
                        + "), not the display camera's clear colour";
        }

        // Made-up handles through the registered calls: logged, nothing changes.
        typedef void (*SetTargetBuffersImpl)(MonoObject*, const ScriptingRenderBuffer*, const ScriptingRenderBuffer*);
        typedef void (*SetRenderTargetBuffers)(const ScriptingRenderBuffer*, const ScriptingRenderBuffer*);
        // The registry holds untyped pointers, so nothing checks these casts: the typedefs must
        // follow the registered signatures. The camera call takes its script object first, the
        // graphics call has none.
        auto setTargets = reinterpret_cast<SetTargetBuffersImpl>(RegisteredFunction("KestoEngine.Camera::SetTargetBuffersImpl"));
        auto setRenderTarget = reinterpret_cast<SetRenderTargetBuffers>(RegisteredFunction("KestoEngine.Graphics::Internal_SetRTBuffer"));
        if (setTargets == nullptr || setRenderTarget == nullptr)
            return "the render-buffer calls are not registered";
        // Only the colour handle is made up; the depth handle is the surface's own, so a refusal
        // comes down to the colour one.
        const ScriptingRenderBuffer madeUp = { 0, reinterpret_cast<void*>(uintptr_t(0x5eed)) };
        const ScriptingRenderBuffer depth = { 0, surface.kestoDepthBuffer };
        RenderSurfaceHandle activeBefore = GetGfxDevice().GetActiveRenderColorSurface(0);
        LogCapture log;
        setTargets(ScriptingObjectOfObject(camera), &madeUp, &depth);
        setRenderTarget(&madeUp, &depth);
        // One message is due from each of the two calls; a count of 1 would mean that one of them
        // took the handle without complaint.
        if (log.Count("The color RenderBuffer is not a surface of a render texture or a display.") != 2)
            return "the made-up handles were not refused twice";
        if (camera->GetTargetColorBuffer() != surface.kestoColorBuffer)
            return "a made-up handle changed the camera's target";
        if (GetGfxDevice().GetActiveRenderColorSurface(0) != activeBefore)
            return "a made-up handle changed the render target";
        return "";
    }

    std::string CheckTheLog()
    {
        const std::string log = ReadTextFile(SamplePlayerLogPath("e2e-display-buffers"));
        if (log.find("device display camera pixel size: 512x384") == std::string::npos)
            return "the display camera is not the second screen's size";
        // The same clear colour as kSecondScreenClear, as the script prints it: 204 / 255 = 0.800.
        // A change to the script's colour has to be made in both places.
        if (log.find("device second screen read back: RGBA(0.800, 0.600, 0.200, 1.000)") == std::string::npos)
            return "SetRenderTarget on the second screen's buffers did not read its colour back";
        return "";
    }
}

TEST(PlayerEndToEnd, ASecondScreensBuffersTakeTheDisplayCamerasDrawsAndNotTheMainScreen)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SamplePlayerCheck check;
    check.name = "e2e-display-buffers";
    check.frames = 6;
    check.extraArgs = { "-devicesettings", SourceDir() + "/tools/sample-data/SampleDevice.plist" };
    check.steps = { { 2, &CheckTheSecondScreen } };
    check.atExit = &CheckTheLog;
    // Green is 153 in both clear colours, so red and blue tell the screens apart: 51 and 102 here,
    // against 204 and 51 had the display camera drawn into the main screen.
    check.checkScreenshot = [](const RGBFile& shot) {
        std::string problem = CheckScreenshotPixel(shot, 0, 0, kMainBackground, "the main screen's corner");
        if (problem.empty())
            problem = CheckScreenshotPixel(shot, int(shot.width) - 1, int(shot.height) - 1, kMainBackground, "the main screen's far corner");
        return problem;
    };
    // EXPECT_EXIT below searches stderr for this same text, so the two strings have to change
    // together.
    check.passLine = "e2e: the second screen's buffers hold";
    EXPECT_EXIT(RunCheckedSamplePlayer(check), ::testing::ExitedWithCode(0), "e2e: the second screen's buffers hold");
}
