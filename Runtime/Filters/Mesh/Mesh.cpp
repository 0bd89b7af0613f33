/*
 * Carries mesh geometry between its serialized form and a device buffer, and hands out that buffer
 * for drawing. Transfer moves the arrays and checks them when reading; AwakeAfterLoad then brings
 * the vertex block to its layout, uploads an unskinned mesh and may free the CPU copies;
 * GetDrawBuffer later sends again what is out of date. The two dirty flags and m_UploadedChannels
 * record how far m_VBO lags behind the CPU arrays, and DeleteDrawBuffer resets them together.
 * Worker jobs may be reading the arrays, so WaitForReaders comes before a resize or a release.
 */
#include "Runtime/Filters/Mesh/Mesh.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Misc/RegisterAllClasses.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Utilities/IndexFreeList.h"
#include "Runtime/Utilities/LogAssert.h"

// Four weights then four bone indices.
template<>
struct SerializeTraits<BoneInfluence>
{
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainPPtr = false;
    static const char* GetTypeString(const BoneInfluence*) { return "BoneInfluence"; }
    template<class TransferFunction>
    static void Transfer(BoneInfluence& data, TransferFunction& transfer)
    {
        static const char* const kWeights[4] = { "weight[0]", "weight[1]", "weight[2]", "weight[3]" };
        static const char* const kBones[4] = { "boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]" };
        // All weights go before all bone indices, each under its own name. This order is part of
        // the serialized layout, so it must not be interleaved.
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(data.weight[i], kWeights[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(data.boneIndex[i], kBones[i]);
    }
};

namespace
{
    // Meshes written with this option keep their uncompressed form whatever their compression
    // level (copies made through the serialized data do).
    const int kTransferUncompressedMesh = 0x4000;
    const uint32_t kColorChannelBit = 1u << kShaderChannelColor;
    const uint32_t kTexCoord1Bit = 1u << kShaderChannelTexCoord1;
    const uint32_t kPositionBit = 1u << kShaderChannelVertex;

    // Mesh identities for batching: from 1, the last released first. Lives for the process.
    IndexFreeList& GetMeshIDs()
    {
        static IndexFreeList ids;
        return ids;
    }

    bool HasDevice()
    {
        return HasGfxDevice();
    }

    // The device's vertex colour order. On the OpenGL ES devices both orders hold red, green,
    // blue and alpha in the same bytes, so the colours stay as they are.
    void SwapColorChannelOrder(VertexData&)
    {
    }
}

// Both dirty flags start true and no channel counts as uploaded, so the first upload sends
// everything. Mesh ID 0 means none has been allocated yet; AwakeAfterLoad does that.
Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_MeshCompression(0), m_StreamCompression(0), m_IsReadable(true), m_KeepVertices(false),
      m_KeepIndices(false), m_MeshID(0), m_MeshUsageFlags(0), m_IndexBuffer(kMemVertexData), m_SubMeshes(kMemGeometry),
      m_BindPose(kMemGeometry), m_Shapes(kMemGeometry), m_ShapeVertices(kMemGeometry), m_BoneBoxes(kMemGeometry),
      m_Skin(kMemGeometry), m_TwoBoneSkin(kMemGeometry), m_OneBoneSkin(kMemGeometry), m_MaxBoneIndex(-1),
      m_LocalAABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0)), m_ReaderFence(0), m_ReaderFencePending(false), m_Owner(0),
      m_VBO(nullptr), m_UploadedChannels(0), m_VerticesDirty(true), m_IndicesDirty(true), m_IsDynamic(false),
      m_ColorsInDeviceOrder(false)
{
    // A new mesh has one empty sub-mesh rather than none.
    m_SubMeshes.push_back(SubMesh());
}

Mesh::~Mesh()
{
    // The user lists must still be filled here, because the release walks them to tell users that
    // the device data is going away. They are cleared last.
    ReleaseDeviceResources();
    if (m_MeshID != 0)
        GetMeshIDs().Free(int(m_MeshID));
    m_OneFrameUsers.clear();
    m_Users.clear();
}

