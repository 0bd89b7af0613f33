#include "Runtime/Filters/Mesh/ClothRenderer.h"

#include <algorithm>
#include <cstring>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Physics/ClothRenderData.h"
#include "Runtime/Shaders/VBO.h"

namespace
{
ClothRenderer::FindClothFunction s_FindCloth = nullptr;

constexpr uint32_t Bit(int channel)
{
    return 1u << channel;
}
}

ClothRenderer::ClothRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererCloth, label, mode), m_VBO(nullptr), m_UploadedChannels(0), m_ClothBounds(Vector3f::zero, Vector3f::zero),
      m_PauseWhenNotVisible(true), m_PausedByRenderer(false), m_ClothBoundsDirty(true)
{
}

ClothRenderer::~ClothRenderer()
{
    if (m_VBO != nullptr && HasGfxDevice())
        GetGfxDevice().DeleteVBO(m_VBO);
    m_VBO = nullptr;
}

void ClothRenderer::SetFindClothFunction(FindClothFunction find)
{
    s_FindCloth = find;
}

Kesto::InteractiveCloth* ClothRenderer::FindCloth()
{
    Kesto::GameObject* go = GetGameObjectPtr();
    return go != nullptr && s_FindCloth != nullptr ? s_FindCloth(*go) : nullptr;
}

void ClothRenderer::Reset()
{
    Renderer::Reset();
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::AwakeAfterLoad(int mode)
{
    Renderer::AwakeAfterLoad(mode);
    if (m_VBO == nullptr && HasGfxDevice())
    {
        m_VBO = GetGfxDevice().CreateVBO();
        m_VBO->SetStreamMode(0, kStreamModeDynamic);
        m_VBO->SetIndicesDynamic(true);
        m_UploadedChannels = 0;
    }
}

void ClothRenderer::BecameVisible()
{
    Renderer::BecameVisible();
    if (!m_PausedByRenderer)
        return;
    m_PausedByRenderer = false;
    if (Kesto::InteractiveCloth* cloth = FindCloth())
        Kesto::Cloth::SetPaused(*cloth, false);
}

void ClothRenderer::BecameInvisible()
{
    Renderer::BecameInvisible();
    if (!m_PauseWhenNotVisible || m_PausedByRenderer)
        return;
    if (Kesto::InteractiveCloth* cloth = FindCloth())
    {
        m_PausedByRenderer = true;
        Kesto::Cloth::SetPaused(*cloth, true);
    }
}

void ClothRenderer::UpdateFromCloth()
{
    if (Kesto::InteractiveCloth* cloth = FindCloth())
    {
        Kesto::InteractiveCloth::CompleteNewVertices(*cloth);
        cloth->stepVertexCount = 0;
    }
    UpdateBounds();
}

void ClothRenderer::UpdateBounds()
{
    Kesto::InteractiveCloth* cloth = FindCloth();
    const uint32_t complete = cloth != nullptr ? std::min<uint32_t>(cloth->completeVertexCount, uint32_t(cloth->vertices.size())) : 0;
    if (complete == 0)
        m_ClothBounds = AABB(Vector3f::zero, Vector3f::zero);
    else
    {
        m_ClothBounds = AABB(cloth->vertices[0], Vector3f::zero);
        for (uint32_t i = 1; i < complete; ++i)
            m_ClothBounds.Encapsulate(cloth->vertices[i]);
    }
    SetTransformDirty();
    m_ClothBoundsDirty = false;
}

void ClothRenderer::UploadVertices(uint32_t wanted)
{
    Kesto::InteractiveCloth* cloth = FindCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    const uint32_t n = uint32_t(cloth->vertices.size());
    if (cloth->colors.size() != n)
        cloth->colors.resize_initialized(n, ColorRGBA32(255, 255, 255, 255));
    uint32_t available = Bit(kShaderChannelVertex) | Bit(kShaderChannelNormal) | Bit(kShaderChannelColor);
    if (cloth->uv0.size() == n)
        available |= Bit(kShaderChannelTexCoord0);
    if (cloth->uv1.size() == n)
        available |= Bit(kShaderChannelTexCoord1);
    if (cloth->tangents.size() == n)
        available |= Bit(kShaderChannelTangent);
    // Normals are drawn as given: without a full array they are zero.
    const bool haveNormals = cloth->normals.size() == n;
    const uint32_t channels = wanted & available;

    // The counts come from the simulation: never past the arrays they index.
    const uint32_t vertexCount = std::min(cloth->drawVertexCount, n);
    const uint32_t indexCount = std::min(cloth->drawIndexCount, uint32_t(cloth->indices.size()));

    VertexUploadInfo layout;
    memset(&layout, 0, sizeof(layout));
    uint32_t offset = 0;
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if ((channels & Bit(c)) == 0)
            continue;
        layout.channels[c].stream = 0;
        layout.channels[c].offset = uint8_t(offset);
        layout.channels[c].format = uint8_t(GetDefaultChannelFormat(c));
        layout.channels[c].dimension = uint8_t(GetDefaultChannelDimension(c));
        offset += uint32_t(GetDefaultChannelByteSize(c));
    }
    layout.streams[0].channelMask = channels;
    layout.streams[0].stride = uint8_t(offset);
    layout.vertexCount = vertexCount;
    layout.bufferSize = offset * vertexCount;
    layout.buffer = nullptr;
    m_VBO->SetStreamMode(0, kStreamModeWritePersist);
    m_VBO->SetVertexData(layout);

    VertexStreamData mapped = {};
    if (!m_VBO->MapStream(mapped, 0))
        return;
    uint8_t* out = mapped.buffer;
    const size_t room = size_t(mapped.stride) * size_t(mapped.vertexCount);
    const size_t need = size_t(offset) * size_t(vertexCount);
    if (out != nullptr && need <= room)
    {
        const Vector3f zero(0, 0, 0);
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            if (channels & Bit(kShaderChannelVertex))
            {
                memcpy(out, &cloth->vertices[i], 12);
                out += 12;
            }
            if (channels & Bit(kShaderChannelNormal))
            {
                memcpy(out, haveNormals ? &cloth->normals[i] : &zero, 12);
                out += 12;
            }
            if (channels & Bit(kShaderChannelColor))
            {
                memcpy(out, &cloth->colors[i], 4);
                out += 4;
            }
            if (channels & Bit(kShaderChannelTexCoord0))
            {
                memcpy(out, &cloth->uv0[i], 8);
                out += 8;
            }
            if (channels & Bit(kShaderChannelTexCoord1))
            {
                memcpy(out, &cloth->uv1[i], 8);
                out += 8;
            }
            if (channels & Bit(kShaderChannelTangent))
            {
                memcpy(out, &cloth->tangents[i], 16);
                out += 16;
            }
        }
    }
    m_VBO->UnmapStream(0);
    m_UploadedChannels = channels;
    IndexUploadInfo indices;
    indices.indices = cloth->indices.empty() ? nullptr : cloth->indices.data();
    indices.indexCount = indexCount;
    indices.topologyMask = 1;
    m_VBO->SetIndexData(indices);
}

