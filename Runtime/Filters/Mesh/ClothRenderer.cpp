#include "Runtime/Filters/Mesh/ClothRenderer.h"

#include <algorithm>
#include <cstring>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Physics/InteractiveCloth.h"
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
        cloth->SetSuspended(false);
}

void ClothRenderer::BecameInvisible()
{
    Renderer::BecameInvisible();
    if (!m_PauseWhenNotVisible || m_PausedByRenderer)
        return;
    if (Kesto::InteractiveCloth* cloth = FindCloth())
    {
        m_PausedByRenderer = true;
        cloth->SetSuspended(true);
    }
}

void ClothRenderer::UpdateFromCloth()
{
    if (Kesto::InteractiveCloth* cloth = FindCloth())
    {
        cloth->UpdateRenderMesh();
        cloth->ClearKitVertexCount();
    }
    UpdateBounds();
}

namespace
{
    // The vertices the renderer may read: the cloth's count, never past its arrays.
    uint32_t DrawnVertexCount(const Kesto::Cloth& cloth)
    {
        const int count = std::max(0, cloth.GetRenderVertexCount());
        return uint32_t(std::min<size_t>(size_t(count), cloth.GetActivePositionCapacity()));
    }

    uint32_t DrawnIndexCount(const Kesto::Cloth& cloth)
    {
        return uint32_t(std::min<size_t>(cloth.GetRenderIndexCount(), cloth.GetActiveIndexCapacity())) / 3 * 3;
    }
}

void ClothRenderer::UpdateBounds()
{
    Kesto::InteractiveCloth* cloth = FindCloth();
    const uint32_t count = cloth != nullptr ? DrawnVertexCount(*cloth) : 0;
    if (count == 0)
        m_ClothBounds = AABB(Vector3f::zero, Vector3f::zero);
    else
    {
        const Vector3f* positions = cloth->GetActivePositions();
        m_ClothBounds = AABB(positions[0], Vector3f::zero);
        for (uint32_t i = 1; i < count; ++i)
            m_ClothBounds.Encapsulate(positions[i]);
    }
    SetTransformDirty();
    m_ClothBoundsDirty = false;
}

void ClothRenderer::UploadVertices(uint32_t wanted)
{
    Kesto::InteractiveCloth* cloth = FindCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    const uint32_t vertexCount = DrawnVertexCount(*cloth);
    const uint32_t indexCount = DrawnIndexCount(*cloth);
    // A channel is drawn when the cloth has it for every drawn vertex; colours default to white.
    uint32_t available = Bit(kShaderChannelVertex) | Bit(kShaderChannelNormal) | Bit(kShaderChannelColor);
    if (!cloth->GetUV().empty() && cloth->GetUV().size() >= vertexCount)
        available |= Bit(kShaderChannelTexCoord0);
    if (!cloth->GetUV2().empty() && cloth->GetUV2().size() >= vertexCount)
        available |= Bit(kShaderChannelTexCoord1);
    if (!cloth->GetTangents().empty() && cloth->GetTangents().size() >= vertexCount)
        available |= Bit(kShaderChannelTangent);
    const bool haveColors = !cloth->GetColors().empty() && cloth->GetColors().size() >= vertexCount;
    const uint32_t channels = wanted & available;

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
        const Vector3f* positions = cloth->GetActivePositions();
        const Vector3f* normals = cloth->GetActiveNormals();
        const ColorRGBA32 white(255, 255, 255, 255);
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            if (channels & Bit(kShaderChannelVertex))
            {
                memcpy(out, &positions[i], 12);
                out += 12;
            }
            if (channels & Bit(kShaderChannelNormal))
            {
                memcpy(out, &normals[i], 12);
                out += 12;
            }
            if (channels & Bit(kShaderChannelColor))
            {
                memcpy(out, haveColors ? &cloth->GetColors()[i] : &white, 4);
                out += 4;
            }
            if (channels & Bit(kShaderChannelTexCoord0))
            {
                memcpy(out, &cloth->GetUV()[i], 8);
                out += 8;
            }
            if (channels & Bit(kShaderChannelTexCoord1))
            {
                memcpy(out, &cloth->GetUV2()[i], 8);
                out += 8;
            }
            if (channels & Bit(kShaderChannelTangent))
            {
                memcpy(out, &cloth->GetTangents()[i], 16);
                out += 16;
            }
        }
    }
    m_VBO->UnmapStream(0);
    m_UploadedChannels = channels;
    IndexUploadInfo indices;
    indices.indices = indexCount == 0 ? nullptr : cloth->GetActiveIndices();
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
    if (cloth == nullptr || m_VBO == nullptr || (cloth->GetRenderVertexCount() == 0 && cloth->GetKitVertexCount() == 0))
        return;
    const uint32_t wanted = channels.GetSourceMap();
    const bool stepped = cloth->GetKitVertexCount() != 0;
    if ((wanted & ~m_UploadedChannels) != 0 || stepped || m_VBO->IsDeviceBufferLost())
    {
        if (stepped)
            UpdateFromCloth();
        UploadVertices(wanted);
    }
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetMaterialProperties(m_CustomProperties);
    m_VBO->DrawRange(channels, 0, DrawnIndexCount(*cloth), kPrimitiveTriangles, 0, DrawnVertexCount(*cloth));
}

KESTO_IMPLEMENT_OBJECT_CLASS(ClothRenderer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ClothRenderer, nullptr, nullptr, nullptr)
