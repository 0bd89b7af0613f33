#include "Runtime/Camera/HaloManager.h"

#include <algorithm>
#include <cmath>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/BuiltinResourceTable.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
    Kesto::Material* s_HaloMaterial = nullptr;

    typedef ColoredTexturedVertex HaloVertex;

    // Centre, then the eight points of the square around it, each followed by the centre.
    void WriteHalo(HaloVertex* out, const Vector3f& p, float s, ColorRGBA32 c)
    {
        struct Corner { float x, y, u, v; };
        static const Corner kCorners[] = {
            { -1, 0, 0, 0.5f }, { -1, -1, 0, 0 }, { 0, -1, 0.5f, 0 }, { 1, -1, 1, 0 }, { 1, 0, 1, 0.5f },
            { 1, 1, 1, 1 }, { 0, 1, 0.5f, 1 }, { -1, 1, 0, 1 }, { -1, 0, 0, 0.5f },
        };
        const HaloVertex centre = { Vector3f(p.x, p.y, p.z + 0.333f * s), c, 0.5f, 0.5f };
        int n = 0;
        out[n++] = centre;
        for (const Corner& corner : kCorners)
        {
            out[n++] = centre;
            out[n++] = { Vector3f(p.x + corner.x * s, p.y + corner.y * s, p.z), c, corner.u, corner.v };
        }
        out[n++] = centre;
        out[n++] = centre;
    }
}

Kesto::Material* GetHaloMaterial()
{
    if (s_HaloMaterial != nullptr)
        return s_HaloMaterial;
    Shader* shader = GetDefaultResourceTable().GetResource<Shader>("Internal-Halo.shader");
    if (shader != nullptr)
        s_HaloMaterial = Kesto::Material::CreateMaterial(*shader, 13);
    return s_HaloMaterial;
}

HaloManager::HaloManager(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Registered(false)
{
}

HaloManager::~HaloManager()
{
    if (m_Registered)
        if (RenderManager* renderManager = GetRenderManagerPtr())
            renderManager->RemoveRenderable(this);
}

void HaloManager::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    if (!m_Registered)
    {
        GetRenderManager().AddRenderable(this, kRenderQueue);
        m_Registered = true;
    }
}

int HaloManager::AddHalo()
{
    const int handle = m_Halos.empty() ? 1 : m_Halos.back().handle + 1;
    m_Halos.push_back({ Vector3f::zero, ColorRGBA32(0, 0, 0, 255), 1.0f, handle, 1 });
    return handle;
}

void HaloManager::UpdateHalo(int handle, const Vector3f& position, ColorRGBA32 color, float size, int layerMask)
{
    for (Record& record : m_Halos)
        if (record.handle == handle)
        {
            record.position = position;
            record.color = color;
            record.size = size;
            record.layerMask = layerMask;
            return;
        }
}

void HaloManager::DeleteHalo(int handle)
{
    for (size_t i = 0; i < m_Halos.size(); ++i)
        if (m_Halos[i].handle == handle)
        {
            m_Halos.erase(m_Halos.begin() + i);
            return;
        }
}

void HaloManager::RenderHalos(bool replacement)
{
    if (m_Halos.empty() || replacement || !HasGfxDevice())
        return;
    Kesto::Material* material = GetHaloMaterial();
    Camera* camera = GetRenderManager().GetCurrentCamera();
    if (material == nullptr || camera == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& vbo = device.GetDynamicVBO();
    const size_t count = std::min<size_t>(m_Halos.size(), kMaxHalos);
    void* vertices = nullptr;
    void* indices = nullptr;
    if (!vbo.AcquireChunk(kColoredTexturedChannels, uint32_t(count * kVerticesPerHalo), 0, DynamicVBO::kDrawTriangleStrip, &vertices, &indices))
        return;

    const uint32_t written = WriteHalos(camera->GetWorldToCameraMatrix(), camera->GetCullingMask(), vertices);
    vbo.SubmitChunk(written * kVerticesPerHalo, 0);

    const Matrix4x4f savedView(device.GetViewMatrix());
    const Matrix4x4f savedWorld(device.GetWorldMatrix());
    device.SetViewMatrix(Matrix4x4f::identity.GetPtr());
    if (const ChannelAssigns* channels = material->SetPassWithShader(0, material->GetShader(), 0))
        vbo.DrawChunk(*channels);
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}

uint32_t HaloManager::WriteHalos(const Matrix4x4f& view, uint32_t cameraMask, void* vertices) const
{
    const size_t count = std::min<size_t>(m_Halos.size(), kMaxHalos);
    HaloVertex* out = static_cast<HaloVertex*>(vertices);
    uint32_t written = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Record& halo = m_Halos[i];
        const Vector3f p = view.MultiplyPoint3(halo.position);
        const float s = halo.size;
        if (p.z > -s || (uint32_t(halo.layerMask) & cameraMask) == 0)
            continue;
        ColorRGBA32 c = halo.color;
        if (p.z > -2.0f * s)
        {
            // Fade out over the last size before the camera plane, in 8-bit fixed point.
            const int k = std::clamp(int(std::floor(255.0f * (-p.z / s - 1.0f) + 0.5f)), 0, 255);
            for (int channel = 0; channel < 4; ++channel)
                c[channel] = uint8_t((c[channel] * (k + 1)) >> 8);
        }
        WriteHalo(out + written * kVerticesPerHalo, p, s, c);
        ++written;
    }
    return written;
}

HaloManager* GetHaloManagerPtr()
{
    Object* manager = GetManagerByIndex(kHaloManager);
    return manager != nullptr && manager->IsDerivedFrom(HaloManager::GetClassIDStatic()) ? static_cast<HaloManager*>(manager) : nullptr;
}

KESTO_IMPLEMENT_OBJECT_CLASS(HaloManager)
KESTO_IMPLEMENT_CLASS_REGISTRATION(HaloManager, nullptr, nullptr, nullptr)
