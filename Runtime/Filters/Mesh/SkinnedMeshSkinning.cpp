/*
 * Skins the registered mesh renderers on the CPU or the graphics device and carries the result to
 * vertex buffers, cloth or a baked mesh. PrepareSkinning checks the mesh, fills a SkinMeshInfo and
 * keeps the renderer's vertex buffer in step; PrepareDeviceSkinning adds the device upload, and
 * DispatchSkinning submits the work between BeginSkinning and EndSkinning. Cloth renderers take a
 * longer road: they are skinned into m_SkinnedOutput, handed to the cloth, and copied to their
 * buffers by a later CopyClothResultsToBuffers call. m_MeshDirty links the steps, since it decides
 * which uploads are repeated.
 */
#include "Runtime/Filters/Mesh/SkinnedMeshRenderer.h"

#include <cstring>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Filters/Mesh/ClothDeformer.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/SkinMeshDeform.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// The channels that may be skinned in stream 0: position, normal and tangent.
constexpr uint32_t kSkinnedChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTangent);

// Bone matrices below this many bytes live on the stack.
constexpr size_t kMaxStackBoneBytes = 2000;

// Temporary bone matrices, on the stack for small counts and on the temp heap otherwise. With
// 64-byte matrices, 31 bones take 1984 bytes and stay in m_Stack, which has 2000 / 64 = 31
// entries, while 32 bones take 2048 bytes and go to the heap. A zero or negative count also picks
// the stack.
class SkinScratch
{
public:
    explicit SkinScratch(int count)
        : m_Heap(count > 0 && size_t(count) * sizeof(Matrix4x4f) >= kMaxStackBoneBytes
                ? static_cast<Matrix4x4f*>(KESTO_MALLOC_ALIGNED(kMemTempAlloc, size_t(count) * sizeof(Matrix4x4f), 16))
                : nullptr)
    {
    }
    ~SkinScratch() { KESTO_FREE(kMemTempAlloc, m_Heap); }
    Matrix4x4f* Get() { return m_Heap != nullptr ? m_Heap : m_Stack; }
    SkinScratch(const SkinScratch&) = delete;
    SkinScratch& operator=(const SkinScratch&) = delete;

private:
    Matrix4x4f* m_Heap;
    Matrix4x4f m_Stack[kMaxStackBoneBytes / sizeof(Matrix4x4f)];
};
}

List<SkinnedMeshRenderer>& SkinnedMeshRenderer::GetSkinList()
{
    static List<SkinnedMeshRenderer> s_List;
    return s_List;
}

int SkinnedMeshRenderer::GetSkinListCount()
{
    return int(GetSkinList().size_slow());
}

void SkinnedMeshRenderer::CleanupClass()
{
    GetSkinList().clear();
}

// Cloth rules the device out because HandSkinnedVerticesToCloth needs the vertices in CPU memory.
bool SkinnedMeshRenderer::UseDeviceSkinning(SkinnedMeshRenderer& renderer)
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    return renderer.m_Cloth == nullptr && renderer.m_DeviceSkinning != nullptr && settings != nullptr && settings->GetGPUSkinning();
}

// Each result takes a vertex from bind space through its bone and then into the space given by
// root, so the order of the product matters: the bind pose acts first and root last. On false, out
// has not been written.
bool SkinnedMeshRenderer::CalculateSkinMatrices(SkinnedMeshRenderer& renderer, const Matrix4x4f& root, Matrix4x4f* out, int count)
{
    Mesh* mesh = renderer.m_CachedMesh;
    if (mesh == nullptr || int(mesh->GetBindPose().size()) < count)
        return false;
    SkinScratch bones(count);
    if (!renderer.CalculateBoneMatrices(bones.Get(), count))
        return false;
    const Matrix4x4f* bindPoses = mesh->GetBindPose().data();
    for (int i = 0; i < count; ++i)
        out[i] = root * bones.Get()[i] * bindPoses[i];
    return true;
}

