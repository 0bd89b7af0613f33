#include "Classes/Kesto/WebCamTextureObject.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"

namespace Kesto
{
WebCamTexture::WebCamTexture(MemoryLabel label, ObjectCreationMode mode)
    : ::Texture(label, mode), m_Capture(new ::WebCamTexture())
{
    m_Capture->SetRequestedWidth(0);
    m_Capture->SetRequestedHeight(0);
    m_Capture->SetRequestedFPS(0.0f);
}

WebCamTexture::~WebCamTexture() {}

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

void WebCamTexture::SetRequestedWidth(int width)
{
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
