#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Utilities/EngineString.h"

// A screenshot of the next presented frame, written as PNG by a writer thread.

enum { kMaxScreenshotSuperSize = 16 };

// Path = the documents folder joined with the file name; super size clamped to 0..16. A name
// with a ".." component is refused with an error (it would leave the documents folder). A new
// request replaces a pending one.
void RequestScreenshot(const EngineString& fileName, int superSize);
// The same below the given documents folder; refused with an error when there is none.
void RequestScreenshotInFolder(const EngineString& documents, const EngineString& fileName, int superSize);
// The same with a full path (the shell's command line), used as given.
void RequestScreenshotAtPath(const EngineString& path, int superSize);
bool IsScreenshotPending();
// Called by the shell's present with the frame's colour buffer bound.
void CaptureScreenshotNow();
// The largest frame the screenshot writer takes (1 GiB).
const uint64_t kMaxImageBytes = uint64_t(1) << 30;
// Bytes of a captured RGBA32 frame, computed in 64 bits; false for a negative side or a frame
// above kMaxImageBytes.
bool GetScreenshotFrameBytes(int64_t width, int64_t height, size_t& bytes);
// Joins the writer thread.
void WaitForScreenshotWriter();

// The rendering the super-sized capture repeats per tile; without a render manager the window
// is the device's size and the tile hooks are absent.
struct ScreenshotHooks
{
    // The render manager's current window rectangle; false when there is none.
    bool (*getWindowRect)(int& x, int& y, int& width, int& height);
    // Before the tiles: remember the cameras' viewports, lower texture mip bias by 1 + log2(n),
    // set both anisotropic limits to 16.
    void (*beginSuperSize)(int factor);
    // Offsets every camera's projection for tile (row, column) of factor x factor.
    void (*setTileOffset)(int row, int column, int factor);
    // Restores what beginSuperSize changed.
    void (*endSuperSize)();
};
void SetScreenshotHooks(const ScreenshotHooks& hooks);