bool SkinnedMeshRenderer::PrepareSkinning(SkinnedMeshRenderer& renderer, SkinMeshInfo& info, uint32_t channels, int flags)
{
    renderer.m_VisibilityChanged = false;
    Mesh* mesh = renderer.m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return false;
    const int boneCount = int(renderer.m_Bones.size());
    // Each bone index in the skin selects a matrix, so the highest index must be below boneCount:
    // with 20 bones, index 19 passes and 20 is refused. A renderer without bones skips the test.
    if (boneCount != 0 && (boneCount != int(mesh->GetBindPose().size()) || mesh->GetMaxBoneIndex() >= boneCount))
    {
        LogMessage("Number of bind poses doesn't match number of bones in skinned mesh.", 0, "", 0, kLogModeError,
            renderer.GetInstanceID(), 0);
        return false;
    }
    // deviceCapable picks the kind of vertex buffer, skinOnGPU the path of this one call. They can
    // differ, since SkinNow and BakeMesh do not pass kSkinAllowDevice.
    const bool deviceCapable = UseDeviceSkinning(renderer);
    info.skinOnGPU = deviceCapable && (flags & kSkinAllowDevice) != 0 && !mesh->GetSkin().empty() && boneCount > 0;
    info.boneCount = boneCount;
    info.bonesPerVertex = renderer.GetBonesPerVertex();
    info.vertexCount = int(mesh->GetVertexCount());
    if (boneCount > 0)
    {
        Matrix4x4f root;
        // Translation alone moves the root to the origin but keeps world rotation and scale, which
        // the cloth pass asks for; otherwise the vertices end up in the root's local space without
        // its scale.
        if ((flags & kSkinRootTranslationOnly) != 0)
            root.SetTranslate(-renderer.GetRootTransform().GetPosition());
        else
            root = renderer.GetRootTransform().GetWorldToLocalMatrixNoScale();
        info.Allocate(boneCount);
        info.boneInfluences = mesh->GetBoneWeights(info.bonesPerVertex);
        if (info.skinMatrices == nullptr || info.boneInfluences == nullptr ||
            !CalculateSkinMatrices(renderer, root, static_cast<Matrix4x4f*>(info.skinMatrices), boneCount))
        {
            info.Release();
            info.skinMatrices = nullptr;
            return false;
        }
    }

    GfxDevice& device = GetGfxDevice();
    bool refill = (flags & kSkinLeaveBuffer) == 0;
    bool newBuffer = false;
    if (renderer.m_VBO != nullptr)
    {
        const uint8_t mode = renderer.m_VBO->GetStreamMode(0);
        // The stream mode shows which path the buffer was made for. After a switch of path it is
        // built anew, and the device record drops its pointer to the deleted buffer. refill is
        // forced even under kSkinLeaveBuffer, because otherwise the renderer would be left without
        // a buffer.
        if ((deviceCapable && mode == kStreamModeDynamic) || (!deviceCapable && mode == kStreamModeNoAccess))
        {
            device.DeleteVBO(renderer.m_VBO);
            renderer.m_VBO = nullptr;
            if (renderer.m_DeviceSkinning != nullptr)
                static_cast<GPUSkinningInfo*>(renderer.m_DeviceSkinning)->destinationVBO = nullptr;
            refill = true;
        }
    }
    if (renderer.m_VBO == nullptr && refill)
    {
        renderer.m_VBO = device.CreateVBO();
        if (deviceCapable)
            renderer.m_VBO->PrepareForGPUSkinning();
        else
        {
            renderer.m_VBO->SetStreamMode(0, kStreamModeDynamic);
            renderer.m_VBO->SetIndicesDynamic(false);
        }
        newBuffer = true;
    }

    mesh->FillMissingColorsWhite(channels);
    renderer.m_CachedChannels = mesh->GetAvailableChannels();
    const VertexData& data = mesh->GetVertexData();
    const StreamInfo& stream0 = data.GetStream(0);
    info.inVertices = data.GetDataPtr() != nullptr ? data.GetDataPtr() + stream0.offset : nullptr;
    info.inStride = stream0.stride;
    info.outStride = stream0.stride;
    if ((stream0.channelMask & ~kSkinnedChannels) != 0)
        LogMessage(FormatString("Skinned mesh stream should contain only positions, normals and tangents. channelMask was %lx",
                       static_cast<unsigned long>(stream0.channelMask)).c_str(),
            0, "", 0, kLogModeError, renderer.GetInstanceID(), 0);

    if (info.skinOnGPU)
    {
        // m_MeshDirty stays set here because PrepareDeviceSkinning still reads it to decide
        // whether the source data must be sent again, and clears it afterwards.
        if (renderer.m_VBO != nullptr && (newBuffer || (refill && renderer.m_MeshDirty)))
            mesh->UploadToBuffer(renderer.m_CachedChannels, *renderer.m_VBO);
        return true;
    }

    // While refill is off the dirty flag survives, so a bake does not swallow an upload that the
    // next ordinary update needs.
    if (refill && renderer.m_VBO != nullptr && (renderer.m_MeshDirty || newBuffer || renderer.m_VBO->IsDeviceBufferLost()))
    {
        renderer.m_VBO->SetSkinnedWithoutCloth(renderer.m_Cloth == nullptr);
        mesh->UploadToBuffer(renderer.m_CachedChannels, *renderer.m_VBO);
        renderer.m_MeshDirty = false;
    }
    const ChannelInfo& normal = data.GetChannel(kShaderChannelNormal);
    const ChannelInfo& tangent = data.GetChannel(kShaderChannelTangent);
    // Offsets are relative to stream 0, where inVertices points, so a normal or tangent kept in
    // another stream is not skinned.
    info.skinNormals = normal.IsValid() && normal.stream == 0;
    info.skinTangents = tangent.IsValid() && tangent.stream == 0;
    info.normalOffset = normal.offset;
    info.tangentOffset = tangent.offset;
    info.vertexCopyOffset = 0;
    info.vertexCopySize = 0;
    if ((flags & kSkinIntoOutputBuffer) != 0)
    {
        renderer.m_SkinnedOutput.resize_uninitialized(size_t(info.outStride) * size_t(info.vertexCount));
        info.outVertices = renderer.m_SkinnedOutput.data();
    }
    return true;
}

