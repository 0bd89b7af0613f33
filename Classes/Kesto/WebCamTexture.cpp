/*
 * Lists cameras under unique names and shows a chosen one as a texture. Play creates the capture
 * controller on first use, Update passes its new frames to the texture, and Stop or destruction
 * releases it. The controller is shared with a camera queue, so its buffer mutex guards the frame
 * size and the pixels. Names and indices follow the order of CaptureDevices().
 */
#include "Classes/Kesto/WebCamTexture.h"
#include "Classes/Kesto/CameraCapture.h"
#include "Classes/Kesto/ShellGfxServices.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cstdio>
#include <mutex>

using namespace Platform;

const char* const kWebCamTextureClassName = "WebCamTexture";

namespace
{
    int DefaultOrientation() { return 1; }
    int (*s_Orientation)() = DefaultOrientation;

    // Keeps one name per device in device order, so a position here is also a capture device
    // index. Three devices called "Cam" become "Cam", "Cam 1" and "Cam 2".
    std::vector<std::string> UniqueDeviceNames()
    {
        std::vector<std::string> names;
        for (const CaptureDeviceInfo& device : CaptureDevices())
        {
            std::string name = device.localizedName;
            if (std::find(names.begin(), names.end(), name) != names.end())
            {
                char suffix[16];
                for (int i = 1;; ++i)
                {
                    snprintf(suffix, sizeof(suffix), " %d", i);
                    // Compared with the names given so far, so a number already taken is skipped.
                    if (std::find(names.begin(), names.end(), device.localizedName + suffix) == names.end())
                        break;
                }
                name = device.localizedName + suffix;
            }
            names.push_back(name);
        }
        return names;
    }
}

// Null restores the default source, whose orientation 1 gives an angle of 90.
void SetWebCamOrientationSource(int (*source)()) { s_Orientation = source != nullptr ? source : DefaultOrientation; }

void GetWebCamDevices(std::vector<WebCamDevice>& devices)
{
    devices.clear();
    if (!IsCaptureAvailable())
    {
        ErrorString("Video Capture is not available on this device. Make sure you are running iOS 4.0 or newer");
        return;
    }
    const std::vector<std::string> names = UniqueDeviceNames();
    for (size_t i = 0; i < names.size(); ++i)
    {
        WebCamDevice device;
        device.name = names[i];
        device.isFrontFacing = CaptureDevices()[i].position == kCaptureDevicePositionFront ? 1 : 0;
        devices.push_back(device);
    }
}

// An empty name selects the first device. An unavailable capture counts as an empty list, so both
// failures log an error and return -1.
int FindWebCamDeviceIndex(const std::string& name)
{
    const std::vector<std::string> names = IsCaptureAvailable() ? UniqueDeviceNames() : std::vector<std::string>();
    if (!name.empty())
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return (int)i;
        ErrorString(("Cannot find webcam device " + name + ".").c_str());
        return -1;
    }
    if (names.empty())
    {
        ErrorString("No available webcams are found. Either there is no webcam connected, or they are all in use by other applications (like Skype).");
        return -1;
    }
    return 0;
}