// Waits for the fence last stored by SetReaderFence. The pending flag, not the fence value, tells
// whether there is one, so a second call returns at once. Without a device there is nothing to
// wait on and the flag is simply cleared.
void Mesh::WaitForReaders()
{
    if (!m_ReaderFencePending)
        return;
    if (HasDevice())
        GetGfxDevice().WaitOnCPUFence(m_ReaderFence);
    m_ReaderFencePending = false;
}

// Sends the message with empty data to each linked user. Without a message handler nobody is told,
// and nodes that hold no object are skipped.
void Mesh::NotifyUsers(const MessageIdentifier& message)
{
    MessageHandler* handler = GetMessageHandlerPtr();
    if (handler == nullptr)
        return;
    m_Users.ForEach([&](ListNode<Object>& node) {
        if (Object* receiver = node.GetData())
        {
            MessageData data;
            handler->HandleMessage(receiver, message, data);
        }
    });
}

void Mesh::NotifyOneFrameUsers(int event)
{
    // Only event 0 makes the renderers let go of the mesh; other events are ignored here.
    if (event != 0)
        return;
    m_OneFrameUsers.ForEach([](ListNode<IntermediateRenderer>& node) {
        if (IntermediateRenderer* renderer = node.GetData())
            renderer->DetachMesh();
    });
}

bool Mesh::ReleaseDeviceResources()
{
    // Readers finish first, then users are told, and only then are the collision data and the
    // buffer destroyed, so users hear of the deletion while both still exist.
    WaitForReaders();
    NotifyUsers(kOnDidModifyMeshDelete);
    NotifyOneFrameUsers(0);
    m_CollisionData.Cleanup();
    DeleteDrawBuffer();
    return true;
}

void Mesh::DeleteDrawBuffer()
{
    if (m_VBO != nullptr)
    {
        if (HasDevice())
            GetGfxDevice().DeleteVBO(m_VBO);
        // The pointer is cleared even when the device is already gone, since the buffer can then
        // no longer be deleted through it.
        m_VBO = nullptr;
    }
    // A later buffer starts empty: everything is sent to it again.
    m_UploadedChannels = 0;
    m_VerticesDirty = true;
    m_IndicesDirty = true;
}

const VertexStreamsLayout& Mesh::GetStreamsLayout() const
{
    // Blend shapes select the skinned stream layout even when the mesh has no bone weights.
    return !m_Skin.empty() || !m_Shapes.empty() ? kVertexStreamsSkinned : kVertexStreamsDefault;
}

const VertexChannelsLayout& Mesh::GetChannelsLayout() const
{
    // Without device support the stored compression level has no effect, and the vertices use
    // plain floats.
    if (!GetGraphicsCaps().hasCompressedVertexChannels)
        return kVertexChannelsFloat;
    switch (m_StreamCompression)
    {
        case 1: return kVertexChannelsHalf;
        case 2: return kVertexChannelsByteNormals;
        default: return kVertexChannelsFloat;
    }
}

// Reallocates only when the count, the channel mask or either layout differs, so a call that
// changes nothing neither waits for readers nor touches the data. The result holds only new
// channels: going from mask 0b0011 to 0b0110 returns 0b0100, and the removed bit is not reported.
uint32_t Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channels, const VertexStreamsLayout& streams,
    const VertexChannelsLayout& channelsLayout)
{
    const uint32_t before = m_VertexData.GetChannelMask();
    if (vertexCount != m_VertexData.GetVertexCount() || channels != before || !m_VertexData.ConformsToStreamsLayout(streams) ||
        !m_VertexData.ConformsToChannelsLayout(channelsLayout))
    {
        WaitForReaders();
        m_VertexData.Resize(vertexCount, channels, streams, channelsLayout);
        // A skin that exists must keep one entry per vertex, so it follows the new count; added
        // vertices get default influences. A mesh without a skin stays without one.
        if (!m_Skin.empty())
            m_Skin.resize_initialized(vertexCount, BoneInfluence {});
    }
    return m_VertexData.GetChannelMask() & ~before;
}

uint32_t Mesh::ResizeVerticesWithDefaultLayouts(uint32_t vertexCount, uint32_t channels)
{
    return ResizeVertices(vertexCount, channels, GetStreamsLayout(), GetChannelsLayout());
}

