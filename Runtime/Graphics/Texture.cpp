#include "Runtime/Graphics/Texture.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"

Texture::Texture(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Texture::~Texture()
{
    ReleaseTexEnvUsers();
}

TexEnvUserHooks& GetTexEnvUserHooks()
{
    static TexEnvUserHooks hooks = {};
    return hooks;
}

void Texture::SetUVScale(float x, float y)
{
    m_UVScaleX = x;
    m_UVScaleY = y;
    NotifyUVScaleChanged();
}

void Texture::AddTexEnvUser(ShaderLang::TexEnv* env)
{
    if (GetTexEnvUserHooks().setRegistration != nullptr)
        GetTexEnvUserHooks().setRegistration(env, this, int(m_TexEnvUsers.size()));
    m_TexEnvUsers.push_back(env);
}

void Texture::RemoveTexEnvUser(ShaderLang::TexEnv* env, int index)
{
    const TexEnvUserHooks& hooks = GetTexEnvUserHooks();
    if (index < 0 || size_t(index) >= m_TexEnvUsers.size() || m_TexEnvUsers[index] != env)
        return;
    ShaderLang::TexEnv* last = m_TexEnvUsers.back();
    m_TexEnvUsers[index] = last;
    if (last != env && hooks.setRegistration != nullptr)
        hooks.setRegistration(last, this, index);
    m_TexEnvUsers.pop_back();
    if (hooks.setRegistration != nullptr)
        hooks.setRegistration(env, nullptr, 0);
}

void Texture::NotifyMipBiasChanged()
{
    if (GetTexEnvUserHooks().setMipBias != nullptr)
        for (ShaderLang::TexEnv* env : m_TexEnvUsers)
            GetTexEnvUserHooks().setMipBias(env, GetMipBias());
}

void Texture::NotifyUVScaleChanged()
{
    if (GetTexEnvUserHooks().setUVScale != nullptr)
        for (ShaderLang::TexEnv* env : m_TexEnvUsers)
            GetTexEnvUserHooks().setUVScale(env, m_UVScaleX, m_UVScaleY);
}

void Texture::ReleaseTexEnvUsers()
{
    if (GetTexEnvUserHooks().setRegistration != nullptr)
        for (ShaderLang::TexEnv* env : m_TexEnvUsers)
            GetTexEnvUserHooks().setRegistration(env, nullptr, 0);
    m_TexEnvUsers.clear();
}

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