bool SkinnedMeshRenderer::PrepareDeviceSkinning(SkinnedMeshRenderer& renderer, SkinMeshInfo& info, uint32_t channels, int flags)
{
    if (!PrepareSkinning(renderer, info, channels, flags))
        return false;
    if (!info.skinOnGPU)
        return true;
    GfxDevice& device = GetGfxDevice();
    Mesh* mesh = renderer.m_CachedMesh;
    GPUSkinningInfo& gpu = *static_cast<GPUSkinningInfo*>(renderer.m_DeviceSkinning);
    if (!gpu.hasSourceData || renderer.m_MeshDirty)
    {
        VertexUploadInfo vertices;
        mesh->GetVertexUploadInfo(vertices, renderer.m_CachedChannels);
        gpu.vertexCount = info.vertexCount;
        gpu.channelMask = vertices.streams[0].channelMask;
        gpu.stride = info.outStride;
        gpu.destinationVBO = renderer.m_VBO;
        gpu.bonesPerVertex = info.bonesPerVertex;
        device.UpdateSkinSourceData(renderer.m_DeviceSkinning, info.vertexCount, gpu.channelMask, renderer.m_MeshDirty);
    }
    // The poses must be handed over before Release frees them. A device renderer therefore reaches
    // DispatchSkinning without matrices, and SkinOnGPU is given only m_DeviceSkinning.
    device.UpdateSkinBonePoses(renderer.m_DeviceSkinning, info.boneCount, static_cast<const float*>(info.skinMatrices));
    info.Release();
    info.skinMatrices = nullptr;
    info.destinationVBO = renderer.m_VBO;
    renderer.m_MeshDirty = false;
    return true;
}