// Records which CPU data changed; nothing is uploaded until UpdateDrawBuffer runs. Users are
// notified on every call, even when only colours changed.
void Mesh::SetChannelsDirty(uint32_t channels, bool indices)
{
    if (channels != 0)
        m_VerticesDirty = true;
    if (indices)
        m_IndicesDirty = true;
    // Cooked collision data and bone boxes depend on the shape alone, so a change of normals,
    // colours or texture coordinates keeps them.
    if ((channels & kPositionBit) != 0 || indices)
    {
        m_CollisionData.MarkStale();
        m_BoneBoxes.clear();
    }
    NotifyUsers(kOnDidModifyMesh);
}

void Mesh::ConvertColorsToDeviceOrder()
{
    // The flag makes repeated calls harmless: a second swap would put the colours back into the
    // stored order.
    if (!GetGraphicsCaps().needsDeviceVertexColorOrder || m_ColorsInDeviceOrder)
        return;
    SwapColorChannelOrder(m_VertexData);
    m_ColorsInDeviceOrder = true;
}

// Checks what was read before anything follows the indices. A bad sub-mesh is emptied but keeps
// its place, so the numbering of the others does not shift; a skin of the wrong length is dropped
// whole.
void Mesh::CheckLoadedData()
{
    const uint32_t vertexCount = m_VertexData.GetVertexCount();
    const uint64_t indexBytes = m_IndexBuffer.size();
    const uint16_t* indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    for (size_t s = 0; s < m_SubMeshes.size(); ++s)
    {
        SubMesh& sub = m_SubMeshes[s];
        // Offsets must be even because indices take two bytes, and the sums are in 64 bits so that
        // they cannot wrap. For example, firstByte 12 with 6 indices ends at byte 24 and fits a
        // buffer of exactly 24 bytes.
        bool bad = (sub.firstByte & 1) != 0 || uint64_t(sub.firstByte) + uint64_t(sub.indexCount) * 2 > indexBytes ||
            (sub.indexCount != 0 && uint64_t(sub.firstVertex) + sub.vertexCount > vertexCount);
        // The range test comes first through bad, so this loop reads only inside the index buffer.
        for (uint32_t i = 0; !bad && i < sub.indexCount; ++i)
            bad = indices[sub.firstByte / 2 + i] >= vertexCount;
        if (!bad)
            continue;
        ErrorStringWithInstanceID("Mesh sub-mesh does not fit the mesh's indices or vertices; it is cleared", GetInstanceID());
        // The cleared sub-mesh keeps a usable start: with 100 index bytes, firstByte 7 becomes 6
        // and firstByte 200 becomes 100.
        const uint32_t firstByte = uint64_t(sub.firstByte) <= indexBytes ? sub.firstByte & ~1u : uint32_t(indexBytes & ~1ull);
        sub = SubMesh();
        sub.firstByte = firstByte;
    }
    if (!m_Skin.empty() && m_Skin.size() != vertexCount)
    {
        ErrorStringWithInstanceID("Mesh skin does not have one entry per vertex; it is dropped", GetInstanceID());
        m_Skin.clear_dealloc();
    }
}

