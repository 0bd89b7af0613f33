/*
 * Drives a screenshot from request through capture to the PNG on disk, against a recording device
 * of 8 x 4 pixels cleared to green. Each capture test queues a request, captures on the test's own
 * thread, and joins the writer before it looks at a file. The render hook counts camera renders,
 * which shows how many tiles a capture drew. A last test checks the frame size arithmetic alone,
 * with no device.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <unistd.h>
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/GfxDevice/RecordingGfxDevice.h"
#include "Runtime/Misc/PNGFileTestSupport.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Misc/Screenshot.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/PlatformServices.h"

namespace
{
    struct PNGSize
    {
        bool ok = false;
        unsigned width = 0;
        unsigned height = 0;
        uint8_t firstPixel[3] = { 0, 0, 0 };
    };

    // Reduces a decoded file to what the tests compare. A file that fails to decode gives ok =
    // false rather than a test failure, so callers assert on it themselves.
    PNGSize ReadPNG(const std::string& path)
    {
        const RGBFile file = ReadPNGFileAsRGB(path);
        PNGSize out;
        out.ok = file.ok;
        out.width = file.width;
        out.height = file.height;
        // An image without pixels leaves firstPixel at zero instead of copying past the end of the
        // buffer.
        if (file.pixels.size() >= 3)
            memcpy(out.firstPixel, file.pixels.data(), 3);
        return out;
    }

    // Joins folder and name as RequestScreenshot is declared to do, so a test looks where the
    // writer put the file.
    std::string DocumentsPath(const char* name)
    {
        EngineString documents;
        GetUserDocumentsPath(documents);
        return std::string(AppendPathName(documents, EngineString(name)).c_str());
    }

    // At namespace scope because the render hook is a lambda without captures and can reach only
    // static storage.
    int s_Renders = 0;

    class ScreenshotTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // The folder must exist before a capture, since the success cases expect the writer to
            // create files in it.
            EngineString documents;
            GetUserDocumentsPath(documents);
            CreateDirectoryRecursive(documents);
            const float color[4] = { 0.0f, 1.0f, 0.0f, 1.0f };
            m_Device.Clear(7, color, 1.0f, 0);
            SetGfxDevice(&m_Device);
            s_Renders = 0;
            PlayerHooks hooks = {};
            hooks.renderCameras = [] { ++s_Renders; };
            SetPlayerHooks(&hooks);
        }
        void TearDown() override
        {
            // Joined first, so that no write started by one test runs on into the next or outlives
            // the hooks and the device.
            WaitForScreenshotWriter();
            SetPlayerHooks(nullptr);
            SetGfxDevice(nullptr);
        }

        RecordingGfxDevice m_Device { 8, 4 };
    };
}

TEST_F(ScreenshotTest, SuperSizeScalesTheImageAndIsClampedTo16)
{
    struct Case
    {
        const char* name;
        int superSize;
        unsigned scale;
        int renders;
    };
    // A factor n above 1 renders n x n tiles; 0 and 1 take the bound frame as it is, with no extra
    // render. The request for 20 is clamped to 16, giving 16 x 16 = 256 renders and an image of
    // 128 x 64.
    const Case cases[] = {
        { "shot-0.png", 0, 1, 0 },
        { "shot-1.png", 1, 1, 0 },
        { "shot-2.png", 2, 2, 4 },
        { "shot-20.png", 20, 16, 256 },
    };
    for (const Case& c : cases)
    {
        // A file left by an earlier run would otherwise pass for this capture's result.
        unlink(DocumentsPath(c.name).c_str());
        s_Renders = 0;
        RequestScreenshot(EngineString(c.name), c.superSize);
        EXPECT_TRUE(IsScreenshotPending());
        CaptureScreenshotNow();
        EXPECT_FALSE(IsScreenshotPending());
        // The pending flag drops at capture, before the file is complete; only the join makes it
        // ready to read.
        WaitForScreenshotWriter();
        PNGSize png = ReadPNG(DocumentsPath(c.name));
        ASSERT_TRUE(png.ok) << c.name;
        EXPECT_EQ(8 * c.scale, png.width) << c.name;
        EXPECT_EQ(4 * c.scale, png.height) << c.name;
        EXPECT_EQ(c.renders, s_Renders) << c.name;
        EXPECT_EQ(0, png.firstPixel[0]);
        EXPECT_EQ(255, png.firstPixel[1]) << "the cleared colour";
    }
}

TEST_F(ScreenshotTest, TheLastRequestBeforeThePresentWins)
{
    unlink(DocumentsPath("first.png").c_str());
    unlink(DocumentsPath("second.png").c_str());
    RequestScreenshot(EngineString("first.png"), 0);
    RequestScreenshot(EngineString("second.png"), 0);
    CaptureScreenshotNow();
    CaptureScreenshotNow(); // nothing pending: nothing happens
    WaitForScreenshotWriter();
    EXPECT_FALSE(IsFileCreated(EngineString(DocumentsPath("first.png").c_str())));
    EXPECT_TRUE(ReadPNG(DocumentsPath("second.png")).ok);
}

// The log counts add up over the whole test, so the order of the steps matters: the same message
// is expected once after the first failed capture and twice after the second.
TEST_F(ScreenshotTest, FailuresAreReportedAndLeaveNoFile)
{
    LogCapture log;
    // A name that climbs out of the documents folder is refused.
    RequestScreenshot(EngineString("../outside.png"), 0);
    EXPECT_FALSE(IsScreenshotPending());
    EXPECT_TRUE(log.Contains("documents folder"));
    // Without a documents folder even a plain or absolute name is refused: it would be taken as
    // a path of its own.
    for (const char* name : { "plain.png", "/tmp/anywhere.png" })
    {
        RequestScreenshotInFolder(EngineString(), EngineString(name), 0);
        EXPECT_FALSE(IsScreenshotPending()) << name;
    }
    EXPECT_EQ(2, log.Count("there is no documents folder"));

    // The read-back fails.
    m_Device.SetReadBackFails(true);
    RequestScreenshot(EngineString("unread.png"), 0);
    CaptureScreenshotNow();
    // Checked without waiting for the writer: a failed read-back is reported by the capture call
    // itself.
    EXPECT_EQ(1, log.Count("Failed to capture screen shot"));
    EXPECT_FALSE(IsScreenshotPending());
    m_Device.SetReadBackFails(false);

    // 1920 x 1080 at 16 x 16 is about 2.1 GB: refused before anything is allocated.
    m_Device.SetSize(1920, 1080);
    // 30720 x 17280 x 4 = 2,123,366,400 bytes, above the limit of 1,073,741,824.
    RequestScreenshot(EngineString("huge.png"), 16);
    CaptureScreenshotNow();
    EXPECT_EQ(2, log.Count("Failed to capture screen shot"));
    EXPECT_FALSE(IsFileCreated(EngineString(DocumentsPath("huge.png").c_str())));
    EXPECT_EQ(0, s_Renders) << "no tile was rendered";

    // The file cannot be written (on the writer thread).
    m_Device.SetSize(8, 4);
    RequestScreenshotAtPath(EngineString("/nonexistent-folder/shot.png"), 0);
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    EXPECT_FALSE(IsFileCreated(EngineString("/nonexistent-folder/shot.png")));
}

TEST_F(ScreenshotTest, ASuperSizedCaptureOffsetsEachTileBetweenTheSetUpAndItsRestore)
{
    // Static so that the capture-less lambdas can append to it; cleared below because it keeps its
    // text if the test is repeated in one process.
    static std::string s_Calls;
    s_Calls.clear();
    ScreenshotHooks hooks = {};
    hooks.beginSuperSize = [](int factor) { s_Calls += "begin" + std::to_string(factor) + " "; };
    hooks.setTileOffset = [](int row, int column, int) { s_Calls += std::to_string(row) + std::to_string(column) + " "; };
    hooks.endSuperSize = [] { s_Calls += "end"; };
    SetScreenshotHooks(hooks);
    RequestScreenshot(EngineString("tiles.png"), 2);
    CaptureScreenshotNow();
    WaitForScreenshotWriter();
    // The hooks are shared by the whole process, so an empty table is put back for later tests.
    SetScreenshotHooks(ScreenshotHooks {});
    // Tiles run row by row, with all columns of row 0 before row 1.
    EXPECT_EQ("begin2 00 01 10 11 end", s_Calls);
    EXPECT_TRUE(ReadPNG(DocumentsPath("tiles.png")).ok);
}

TEST(ScreenshotFrame, SizesAreCheckedIn64Bits)
{
    struct Case
    {
        int64_t width, height;
        bool ok;
        size_t bytes;
    };
    // The last cases catch 32-bit arithmetic: 32768 x 32768 x 4 is 2^32 and would wrap to 0, and a
    // width of 2^32 would be cut to 0. The accepted 10240 x 15360 frame takes 629,145,600 bytes.
    const Case cases[] = {
        { 1920, 1080, true, size_t(1920) * 1080 * 4 },
        { 0, 100, true, 0 },
        { 1920 * 16, 1080 * 16, false, 0 }, // 2.1 GB, near the largest int: refused
        { 640 * 16, 960 * 16, true, size_t(640 * 16) * (960 * 16) * 4 },
        { 32768, 32768, false, 0 },
        { -1, 10, false, 0 },
        { int64_t(1) << 32, 1, false, 0 },
    };
    for (const Case& c : cases)
    {
        // A non-zero start value proves that a refused size still sets bytes to 0.
        size_t bytes = 123;
        EXPECT_EQ(c.ok, GetScreenshotFrameBytes(c.width, c.height, bytes)) << c.width << "x" << c.height;
        EXPECT_EQ(c.bytes, bytes);
    }
}