void SkinnedMeshRenderer::DispatchSkinning(SkinnedMeshRenderer& renderer, SkinMeshInfo& info, bool lastDeviceSkinned, uint32_t fence,
    int flags)
{
    GfxDevice& device = GetGfxDevice();
    if (info.skinOnGPU)
    {
        device.SkinOnGPU(renderer.m_DeviceSkinning, lastDeviceSkinned);
        return;
    }
    // SkinMesh reads the mesh's own vertices through info.inVertices, so the mesh is marked with
    // the fence that the caller inserts after EndSkinning. BakeMesh calls WaitForReaders before it
    // rewrites a mesh.
    renderer.m_CachedMesh->SetReaderFence(fence);
    device.SkinMesh(info, (flags & kSkinIntoOutputBuffer) != 0 ? nullptr : renderer.m_VBO);
}

// Mode 1 skins renderers without cloth into their vertex buffers, on the device where possible.
// Mode 0 skins those with cloth into m_SkinnedOutput, passes the vertices on and appends the
// renderers to list for CopyClothResultsToBuffers.
void SkinnedMeshRenderer::UpdateAllSkinnedMeshes(int mode, dynamic_array<SkinnedMeshRenderer*>* list)
{
    const int flags = mode == 1 ? kSkinAllowDevice : (kSkinIntoOutputBuffer | kSkinRootTranslationOnly);
    List<SkinnedMeshRenderer>& skinList = GetSkinList();
    const size_t members = skinList.size_slow();
    if (members == 0)
        return;
    dynamic_array<SkinnedMeshRenderer*> renderers(kMemTempAlloc);
    dynamic_array<SkinMeshInfo> infos(kMemTempAlloc);
    renderers.reserve(members);
    infos.reserve(members);
    SkinnedMeshRenderer* lastDevice = nullptr;
    skinList.ForEach([&](ListNode<SkinnedMeshRenderer>& node) {
        SkinnedMeshRenderer* renderer = node.GetData();
        const bool hasCloth = renderer->m_Cloth != nullptr;
        if ((mode == 1) == hasCloth)
            return;
        SkinMeshInfo info;
        if (!PrepareDeviceSkinning(*renderer, info, renderer->m_CachedChannels, flags))
            return;
        // The two arrays grow together, so one index names the same renderer in both. Dispatch
        // waits for a second loop because lastDevice is known only once the whole list has been
        // walked.
        renderers.push_back(renderer);
        infos.push_back(info);
        if (info.skinOnGPU)
            lastDevice = renderer;
    });
    if (renderers.empty())
        return;

    GfxDevice& device = GetGfxDevice();
    const uint32_t fence = device.GetNextCPUFence();
    device.BeginSkinning(int(renderers.size()));
    for (size_t i = 0; i < renderers.size(); ++i)
        DispatchSkinning(*renderers[i], infos[i], renderers[i] == lastDevice, fence, flags);
    device.EndSkinning();
    device.InsertCPUFence();

    if (mode == 0)
    {
        for (size_t i = 0; i < renderers.size(); ++i)
            HandSkinnedVerticesToCloth(*renderers[i], infos[i]);
        if (list != nullptr)
            for (SkinnedMeshRenderer* renderer : renderers)
                list->push_back(renderer);
    }
}

bool SkinnedMeshRenderer::SkinNow(SkinnedMeshRenderer& renderer, uint32_t channels)
{
    GfxDevice& device = GetGfxDevice();
    const uint32_t fence = device.GetNextCPUFence();
    device.BeginSkinning(1);
    SkinMeshInfo info;
    // Passing 0 as flags selects the CPU path with m_VBO as the target. A failed preparation still
    // runs on to EndSkinning and the fence, which match the BeginSkinning call and the fence
    // number already taken.
    const bool prepared = PrepareDeviceSkinning(renderer, info, channels, 0);
    if (prepared)
        DispatchSkinning(renderer, info, false, fence, 0);
    device.EndSkinning();
    device.InsertCPUFence();
    return prepared;
}