template<class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    // The stored colours are always in the stored order.
    const bool colorsInDeviceOrder = m_ColorsInDeviceOrder;
    // The mesh's own colours are swapped back for the duration of the transfer, and the end of the
    // method restores device order. After a read, that last step also converts the colours just
    // loaded.
    if (colorsInDeviceOrder)
    {
        SwapColorChannelOrder(m_VertexData);
        m_ColorsInDeviceOrder = false;
    }

    Super::Transfer(transfer);
    transfer.SetVersion(8);
    // A pass that remaps object references visits only the base class and the vertex block;
    // compression, checks and dirty flags do not concern it.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
        transfer.Transfer(m_VertexData, "m_VertexData", kHideInEditorMetaFlag);
    else
    {
        transfer.Transfer(m_SubMeshes, "m_SubMeshes", kHideInEditorMetaFlag);
        transfer.Transfer(m_Shapes, "m_Shapes", kHideInEditorMetaFlag);
        transfer.Align();
        transfer.Transfer(m_ShapeVertices, "m_ShapeVertices", kHideInEditorMetaFlag);
        transfer.Transfer(m_MeshCompression, "m_MeshCompression", kHideInEditorMetaFlag);
        transfer.Transfer(m_StreamCompression, "m_StreamCompression", kHideInEditorMetaFlag);
        transfer.Transfer(m_IsReadable, "m_IsReadable", kHideInEditorMetaFlag);
        transfer.Transfer(m_KeepVertices, "m_KeepVertices", kHideInEditorMetaFlag);
        transfer.Transfer(m_KeepIndices, "m_KeepIndices", kHideInEditorMetaFlag);
        transfer.Align();

        // A compressed mesh keeps its indices, skin and vertices in m_CompressedMesh; their own
        // fields go out empty and are dropped when read.
        const bool compressed = m_MeshCompression != 0 && (transfer.GetFlags() & kTransferUncompressedMesh) == 0;
        CompressedMesh packed;
        IndexContainer noIndices(kMemTempAlloc);
        dynamic_array<BoneInfluence> noSkin(kMemTempAlloc);
        VertexData noVertices;
        if constexpr (TransferFunction::IsWriting())
            if (compressed)
                packed.Compress(*this, m_MeshCompression);
        transfer.Transfer(compressed ? noIndices : m_IndexBuffer, "m_IndexBuffer", kHideInEditorMetaFlag);
        transfer.Align();
        transfer.Transfer(compressed ? noSkin : m_Skin, "m_Skin", kHideInEditorMetaFlag);
        transfer.Transfer(m_BindPose, "m_BindPose", kHideInEditorMetaFlag);
        transfer.Transfer(compressed ? noVertices : m_VertexData, "m_VertexData", kHideInEditorMetaFlag);
        transfer.Align();
        transfer.Transfer(packed, "m_CompressedMesh", kHideInEditorMetaFlag);
        if constexpr (TransferFunction::IsReading())
            if (compressed)
            {
                // The old arrays are emptied first so that nothing from before the read remains
                // beside the unpacked data.
                m_IndexBuffer.clear_dealloc();
                m_Skin.clear_dealloc();
                m_VertexData.Clear();
                packed.Decompress(*this);
            }
        // The box comes after the unpacking, so the stored box is the one that stays.
        transfer.Transfer(m_LocalAABB, "m_LocalAABB", kHideInEditorMetaFlag);
        transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", kHideInEditorMetaFlag);

        if constexpr (TransferFunction::IsReading())
        {
            // Runs after the unpacking so that compressed meshes are checked on their final arrays
            // too.
            CheckLoadedData();
            m_VerticesDirty = true;
            m_IndicesDirty = true;
        }
    }

    if (colorsInDeviceOrder)
    {
        SwapColorChannelOrder(m_VertexData);
        m_ColorsInDeviceOrder = true;
    }
}

// The order matters: the layout and colour order must be settled before the upload, and the CPU
// copies may go only after it. Calling it again keeps the mesh ID already allocated.
void Mesh::AwakeAfterLoad(int mode)
{
    Super::AwakeAfterLoad(mode);
    ClearSkinCaches();
    m_CollisionData.AwakeAfterLoad(mode);

    ResizeVerticesWithDefaultLayouts(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask());
    ConvertColorsToDeviceOrder();

    uint32_t channels = m_VertexData.GetChannelMask();
    // A non-readable, unskinned mesh may drop its CPU copies after the upload; colours can then
    // no longer be added, so they are uploaded now (white where the mesh has none).
    const bool dropCopies = !m_IsReadable && m_Skin.empty();
    if (dropCopies && !m_KeepVertices)
        channels |= kColorChannelBit;
    // Skinned meshes are not uploaded here; their buffer is made when GetDrawBuffer asks for it.
    if (m_Skin.empty())
        UpdateDrawBuffer(channels);
    if (dropCopies)
    {
        // A mesh made at run time has no file to be read again from: after a lost GL context
        // only its buffer's copy and its indices can make it again, so those stay (the vertex
        // bytes once, in the buffer; the indices in the mesh).
        const bool restorable = IsPersistent();
        // The vertices may go only when the buffer exists and does not read from the mesh's own
        // memory; otherwise drawing would use freed bytes.
        if (!m_KeepVertices && m_VBO != nullptr && !m_VBO->IsUsingSourceVertices())
        {
            m_VertexData.Deallocate();
            if (restorable)
            {
                m_VBO->ReleaseSourceVertices();
                m_LeftItsDataInItsFile = true;
            }
        }
        if (!m_KeepIndices && restorable && m_VBO != nullptr && !m_VBO->IsUsingSourceIndices())
        {
            m_IndexBuffer.clear_dealloc();
            m_VBO->ReleaseSourceIndices();
            m_LeftItsDataInItsFile = true;
        }
    }
    if (m_MeshID == 0)
        m_MeshID = uint32_t(GetMeshIDs().Allocate());
}

