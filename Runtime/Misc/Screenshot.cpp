/*
 * Takes screenshots in two stages, a request and a later capture. A request checks and stores a
 * path and a super size in the single pending slot, where a newer request replaces an older one.
 * CaptureScreenshotNow then reads the frame from the graphics device, in one piece or as
 * interleaved tiles, and hands the pixels to a writer thread that stores a PNG.
 */
#include "Runtime/Misc/Screenshot.h"
#include "Runtime/Utilities/HookTableDefaults.h"

#include <cstring>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ImageCoding.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageOperations.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/PlatformServices.h"

namespace
{
    // Belongs to the capturing thread until the writer is started; from then on WriteScreenshot
    // owns and deletes it.
    struct ScreenshotJob
    {
        EngineString path;
        dynamic_array<uint8_t> rgba32 = dynamic_array<uint8_t>(kMemTexture);
        int width = 0;
        int height = 0;
    };

    // A null path means that nothing is pending. The path is a kMemString allocation, so it has to
    // be released through FreePendingPath.
    struct PendingRequest
    {
        char* path = nullptr;
        int superSize = 0;
    };

    PendingRequest s_Pending;
    ScreenshotHooks s_Hooks = {};

    // One thread object serves every screenshot, so the previous run must have ended before Run is
    // called again.
    Thread& WriterThread()
    {
        static Thread s_Writer;
        return s_Writer;
    }

    void FreePendingPath()
    {
        if (s_Pending.path != nullptr)
            KESTO_FREE(kMemString, s_Pending.path);
        s_Pending.path = nullptr;
    }

    // Compares whole components between slashes: "a/../b" and ".." match, "a..b" does not. The
    // loop runs one step past the last character so that the final component is tested too.
    bool HasParentComponent(const EngineString& name)
    {
        const char* text = name.c_str();
        const size_t length = name.size();
        size_t start = 0;
        for (size_t i = 0; i <= length; ++i)
            if (i == length || text[i] == '/')
            {
                if (i - start == 2 && text[start] == '.' && text[start + 1] == '.')
                    return true;
                start = i + 1;
            }
        return false;
    }

    int WriteScreenshot(void* userData)
    {
        ScreenshotJob* job = static_cast<ScreenshotJob*>(userData);
        // The frame goes through the blitter into RGB24, as every image conversion does.
        const ImageReference frame(job->width, job->height, job->width * 4, kTexFormatRGBA32, job->rgba32.data());
        Image rgb24(job->width, job->height, kTexFormatRGB24);
        rgb24.BlitImage(frame);
        // Null image data on either side counts as a failure and keeps the conversion from
        // running.
        bool stored = rgb24.GetImageData() != nullptr && frame.GetImageData() != nullptr &&
            ConvertImageToPNGFile(rgb24, job->path);
        if (!stored)
            ErrorString("Failed to store screen shot");
        // Comes last because the frame refers to the job's pixels.
        KESTO_DELETE(job, kMemTexture);
        return 0;
    }

    bool CaptureFrame(GfxDevice& device, int x, int y, int width, int height, dynamic_array<uint8_t>& pixels)
    {
        size_t bytes = 0;
        if (!GetScreenshotFrameBytes(width, height, bytes))
            return false;
        pixels.resize_uninitialized(bytes);
        // A size that differs after the resize means the memory could not be had.
        if (pixels.size() != bytes)
        {
            ErrorString("Out of memory for the screen shot");
            return false;
        }
        return device.CaptureScreenshot(x, y, width, height, pixels.data());
    }

    // Renders the view n * n times with shifted offsets and interleaves the results, tile (i, j)
    // supplying row i and column j of every n by n block. With n = 2 and width 100, pixel (3, 5)
    // of tile (1, 0) lands in column 6 of row 11, at byte (11 * 200 + 6) * 4 = 8824.
    bool CaptureSuperSized(GfxDevice& device, int x, int y, int width, int height, int n, ScreenshotJob& job)
    {
        size_t resultBytes = 0;
        // Widened before multiplying so that the product cannot overflow int ahead of the range
        // check. Once it passes, width * n and height * n fit an int below.
        if (!GetScreenshotFrameBytes(int64_t(width) * n, int64_t(height) * n, resultBytes))
            return false;
        dynamic_array<uint8_t> tile(kMemTexture);
        size_t tileBytes = 0;
        if (!GetScreenshotFrameBytes(width, height, tileBytes))
            return false;
        job.rgba32.resize_uninitialized(resultBytes);
        tile.resize_uninitialized(tileBytes);
        if (job.rgba32.size() != resultBytes || tile.size() != tileBytes)
        {
            ErrorString("Out of memory for the screen shot");
            return false;
        }
        // No return may be added between here and endSuperSize. A failed tile just ends the loops,
        // so the end hook still runs.
        if (s_Hooks.beginSuperSize != nullptr)
            s_Hooks.beginSuperSize(n);
        bool ok = true;
        const size_t resultWidth = size_t(width) * n;
        for (int i = 0; i < n && ok; ++i)
            for (int j = 0; j < n && ok; ++j)
            {
                if (s_Hooks.setTileOffset != nullptr)
                    s_Hooks.setTileOffset(i, j, n);
                // The offset takes effect only in a new rendering, so cameras and GUI are drawn
                // again for each tile.
                KESTO_PLAYER_HOOK(renderCameras);
                KESTO_PLAYER_HOOK(guiRepaint);
                ok = device.CaptureScreenshot(x, y, width, height, tile.data());
                for (int ty = 0; ok && ty < height; ++ty)
                    for (int tx = 0; tx < width; ++tx)
                    {
                        const size_t from = (size_t(ty) * width + tx) * 4;
                        const size_t to = ((size_t(ty) * n + i) * resultWidth + size_t(tx) * n + j) * 4;
                        memcpy(&job.rgba32[to], &tile[from], 4);
                    }
            }
        if (s_Hooks.endSuperSize != nullptr)
            s_Hooks.endSuperSize();
        job.width = width * n;
        job.height = height * n;
        return ok;
    }
}

