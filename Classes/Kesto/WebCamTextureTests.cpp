/*
 * Exercises the camera texture natively, from choosing a preset to the pixels that reach GL. The
 * fixture sets up two simulated cameras, a GL context and a real graphics device, and records log
 * entries so that tests can compare exact messages. Frames go through Deliver, which brings them
 * as far as the main thread; a test then calls Update to show them. Several tests rely on two
 * rounds, because the first frame sets the capture up and the second fills it.
 */
#include "Classes/Kesto/CameraCapture.h"
#include "Classes/Kesto/ShellGfxServices.h"
#include "Classes/Kesto/VideoTestSupport.h"
#include "Classes/Kesto/WebCamTexture.h"
#include "Platform/GL/GLExtensions.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles20/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/opengles20/RenderSurfaceGLES20.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <gtest/gtest.h>
#include <cstring>
#include <thread>

using namespace Platform;

namespace
{
    // Shared by the tests and filled through the log hook; SetUp empties it so that the counts
    // start from zero.
    std::vector<std::pair<std::string, LogType>> s_Log;
    void RecordLog(const char* message, const char*, LogType type) { s_Log.push_back(std::make_pair(std::string(message), type)); }

    // Stands in for the device's orientation. It outlives a single test, so a test that changes it
    // has to put it back to 1.
    int s_Orientation = 1;
    int Orientation() { return s_Orientation; }

    // A frame whose rows are red (top) and blue (bottom), in BGRA.
    std::shared_ptr<MediaFrame> TwoRowFrame(int width)
    {
        std::shared_ptr<MediaFrame> frame = MediaFrame::MakeBGRA(width, 2, CMTimeZero(), 0, 0, 255, 255);
        for (int x = 0; x < width; ++x)
        {
            // Second row of the frame, found through bytesPerRow. Its fill is overwritten from red
            // to blue, with alpha left as it was.
            unsigned char* p = &frame->pixels[(size_t)frame->bytesPerRow + x * 4];
            p[0] = 255; p[1] = 0; p[2] = 0;
        }
        return frame;
    }

    class WebCamTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Nothing below can work without a context, so a failure ends SetUp here; TearDown
            // still runs and therefore tests its pointers.
            ASSERT_TRUE(gl.HasContext());
            s_Log.clear();
            SetLogEntryHook(RecordLog, false);
            SetCaptureAvailable(true);
            CaptureDevices() = {
                { "Back Camera", kCaptureDevicePositionBack, { 192, 480, 640, 1280 } },
                { "Front Camera", kCaptureDevicePositionFront, { 192, 480, 640 } },
            };
            SetWebCamOrientationSource(Orientation);
            // The textures upload through a real device on this context.
            ResetGraphicsCaps();
            ResetDefaultFramebufferGLES20();
            // Swallows whatever creating the device prints, to keep it out of the test output.
            testing::internal::CaptureStdout();
            device = CreateGfxDeviceGLES20();
            testing::internal::GetCapturedStdout();
            ASSERT_NE(nullptr, device);
            SetGfxDevice(device);
            // Created last, once the device it uploads through is current.
            texture = Kesto::WebCamTexture::Create();
            ASSERT_NE(nullptr, texture);
        }
        void TearDown() override
        {
            // The texture goes first, while the graphics device is still there to release its GL
            // texture. The device is then unset before it is deleted, so the global never points
            // at freed memory.
            if (texture != nullptr)
                DestroySingleObject(texture);
            SetLogEntryHook(nullptr, false);
            CaptureDevices().clear();
            SetWebCamOrientationSource(nullptr);
            SetGfxDevice(nullptr);
            if (device != nullptr)
                KESTO_DELETE(device, kMemGfxDevice);
            ResetDefaultFramebufferGLES20();
            ResetGraphicsCaps();
            ResetGLExtensionCache();
        }
        unsigned MappedName()
        {
            // Stays 0 when the ID has no mapping, which the tests read as "no GL texture".
            unsigned name = 0;
            FindTextureIDMapping(texture->GetTextureID(), name);
            return name;
        }
        void Deliver(const SampleBuffer& frame)
        {
            texture->GetController()->captureSession()->DeliverFrame(frame);
            // Waits for the capture queue, so the main-loop work it posts exists before it is
            // drained. Update is left to the test, which can then look at the state on either side
            // of it.
            texture->GetController()->captureSession()->Flush();
            VideoGLFixture::DrainMainLoop();
        }
        // A member, so it is built before SetUp and destroyed after TearDown: the context outlasts
        // the device and the texture.
        VideoGLFixture gl;
        GfxDevice* device = nullptr;
        Kesto::WebCamTexture* texture = nullptr;
    };

    int AcceptUpTo640(const void*, int width) { return width <= 640; }
}