void Mesh::AwakeOnLoadingThread()
{
    Super::AwakeOnLoadingThread();
    m_CollisionData.AwakeOnLoadingThread(*this);
}

void Mesh::FillMissingColorsWhite(uint32_t channels)
{
    // Once the CPU vertices have been freed there is nothing to fill, so the method leaves the
    // layout alone.
    if (m_VertexData.GetDataPtr() == nullptr || (channels & kColorChannelBit) == 0 || m_VertexData.HasChannel(kShaderChannelColor))
        return;
    // The resize changes the mesh itself, so the white channel stays and later calls return early.
    ResizeVerticesWithDefaultLayouts(m_VertexData.GetVertexCount(), m_VertexData.GetChannelMask() | kColorChannelBit);
    StrideIterator<ColorRGBA32> color = m_VertexData.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    StrideIterator<ColorRGBA32> end = m_VertexData.MakeEndIterator<ColorRGBA32>(kShaderChannelColor);
    for (; color != end; ++color)
        *color = ColorRGBA32(255, 255, 255, 255);
}

// The channel and stream tables are copied, so the changes below affect this upload only, but
// out.buffer points into the mesh's vertex block: the info must be used before the next resize.
void Mesh::GetVertexUploadInfo(VertexUploadInfo& out, uint32_t channels)
{
    FillMissingColorsWhite(channels);
    memcpy(out.channels, m_VertexData.GetChannels(), sizeof(out.channels));
    memcpy(out.streams, m_VertexData.GetStreams(), sizeof(out.streams));
    // A shader's second texture coordinates read the first when the mesh has only those.
    if ((channels & kTexCoord1Bit) != 0 && !m_VertexData.HasChannel(kShaderChannelTexCoord1) &&
        m_VertexData.HasChannel(kShaderChannelTexCoord0))
    {
        // Both channels then describe the same bytes and no vertex data is duplicated. The
        // stream's mask must name the second channel as well.
        out.channels[kShaderChannelTexCoord1] = out.channels[kShaderChannelTexCoord0];
        out.streams[out.channels[kShaderChannelTexCoord0].stream].channelMask |= kTexCoord1Bit;
    }
    out.buffer = m_VertexData.GetDataPtr();
    out.bufferSize = m_VertexData.GetDataSize();
    out.vertexCount = m_VertexData.GetVertexCount();
}

void Mesh::GetIndexUploadInfo(IndexUploadInfo& out) const
{
    out.indices = m_IndexBuffer.empty() ? nullptr : reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
    // Indices are 16-bit, so 24 bytes give 12 indices.
    out.indexCount = uint32_t(m_IndexBuffer.size() / 2);
    out.topologyMask = 0;
    // One bit per topology in use: sub-meshes with topologies 0 and 2 give 0b101. Values outside 0
    // to 31 are skipped because the shift would be undefined.
    for (const SubMesh& sub : m_SubMeshes)
        if (sub.topology >= 0 && sub.topology < 32)
            out.topologyMask |= 1u << sub.topology;
}

void Mesh::UpdateDrawBuffer(uint32_t channels)
{
    if (m_IndexBuffer.empty())
    {
        DeleteDrawBuffer();
        return;
    }
    if (m_VBO == nullptr)
    {
        if (!HasDevice())
            return;
        m_VBO = GetGfxDevice().CreateVBO();
        if (m_VBO == nullptr)
            return;
    }
    // The channel set only widens while the buffer lives. With 0b0001 uploaded and 0b0100 asked
    // for, all is 0b0101, and the vertices are sent again even if they are not dirty.
    const uint32_t all = channels | m_UploadedChannels;
    if (m_VerticesDirty || all != m_UploadedChannels)
    {
        if (m_IsDynamic)
            m_VBO->SetStreamMode(0, kStreamModeDynamic);
        VertexUploadInfo info;
        GetVertexUploadInfo(info, all);
        m_VBO->SetVertexData(info);
    }
    if (m_IndicesDirty)
    {
        if (m_IsDynamic)
            m_VBO->SetIndicesDynamic(true);
        IndexUploadInfo info;
        GetIndexUploadInfo(info);
        m_VBO->SetIndexData(info);
    }
    // The state is updated only after both uploads; the early returns above leave the data marked
    // as still to be sent.
    m_VerticesDirty = false;
    m_IndicesDirty = false;
    m_UploadedChannels = all;
}