bool GetScreenshotFrameBytes(int64_t width, int64_t height, size_t& bytes)
{
    bytes = 0;
    // Tested before the casts to int below, which would otherwise cut off larger values. On
    // refusal bytes stays 0.
    if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX)
        return false;
    const int64_t size = CalculateImageSize(int(width), int(height), kTexFormatRGBA32);
    if (size > int64_t(kMaxImageBytes))
        return false;
    bytes = size_t(size);
    return true;
}

void RequestScreenshotAtPath(const EngineString& path, int superSize)
{
    // The old request is dropped first, so if the allocation fails nothing is pending at all.
    FreePendingPath();
    char* copy = static_cast<char*>(KESTO_MALLOC(kMemString, path.size() + 1));
    if (copy == nullptr)
        return;
    memcpy(copy, path.c_str(), path.size() + 1);
    s_Pending.path = copy;
    // Clamps to 0 through kMaxScreenshotSuperSize, so -3 becomes 0. Values of 0 and 1 both give a
    // plain capture.
    s_Pending.superSize = superSize < 0 ? 0 : superSize > kMaxScreenshotSuperSize ? kMaxScreenshotSuperSize : superSize;
}

void RequestScreenshot(const EngineString& fileName, int superSize)
{
    EngineString documents;
    GetUserDocumentsPath(documents);
    RequestScreenshotInFolder(documents, fileName, superSize);
}

void RequestScreenshotInFolder(const EngineString& documents, const EngineString& fileName, int superSize)
{
    if (HasParentComponent(fileName))
    {
        ErrorString(("Screenshot file name must stay inside the documents folder: " + fileName).c_str());
        return;
    }
    // Without a documents folder the name would be taken as a path of its own.
    if (documents.empty())
    {
        ErrorString(("Screenshot not taken: there is no documents folder for " + fileName).c_str());
        return;
    }
    RequestScreenshotAtPath(AppendPathName(documents, fileName), superSize);
}

bool IsScreenshotPending()
{
    return s_Pending.path != nullptr;
}

// Uses up the pending request whether or not the capture succeeds, so a failed one is not tried
// again next frame.
void CaptureScreenshotNow()
{
    if (s_Pending.path == nullptr)
        return;
    GfxDevice* device = GetCurrentGfxDevice();
    int x = 0, y = 0, width = 0, height = 0;
    if (s_Hooks.getWindowRect == nullptr || !s_Hooks.getWindowRect(x, y, width, height))
    {
        // Without a window rectangle the frame is the device's viewport.
        if (device != nullptr)
        {
            int viewport[4] = { 0, 0, 0, 0 };
            device->GetViewport(viewport);
            width = viewport[2];
            height = viewport[3];
        }
    }

    ScreenshotJob* job = KESTO_NEW(ScreenshotJob, kMemTexture)();
    // The job needs the path for itself, as the pending one is freed below while the writer may
    // still be running.
    job->path = s_Pending.path;
    bool captured = false;
    if (device != nullptr && width > 0 && height > 0)
    {
        if (s_Pending.superSize < 2)
        {
            captured = CaptureFrame(*device, x, y, width, height, job->rgba32);
            job->width = width;
            job->height = height;
        }
        else
            captured = CaptureSuperSized(*device, x, y, width, height, s_Pending.superSize, *job);
    }
    if (captured)
    {
        // Blocks while an earlier screenshot is still being written, because the thread object is
        // about to be reused.
        WaitForScreenshotWriter();
        WriterThread().SetName("KestoScreenshotWriter");
        // From here the writer may delete the job at any moment, so it must not be touched again.
        WriterThread().Run(&WriteScreenshot, job);
    }
    else
    {
        KESTO_DELETE(job, kMemTexture);
        ErrorString("Failed to capture screen shot");
    }
    FreePendingPath();
}

void WaitForScreenshotWriter()
{
    WriterThread().WaitForExit(false);
}

// Replaces the whole table, so a null entry removes a hook installed earlier.
void SetScreenshotHooks(const ScreenshotHooks& hooks)
{
    s_Hooks = hooks;
}

namespace
{
    // Reports the hooks that still have their null default. A member added to ScreenshotHooks
    // needs a line here to be reported.
    void ListScreenshotHooksAtDefault(dynamic_array<const char*>& out)
    {
        const ScreenshotHooks defaults = {};
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, getWindowRect);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, beginSuperSize);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, setTileOffset);
        KESTO_HOOK_AT_DEFAULT(out, s_Hooks, defaults, endSuperSize);
    }
    KESTO_REGISTER_HOOK_TABLE(ScreenshotHooks, ListScreenshotHooksAtDefault);
}