void ClothRenderer::UpdateTransformInfo()
{
    m_TransformInfo.worldMatrix = Matrix4x4f();
    m_TransformInfo.invScale = 1.0f;
    m_TransformInfo.transformType = 0;
    if (m_ClothBoundsDirty)
        UpdateFromCloth();
    m_TransformInfo.worldAABB = m_ClothBounds;
    TransformAABB(m_ClothBounds, GetTransform().GetWorldToLocalMatrixNoScale(), m_TransformInfo.localAABB);
}

void ClothRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Kesto::InteractiveCloth* cloth = FindCloth();
    if (cloth == nullptr || m_VBO == nullptr || (cloth->completeVertexCount == 0 && cloth->stepVertexCount == 0))
        return;
    const uint32_t wanted = channels.GetSourceMap();
    if ((wanted & ~m_UploadedChannels) != 0 || cloth->stepVertexCount != 0 || m_VBO->IsDeviceBufferLost())
    {
        if (cloth->stepVertexCount != 0)
            UpdateFromCloth();
        UploadVertices(wanted);
    }
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetMaterialProperties(m_CustomProperties);
    const uint32_t vertexCount = std::min(cloth->drawVertexCount, uint32_t(cloth->vertices.size()));
    const uint32_t indexCount = std::min(cloth->drawIndexCount, uint32_t(cloth->indices.size()));
    m_VBO->DrawRange(channels, 0, indexCount, kPrimitiveTriangles, 0, vertexCount);
}

KESTO_IMPLEMENT_OBJECT_CLASS(ClothRenderer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ClothRenderer, nullptr, nullptr, nullptr)
