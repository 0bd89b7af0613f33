#include "Runtime/Graphics/Texture.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"

Texture::Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Texture::~Texture() {}

void Texture::CheckConsistency()
{
    if (m_TextureSettings.m_FilterMode < 0)
        m_TextureSettings.m_FilterMode = 0;
    if (m_TextureSettings.m_FilterMode > 2)
        m_TextureSettings.m_FilterMode = 2;
    if (m_TextureSettings.m_WrapMode < 0)
        m_TextureSettings.m_WrapMode = 0;
    if (m_TextureSettings.m_WrapMode > 1)
        m_TextureSettings.m_WrapMode = 1;
}

KESTO_IMPLEMENT_OBJECT_CLASS(Texture)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Texture, nullptr, nullptr, nullptr)
