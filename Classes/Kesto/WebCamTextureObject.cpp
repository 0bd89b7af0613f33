/*
 * Keeps an engine texture object in step with the capture object it owns. Requested settings are
 * stored here and forwarded to the capture. Constructor and destructor maintain a list of live
 * textures, through which the frame loop updates them and shutdown stops them.
 */
#include "Classes/Kesto/WebCamTextureObject.h"
#include <algorithm>
#include <vector>
#include "Classes/Kesto/CameraCapture.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"

namespace Kesto
{
namespace
{
std::vector<WebCamTexture*>& LiveTextures()
{
    // Allocated once and never freed, so a texture destroyed during process exit still finds the
    // list.
    static std::vector<WebCamTexture*>* s_Textures = new std::vector<WebCamTexture*>();
    return *s_Textures;
}
}

WebCamTexture::WebCamTexture(MemoryLabel label, ObjectCreationMode mode)
    : ::Texture(label, mode), m_Capture(new ::WebCamTexture())
{
    // Zeroes the capture's requests to agree with this object's own fields, which start at 0.
    m_Capture->SetRequestedWidth(0);
    m_Capture->SetRequestedHeight(0);
    m_Capture->SetRequestedFPS(0.0f);
    LiveTextures().push_back(this);
}

WebCamTexture::~WebCamTexture()
{
    std::vector<WebCamTexture*>& live = LiveTextures();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void WebCamTexture::UpdateFrame()
{
    MyAVController* controller = m_Capture->GetController();
    // Read before Update, which clears the controller's flag; afterwards the new frame would go
    // unnoticed.
    m_DidUpdateThisFrame = controller != nullptr && controller->IsUpdated();
    m_Capture->Update();
}

void UpdateAllWebCamTextures()
{
    // A copy: nothing here destroys a texture, but the list must not move under the loop.
    std::vector<WebCamTexture*> live = LiveTextures();
    for (WebCamTexture* texture : live)
        texture->UpdateFrame();
}

void StopAllWebCamTextures()
{
    std::vector<WebCamTexture*> live = LiveTextures();
    for (WebCamTexture* texture : live)
        texture->Stop();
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
    // Produce does not assign the instance id, so it is added here.
    if (texture != nullptr)
        Object::AllocateInstanceID(texture);
    return texture;
}

void WebCamTexture::SetRequestedWidth(int width)
{
    // Kept here as well because the getter answers from this field, not from the capture.
    m_RequestedWidth = width;
    m_Capture->SetRequestedWidth(width);
}

void WebCamTexture::SetRequestedHeight(int height)
{
    m_RequestedHeight = height;
    m_Capture->SetRequestedHeight(height);
}

void WebCamTexture::SetRequestedFPS(float fps)
{
    m_RequestedFPS = fps;
    m_Capture->SetRequestedFPS(fps);
}

KESTO_IMPLEMENT_OBJECT_CLASS(WebCamTexture)
} // namespace Kesto
