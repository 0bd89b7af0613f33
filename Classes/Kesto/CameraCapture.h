#pragma once

#include "Classes/Kesto/CVTextureCache.h"
#include "Platform/Shell/CaptureDevice.h"
#include <atomic>
#include <memory>
#include <mutex>

// The session presets, by width.
struct CameraPreset { int width, height; const char* name; };
const CameraPreset* GetCameraPresets();  // four entries
// The preset chosen for a requested width among those the accept function takes; -1 for none.
int ChooseCameraPreset(int requestedWidth, bool (*accepts)(const void*, int width), const void* context);

// The capture controller of one camera: frames arrive on "cameraQueue" (readable textures, copied
// into the texture's pixel buffer) or on the main queue (texture-cache path).
class MyAVController
{
public:
    MyAVController() {}
    ~MyAVController();
    MyAVController(const MyAVController&) = delete;
    MyAVController& operator=(const MyAVController&) = delete;

    void initCapture(int deviceIndex, int width, int height, int fps, bool readable);
    bool needInitTexture() const;
    // With a buffer (its row length and row count): copy path; with null: the texture cache.
    void initTexture(unsigned char* buffer, int rowBytes, int rows);
    void captureOutput(const Platform::SampleBuffer& frame);
    void updateTexture(int textureID);
    void start();
    void pause();
    void stop();

    bool IsUpdated() const { return m_IsUpdated.load(std::memory_order_acquire); }
    void ClearUpdated() { m_IsUpdated.store(false, std::memory_order_release); }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    bool IsFrontFacing() const { return m_isFrontFacing; }
    bool IsFlipped() const { return CVOpenGLESTextureIsFlipped(cvTextureCacheTexture); }
    // The GL name of the last frame's cache texture (0 for none).
    unsigned GetTextureName() const { return GetCVTextureName(cvTextureCacheTexture); }
    // Held while the camera queue writes the frame buffer or takes a frame for the texture cache;
    // the main thread's upload and texture update hold it too.
    std::mutex& GetBufferMutex() { return m_BufferMutex; }
    Platform::CaptureSession* captureSession() const { return _captureSession.get(); }
    int GetFrameMinDuration() const { return m_MinFrameFps; }

private:
    std::unique_ptr<Platform::CaptureSession> _captureSession;
    int _captureInput = -1;
    unsigned char* m_ImageBuffer = nullptr;
    int m_BufferRowBytes = 0;
    int m_BufferRows = 0;
    CVOpenGLESTextureCache* cvTextureCache = nullptr;
    CVOpenGLESTexture* cvTextureCacheTexture = nullptr;
    Platform::SampleBuffer cvImageBuffer;
    int m_Width = 0, m_Height = 0;
    std::atomic<bool> m_IsUpdated { false };
    bool m_isFrontFacing = false;
    int m_MinFrameFps = 0;
    mutable std::mutex m_BufferMutex;
};

// Copies rows bottom-up into the destination, each at most the destination's row length and
// never more rows than it has. Answers the rows copied.
int CopyFrameRowsFlipped(const Platform::MediaFrame& frame, unsigned char* dst, int dstRowBytes, int dstRows);
