#include "Classes/Kesto/CameraCapture.h"
#include "Classes/Kesto/ShellGfxServices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace Platform;

const CameraPreset* GetCameraPresets()
{
    static const CameraPreset s_Presets[4] = {
        { 192, 144, "AVCaptureSessionPresetLow" },
        { 480, 360, "AVCaptureSessionPresetMedium" },
        { 640, 480, "AVCaptureSessionPreset640x480" },
        { 1280, 720, "AVCaptureSessionPreset1280x720" },
    };
    return s_Presets;
}

int ChooseCameraPreset(int requestedWidth, bool (*accepts)(const void*, int), const void* context)
{
    int chosen = -1;
    for (int i = 0; i < 4; ++i)
    {
        const int width = GetCameraPresets()[i].width;
        if (!accepts(context, width))
            continue;
        if (chosen < 0 || std::abs(width - requestedWidth) < std::abs(GetCameraPresets()[chosen].width - requestedWidth))
            chosen = i;
    }
    return chosen;
}

int CopyFrameRowsFlipped(const MediaFrame& frame, unsigned char* dst, int dstRowBytes, int dstRows)
{
    if (dst == nullptr || dstRowBytes <= 0 || dstRows <= 0 || frame.bytesPerRow <= 0)
        return 0;
    const int rowBytes = std::min(frame.bytesPerRow, dstRowBytes);
    const int availableRows = (int)std::min<size_t>((size_t)std::max(frame.height, 0), frame.pixels.size() / (size_t)frame.bytesPerRow);
    const int rows = std::min(availableRows, dstRows);
    for (int y = 0; y < rows; ++y)
        memcpy(dst + (size_t)y * dstRowBytes, frame.pixels.data() + (size_t)(availableRows - 1 - y) * frame.bytesPerRow, rowBytes);
    return rows;
}

MyAVController::~MyAVController()
{
    stop();
    ReleaseCVTexture(cvTextureCacheTexture);
    ReleaseCVTextureCache(cvTextureCache);
}

void MyAVController::initCapture(int deviceIndex, int width, int height, int fps, bool readable)
{
    (void)height;
    m_ImageBuffer = nullptr;
    m_BufferRowBytes = m_BufferRows = 0;
    m_Width = m_Height = 0;
    cvTextureCache = nullptr;
    cvTextureCacheTexture = nullptr;

    const std::vector<CaptureDeviceInfo>& devices = CaptureDevices();
    _captureInput = deviceIndex;
    m_isFrontFacing = deviceIndex >= 0 && deviceIndex < (int)devices.size() && devices[deviceIndex].position == kCaptureDevicePositionFront;
    m_MinFrameFps = fps;
    _captureSession.reset(new CaptureSession(deviceIndex, !readable, "cameraQueue", [this](const SampleBuffer& frame) { captureOutput(frame); }));
    const int preset = ChooseCameraPreset(width, [](const void* session, int w) { return static_cast<const CaptureSession*>(session)->CanSetSessionPreset(w); }, _captureSession.get());
    if (preset >= 0)
        _captureSession->SetSessionPreset(GetCameraPresets()[preset].width);
}

void MyAVController::initTexture(unsigned char* buffer, int rowBytes, int rows)
{
    if (buffer != nullptr)
    {
        std::lock_guard<std::mutex> lock(m_BufferMutex);
        m_ImageBuffer = buffer;
        m_BufferRowBytes = rowBytes;
        m_BufferRows = rows;
    }
    else
    {
        CVOpenGLESTextureCache* cache = CreateCVTextureCache();
        std::lock_guard<std::mutex> lock(m_BufferMutex);
        cvTextureCache = cache;
    }
}

bool MyAVController::needInitTexture() const
{
    std::lock_guard<std::mutex> lock(m_BufferMutex);
    return cvTextureCache == nullptr && m_ImageBuffer == nullptr;
}

void MyAVController::captureOutput(const SampleBuffer& frame)
{
    if (!frame)
        return;
    {
        // The frame buffer and the texture cache are shared with the main thread's upload.
        std::lock_guard<std::mutex> lock(m_BufferMutex);
        cvImageBuffer.reset();
        if (cvTextureCache != nullptr)
            cvImageBuffer = frame;
        m_Width = frame->width;
        m_Height = frame->height;
        if (m_ImageBuffer != nullptr)
            CopyFrameRowsFlipped(*frame, m_ImageBuffer, m_BufferRowBytes, m_BufferRows);
    }
    m_IsUpdated.store(true, std::memory_order_release);
}

void MyAVController::updateTexture(int textureID)
{
    {
        std::lock_guard<std::mutex> lock(m_BufferMutex);
        if (cvTextureCache == nullptr)
            return;
        if (cvTextureCacheTexture != nullptr)
        {
            ReleaseCVTexture(cvTextureCacheTexture);
            cvTextureCacheTexture = nullptr;
        }
        FlushCVTextureCache(cvTextureCache);
        cvTextureCacheTexture = CreateCVTextureFromImage(cvTextureCache, cvImageBuffer.get(), m_Width, m_Height, GL_BGRA_EXT, GL_RGBA, GL_UNSIGNED_BYTE);
    }
    if (cvTextureCacheTexture == nullptr)
        return;
    const unsigned name = GetCVTextureName(cvTextureCacheTexture);
    unsigned mapped = 0;
    if (!FindTextureIDMapping(textureID, mapped) || mapped != name)
        SetTextureIDMapping(textureID, name);
    if (!HasGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    device.SetTexture(kShaderFragment, 0, 0, TextureID(textureID), kTexDim2D, 0.0f);
    device.SetTextureParams(TextureID(textureID), kTexDim2D, kTexFilterBilinear, kTexWrapClamp, 1, false, 0);
}

void MyAVController::start()
{
    if (_captureSession)
        _captureSession->StartRunning();
}

void MyAVController::pause()
{
    if (_captureSession)
        _captureSession->StopRunning();
}

void MyAVController::stop()
{
    if (!_captureSession)
        return;
    _captureSession->StopRunning();
    // Joins the delivery queue: no frame is written after this.
    _captureSession.reset();
    _captureInput = -1;
}
