/*
 * One death test runs the sample player for six frames and hooks checks into three of them. Frame
 * 2 sets up a simulated camera and a texture playing from it, frame 3 delivers one more picture,
 * and frame 4 reads pixels and viewport back from the device. The steps share the texture pointer,
 * which the first one sets and the later ones use without a null check, so their order matters.
 * Each step reports its outcome as text, empty when it found no problem.
 */
#include "Classes/Kesto/CameraCapture.h"
#include "Classes/Kesto/DisplayManager.h"
#include "Classes/Kesto/RenderingSurface.h"
#include "Classes/Kesto/WebCamTexture.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Platform/Shell/CaptureDevice.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/TextureIDMap.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include <GLES2/gl2.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>

// Through the real player entry: a camera texture, whose simulated frames are copied into its
// frame buffer on the camera queue and uploaded by the player's video-texture step; the back
// buffer's viewport after a render texture; and the display's scaled blit onto the screen.

namespace
{
    // Set by StartACameraTexture and used by the steps after it, all inside the child process of
    // the death test.
    Kesto::WebCamTexture* s_Texture = nullptr;
    const int kWidth = 4, kHeight = 2;

    // Top row red, bottom row blue (BGRA bytes).
    std::shared_ptr<Platform::MediaFrame> RedOverBlue()
    {
        std::shared_ptr<Platform::MediaFrame> frame = Platform::MediaFrame::MakeBGRA(kWidth, kHeight, Platform::CMTimeZero(), 0, 0, 255, 255);
        for (int x = 0; x < kWidth; ++x)
        {
            // The second row starts at bytesPerRow, not at kWidth * 4 = 16, so padded rows work
            // too. Only blue and red are swapped; green and alpha keep the values of the fill.
            unsigned char* p = &frame->pixels[(size_t)frame->bytesPerRow + x * 4];
            p[0] = 255;
            p[2] = 0;
        }
        return frame;
    }

    // Runs twice: at the end of StartACameraTexture and as the step of frame 3. The frame is
    // copied on the camera queue, hence the flush before the step returns. The pixels are not
    // looked at here but in frame 4.
    std::string DeliverAFrame()
    {
        Platform::CaptureSession* session = s_Texture->GetController()->captureSession();
        session->DeliverFrame(RedOverBlue());
        session->Flush();
        return "";
    }

    // RGBA bytes of the device's texture under the ID, through a framebuffer of its own.
    std::vector<unsigned char> ReadDeviceTexture(TextureID id)
    {
        // The zeros are also the answer for an unknown ID or an incomplete framebuffer. Both
        // expected colours have alpha 255, so such a result fails at texel (0, 0) instead of
        // passing by accident.
        std::vector<unsigned char> pixels(kWidth * kHeight * 4, 0);
        uintptr_t name = 0;
        if (!GetTextureIDMap().find(id, name))
            return pixels;
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint framebuffer = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GLuint(name), 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // The earlier binding comes back before the delete: deleting a framebuffer that is still
        // bound would leave framebuffer 0 bound instead.
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        glDeleteFramebuffers(1, &framebuffer);
        return pixels;
    }

    std::string CheckTheFrameReachedTheDevice()
    {
        if (!s_Texture->DidUpdateThisFrame())
            return "the video-texture step showed no new frame";
        const std::vector<unsigned char> pixels = ReadDeviceTexture(s_Texture->GetTextureID());
        // The copy flips the rows: the texture's bottom row is the frame's last (blue) one.
        const unsigned char bottom[4] = { 0, 0, 255, 255 }, top[4] = { 255, 0, 0, 255 };
        // glReadPixels returns the bottom row first, so y = 0 is compared with blue. Texel (1, 1)
        // starts at byte (1 * 4 + 1) * 4 = 20. The first differing channel ends the check, with
        // its whole texel in the message.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 4; ++c)
                    if (pixels[(y * kWidth + x) * 4 + c] != (y == 0 ? bottom : top)[c])
                    {
                        char text[100];
                        snprintf(text, sizeof(text), "texel (%d, %d) is %d %d %d %d", x, y, pixels[(y * kWidth + x) * 4],
                            pixels[(y * kWidth + x) * 4 + 1], pixels[(y * kWidth + x) * 4 + 2], pixels[(y * kWidth + x) * 4 + 3]);
                        return text;
                    }
        return "";
    }

    std::string CheckTheStepsAreInstalled()
    {
        const bool ok = GetPlayerHooks().updateVideoTextures == &BaseVideoTexture::UpdateVideoTextures &&
            GetPlayerHooks().stopAllVideoTextures == &BaseVideoTexture::StopVideoTextures &&
            GetLevelLoadingHooks().pauseAllVideoTextures == &BaseVideoTexture::PauseVideoTextures;
        return ok ? "" : "the video-texture steps are not the engine's";
    }