namespace Kesto
{
WebCamTexture::WebCamTexture(MemoryLabel label, ObjectCreationMode mode) : BaseVideoTexture(label, mode)
{
}

WebCamTexture::~WebCamTexture()
{
    ReleaseCapture();
}

WebCamTexture* WebCamTexture::Create()
{
    // Without the engine's class table (shell tests) the class registers itself with its bases.
    if (Object::FindClassInfo(GetClassIDStatic()) == nullptr)
    {
        RegisterClassStatic();
        Object::InitializeAllClasses();
    }
    WebCamTexture* texture = static_cast<WebCamTexture*>(Produce(kMemTexture, kRegisterNow));
    if (texture != nullptr)
        Object::AllocateInstanceID(texture);
    return texture;
}

// The requested size and rate are read only here, so changes made during a capture take effect
// after Stop and another Play. The rate loses its fraction: 29.97 becomes 29.
void WebCamTexture::CreateCapture()
{
    const int index = FindWebCamDeviceIndex(m_DeviceName);
    // The controller stays null and the flag false, so the next Play looks for the device again.
    if (index < 0)
        return;
    m_Controller = new MyAVController();
    m_Controller->initCapture(index, m_RequestedWidth, m_RequestedHeight, (int)m_RequestedFPS, m_IsReadable);
    m_CaptureCreated = true;
}

// Does nothing without a capture, which lets both Stop and the destructor call it.
void WebCamTexture::ReleaseCapture()
{
    if (!m_CaptureCreated)
        return;
    m_Controller->stop();
    // The camera's own texture goes with the controller: this ID must not name it any more.
    unsigned mapped = 0;
    // The name must be read before the controller is deleted. The mapping is removed only if it
    // still points at the camera's texture; one that names another texture is left alone.
    const unsigned cacheName = m_Controller->GetTextureName();
    if (cacheName != 0 && FindTextureIDMapping(GetTextureID(), mapped) && mapped == cacheName)
        RemoveTextureIDMapping(GetTextureID());
    delete m_Controller;
    m_Controller = nullptr;
    m_CaptureCreated = false;
    // Freed after the controller, which may have been given this image buffer to fill.
    ReleaseVideoMemory();
}

void WebCamTexture::Play()
{
    if (!m_CaptureCreated)
        CreateCapture();
    if (m_Controller != nullptr)
        m_Controller->start();
    // Set even if no device was found, which is why IsCapturing also checks m_CaptureCreated.
    m_IsPlaying = true;
}

// The controller is kept, so a later Play continues with the same capture.
void WebCamTexture::Pause()
{
    if (m_CaptureCreated && m_Controller != nullptr)
        m_Controller->pause();
    m_IsPlaying = false;
}

void WebCamTexture::Stop()
{
    ReleaseCapture();
    m_IsPlaying = false;
}

void WebCamTexture::Update()
{
    if (m_Controller == nullptr || !m_Controller->IsUpdated())
        return;
    if (m_Controller->needInitTexture())
    {
        int w, h;
        {
            // Both values are read under one lock, so that they belong to the same frame size.
            std::lock_guard<std::mutex> lock(m_Controller->GetBufferMutex());
            w = m_Controller->GetWidth();
            h = m_Controller->GetHeight();
        }
        InitVideoMemory(w, h);
        // A null buffer tells the controller that this texture has no pixel copy for it to fill.
        unsigned char* buffer = m_IsReadable ? reinterpret_cast<unsigned char*>(GetImageBuffer()) : nullptr;
        // The stride comes from the padded width, not the camera's: at 4 bytes a pixel, a padded
        // width of 1024 gives 4096 bytes a row.
        m_Controller->initTexture(buffer, GetRowBytesFromWidthAndFormat(GetPaddedWidth(), kTexFormatBGRA32), GetPaddedHeight());
    }
    m_Controller->updateTexture(GetTextureID());
    {
        // The camera queue copies into the same buffer.
        std::lock_guard<std::mutex> lock(m_Controller->GetBufferMutex());
        UploadTextureData();
    }
    m_Controller->ClearUpdated();
}

// Orientations 1 and 2 give the same angle for both cameras. In 3 and 4 the front camera is half a
// turn from the back one: for 3 the back gives 0 and the front 180.
int WebCamTexture::GetVideoRotationAngle() const
{
    const bool front = m_Controller != nullptr && m_Controller->IsFrontFacing();
    switch (s_Orientation())
    {
        case 1: return 90;
        case 2: return 270;
        case 3: return front ? 180 : 0;
        case 4: return front ? 0 : 180;
        default: return 0;
    }
}

// Without a controller there is no picture to mirror, so the answer is false.
bool WebCamTexture::IsVideoVerticallyMirrored() const
{
    return m_Controller != nullptr && m_Controller->IsFlipped();
}

bool WebCamTexture::CanSetReadable(bool readable) const
{
    if (m_IsPlaying)
    {
        ErrorString("Can't change readable state while already playing.");
        return false;
    }
    // Turning readable on needs nothing special; turning it off needs the texture cache, since the
    // camera's own GL texture is then shown.
    if (readable || VideoToTextureAvailable())
        return true;
    WarningString("Can't change readable state because CVOpenGLESTextureCache is not supported.");
    return false;
}

KESTO_IMPLEMENT_OBJECT_CLASS(WebCamTexture)
} // namespace Kesto
