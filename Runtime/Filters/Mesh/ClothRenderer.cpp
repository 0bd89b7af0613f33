/*
 * Keeps a vertex buffer in step with a simulated cloth and draws it. Render asks the cloth for its
 * current mesh, and UploadVertices refills the buffer first when a step has written new data, a
 * wanted channel is missing from the buffer or the device has lost it. UpdateFromCloth takes over
 * a step's data and renews the bounds, so after a step it has to run before the upload. The cloth
 * is looked up afresh through one hook shared by the renderers, and visibility changes suspend and
 * resume it.
 */
#include "Runtime/Filters/Mesh/ClothRenderer.h"

#include <algorithm>
#include <cstring>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/ClothDeformer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/HookTableDefaults.h"

namespace
{
ClothRenderer::FindClothFunction s_FindCloth = nullptr;

void ListClothRendererSlotsAtDefault(dynamic_array<const char*>& out)
{
    if (s_FindCloth == nullptr)
        out.push_back("findCloth");
}
KESTO_REGISTER_HOOK_TABLE(ClothRendererSlots, ListClothRendererSlotsAtDefault);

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

// The pointer is not kept between calls, so a cloth that comes or goes is noticed at the next
// lookup. Callers must handle null, which comes back without a game object, without a hook or when
// the hook finds nothing.
ClothDeformer* ClothRenderer::FindCloth()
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
        // An empty mask makes the first Render that wants any channel upload, even if no step is
        // pending.
        m_UploadedChannels = 0;
    }
}

void ClothRenderer::BecameVisible()
{
    Renderer::BecameVisible();
    // Only a pause made by this renderer is undone, so a cloth suspended by someone else stays
    // suspended. m_PauseWhenNotVisible is not consulted: switching it off while the cloth is
    // paused must not leave it paused.
    if (!m_PausedByRenderer)
        return;
    m_PausedByRenderer = false;
    if (ClothDeformer* cloth = FindCloth())
        cloth->SetSuspended(false);
}

void ClothRenderer::BecameInvisible()
{
    Renderer::BecameInvisible();
    if (!m_PauseWhenNotVisible || m_PausedByRenderer)
        return;
    // The flag is set only when a cloth was really suspended, which keeps each SetSuspended(true)
    // from here paired with at most one SetSuspended(false).
    if (ClothDeformer* cloth = FindCloth())
    {
        m_PausedByRenderer = true;
        cloth->SetSuspended(true);
    }
}

void ClothRenderer::UpdateFromCloth()
{
    if (ClothDeformer* cloth = FindCloth())
    {
        // The render mesh is brought up to date while the step's vertex count still stands;
        // clearing the count afterwards tells the next Render that this step has been taken.
        cloth->UpdateRenderMesh();
        cloth->ClearKitVertexCount();
    }
    UpdateBounds();
}

namespace
{
    // The vertices the renderer may read: the cloth's count, never past its arrays.
    uint32_t DrawnVertexCount(const ClothRenderMesh& mesh)
    {
        const int count = std::max(0, mesh.vertexCount);
        return uint32_t(std::min({ size_t(count), mesh.positions.size, mesh.normals.size }));
    }

    uint32_t DrawnIndexCount(const ClothRenderMesh& mesh)
    {
        // Dividing and multiplying by 3 drops an incomplete last triangle: 5 usable indices become
        // 3.
        return uint32_t(std::min<size_t>(mesh.indexCount, mesh.indices.size)) / 3 * 3;
    }
}

void ClothRenderer::UpdateBounds()
{
    ClothDeformer* cloth = FindCloth();
    const ClothRenderMesh mesh = cloth != nullptr ? cloth->GetRenderMesh() : ClothRenderMesh();
    const uint32_t count = DrawnVertexCount(mesh);
    if (count == 0)
        m_ClothBounds = AABB(Vector3f::zero, Vector3f::zero);
    else
    {
        const ClothArray<Vector3f>& positions = mesh.positions;
        // The box starts at the first vertex rather than at the origin, which would otherwise be
        // included. For (0,0,2), (1,0,2) and (0,1,2) it ends up centred on (0.5,0.5,2).
        m_ClothBounds = AABB(positions[0], Vector3f::zero);
        for (uint32_t i = 1; i < count; ++i)
            m_ClothBounds.Encapsulate(positions[i]);
    }
    SetTransformDirty();
    m_ClothBoundsDirty = false;
}