    // Back from a render texture, the back buffer's viewport is the render manager's window.
    std::string CheckTheBackBufferViewportFollowsTheWindow()
    {
        RenderManager& manager = GetRenderManager();
        const Rectf saved = manager.GetWindowRect();
        // Half the window differs from the size in use before, so a viewport that was merely left
        // alone does not match: a window 640 wide must give 320.
        const Rectf half(saved.x, saved.y, saved.width * 0.5f, saved.height * 0.5f);
        RenderTexture* target = static_cast<RenderTexture*>(
            Object::CreateByClassID(RenderTexture::GetClassIDStatic(), 0, kMemTexture, kRegisterNow));
        if (target == nullptr)
            return "no render texture could be made";
        target->SetWidth(16);
        target->SetHeight(16);
        manager.SetWindowRect(half);
        // The viewport is read after a switch to the target and back, because that return to the
        // back buffer is what is being checked.
        RenderTexture::SetActive(target);
        RenderTexture::SetActive(nullptr);
        int viewport[4] = {};
        GetGfxDevice().GetViewport(viewport);
        manager.SetWindowRect(saved);
        // A second round trip with the saved window puts the back buffer's viewport back for the
        // blit check and the remaining frames. It also leaves the target inactive before it is
        // destroyed.
        RenderTexture::SetActive(target);
        RenderTexture::SetActive(nullptr);
        DestroySingleObject(target);
        const IntViewport expected = RectfToViewport(half);
        // Only the size is compared, not the position. An expected width of 0 counts as a failure,
        // since an empty window would prove nothing.
        if (viewport[2] != int(expected.width) || viewport[3] != int(expected.height) || expected.width == 0)
        {
            char text[100];
            snprintf(text, sizeof(text), "the back buffer's viewport is %d x %d, the window %u x %u", viewport[2], viewport[3],
                expected.width, expected.height);
            return text;
        }
        return "";
    }

    // A lower-resolution image onto the screen: a 2 x 1 texture, red then blue, stretched over the
    // whole system framebuffer by the blit material.
    std::string CheckTheScaledBlitCoversTheScreen()
    {
        KestoRenderingSurface* surface = GetMainRenderingSurface();
        if (surface == nullptr || surface->systemW < 4)
            return "no main rendering surface of four pixels' width or more";
        const unsigned char texels[8] = { 255, 0, 0, 255, 0, 0, 255, 255 };
        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        // The texture has a single level, and the default minifying filter needs mipmaps, without
        // which it would sample as black. Nearest filtering also keeps the two colours unmixed, so
        // exact values can be compared.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        // The texture was made with direct GL calls, behind the device's back, so its state is
        // invalidated before the blit and again after the clean-up below.
        GetGfxDevice().InvalidateState();
        glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB);
        BlitToScreen(texture, 2, 1, int(surface->systemW), int(surface->systemH));
        unsigned char left[4] = {}, right[4] = {};
        // Bound again so that the reads come from the screen whatever the blit left bound.
        glBindFramebuffer(GL_FRAMEBUFFER, surface->systemFB);
        // One pixel from the middle of each half: a width of 640 gives x = 160 and 480. At the
        // minimum width of 4 they are 1 and 3, still on either side of the seam.
        glReadPixels(int(surface->systemW / 4), int(surface->systemH / 2), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, left);
        glReadPixels(int(surface->systemW * 3 / 4), int(surface->systemH / 2), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, right);
        glDeleteTextures(1, &texture);
        GetGfxDevice().InvalidateState();
        if (left[0] != 255 || left[2] != 0 || right[0] != 0 || right[2] != 255)
        {
            char text[100];
            snprintf(text, sizeof(text), "the blit shows %d %d %d left and %d %d %d right", left[0], left[1], left[2], right[0],
                right[1], right[2]);
            return text;
        }
        return "";
    }

    // A script would do this: a camera texture of the back camera, playing.
    std::string StartACameraTexture()
    {
        // The simulated device is in place before the texture is created, and SetDevice uses the
        // same name as its entry in the list.
        Platform::SetCaptureAvailable(true);
        Platform::CaptureDevices() = { { "Back Camera", Platform::kCaptureDevicePositionBack, { 192, 480, 640 } } };
        s_Texture = Kesto::WebCamTexture::Create();
        s_Texture->AwakeAfterLoad(4);
        s_Texture->SetDevice("Back Camera");
        s_Texture->Play();
        // The first frame sizes the frame buffer in the next video-texture step.
        return DeliverAFrame();
    }

    std::string CheckTheFrameTheViewportAndTheBlit()
    {
        // The first problem ends the chain, so a wrong hook is reported as such and not as a frame
        // that never arrived.
        std::string problem = CheckTheStepsAreInstalled();
        if (problem.empty())
            problem = CheckTheFrameReachedTheDevice();
        if (problem.empty())
            problem = CheckTheBackBufferViewportFollowsTheWindow();
        if (problem.empty())
            problem = CheckTheScaledBlitCoversTheScreen();
        return problem;
    }

    void RunWithACameraTexture()
    {
        RunCheckedSamplePlayer({ .name = "e2e-video-texture", .frames = 6,
            .steps = { { 2, &StartACameraTexture }, { 3, &DeliverAFrame }, { 4, &CheckTheFrameTheViewportAndTheBlit } },
            .passLine = "e2e: the camera frame reached the device texture" });
    }
}

TEST(PlayerVideoTextureAndBlitEndToEnd, ACameraFrameReachesTheDeviceAndTheScreenBlitTakesTheWindow)
{
    // The threadsafe style starts the test program afresh for the child instead of only forking,
    // which suits a player with threads. The test needs both exit code 0 and the pass line on
    // stderr.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunWithACameraTexture(), ::testing::ExitedWithCode(0), "e2e: the camera frame reached the device texture");
}
