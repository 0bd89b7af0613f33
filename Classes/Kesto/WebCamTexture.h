#pragma once

#include "Classes/Kesto/BaseVideoTexture.h"
#include <string>
#include <vector>

class MyAVController;

enum { kClassIDWebCamTexture = 158, kClassIDTexture = 27 };
extern const char* const kWebCamTextureClassName;  // "WebCamTexture"

// A texture showing a live camera picture.
class WebCamTexture : public BaseVideoTexture
{
public:
    WebCamTexture() {}
    ~WebCamTexture() override;

    void Update() override;
    void Play() override;
    void Pause() override;
    void Stop() override;
    int GetVideoRotationAngle() const override;
    bool IsVideoVerticallyMirrored() const override;
    int GetBufferTextureFormat() const override { return 37; }
    bool CanSetReadable(bool readable) const override;

    void SetRequestedWidth(int w) { m_RequestedWidth = w; }
    void SetRequestedHeight(int h) { m_RequestedHeight = h; }
    void SetRequestedFPS(float fps) { m_RequestedFPS = fps; }
    void SetDevice(const std::string& name) { m_DeviceName = name; }
    const std::string& GetDevice() const { return m_DeviceName; }
    bool IsCaptureCreated() const { return m_CaptureCreated; }
    MyAVController* GetController() const { return m_Controller; }

private:
    void CreateCapture();
    int m_RequestedWidth = 640;
    int m_RequestedHeight = 480;
    float m_RequestedFPS = 30.0f;
    std::string m_DeviceName;
    bool m_CaptureCreated = false;
    MyAVController* m_Controller = nullptr;
};

struct WebCamDevice
{
    std::string name;
    int isFrontFacing = 0;
};
void GetWebCamDevices(std::vector<WebCamDevice>& devices);
int FindWebCamDeviceIndex(const std::string& name);

// The screen orientation the rotation angle follows (the screen manager's by default).
void SetWebCamOrientationSource(int (*source)());