void ClothRenderer::UploadVertices(uint32_t wanted)
{
    ClothDeformer* cloth = FindCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    const ClothRenderMesh mesh = cloth->GetRenderMesh();
    const uint32_t vertexCount = DrawnVertexCount(mesh);
    const uint32_t indexCount = DrawnIndexCount(mesh);
    // A channel is drawn when the cloth has it for every drawn vertex; colours default to white.
    uint32_t available = Bit(kShaderChannelVertex) | Bit(kShaderChannelNormal) | Bit(kShaderChannelColor);
    if (!mesh.uv.empty() && mesh.uv.size >= vertexCount)
        available |= Bit(kShaderChannelTexCoord0);
    if (!mesh.uv2.empty() && mesh.uv2.size >= vertexCount)
        available |= Bit(kShaderChannelTexCoord1);
    if (!mesh.tangents.empty() && mesh.tangents.size >= vertexCount)
        available |= Bit(kShaderChannelTangent);
    // A colour array shorter than the drawn vertices is ignored as a whole, and white is written
    // for every vertex instead of reading past its end.
    const bool haveColors = !mesh.colors.empty() && mesh.colors.size >= vertexCount;
    const uint32_t channels = wanted & available;

    VertexUploadInfo layout;
    // Channels skipped by the loop below keep all-zero entries, and streams other than 0 keep an
    // empty channel mask.
    memset(&layout, 0, sizeof(layout));
    uint32_t offset = 0;
    // Offsets grow in channel number order, so the copy loop further down must write the channels
    // in that order and with these byte sizes. Position, normal, colour and uv0 take 12 + 12 + 4 +
    // 8 = 36 bytes a vertex there.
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
    // No source data is given here: this call only describes the layout and size, and the contents
    // are written through the mapping.
    layout.buffer = nullptr;
    m_VBO->SetStreamMode(0, kStreamModeWritePersist);
    m_VBO->SetVertexData(layout);

    VertexStreamData mapped = {};
    // Leaving here keeps m_UploadedChannels as it was, so a channel still missing from it triggers
    // another upload at the next Render that wants it.
    if (!m_VBO->MapStream(mapped, 0))
        return;
    uint8_t* out = mapped.buffer;
    // Both products are computed in size_t, so large counts do not wrap in 32 bits before the
    // comparison that guards the copy.
    const size_t room = size_t(mapped.stride) * size_t(mapped.vertexCount);
    const size_t need = size_t(offset) * size_t(vertexCount);
    if (out != nullptr && need <= room)
    {
        const ColorRGBA32 white(255, 255, 255, 255);
        for (uint32_t i = 0; i < vertexCount; ++i)
        {
            if (channels & Bit(kShaderChannelVertex))
            {
                memcpy(out, &mesh.positions[i], 12);
                out += 12;
            }
            if (channels & Bit(kShaderChannelNormal))
            {
                memcpy(out, &mesh.normals[i], 12);
                out += 12;
            }
            if (channels & Bit(kShaderChannelColor))
            {
                memcpy(out, haveColors ? &mesh.colors[i] : &white, 4);
                out += 4;
            }
            if (channels & Bit(kShaderChannelTexCoord0))
            {
                memcpy(out, &mesh.uv[i], 8);
                out += 8;
            }
            if (channels & Bit(kShaderChannelTexCoord1))
            {
                memcpy(out, &mesh.uv2[i], 8);
                out += 8;
            }
            if (channels & Bit(kShaderChannelTangent))
            {
                memcpy(out, &mesh.tangents[i], 16);
                out += 16;
            }
        }
    }
    m_VBO->UnmapStream(0);
    m_UploadedChannels = channels;
    IndexUploadInfo indices;
    indices.indices = indexCount == 0 ? nullptr : mesh.indices.data;
    indices.indexCount = indexCount;
    indices.topologyMask = 1;
    m_VBO->SetIndexData(indices);
}

void ClothRenderer::UpdateTransformInfo()
{
    // The cloth's vertices are already in world space, so the object's own transform must not be
    // applied to them again. The transform is used only to derive the local box from the world
    // one.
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
    ClothDeformer* cloth = FindCloth();
    if (cloth == nullptr || m_VBO == nullptr)
        return;
    const ClothRenderMesh before = cloth->GetRenderMesh();
    // A mesh with no drawn vertices still goes on when a step is pending, because UpdateFromCloth
    // may be what fills it.
    if (before.vertexCount == 0 && before.steppedVertexCount == 0)
        return;
    const uint32_t wanted = channels.GetSourceMap();
    const bool stepped = before.steppedVertexCount != 0;
    if ((wanted & ~m_UploadedChannels) != 0 || stepped || m_VBO->IsDeviceBufferLost())
    {
        if (stepped)
            UpdateFromCloth();
        UploadVertices(wanted);
    }
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetMaterialProperties(m_CustomProperties);
    // The mesh is fetched again because UpdateFromCloth may have changed it since the first fetch,
    // for example after a tear added vertices; the draw counts have to match what was uploaded.
    const ClothRenderMesh mesh = cloth->GetRenderMesh();
    m_VBO->DrawRange(channels, 0, DrawnIndexCount(mesh), kPrimitiveTriangles, 0, DrawnVertexCount(mesh));
}

KESTO_IMPLEMENT_OBJECT_CLASS(ClothRenderer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(ClothRenderer, nullptr, nullptr, nullptr)