void SkinnedMeshRenderer::HandSkinnedVerticesToCloth(SkinnedMeshRenderer& renderer, const SkinMeshInfo& info)
{
    if (renderer.m_Cloth == nullptr || info.outVertices == nullptr)
        return;
    uint8_t* output = static_cast<uint8_t*>(info.outVertices);
    // All three pointers share one stride: with a normal offset of 12 and a stride of 40, the
    // normal of vertex 2 lies 92 bytes into output. Null stands for a channel that was not
    // skinned.
    renderer.m_Cloth->SetSkinnedVertices(output, info.skinNormals ? output + info.normalOffset : nullptr,
        info.skinTangents ? output + info.tangentOffset : nullptr, info.outStride);
}

void SkinnedMeshRenderer::CopyClothResultsToBuffers(dynamic_array<SkinnedMeshRenderer*>& list)
{
    for (SkinnedMeshRenderer* renderer : list)
    {
        if (renderer->m_SkinnedOutput.empty() || renderer->m_VBO == nullptr)
            continue;
        VertexStreamData mapped = {};
        if (!renderer->m_VBO->MapStream(mapped, 0))
            continue;
        const size_t room = size_t(mapped.stride) * size_t(mapped.vertexCount);
        // The bytes are copied as they lie, without converting the layout, and the smaller size
        // wins: with room for 4000 bytes and 4800 at hand, 4000 are copied.
        memcpy(mapped.buffer, renderer->m_SkinnedOutput.data(), std::min(room, renderer->m_SkinnedOutput.size()));
        renderer->m_VBO->UnmapStream(0);
    }
    list.clear();
}

void SkinnedMeshRenderer::BakeMesh(SkinnedMeshRenderer& renderer, Mesh& destination)
{
    Mesh* source = renderer.m_CachedMesh;
    if (source == nullptr)
        return;
    const PPtr<Transform> rootBone = renderer.m_RootBone;
    // The root bone is taken away for the whole bake, so that both matrices based on
    // GetRootTransform are computed without it, and put back at the end. An early return added in
    // between would leave the renderer without its root bone.
    renderer.m_RootBone = PPtr<Transform>();
    SkinMeshInfo info;
    if (PrepareSkinning(renderer, info, source->GetAvailableChannels(), kSkinLeaveBuffer) && &destination != source)
    {
        destination.WaitForReaders();
        destination.SetBoneWeights(nullptr, 0);
        destination.ResizeVertices(source->GetVertexCount(), source->GetAvailableChannels(), source->GetStreamsLayout(),
            source->GetChannelsLayout());
        VertexData& out = destination.GetVertexData();
        // Taken after ResizeVertices, since the pointer leads into the storage which that call
        // sets up. The strides must agree because info.outStride was set from the source.
        info.outVertices = out.GetDataPtr() != nullptr ? out.GetDataPtr() + out.GetStream(0).offset : nullptr;
        if (info.outVertices != nullptr && info.inVertices != nullptr && out.GetStream(0).stride == uint32_t(info.inStride))
            DeformSkinnedMesh(info);
        info.Release();

        // Only stream 0 is deformed, so channels held elsewhere are copied unchanged: 0x0F
        // available with 0x03 in stream 0 leaves 0x0C to copy.
        const uint32_t others = source->GetAvailableChannels() & ~source->GetVertexData().GetStream(0).channelMask;
        CopyVertexChannels(source->GetVertexCount(), others, source->GetVertexData(), out);
        destination.GetIndexBuffer().assign(source->GetIndexBuffer().begin(), source->GetIndexBuffer().end());
        destination.GetSubMeshes().assign(source->GetSubMeshes().begin(), source->GetSubMeshes().end());
        destination.SetColorsInDeviceOrder(source->AreColorsInDeviceOrder());
        destination.SetChannelsDirty(destination.GetAvailableChannels(), true);

        const int count = int(renderer.m_Bones.size());
        SkinScratch matrices(count);
        const Matrix4x4f base = renderer.GetRootTransform().GetWorldToLocalMatrixNoScale();
        MinMaxAABB bounds;
        if (renderer.CalculateBoneMatricesRelative(base, matrices.Get(), count) && renderer.CalculateBonesBounds(matrices.Get(), bounds))
            destination.SetLocalAABB(AABB(bounds));
    }
    else
        info.Release();
    renderer.m_RootBone = rootBone;
}