TEST_F(WebCamTest, PresetsFollowTheNearestAcceptedWidth)
{
    bool (*all)(const void*, int) = [](const void*, int) { return true; };
    bool (*upTo640)(const void*, int) = [](const void* c, int w) { return AcceptUpTo640(c, w) != 0; };
    bool (*none)(const void*, int) = [](const void*, int) { return false; };
    // The expected indices fit the widths 192, 480, 640 and 1280 counted from 0. 500 is nearest to
    // 480, hence 1; 1000 is 280 from 1280 but 360 from 640, hence 3. If widths above 640 are
    // refused, the same request falls to 2, and if all are refused the result is -1.
    EXPECT_EQ(1, ChooseCameraPreset(500, all, nullptr));
    EXPECT_EQ(3, ChooseCameraPreset(1000, all, nullptr));
    EXPECT_EQ(2, ChooseCameraPreset(1000, upTo640, nullptr));
    EXPECT_EQ(0, ChooseCameraPreset(0, all, nullptr));
    EXPECT_EQ(-1, ChooseCameraPreset(640, none, nullptr));

    texture->SetDevice("Front Camera");
    texture->SetRequestedWidth(1000);
    texture->Play();
    ASSERT_NE(nullptr, texture->GetController());
    // 1280 would be nearer to 1000, but the front camera does not offer it.
    EXPECT_EQ(640, texture->GetController()->captureSession()->GetSessionPreset());
}

TEST_F(WebCamTest, DevicesAreListedWithUniqueNamesAndLookUpsReportTheirErrors)
{
    // With the fixture's two cameras this makes three of the same name. The first keeps it plain
    // and the later ones get 1 and 2 appended, so each can be found by name.
    CaptureDevices().push_back({ "Back Camera", kCaptureDevicePositionBack, {} });
    CaptureDevices().push_back({ "Back Camera", kCaptureDevicePositionBack, {} });
    std::vector<WebCamDevice> devices;
    GetWebCamDevices(devices);
    ASSERT_EQ(4u, devices.size());
    EXPECT_EQ("Back Camera 1", devices[2].name);
    EXPECT_EQ("Back Camera 2", devices[3].name);
    EXPECT_EQ(1, devices[1].isFrontFacing);
    EXPECT_EQ(2, FindWebCamDeviceIndex("Back Camera 1"));
    EXPECT_EQ(0, FindWebCamDeviceIndex(""));

    // Three failures follow, each with its own message: an unknown name, an empty list, and
    // capture being unavailable. The list is emptied before capture is switched off so that the
    // second case is seen separately.
    EXPECT_EQ(-1, FindWebCamDeviceIndex("Side Camera"));
    CaptureDevices().clear();
    EXPECT_EQ(-1, FindWebCamDeviceIndex(""));
    SetCaptureAvailable(false);
    GetWebCamDevices(devices);
    // The vector still held four entries from the first call, so this also shows that it is
    // cleared on failure.
    EXPECT_TRUE(devices.empty());
    ASSERT_EQ(3u, s_Log.size());
    EXPECT_EQ("Cannot find webcam device Side Camera.", s_Log[0].first);
    EXPECT_EQ("No available webcams are found. Either there is no webcam connected, or they are all in use by other applications (like Skype).", s_Log[1].first);
    EXPECT_EQ("Video Capture is not available on this device. Make sure you are running iOS 4.0 or newer", s_Log[2].first);
    EXPECT_EQ(kLogTypeError, s_Log[2].second);

    texture->SetDevice("Side Camera");
    texture->Play();
    EXPECT_TRUE(texture->IsPlaying()) << "playing even without a camera";
    EXPECT_FALSE(texture->IsCaptureCreated());
    // Must cope with a playing texture that has no capture behind it.
    texture->Update();
}

