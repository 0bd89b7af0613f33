#pragma once

#include "Runtime/Graphics/BaseVideoTexture.h"
#include <string>
#include <vector>

class MyAVController;

extern const char* const kWebCamTextureClassName;  // "WebCamTexture"

namespace Kesto
{
// A texture showing a live camera picture (ClassID 158). Readable textures get each frame copied
// into the frame buffer, which the base uploads; non-readable ones show the camera's own GL
// texture under this texture's ID.
class WebCamTexture : public BaseVideoTexture
{
    KESTO_DECLARE_OBJECT_CLASS(WebCamTexture, BaseVideoTexture, 158, false)
public:
    WebCamTexture(MemoryLabel label, ObjectCreationMode mode);
    ~WebCamTexture() override;

    // A new texture with an instance id (the class registry knows 158 only by name).
    static WebCamTexture* Create();

    void Update() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    int GetBufferTextureFormat() const override { return 37; }
    bool CanSetReadable(bool readable) const override;

    int GetRequestedWidth() const { return m_RequestedWidth; }
    int GetRequestedHeight() const { return m_RequestedHeight; }
    float GetRequestedFPS() const { return m_RequestedFPS; }
    void SetRequestedWidth(int width) { m_RequestedWidth = width; }
    void SetRequestedHeight(int height) { m_RequestedHeight = height; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }
    void SetDevice(const std::string& name) { m_DeviceName = name; }
    const std::string& GetDevice() const { return m_DeviceName; }
    bool IsCaptureCreated() const { return m_CaptureCreated; }
    // The capture runs and has a frame buffer to read.
    bool IsCapturing() const { return m_CaptureCreated && IsPlaying(); }
    MyAVController* GetController() const { return m_Controller; }

private:
    void CreateCapture();
    void ReleaseCapture();
    int m_RequestedWidth = 0;
    int m_RequestedHeight = 0;
    float m_RequestedFPS = 0.0f;
    std::string m_DeviceName;
    bool m_CaptureCreated = false;
    MyAVController* m_Controller = nullptr;
};
} // namespace Kesto

struct WebCamDevice
{
    std::string name;
    int isFrontFacing = 0;
};
void GetWebCamDevices(std::vector<WebCamDevice>& devices);
int FindWebCamDeviceIndex(const std::string& name);

// The screen orientation the rotation angle follows (the screen manager's by default).
void SetWebCamOrientationSource(int (*source)());
