/*
 * Draws runs of neighbouring mesh instances as static or dynamic batches, and singly where no
 * batch forms. RenderMultiple walks the instances in the given order, grows a run while the next
 * instance is compatible, and passes it to the device between a Begin and an End call. For dynamic
 * batches, TransformVerticesForBatch is the device service that turns a matrix and a vertex upload
 * info into packed vertices through TransformVerticesStrided. Both sides must agree on the channel
 * mask, because the size of a packed vertex follows from the channels present. InstallMeshBatching
 * puts both entry points into the device's service table.
 */
#include "Runtime/Filters/Mesh/MeshBatching.h"

#include <bit>
#include <cmath>
#include <cstring>
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Camera/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/VertexTransformKernels.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/GfxDevice/VBO.h"

namespace
{
// Index count a sub-mesh adds to a batch: strips add the joining indices.
uint32_t BatchIndexCount(const SubMesh& sub, bool first)
{
    // Three strips of 10 indices count as 11 + 13 + 13 = 37, while three triangle lists of 12
    // count as plain 36. The run limits in RenderMultiple are checked against these sums, not
    // against the raw index counts.
    if (sub.topology != kPrimitiveTriangleStrip)
        return sub.indexCount;
    return sub.indexCount + (first ? 1 : 3);
}

bool DynamicBatchingEnabled()
{
    const BuildSettings* build = GetBuildSettingsPtr();
    // Missing build settings count as batching switched off.
    return build != nullptr && build->enableDynamicBatching;
}

template<class T>
StrideIterator<T> ChannelIterator(const VertexUploadInfo& info, uint32_t mask, ShaderChannel channel, uint32_t firstVertex)
{
    const ChannelInfo& c = info.channels[channel];
    // A null iterator is how an absent channel is expressed: TransformVerticesStrided then neither
    // reads it nor leaves room for it in the output.
    if ((mask & (1u << channel)) == 0 || c.dimension == 0 || info.buffer == nullptr)
        return StrideIterator<T>();
    const StreamInfo& stream = info.streams[c.stream];
    // With stream offset 0, channel offset 12, stride 52 and firstVertex 2 the iterator starts at
    // byte 12 + 2 * 52 = 116 of the buffer.
    return StrideIterator<T>(info.buffer + stream.offset + c.offset + size_t(firstVertex) * stream.stride, stream.stride);
}

// The formats and sizes TransformVerticesStrided reads.
bool ChannelReadable(const VertexUploadInfo& info, ShaderChannel channel, uint32_t firstVertex, uint32_t vertexCount)
{
    const ChannelInfo& c = info.channels[channel];
    // An absent channel is acceptable because ChannelIterator returns a null iterator for it.
    if (c.dimension == 0)
        return true;
    static const uint8_t kDimensions[kShaderChannelCount] = { 3, 3, 1, 2, 2, 4 };
    const uint8_t format = channel == kShaderChannelColor ? kChannelFormatColor : kChannelFormatFloat;
    // The stream number is checked before it indexes info.streams. ChannelIterator indexes the
    // same array without a check and relies on this one.
    if (c.format != format || c.dimension != kDimensions[channel] || c.stream >= kMaxVertexStreams)
        return false;
    const StreamInfo& stream = info.streams[c.stream];
    // End of the last vertex's value, summed in 64 bits so that large offsets cannot wrap. A
    // 12-byte channel at offset 12 with stride 52 and 3 vertices from vertex 0 ends at 12 + 2 * 52
    // + 12 = 128. With no vertices the subtraction can wrap, which is why the return tests the
    // count first.
    const uint64_t end = uint64_t(stream.offset) + c.offset + uint64_t(firstVertex + vertexCount - 1) * stream.stride +
        uint64_t(GetDefaultChannelByteSize(channel));
    return vertexCount == 0 || end <= info.bufferSize;
}

// Checks the channels in the mask before anything is written, so a false result leaves the
// destination untouched. The destination needs room for vertexCount packed vertices of the
// channels that are both in the mask and present in the info.
bool TransformVerticesForBatch(const float matrix[16], const VertexUploadInfo& info, uint32_t mask, uint32_t firstVertex,
    uint32_t vertexCount, void* destination)
{
    bool multiStream = false;
    for (int channel = 0; channel < kShaderChannelCount; ++channel)
    {
        if ((mask & (1u << channel)) == 0)
            continue;
        if (!ChannelReadable(info, ShaderChannel(channel), firstVertex, vertexCount))
            return false;
        // One present channel outside stream 0 is enough to rule out the kernels, which walk the
        // source with a single stride.
        multiStream = multiStream || (info.channels[channel].dimension != 0 && info.channels[channel].stream != 0);
    }
    Matrix4x4f m;
    // The device passes a bare float array; the copy gives the transform the matrix type it takes.
    memcpy(m.m_Data, matrix, sizeof(m.m_Data));
    TransformVerticesStrided(ChannelIterator<Vector3f>(info, mask, kShaderChannelVertex, firstVertex),
        ChannelIterator<Vector3f>(info, mask, kShaderChannelNormal, firstVertex),
        ChannelIterator<ColorRGBA32>(info, mask, kShaderChannelColor, firstVertex),
        ChannelIterator<Vector2f>(info, mask, kShaderChannelTexCoord0, firstVertex),
        ChannelIterator<Vector2f>(info, mask, kShaderChannelTexCoord1, firstVertex),
        ChannelIterator<Vector4f>(info, mask, kShaderChannelTangent, firstVertex), static_cast<uint8_t*>(destination), m,
        vertexCount, multiStream);
    return true;
}

void RenderBatch(const BatchRendererEntry* instances, int count, const ChannelAssigns& channels)
{
    // The count becomes unsigned here, so it must not be negative.
    MeshRenderer::RenderMultiple(instances, size_t(count), channels);
}

// The cast is unchecked: entries handed to this code must refer to MeshRenderer objects. The
// result can be null, and callers test it.
Mesh* MeshOf(const BatchRendererEntry& instance)
{
    return static_cast<MeshRenderer*>(instance.renderer)->GetMeshUsedForRendering();
}

// The channels a dynamic batch carries for a mesh: those of its vertices that the shader reads.
// Its device buffer was asked for every channel the shader reads and fills the missing ones with
// defaults; the batch's vertices hold only what the transform writes, or the chunk's stride and
// the written vertices disagree. A shader's second uv reads the first when the mesh has only that.
uint32_t DynamicBatchChannels(const Mesh& mesh, uint32_t shaderMask)
{
    const uint32_t uv0 = 1u << kShaderChannelTexCoord0, uv1 = 1u << kShaderChannelTexCoord1;
    // For a mesh with position, normal and uv0 and a shader reading position, uv0 and uv1, the
    // result is position, uv0 and uv1: the normal is dropped and uv1 is added on the strength of
    // uv0.
    uint32_t present = mesh.GetAvailableChannels();
    if ((present & uv0) != 0 && (present & uv1) == 0)
        present |= uv1;
    return present & shaderMask;
}

// One draw of an instance's sub-mesh with its own matrix.
void DrawSingle(const BatchRendererEntry& instance, const ChannelAssigns& channels, uint32_t shaderMask, float inverseScale)
{
    Mesh* mesh = MeshOf(instance);
    VBO* vbo = mesh != nullptr ? mesh->GetDrawBuffer(shaderMask) : nullptr;
    const SubMesh* sub = mesh != nullptr ? GetSubMeshForBatching(*mesh, instance.subsetIndex) : nullptr;
    // An instance without a mesh, draw buffer or sub-mesh is skipped silently and the rest of the
    // run still draws.
    if (vbo == nullptr || sub == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    // Set for each draw because an earlier dynamic batch in the same call may have left the
    // device's inverse scale at 1.
    device.SetInverseScale(inverseScale);
    SetWorldMatrixAndType(instance.worldMatrix, instance.transformType);
    vbo->DrawRange(channels, sub->firstByte, sub->indexCount, GfxPrimitiveType(sub->topology), sub->firstVertex, sub->vertexCount);
}
}

const SubMesh* GetSubMeshForBatching(const Mesh& mesh, int subsetIndex)
{
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return nullptr;
    // In a mesh with 3 sub-meshes, subset 5 gives index 2 and subset -1 gives index 0. The zero
    // count has to be ruled out first, or count - 1 would wrap.
    const uint32_t index = subsetIndex < 0 ? 0 : std::min(uint32_t(subsetIndex), count - 1);
    return &mesh.GetSubMeshes()[index];
}

bool CanBatchDynamically(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount)
{
    if (mesh.GetStreamCompression() != 0 || mesh.GetIndexBuffer().empty())
        return false;
    // Both limits apply: 900 attributes allow the full 300 vertices up to 3 channels, but only 225
    // with 4 and 150 with 6. The vertex limit is tested first, which also keeps the product small.
    return vertexCount <= kDynamicBatchingMaxVertices &&
        vertexCount * uint32_t(std::popcount(channelMask)) <= kDynamicBatchingMaxAttributes;
}

// Uses a prebuilt kernel when the source is laid out the way the kernels read it, and otherwise a
// loop that handles each channel on its own. Both produce the same packed layout, but normals and
// tangents can differ in length: the kernels apply the plain 3x3, the loop a rescaled one.
void TransformVerticesStrided(StrideIterator<Vector3f> position, StrideIterator<Vector3f> normal,
    StrideIterator<ColorRGBA32> color, StrideIterator<Vector2f> uv0, StrideIterator<Vector2f> uv1,
    StrideIterator<Vector4f> tangent, uint8_t* output, const Matrix4x4f& matrix, uint32_t vertexCount, bool multiStream)
{
    if (vertexCount == 0 || position.IsNull())
        return;
    const int stride = position.GetStride();
    const uint8_t* base = position.GetPointerBytes();
    // The kernels read the normal right after the position and the copied words in one run.
    const bool tangentWithNormal = tangent.IsNull() || !normal.IsNull();
    // Colour plus uv1 makes 3 copied words, the same number as colour plus uv0, so the word count
    // alone could not tell the two apart.
    const bool copiedContiguous = !(!color.IsNull() && !uv1.IsNull() && uv0.IsNull());
    bool interleaved = normal.IsNull() || (normal.GetPointerBytes() == base + 12 && normal.GetStride() == stride);
    const uint8_t* copied = nullptr;
    int copiedWords = 0;
    const uint8_t* expected = nullptr;
    // Follows the copied channels and clears interleaved at the first gap. Colour at byte 24 makes
    // the expected next address 28; uv0 at 28 fits and moves it to 36, for 3 words in total. The
    // first present channel may start anywhere, since the kernel gets its address separately.
    auto addCopied = [&](const uint8_t* pointer, int itsStride, int words) {
        if (pointer == nullptr)
            return;
        if (copied == nullptr)
            copied = pointer;
        else if (pointer != expected)
            interleaved = false;
        interleaved = interleaved && itsStride == stride;
        expected = pointer + 4 * words;
        copiedWords += words;
    };
    addCopied(color.GetPointerBytes(), color.GetStride(), 1);
    addCopied(uv0.GetPointerBytes(), uv0.GetStride(), 2);
    addCopied(uv1.GetPointerBytes(), uv1.GetStride(), 2);
    // Only the stride of the tangent matters, as its address is also passed on its own.
    interleaved = interleaved && (tangent.IsNull() || tangent.GetStride() == stride);

    if (!multiStream && tangentWithNormal && copiedContiguous && interleaved)
    {
        // The rows cover positions, positions with normals, and both with tangents. There is none
        // for tangents without normals, hence the tangentWithNormal condition above.
        const int row = normal.IsNull() ? kVertexTransformPositions
                                        : (tangent.IsNull() ? kVertexTransformPositionsNormals : kVertexTransformPositionsNormalsTangents);
        const VertexTransformKernel kernel = TransformVerticesKernels(row, copiedWords);
        // The second argument is the end of the source, one stride past the last vertex. With no
        // copied channels the base pointer stands in for the missing address and the word count is
        // 0.
        kernel(base, base + size_t(vertexCount) * stride, copied != nullptr ? copied : base, matrix, output, stride,
            tangent.GetPointerBytes());
        return;
    }

    // Portable path: normals and tangents by the 3x3 with the x axis's scale taken out.
    Matrix4x4f m = matrix;
    // Length of the matrix's first column. A scale of (2, 2, 2) gives 2, so a unit normal stays
    // unit; a scale of (0, 3, 3) gives 0, and the 3x3 is left undivided to avoid dividing by zero.
    const float s = std::sqrt(m.Get(0, 0) * m.Get(0, 0) + m.Get(1, 0) * m.Get(1, 0) + m.Get(2, 0) * m.Get(2, 0));
    if (s > 0.000001f)
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                m.Get(r, c) /= s;
    uint8_t* out = output;
    for (uint32_t i = 0; i < vertexCount; ++i)
    {
        // Positions use the original matrix, scale and translation included; only directions use
        // the rescaled copy m.
        const Vector3f p = matrix.MultiplyPoint3(*position);
        memcpy(out, &p, 12);
        out += 12;
        ++position;
        if (!normal.IsNull())
        {
            const Vector3f n = m.MultiplyVector3(*normal);
            memcpy(out, &n, 12);
            out += 12;
            ++normal;
        }
        if (!color.IsNull())
        {
            memcpy(out, color.GetPointer(), 4);
            out += 4;
            ++color;
        }
        if (!uv0.IsNull())
        {
            memcpy(out, uv0.GetPointer(), 8);
            out += 8;
            ++uv0;
        }
        if (!uv1.IsNull())
        {
            memcpy(out, uv1.GetPointer(), 8);
            out += 8;
            ++uv1;
        }
        if (!tangent.IsNull())
        {
            const Vector4f t = *tangent;
            const Vector3f xyz = m.MultiplyVector3(Vector3f(t.x, t.y, t.z));
            // The tangent's w is not a direction component and passes through unchanged.
            const float values[4] = { xyz.x, xyz.y, xyz.z, t.w };
            memcpy(out, values, 16);
            out += 16;
            ++tangent;
        }
    }
}

// Each pass of the loop consumes the run from cursor to end, which holds at least one instance, so
// the walk always advances. A run that the device refuses to batch falls through to single draws
// of the same instances.
void MeshRenderer::RenderMultiple(const BatchRendererEntry* instances, size_t count, const ChannelAssigns& channels)
{
    if (count == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // Read before any batch is issued, because a dynamic batch overwrites the device's inverse
    // scale and later single draws need this value back.
    const float inverseScale = device.GetBuiltinParamValues().GetInstanceVector().w;
    const bool dynamicBatching = DynamicBatchingEnabled();
    const uint32_t shaderMask = channels.GetSourceMap();

    size_t cursor = 0;
    while (cursor < count)
    {
        const BatchRendererEntry& first = instances[cursor];
        Mesh* mesh = MeshOf(first);
        VBO* vbo = mesh != nullptr ? mesh->GetDrawBuffer(shaderMask) : nullptr;
        const SubMesh* sub = mesh != nullptr ? GetSubMeshForBatching(*mesh, first.subsetIndex) : nullptr;
        if (vbo == nullptr || sub == nullptr)
        {
            ++cursor;
            continue;
        }
        const uint32_t available = mesh->GetUploadedChannels() & shaderMask;
        const int staticIndex = first.renderer->GetStaticBatchIndex();
        const int topology = sub->topology;
        const int transformType = first.transformType;
        size_t end = cursor + 1;

        // A non-zero index marks a statically batched renderer. Such an instance never enters a
        // dynamic batch, even when its own run turns out too short.
        if (staticIndex != 0)
        {
            // The first sub-mesh is taken whatever its size; the limit applies only to adding
            // more.
            uint32_t indices = BatchIndexCount(*sub, true);
            for (; end < count; ++end)
            {
                const BatchRendererEntry& next = instances[end];
                Mesh* nextMesh = MeshOf(next);
                const SubMesh* nextSub = nextMesh != nullptr ? GetSubMeshForBatching(*nextMesh, next.subsetIndex) : nullptr;
                // A static batch is drawn from one vertex buffer with one matrix and one transform
                // type, so the run ends at the first instance with a different buffer, type,
                // topology, static index or set of uploaded channels.
                if (next.transformType != transformType || next.renderer->GetStaticBatchIndex() != staticIndex || nextSub == nullptr ||
                    nextSub->topology != topology || nextMesh->GetDrawBuffer(shaderMask) != vbo ||
                    (nextMesh->GetUploadedChannels() & shaderMask) != available)
                    break;
                const uint32_t added = BatchIndexCount(*nextSub, false);
                if (indices + added > kStaticBatchingMaxIndices)
                    break;
                indices += added;
            }
            IndexUploadInfo indexInfo;
            mesh->GetIndexUploadInfo(indexInfo);
            if (end - cursor >= 2 && indexInfo.indices != nullptr &&
                device.BeginStaticBatching(channels, GfxPrimitiveType(topology)))
            {
                for (size_t i = cursor; i < end; ++i)
                {
                    const SubMesh* s = GetSubMeshForBatching(*mesh, instances[i].subsetIndex);
                    device.StaticBatchMesh(s->firstVertex, s->vertexCount, indexInfo.indices, s->firstByte, s->indexCount);
                }
                device.EndStaticBatching(*vbo, first.worldMatrix.GetPtr(), transformType, int(mesh->GetUploadedChannels()));
                // The fence number is taken before the fence goes in after the batch's draw, and
                // the mesh records it as the point up to which its data is being read.
                const uint32_t fence = device.GetNextCPUFence();
                device.InsertCPUFence();
                mesh->SetReaderFence(fence);
                cursor = end;
                continue;
            }
        }
        else if (dynamicBatching && CanBatchDynamically(*mesh, shaderMask, sub->vertexCount) &&
            BatchIndexCount(*sub, true) < kDynamicBatchingMaxIndices &&
            (topology == kPrimitiveTriangles || topology == kPrimitiveTriangleStrip))
        {
            // Later meshes must yield exactly this set, since all vertices of the batch share one
            // packed layout.
            const uint32_t batchChannels = DynamicBatchChannels(*mesh, shaderMask);
            uint32_t vertices = sub->vertexCount;
            uint32_t indices = BatchIndexCount(*sub, true);
            for (; end < count; ++end)
            {
                const BatchRendererEntry& next = instances[end];
                Mesh* nextMesh = MeshOf(next);
                const SubMesh* nextSub = nextMesh != nullptr ? GetSubMeshForBatching(*nextMesh, next.subsetIndex) : nullptr;
                if (next.transformType != transformType || next.renderer->GetStaticBatchIndex() != 0 || nextSub == nullptr ||
                    nextSub->topology != topology || !CanBatchDynamically(*nextMesh, shaderMask, nextSub->vertexCount))
                    break;
                const uint32_t addedIndices = BatchIndexCount(*nextSub, false);
                if (vertices + nextSub->vertexCount > kDynamicBatchingMaxBatchVertices ||
                    indices + addedIndices > kDynamicBatchingMaxIndices || nextMesh->GetDrawBuffer(shaderMask) == nullptr ||
                    DynamicBatchChannels(*nextMesh, shaderMask) != batchChannels)
                    break;
                vertices += nextSub->vertexCount;
                indices += addedIndices;
            }
            const bool tangentsBlocked = GetGraphicsCaps().noTangentDynamicBatching &&
                (shaderMask & (1u << kShaderChannelTangent)) != 0;
            // Nothing in the whole run would be drawn, so it is dropped without opening a batch.
            if (vertices == 0 || indices == 0)
            {
                cursor = end;
                continue;
            }
            if (end - cursor >= 2 && !tangentsBlocked)
            {
                // Taken before the batch begins so that each mesh can be marked while it is added;
                // the matching fence is inserted after the batch ends. If the batch does not
                // begin, no mesh is marked.
                const uint32_t fence = device.GetNextCPUFence();
                if (device.BeginDynamicBatching(channels, batchChannels, vertices, indices, GfxPrimitiveType(topology)))
                {
                    for (size_t i = cursor; i < end; ++i)
                    {
                        Mesh* m = MeshOf(instances[i]);
                        if (m == nullptr)
                            continue;
                        const SubMesh* s = GetSubMeshForBatching(*m, instances[i].subsetIndex);
                        VertexUploadInfo vertexInfo;
                        m->GetVertexUploadInfo(vertexInfo, batchChannels);
                        IndexUploadInfo indexInfo;
                        m->GetIndexUploadInfo(indexInfo);
                        m->SetReaderFence(fence);
                        device.DynamicBatchMesh(instances[i].worldMatrix.GetPtr(), vertexInfo, s->firstVertex, s->vertexCount,
                            indexInfo, s->firstByte, s->indexCount);
                    }
                    // The vertices are in world space: the device renormalises the normals instead.
                    int type = instances[end - 1].transformType;
                    // Only the two lowest bits are replaced; the other bits of the transform type
                    // survive.
                    if ((type & kUniformScaleTransformBit) != 0)
                        type = (type & ~3) | kNonUniformScaleTransformBit;
                    // The scale is already part of the transformed vertices, so none is left for
                    // the shader to undo.
                    device.SetInverseScale(1.0f);
                    device.EndDynamicBatching(type);
                    device.InsertCPUFence();
                    cursor = end;
                    continue;
                }
            }
        }
        else
            end = cursor + 1;

        // Reached by runs of one, by instances that may not batch, and by runs whose batch did not
        // begin.
        for (size_t i = cursor; i < end; ++i)
            DrawSingle(instances[i], channels, shaderMask, inverseScale);
        cursor = end;
    }
}

void InstallMeshBatching()
{
    // Value-initialised, so that slots not assigned below do not hold garbage.
    GfxDeviceServices services = {};
    services.meshRenderBatch = &RenderBatch;
    services.transformVerticesForBatch = &TransformVerticesForBatch;
    SetGfxDeviceServices(services);
}
