/*
 * Stores a camera's own sky material and draws a sky as a cube around the camera. RenderSkybox
 * works from the material it is given and does not look at a Skybox component, so the choice of
 * material is made before the call. It saves the device matrices, sets its own world and
 * projection, draws by pass count and restores the matrices at the end.
 */
#include "Runtime/Camera/Skybox.h"

#include <cstring>
#include "External/shaderlang/Library/subshader/SubShader.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/IntShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
// Copied byte for byte into the vertex chunk, so the field order must match the channels in
// kSkyChannels. A face takes 4 times 20, or 80 bytes.
struct SkyVertex
{
    float x, y, z;
    float u, v;
};
static_assert(sizeof(SkyVertex) == 20, "a sky vertex is position and one texture coordinate");

// Six faces of four vertices: +z, -z, +x, -x, +y, -y.
const SkyVertex kSkyFaces[6][4] = {
    { { -1, 1, 1, 0, 1 }, { 1, 1, 1, 1, 1 }, { 1, -1, 1, 1, 0 }, { -1, -1, 1, 0, 0 } },
    { { 1, 1, -1, 0, 1 }, { -1, 1, -1, 1, 1 }, { -1, -1, -1, 1, 0 }, { 1, -1, -1, 0, 0 } },
    { { 1, 1, 1, 0, 1 }, { 1, 1, -1, 1, 1 }, { 1, -1, -1, 1, 0 }, { 1, -1, 1, 0, 0 } },
    { { -1, 1, -1, 0, 1 }, { -1, 1, 1, 1, 1 }, { -1, -1, 1, 1, 0 }, { -1, -1, -1, 0, 0 } },
    { { -1, 1, -1, 0, 1 }, { 1, 1, -1, 1, 1 }, { 1, 1, 1, 1, 0 }, { -1, 1, 1, 0, 0 } },
    { { -1, -1, 1, 0, 1 }, { 1, -1, 1, 1, 1 }, { 1, -1, -1, 1, 0 }, { -1, -1, -1, 0, 0 } },
};

const uint32_t kSkyChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelTexCoord0);
}

Skybox::Skybox(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

void Skybox::SetMaterial(Kesto::Material* material)
{
    m_CustomSkybox = PPtr<Kesto::Material>(material);
}

Kesto::Material* Skybox::GetMaterial() const
{
    return m_CustomSkybox;
}

void RenderSkybox(Kesto::Material* material, Camera& camera)
{
    if (material == nullptr || !HasGfxDevice())
        return;
    Shader* shader = material->GetShader();
    ShaderLang::IntShader* parsed = shader != nullptr ? shader->GetShaderLangShader() : nullptr;
    if (parsed == nullptr || parsed->GetSubShaders().empty())
        return;
    GfxDevice& device = GetGfxDevice();
    DeviceMVPMatricesState saved;

    const float n = camera.GetNear() * 0.01f;
    // The cube reaches ten times past the far plane: far 1000 gives a scale of 10000. The
    // rewritten depth entries below keep it from being clipped.
    const float s = camera.GetFar() * 10.0f;
    Matrix4x4f projection;
    if (camera.GetOrthographic())
        projection.SetIdentity();
    else
        projection = camera.GetImplicitProjectionMatrix(n);
    // The far plane at infinity, the depth just below 1.
    projection.Get(2, 2) = -0.999999f;
    // For a perspective camera at view z = -10000 with n = 0.003, clip z is 9999.99 - 0.006 and w
    // is 10000, a depth near 0.9999984 that stays under the far limit.
    projection.Get(2, 3) = -1.999999f * n;
    // Feeds -z into w, so even the identity matrix of an orthographic camera gives a perspective
    // view of the sky.
    projection.Get(3, 2) = -1.0f;

    Matrix4x4f world;
    world.SetScale(Vector3f(s, s, s));
    world.SetPosition(camera.GetPosition());
    device.SetWorldMatrix(world.GetPtr());
    device.SetProjectionMatrix(projection.GetPtr());

    // A negative active index falls back to subshader 0, which exists because an empty list
    // returned above.
    const int subShader = parsed->GetActiveSubShaderIndex() >= 0 ? parsed->GetActiveSubShaderIndex() : 0;
    const int passCount = parsed->GetSubShader(subShader).GetPassCount();
    if (passCount == 6)
    {
        DynamicVBO& vbo = device.GetDynamicVBO();
        for (int face = 0; face < 6; ++face)
        {
            void* vertices = nullptr;
            void* indices = nullptr;
            if (!vbo.AcquireChunk(kSkyChannels, 4, 0, DynamicVBO::kDrawQuads, &vertices, &indices))
                continue;
            if (vertices == nullptr)
            {
                vbo.SubmitChunk(0, 0);
                continue;
            }
            memcpy(vertices, kSkyFaces[face], sizeof(kSkyFaces[face]));
            vbo.SubmitChunk(4, 0);
            // The face number is also the pass number, so the rows of kSkyFaces fix which pass
            // paints which side: pass 0 is +z, pass 5 is -y. A null result leaves that face out.
            if (const ChannelAssigns* channels = material->SetPassWithShader(face, shader, subShader))
                vbo.DrawChunk(*channels);
        }
    }
    else
    {
        for (int pass = 0; pass < passCount; ++pass)
        {
            if (material->SetPassWithShader(pass, shader, subShader) == nullptr)
                continue;
            device.ImmediateBegin(kPrimitiveQuads);
            for (const auto& face : kSkyFaces)
                for (const SkyVertex& vertex : face)
                {
                    // The corner position itself is the lookup direction, and it is set ahead of
                    // the vertex it belongs to.
                    device.ImmediateTexCoordAll(vertex.x, vertex.y, vertex.z);
                    device.ImmediateVertex(vertex.x, vertex.y, vertex.z);
                }
            device.ImmediateEnd();
        }
    }
    saved.Restore();
}

KESTO_IMPLEMENT_OBJECT_CLASS(Skybox)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Skybox, nullptr, nullptr, nullptr)