TEST_F(WebCamTest, RotationFollowsOrientationAndFacing)
{
    struct Case { int orientation; int back; int front; };
    // Each row gives an orientation and the angle expected from the back and front cameras. The
    // two differ only for 3 and 4, where 0 and 180 change places.
    const Case cases[] = { { 1, 90, 90 }, { 2, 270, 270 }, { 3, 0, 180 }, { 4, 180, 0 }, { 5, 0, 0 } };
    for (const char* name : { "Back Camera", "Front Camera" })
    {
        Kesto::WebCamTexture* camera = Kesto::WebCamTexture::Create();
        camera->SetDevice(name);
        camera->Play();
        const bool front = std::string(name) == "Front Camera";
        for (const Case& c : cases)
        {
            s_Orientation = c.orientation;
            EXPECT_EQ(front ? c.front : c.back, camera->GetVideoRotationAngle()) << name << " " << c.orientation;
        }
        EXPECT_EQ(37, camera->GetBufferTextureFormat());
        DestroySingleObject(camera);
    }
    // Restored for the tests that follow, since the variable is static.
    s_Orientation = 1;
}

TEST_F(WebCamTest, ReadabilityChangesOnlyWhileStopped)
{
    texture->SetDevice("Back Camera");
    texture->Play();
    texture->SetReadable(false);
    // The refused change leaves the old state in place and logs an error; it does not wait for
    // Stop to take effect.
    EXPECT_TRUE(texture->IsReadable());
    ASSERT_EQ(1u, s_Log.size());
    EXPECT_EQ("Can't change readable state while already playing.", s_Log[0].first);
    texture->Stop();
    // Makes the texture cache count as unsupported. Without it a non-readable texture has no way
    // to show frames, so the request is refused even though the capture is stopped.
    SetVideoToTextureOverride(0);
    texture->SetReadable(false);
    EXPECT_TRUE(texture->IsReadable());
    ASSERT_EQ(2u, s_Log.size());
    EXPECT_EQ("Can't change readable state because CVOpenGLESTextureCache is not supported.", s_Log[1].first);
    EXPECT_EQ(kLogTypeWarning, s_Log[1].second);
    // With the cache available and the capture stopped, the state can be changed both ways.
    SetVideoToTextureOverride(1);
    texture->SetReadable(false);
    EXPECT_FALSE(texture->IsReadable());
    texture->SetReadable(true);
    EXPECT_TRUE(texture->IsReadable());
}

TEST_F(WebCamTest, AReadableTextureGetsTheFrameFlippedAndUploaded)
{
    texture->SetDevice("Back Camera");
    texture->Play();
    // The first frame gives the buffer its size and the second is the one copied into it.
    Deliver(TwoRowFrame(4));
    texture->Update();
    Deliver(TwoRowFrame(4));
    texture->Update();
    // Showing the frame consumes the controller's flag, so the next Update does not upload it
    // again.
    EXPECT_FALSE(texture->GetController()->IsUpdated());
    const unsigned name = MappedName();
    ASSERT_NE(0u, name);
    // Read back as RGBA, four bytes a pixel: index 2 is the blue of the first pixel, and row 1
    // starts at 4 * 4 = 16 with its red.
    std::vector<unsigned char> pixels = VideoGLFixture::ReadTexture(name, 4, 2);
    EXPECT_EQ(255, pixels[2]) << "row 0 holds the frame's last (blue) row";
    EXPECT_EQ(0, pixels[0]);
    EXPECT_EQ(255, pixels[16]) << "row 1 holds the red row";

    // A larger frame mid-capture is copied only within the buffer.
    Deliver(MediaFrame::MakeBGRA(64, 64, CMTimeZero(), 0, 255, 0, 255));
    texture->Update();
    EXPECT_EQ(4, texture->GetPaddedWidth());
    EXPECT_EQ(2, texture->GetPaddedHeight());
    // The buffer holds 4 * 4 * 2 = 32 bytes, so the index is 29: the last pixel starts at 28, and
    // in BGRA its second byte is green, the colour of the new frame.
    EXPECT_EQ(255, reinterpret_cast<const unsigned char*>(texture->GetImageBuffer())[4 * 4 * 2 - 3]) << "the rows that fit were copied";
    texture->Stop();
    EXPECT_EQ(nullptr, texture->GetImageBuffer());
    EXPECT_FALSE(texture->IsCaptureCreated());
}