VBO* Mesh::GetDrawBuffer(uint32_t wantedChannels)
{
    // Asking for no channels is taken as asking for positions.
    const uint32_t wanted = wantedChannels != 0 ? wantedChannels : kPositionBit;
    const uint32_t all = m_UploadedChannels | wanted;
    if (!m_IsReadable && !m_KeepVertices && m_VBO != nullptr)
    {
        // The CPU vertices may be gone: the buffer gets the wider layout without bytes.
        if (all != m_UploadedChannels)
        {
            VertexUploadInfo info;
            GetVertexUploadInfo(info, all);
            info.buffer = nullptr;
            m_VBO->SetVertexData(info);
            m_UploadedChannels = all;
        }
        return m_VBO;
    }
    // A lost dynamic buffer has no contents left, so its vertices count as dirty even though the
    // CPU copy did not change.
    if (m_IsDynamic && m_VBO != nullptr && m_VBO->IsDeviceBufferLost())
        m_VerticesDirty = true;
    if (all != m_UploadedChannels || m_VerticesDirty || m_IndicesDirty)
        UpdateDrawBuffer(wanted);
    return m_VBO;
}

// Leaves the dirty flags and m_UploadedChannels alone, since they describe m_VBO and not the
// caller's buffer. The mesh may still gain a white colour channel on the way.
bool Mesh::UploadToBuffer(uint32_t channels, VBO& vbo)
{
    if (m_IndexBuffer.empty())
        return false;
    VertexUploadInfo vertices;
    GetVertexUploadInfo(vertices, channels);
    vbo.SetVertexData(vertices);
    IndexUploadInfo indices;
    GetIndexUploadInfo(indices);
    vbo.SetIndexData(indices);
    return true;
}

Mesh* InstantiateMeshForOwner(Mesh* mesh, Object* owner)
{
    // A null owner gives ID 0, which is also the owner of a new mesh, so an unowned mesh is then
    // returned as it is.
    const int32_t ownerID = owner != nullptr ? owner->GetInstanceID() : 0;
    if (mesh != nullptr && mesh->GetOwner() == ownerID)
        return mesh;
    if (mesh != nullptr && mesh->GetVertexData().GetDataPtr() != nullptr)
    {
        Mesh* copy = static_cast<Mesh*>(Mesh::Produce(kMemBaseObject, kRegisterNow));
        if (copy == nullptr)
            return nullptr;
        Object::AllocateInstanceID(copy);
        // The name and owner are set after the copy, so the copied data cannot overwrite them.
        CopySerializedData(*mesh, *copy);
        EngineString name(mesh->GetName());
        name += " Instance";
        copy->SetName(name.c_str());
        copy->SetOwner(ownerID);
        return copy;
    }
    Mesh* target = mesh;
    if (target == nullptr)
    {
        target = static_cast<Mesh*>(Mesh::Produce(kMemBaseObject, kRegisterNow));
        if (target == nullptr)
            return nullptr;
        Object::AllocateInstanceID(target);
    }
    // The reset comes before the name and owner are set, and the awake call runs last, on the
    // finished state.
    target->Reset();
    target->SetName(owner != nullptr ? owner->GetName() : "");
    target->SetOwner(ownerID);
    target->AwakeAfterLoad(4);
    return target;
}

void InstallMeshClassImplementation()
{
    InstallEngineClassImplementation(Mesh::GetClassIDStatic(), &RegisterClass_Mesh, &Mesh::RegisterClassStatic);
}

KESTO_IMPLEMENT_OBJECT_CLASS(Mesh)
KESTO_IMPLEMENT_CLASS_REGISTRATION(Mesh, nullptr, nullptr, nullptr)