TEST_F(WebCamTest, RowCopiesAreBoundedByTheDestination)
{
    struct Case { int frameW, frameH, dstRowBytes, dstRows, copied; };
    // In the first three cases the smaller of the two row counts is copied: 2 of 2, 2 of 8, then 1
    // into room for 4. A destination row of 0 bytes copies nothing.
    const Case cases[] = { { 4, 2, 16, 2, 2 }, { 8, 8, 16, 2, 2 }, { 2, 1, 16, 4, 1 }, { 4, 2, 0, 2, 0 } };
    for (const Case& c : cases)
    {
        std::shared_ptr<MediaFrame> frame = MediaFrame::MakeBGRA(c.frameW, c.frameH, CMTimeZero(), 1, 2, 3, 4);
        // The 64 extra bytes are a guard zone: any that no longer holds 0xEE shows a write beyond
        // the destination.
        std::vector<unsigned char> dst((size_t)c.dstRowBytes * c.dstRows + 64, 0xEE);
        EXPECT_EQ(c.copied, CopyFrameRowsFlipped(*frame, dst.data(), c.dstRowBytes, c.dstRows));
        for (size_t i = (size_t)c.dstRowBytes * c.dstRows; i < dst.size(); ++i)
            ASSERT_EQ(0xEE, dst[i]) << "written past the buffer";
    }
    MediaFrame truncated = *MediaFrame::MakeBGRA(4, 4, CMTimeZero(), 1, 2, 3, 4);
    // A row of four pixels takes 16 bytes, so 20 bytes hold one whole row and part of a second,
    // and just the whole one may be copied.
    truncated.pixels.resize(20);  // fewer bytes than its rows claim
    std::vector<unsigned char> dst(64, 0);
    EXPECT_EQ(1, CopyFrameRowsFlipped(truncated, dst.data(), 16, 4));
}

TEST_F(WebCamTest, CopyAndUploadRunConcurrentlyWithoutTearing)
{
    texture->SetDevice("Back Camera");
    texture->Play();
    // Done before the thread starts, so the buffer already has its size; the frames that follow
    // are equally wide and do not change it.
    Deliver(TwoRowFrame(16));
    texture->Update();
    // Frames are delivered from a second thread while this one updates, so copying into the buffer
    // and uploading from it overlap.
    std::thread camera([this] {
        for (int i = 0; i < 200; ++i)
            texture->GetController()->captureSession()->DeliverFrame(TwoRowFrame(16));
    });
    for (int i = 0; i < 200; ++i)
        texture->Update();
    // Joined before the flush, so the last delivery is already queued when the flush waits for the
    // queue.
    camera.join();
    texture->GetController()->captureSession()->Flush();
    texture->Update();
    EXPECT_TRUE(texture->DidUpdateThisFrame());
}

TEST_F(WebCamTest, ANonReadableTextureShowsTheCameraTextureUnderItsID)
{
    // Has to come before Play, since the state is fixed while playing.
    texture->SetReadable(false);
    ASSERT_FALSE(texture->IsReadable());
    texture->SetDevice("Back Camera");
    texture->Play();
    Deliver(TwoRowFrame(4));
    texture->Update();
    EXPECT_EQ(nullptr, texture->GetImageBuffer());
    EXPECT_TRUE(texture->DidUpdateThisFrame()) << "a texture without a buffer counts as updated";
    // The name the ID maps to after the first frame, kept to show that the second frame puts
    // another GL texture in its place.
    const unsigned deviceName = MappedName();
    Deliver(TwoRowFrame(4));
    texture->Update();
    const unsigned name = MappedName();
    ASSERT_NE(0u, name);
    EXPECT_NE(deviceName, name) << "the first frame came before the cache";
    std::vector<unsigned char> pixels = VideoGLFixture::ReadTexture(name, 4, 2);
    // The opposite of the readable path: nothing flips the rows here, so row 0 is still the
    // frame's red top row.
    EXPECT_EQ(255, pixels[0]) << "the cache texture keeps the frame's row order";
    EXPECT_FALSE(texture->IsVideoVerticallyMirrored());
    Deliver(TwoRowFrame(4));
    texture->Update();
    EXPECT_NE(0u, MappedName());
    texture->Stop();
    // Stop must remove the mapping along with the camera texture, or the ID would go on naming a
    // GL texture that has been released.
    EXPECT_EQ(0u, MappedName()) << "the ID no longer names the released camera texture";
}
