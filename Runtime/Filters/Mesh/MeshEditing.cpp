/*
 * Edits a mesh made of a vertex buffer with optional channels and one 16-bit index buffer shared
 * by its sub-meshes. Vertex setters wait for readers, rebuild the layout when a channel or the
 * vertex count changes, write through stride iterators taken after that rebuild, and mark the
 * touched channels dirty. Index edits go from SetTriangles to SetIndexData, which keeps the
 * sub-mesh ranges back to back, and then refresh the vertex range and box of the sub-mesh. Readers
 * go through AppendTriangles, which turns quads and strips into a triangle list;
 * RecalculateNormals works from that same list.
 */
#include "Runtime/Filters/Mesh/Mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Mesh/TriangleStrips.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Math/HalfFloat.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

// The editing operations of scripts and engine code: vertex channels, indices per sub-mesh,
// bounds, normals, clearing and transformed copies. Refusals log an error and change nothing.

namespace
{
    const uint32_t kPositionBit = 1u << kShaderChannelVertex;
    const uint32_t kNormalBit = 1u << kShaderChannelNormal;
    // With at most 65535 vertices the highest index is 65534, so an index that passes the range
    // test in SetTriangles fits the 16-bit index buffer without loss.
    const uint32_t kMaxVertexCount = 65535;

    // The instance ID goes along with the message so that the log entry belongs to the mesh that
    // refused the call.
    void LogMeshError(const char* message, int instanceID)
    {
        LogMessage(message, 0, "", 0, kLogModeError, instanceID, 0);
    }

    // Bounds of the positions, zero for none.
    template<class Visit>
    AABB BoundsOf(Visit visit)
    {
        // The caller's visit function receives a callback and feeds it one position at a time, so
        // whole-mesh and per-sub-mesh boxes share this code. The flag tells an empty set from a
        // real box, because a box that has taken in no point has no meaningful extent.
        MinMaxAABB box;
        bool any = false;
        visit([&](const Vector3f& p) {
            box.Encapsulate(p);
            any = true;
        });
        return any ? AABB(box) : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    }

    // Vectors of length 0.00001 or less become zero instead of being divided by a tiny or zero
    // length. The zero normals that FillDefaultVertexValues gives to new vertices therefore stay
    // zero in a transformed copy.
    Vector3f NormalizeOrZero(const Vector3f& v)
    {
        const float length = Magnitude(v);
        return length > 0.00001f ? v / length : Vector3f(0, 0, 0);
    }

    // Reads count two-component values of a float or half channel.
    void ReadVector2Channel(const VertexData& data, ShaderChannel channel, Vector2f* out)
    {
        const ChannelInfo& info = data.GetChannel(channel);
        // Leaves the output untouched when the channel has fewer than two components or there is
        // no vertex memory, so a caller that needs defined values must set them beforehand.
        if (info.dimension < 2 || data.GetDataPtr() == nullptr)
            return;
        // Values of one channel lie a whole stream stride apart: the first is at the stream's
        // offset plus the channel's offset inside a vertex.
        const uint8_t* at = data.GetDataPtr() + data.GetStream(info.stream).offset + info.offset;
        const uint32_t stride = data.GetStream(info.stream).stride;
        for (uint32_t i = 0; i < data.GetVertexCount(); ++i, at += stride)
        {
            if (info.format == kChannelFormatFloat)
                memcpy(&out[i], at, sizeof(Vector2f));
            else if (info.format == kChannelFormatFloat16)
            {
                // A half pair takes 4 bytes instead of 8 and is widened to floats here. Copying
                // through a local array makes no demand on the alignment of the source.
                uint16_t half[2];
                memcpy(half, at, sizeof(half));
                out[i] = Vector2f(HalfToFloat(half[0]), HalfToFloat(half[1]));
            }
        }
    }
}

// Call this after the new box is stored, since those who are notified may read it at once.
void Mesh::SendBoundsChanged()
{
    NotifyUsers(kOnDidModifyMeshBounds);
    NotifyOneFrameUsers(1);
}

// ---------------------------------------------------------------------------------------------
// Vertex channels

void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    // Stream-compressed meshes ignore the call without a log entry, as SetChannel and
    // RecalculateNormals also do.
    if (m_StreamCompression != 0)
        return;
    if (count > kMaxVertexCount)
    {
        LogMeshError("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.", GetInstanceID());
        return;
    }
    const uint32_t oldCount = GetVertexCount();
    // Only a smaller count can leave stored indices without a vertex, so growing skips the scan.
    // With stored indices 0, 2, 1 a count of 2 is refused because 2 is not below 2; with an empty
    // index buffer any smaller count passes.
    if (count < oldCount && !AreIndicesBelow(count))
    {
        LogMeshError("Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array.",
            GetInstanceID());
        return;
    }
    // Both refusals come before this wait and before the first write, which is what leaves a
    // refused mesh unchanged.
    WaitForReaders();
    if (count != oldCount)
    {
        // The mask is read before the resize, because afterwards the position bit is set even if
        // the mesh had no positions, and the fill below must cover just the other channels that
        // were there.
        const uint32_t oldChannels = GetAvailableChannels();
        ResizeVerticesWithDefaultLayouts(count, oldChannels | kPositionBit);
        // New vertices get defaults in the channels they had before.
        if (oldCount < count && (oldChannels & ~kPositionBit) != 0)
            FillDefaultVertexValues(oldCount, count - oldCount, oldChannels & ~kPositionBit);
    }
    // The iterator points into vertex memory, so it is taken after the resize, which can replace
    // that memory.
    StrideIterator<Vector3f> p = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    if (positions != nullptr && !p.IsNull())
        for (uint32_t i = 0; i < count; ++i)
            p[i] = positions[i];
    SetChannelsDirty(kPositionBit, false);
    // With an unchanged count the old box stays, even if the positions moved far away. Callers
    // that move vertices in place have to call RecalculateBounds themselves.
    if (count != oldCount)
    {
        ComputeBounds();
        SendBoundsChanged();
    }
}

// Shared path of the normal, tangent, uv and colour setters. A null or empty array removes the
// channel and counts as success, so true does not mean that the channel exists afterwards. The
// name is used only in the error text, and valueSize is both the step through the packed source
// and the number of bytes written per vertex.
bool Mesh::SetChannel(ShaderChannel channel, const char* name, const void* values, uint32_t count, size_t valueSize)
{
    if (m_StreamCompression != 0)
        return false;
    WaitForReaders();
    const uint32_t bit = 1u << channel;
    const uint32_t vertexCount = GetVertexCount();
    if (values == nullptr || count == 0)
        ResizeVerticesWithDefaultLayouts(vertexCount, GetAvailableChannels() & ~bit);
    else
    {
        if (count != vertexCount)
        {
            LogMeshError(FormatString("Mesh.%s is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.",
                name).c_str(), GetInstanceID());
            return false;
        }
        // The layout is rebuilt only when the channel is missing; otherwise the values are
        // overwritten in place.
        if (!m_VertexData.HasChannel(channel))
            ResizeVerticesWithDefaultLayouts(vertexCount, GetAvailableChannels() | bit);
        // A byte iterator gives the address of the channel in each vertex whatever its type. The
        // source is tightly packed while the target moves by the stream's stride, so the values
        // are copied one by one and not as a block.
        StrideIterator<uint8_t> at = m_VertexData.MakeStrideIterator<uint8_t>(channel);
        if (at.IsNull())
            return false;
        const uint8_t* from = static_cast<const uint8_t*>(values);
        for (uint32_t i = 0; i < count; ++i)
            memcpy(&at[i], from + i * valueSize, valueSize);
    }
    SetChannelsDirty(bit, false);
    return true;
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    SetChannel(kShaderChannelNormal, "normals", normals, count, sizeof(Vector3f));
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    SetChannel(kShaderChannelTangent, "tangents", tangents, count, sizeof(Vector4f));
}

// Only uv sets 0 and 1 exist here; any other index is ignored without a log entry.
void Mesh::SetUv(int index, const Vector2f* uvs, uint32_t count)
{
    if (index == 0)
        SetChannel(kShaderChannelTexCoord0, "uv", uvs, count, sizeof(Vector2f));
    else if (index == 1)
        SetChannel(kShaderChannelTexCoord1, "uv2", uvs, count, sizeof(Vector2f));
}

void Mesh::SetColors32(const ColorRGBA32* colors, uint32_t count)
{
    // Both colour orders of this device family hold the same bytes: the colours go in unchanged.
    if (SetChannel(kShaderChannelColor, "colors", colors, count, sizeof(ColorRGBA32)) && m_VertexData.HasChannel(kShaderChannelColor))
        m_ColorsInDeviceOrder = GetGraphicsCaps().needsDeviceVertexColorOrder;
}

void Mesh::SetColors(const ColorRGBA* colors, uint32_t count)
{
    // Float colours are converted into a temporary byte array and handed to SetColors32, so the
    // count check and the colour-order flag are handled in one place.
    dynamic_array<ColorRGBA32> bytes(kMemTempAlloc);
    if (colors != nullptr)
    {
        bytes.resize_uninitialized(count);
        // A size other than the one asked for means that the allocation failed; the mesh is then
        // left as it was.
        if (bytes.size() != count)
            return;
        // 0 below 0 and for not-a-number, 255 above 1, else rounded to the nearest byte.
        for (uint32_t i = 0; i < count; ++i)
            bytes[i] = ColorRGBA32(colors[i]);
    }
    // Null is passed on as null with count 0, which makes SetChannel remove the colour channel.
    SetColors32(colors != nullptr ? bytes.data() : nullptr, colors != nullptr ? count : 0);
}

// The caller provides room for GetVertexCount() elements. Without a position channel nothing is
// written.
void Mesh::GetVertices(Vector3f* out) const
{
    StrideIterator<Vector3f> p = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    if (p.IsNull())
        return;
    for (uint32_t i = 0; i < GetVertexCount(); ++i)
        out[i] = p[i];
}

void Mesh::GetUv(int index, Vector2f* out) const
{
    if (index == 0 || index == 1)
        ReadVector2Channel(m_VertexData, index == 0 ? kShaderChannelTexCoord0 : kShaderChannelTexCoord1, out);
}

void Mesh::GetColors32(ColorRGBA32* out) const
{
    StrideIterator<ColorRGBA32> c = m_VertexData.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    if (c.IsNull())
        return;
    for (uint32_t i = 0; i < GetVertexCount(); ++i)
        out[i] = c[i];
}

void Mesh::GetColors(ColorRGBA* out) const
{
    StrideIterator<ColorRGBA32> c = m_VertexData.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    if (c.IsNull())
        return;
    // Dividing by 255 maps byte 255 to exactly 1. The round trip through bytes is not exact: 0.5
    // is stored as 128 and comes back as about 0.502.
    for (uint32_t i = 0; i < GetVertexCount(); ++i)
        out[i] = ColorRGBA(c[i].r / 255.0f, c[i].g / 255.0f, c[i].b / 255.0f, c[i].a / 255.0f);
}

// Writes defaults into the requested channels that the mesh really has; requested channels that
// are absent are skipped, not added.
void Mesh::FillDefaultVertexValues(uint32_t firstVertex, uint32_t count, uint32_t channels)
{
    const uint32_t vertexCount = GetVertexCount();
    if (firstVertex >= vertexCount)
        return;
    // The count is limited by the vertices left after firstVertex, so the sum cannot wrap around
    // even for a huge count. With 5 vertices, a start at 4 and a count of 10, end is 5.
    const uint32_t end = firstVertex + std::min(count, vertexCount - firstVertex);
    const uint32_t present = channels & GetAvailableChannels();
    // The type of the default value also selects the iterator's element type, so each value passed
    // below must match the stored type of its channel.
    auto fill = [&](ShaderChannel channel, auto value) {
        if ((present & (1u << channel)) == 0)
            return;
        StrideIterator<decltype(value)> it = m_VertexData.MakeStrideIterator<decltype(value)>(channel);
        if (!it.IsNull())
            for (uint32_t i = firstVertex; i < end; ++i)
                it[i] = value;
    };
    fill(kShaderChannelVertex, Vector3f(0, 0, 0));
    fill(kShaderChannelNormal, Vector3f(0, 0, 0));
    fill(kShaderChannelColor, ColorRGBA32(255, 255, 255, 255));
    fill(kShaderChannelTexCoord0, Vector2f(0, 0));
    fill(kShaderChannelTangent, Vector4f(0, 0, 0, 0));
    // The second uv set copies the first where there is one. It comes after the fill of the first
    // set, so when both are requested the second receives the fresh zeros and not older values.
    if ((present & (1u << kShaderChannelTexCoord1)) != 0)
    {
        StrideIterator<Vector2f> uv2 = m_VertexData.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1);
        StrideIterator<Vector2f> uv = m_VertexData.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
        for (uint32_t i = firstVertex; i < end && !uv2.IsNull(); ++i)
            uv2[i] = uv.IsNull() ? Vector2f(0, 0) : uv[i];
    }
}

// ---------------------------------------------------------------------------------------------
// Indices and sub-meshes

const uint16_t* Mesh::GetSubMeshIndexPointer(uint32_t subMesh) const
{
    // An offset equal to the buffer size is let through: that is where a newly added, still empty
    // sub-mesh starts. The pointer is then one past the end and may be read only as far as
    // indexCount, which is 0 there.
    if (m_IndexBuffer.empty() || subMesh >= m_SubMeshes.size() || m_SubMeshes[subMesh].firstByte > m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[subMesh].firstByte);
}

bool Mesh::AreIndicesBelow(uint32_t limit, const uint16_t* indices, uint32_t count) const
{
    // A null pointer selects the mesh's own index buffer, all sub-meshes together; count is then
    // replaced by the number of stored indices.
    if (indices == nullptr)
    {
        indices = reinterpret_cast<const uint16_t*>(m_IndexBuffer.data());
        count = uint32_t(m_IndexBuffer.size() / 2);
    }
    for (uint32_t i = 0; i < count; ++i)
        if (indices[i] >= limit)
            return false;
    return true;
}

void Mesh::SetSubMeshCount(uint32_t count)
{
    WaitForReaders();
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
        return;
    }
    if (count < m_SubMeshes.size())
    {
        // Sub-meshes lie back to back, so cutting the buffer where the first removed one starts
        // drops exactly the indices of the removed ones. The offset has to be read before the
        // sub-mesh array is shortened.
        m_IndexBuffer.resize_uninitialized(std::min<size_t>(m_SubMeshes[count].firstByte, m_IndexBuffer.size()));
        m_SubMeshes.resize_uninitialized(count);
    }
    else if (count > m_SubMeshes.size())
    {
        // Added sub-meshes have no indices and all start at the current end of the buffer. With 6
        // stored indices each of them gets firstByte 12.
        SubMesh added;
        added.firstByte = uint32_t(m_IndexBuffer.size());
        while (m_SubMeshes.size() < count)
            m_SubMeshes.push_back(added);
        ComputeBounds();
        SendBoundsChanged();
    }
}

// Replaces the indices of one sub-mesh. All checks come before SetIndexData, so a refusal leaves
// the buffer alone. With kResizeOnly the source is neither tested nor read, and the caller fills
// the range afterwards.
bool Mesh::SetTriangles(const void* indices, uint32_t count, uint32_t subMesh, int topology, uint32_t flags)
{
    WaitForReaders();
    const bool resizeOnly = (flags & kResizeOnly) != 0;
    if (indices == nullptr && count != 0 && !resizeOnly)
    {
        LogMeshError("failed setting triangles. triangles is NULL", GetInstanceID());
        return false;
    }
    if (subMesh >= m_SubMeshes.size())
    {
        LogMeshError("Failed setting triangles. Submesh index is out of bounds.", GetInstanceID());
        return false;
    }
    if (topology == kPrimitiveTriangles && count % 3 != 0)
    {
        LogMeshError("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.", GetInstanceID());
        return false;
    }
    if (!resizeOnly)
    {
        const uint32_t vertexCount = GetVertexCount();
        bool inside = true;
        if ((flags & kIndicesAre16Bit) != 0)
            inside = AreIndicesBelow(vertexCount, static_cast<const uint16_t*>(indices), count);
        else
        {
            // The cast to unsigned lets one comparison catch negative indices too: -1 becomes
            // 4294967295, which is never below the vertex count.
            const int32_t* wide = static_cast<const int32_t*>(indices);
            for (uint32_t i = 0; inside && i < count; ++i)
                inside = uint32_t(wide[i]) < vertexCount;
        }
        if (!inside)
        {
            LogMeshError("Failed setting triangles. Some indices are referencing out of bounds vertices.", GetInstanceID());
            return false;
        }
    }
    SetIndexData(subMesh, count, indices, topology, flags);
    if ((flags & kWholeMeshRange) != 0)
    {
        // This flag saves the scan over the indices: sub-mesh 0 takes the vertex count and stored
        // box of the whole mesh. The bounds check on subMesh above already proved that at least
        // one sub-mesh exists.
        SubMesh& first = m_SubMeshes[0];
        first.firstVertex = 0;
        first.vertexCount = GetVertexCount();
        first.localAABB = m_LocalAABB;
    }
    else
    {
        ComputeSubMeshVertexRange(subMesh);
        ComputeSubMeshBounds(subMesh);
        SendBoundsChanged();
    }
    if ((flags & kMarkCollisionStale) != 0)
        m_CollisionData.MarkStale();
    // No vertex channel has changed, so the mask is 0 and only the index flag is set.
    SetChannelsDirty(0, true);
    return true;
}

bool Mesh::SetIndices(const int32_t* indices, uint32_t count, uint32_t subMesh, int topology)
{
    return SetTriangles(indices, count, subMesh, topology, kMarkCollisionStale);
}

// Resizes the byte range of one sub-mesh inside the shared buffer, moves what follows, then writes
// the indices. Example: sub-mesh 0 is empty, sub-mesh 1 holds 3 indices, and sub-mesh 0 gets 6.
// Then total is 6, newSize 12 and tail 6; the buffer grows to 18 bytes, the tail moves from byte 0
// to byte 12, and sub-mesh 1 now starts at 12.
void Mesh::SetIndexData(uint32_t subMesh, uint32_t count, const void* indices, int topology, uint32_t flags)
{
    SubMesh& sub = m_SubMeshes[subMesh];
    const size_t total = m_IndexBuffer.size();
    // The start is rounded down to an even byte because indices are 2 bytes wide, and start and
    // old size are both limited to the buffer so that the subtraction for the tail cannot wrap.
    const size_t start = std::min<size_t>(sub.firstByte & ~1u, total);
    const size_t oldSize = std::min<size_t>(size_t(sub.indexCount) * 2, total - start);
    const size_t newSize = size_t(count) * 2;
    const size_t tail = total - start - oldSize;
    if (newSize > oldSize)
    {
        // Growing needs the larger buffer before the tail can move up. If the allocation fails,
        // the return comes before any field of the sub-mesh changes.
        m_IndexBuffer.resize_uninitialized(total + newSize - oldSize);
        if (m_IndexBuffer.size() != total + newSize - oldSize)
            return;
        uint8_t* bytes = m_IndexBuffer.data();
        memmove(bytes + start + newSize, bytes + start + oldSize, tail);
        // Only the added bytes are zeroed, so a resize without source data keeps the earlier
        // indices in front of the zeros.
        memset(bytes + start + oldSize, 0, newSize - oldSize);
    }
    else if (newSize < oldSize)
    {
        // Shrinking goes the other way round: the tail moves down first, because cutting the
        // buffer first would lose its last bytes.
        uint8_t* bytes = m_IndexBuffer.data();
        memmove(bytes + start + newSize, bytes + start + oldSize, tail);
        m_IndexBuffer.resize_uninitialized(total - oldSize + newSize);
    }
    sub.firstByte = uint32_t(start);
    sub.indexCount = count;
    sub.topology = topology;
    // Each later start follows from the one before it, so the loop must run in ascending order.
    // This restores the back-to-back rule that SetSubMeshCount relies on.
    for (size_t s = subMesh + 1; s < m_SubMeshes.size(); ++s)
        m_SubMeshes[s].firstByte = m_SubMeshes[s - 1].firstByte + 2 * m_SubMeshes[s - 1].indexCount;
    if ((flags & kResizeOnly) != 0 || count == 0)
        return;
    uint16_t* to = reinterpret_cast<uint16_t*>(m_IndexBuffer.data() + start);
    if ((flags & kIndicesAre16Bit) != 0)
        memcpy(to, indices, newSize);
    else
    {
        const int32_t* wide = static_cast<const int32_t*>(indices);
        for (uint32_t i = 0; i < count; ++i)
            to[i] = uint16_t(wide[i]);
    }
}

// Adds to the container without clearing it, which lets GetTriangles join all sub-meshes into one
// list. Quads and strips are converted; every other topology, lines and points included, is copied
// index by index.
void Mesh::AppendTriangles(TemporaryIndexContainer& out, uint32_t subMesh) const
{
    if (subMesh >= m_SubMeshes.size())
    {
        LogMeshError("Failed getting triangles. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const SubMesh& sub = m_SubMeshes[subMesh];
    const uint16_t* indices = GetSubMeshIndexPointer(subMesh);
    const uint32_t count = indices != nullptr ? sub.indexCount : 0;
    if (sub.topology == kPrimitiveQuads)
    {
        // A quad a, b, c, d becomes a, b, c and a, c, d. Spare indices at the end that do not fill
        // a quad are dropped: of 6 indices only the first 4 are used.
        for (uint32_t q = 0; q + 4 <= count; q += 4)
        {
            const uint16_t* quad = indices + q;
            for (uint16_t index : { quad[0], quad[1], quad[2], quad[0], quad[2], quad[3] })
                out.push_back(index);
        }
    }
    else if (sub.topology == kPrimitiveTriangleStrip)
        AppendStripAsTriangles(indices, count, out);
    else
        for (uint32_t i = 0; i < count; ++i)
            out.push_back(indices[i]);
}

void Mesh::GetTriangles(TemporaryIndexContainer& out) const
{
    out.clear();
    for (uint32_t s = 0; s < m_SubMeshes.size(); ++s)
        AppendTriangles(out, s);
}

void Mesh::GetSubMeshTriangles(TemporaryIndexContainer& out, uint32_t subMesh) const
{
    out.clear();
    AppendTriangles(out, subMesh);
}

void Mesh::GetIndices(TemporaryIndexContainer& out, uint32_t subMesh) const
{
    out.clear();
    if (subMesh >= m_SubMeshes.size())
    {
        LogMeshError("Failed getting indices. Submesh index is out of bounds.", GetInstanceID());
        return;
    }
    const uint16_t* indices = GetSubMeshIndexPointer(subMesh);
    if (indices != nullptr)
        out.assign(indices, indices + m_SubMeshes[subMesh].indexCount);
}

// The number counts across all sub-meshes after conversion to triangles, and outIndices needs room
// for three values. Each call builds the full list, so in a loop it is cheaper to call
// GetTriangles once.
bool Mesh::GetTriangle(uint32_t index, uint32_t* outIndices) const
{
    TemporaryIndexContainer triangles(kMemTempAlloc);
    GetTriangles(triangles);
    if (index >= triangles.size() / 3)
        return false;
    std::copy(triangles.begin() + size_t(index) * 3, triangles.begin() + size_t(index) * 3 + 3, outIndices);
    return true;
}

// Calculates the total from the index counts alone. Degenerate strip triangles are therefore
// included: a strip of 5 indices counts as 3, whatever its indices are. Unknown topologies add
// nothing.
int Mesh::GetPrimitiveCount() const
{
    int total = 0;
    for (const SubMesh& sub : m_SubMeshes)
    {
        const int n = int(sub.indexCount);
        switch (sub.topology)
        {
            case kPrimitiveTriangles: total += n / 3; break;
            case kPrimitiveTriangleStrip: total += n - 2; break;
            case kPrimitiveQuads: total += (n / 4) * 2; break;
            case kPrimitiveLines: total += n / 2; break;
            case kPrimitiveLineStrip: total += n - 1; break;
            case kPrimitivePoints: total += n; break;
            default: break;
        }
    }
    return total;
}

// ---------------------------------------------------------------------------------------------
// Bounds

void Mesh::RecalculateBounds()
{
    ComputeBounds();
    SendBoundsChanged();
}

// Rebuilds the mesh box from all vertices, used by an index or not, and then each sub-mesh box. It
// sends no notification; callers do that afterwards.
void Mesh::ComputeBounds()
{
    StrideIterator<Vector3f> p = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    const uint32_t count = p.IsNull() ? 0 : GetVertexCount();
    m_LocalAABB = BoundsOf([&](auto add) {
        for (uint32_t i = 0; i < count; ++i)
            add(p[i]);
    });
    for (uint32_t s = 0; s < m_SubMeshes.size(); ++s)
        ComputeSubMeshBounds(s);
}

void Mesh::ComputeSubMeshBounds(uint32_t subMesh)
{
    if (subMesh >= m_SubMeshes.size())
        return;
    SubMesh& sub = m_SubMeshes[subMesh];
    StrideIterator<Vector3f> p = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    const uint16_t* indices = GetSubMeshIndexPointer(subMesh);
    // Without indices or positions the count is 0, which gives the zero box. Otherwise only
    // vertices named by this sub-mesh count, and indices beyond the vertex count are passed over
    // instead of read.
    const uint32_t count = indices != nullptr && !p.IsNull() ? sub.indexCount : 0;
    const uint32_t vertexCount = GetVertexCount();
    sub.localAABB = BoundsOf([&](auto add) {
        for (uint32_t i = 0; i < count; ++i)
            if (indices[i] < vertexCount)
                add(p[indices[i]]);
    });
}

void Mesh::ComputeSubMeshVertexRange(uint32_t subMesh)
{
    if (subMesh >= m_SubMeshes.size())
        return;
    SubMesh& sub = m_SubMeshes[subMesh];
    const uint16_t* indices = GetSubMeshIndexPointer(subMesh);
    const uint32_t count = indices != nullptr ? sub.indexCount : 0;
    // An empty range needs its own answer, since the start values below would make highest -
    // lowest + 1 wrap around.
    if (count == 0)
    {
        sub.firstVertex = 0;
        sub.vertexCount = 0;
        return;
    }
    // The search starts at the largest 16-bit value and at 0, so the first index replaces both or
    // equals them. Indices 5, 6, 7 give firstVertex 5 and vertexCount 3; unused vertices in
    // between would count too.
    uint32_t lowest = 65535, highest = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        lowest = std::min<uint32_t>(lowest, indices[i]);
        highest = std::max<uint32_t>(highest, indices[i]);
    }
    sub.firstVertex = lowest;
    sub.vertexCount = highest - lowest + 1;
}

// Sets the box of the whole mesh only; sub-mesh boxes stay as they are. The value lasts until
// ComputeBounds runs again, for example when the vertex count changes.
void Mesh::SetBounds(const AABB& aabb)
{
    m_LocalAABB = aabb;
    SendBoundsChanged();
}

// ---------------------------------------------------------------------------------------------
// Normals, clearing and copies

void Mesh::RecalculateNormals()
{
    if (m_StreamCompression != 0)
        return;
    WaitForReaders();
    const uint32_t count = GetVertexCount();
    if (count != 0 && m_VertexData.GetDataPtr() != nullptr)
    {
        // The channel is added before the iterators are made, because the rebuild can move the
        // positions as well as the normals.
        if (!m_VertexData.HasChannel(kShaderChannelNormal))
            ResizeVerticesWithDefaultLayouts(count, GetAvailableChannels() | kNormalBit);
        TemporaryIndexContainer triangles(kMemTempAlloc);
        GetTriangles(triangles);
        CalculateNormals(m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex), triangles.data(), count,
            uint32_t(triangles.size() / 3), m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelNormal));
    }
    SetChannelsDirty(kNormalBit, false);
}

void Mesh::Clear(bool keepVertexLayout)
{
    WaitForReaders();
    // The mask is read first because the layout may be gone by the time the channels are marked
    // dirty.
    const uint32_t channels = GetAvailableChannels();
    m_SubMeshes.clear();
    // One empty sub-mesh remains, so that SetTriangles on sub-mesh 0 works right after a clear.
    // The stored box is not touched.
    m_SubMeshes.push_back(SubMesh());
    m_Shapes.clear();
    m_IndexBuffer.clear();
    if (GetVertexCount() != 0)
    {
        if (keepVertexLayout)
            ResizeVerticesWithDefaultLayouts(0, channels);
        else
            m_VertexData.Clear();
    }
    m_Skin.clear();
    m_ColorsInDeviceOrder = false;
    ClearSkinCaches();
    SetChannelsDirty(channels, true);
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    WaitForReaders();
    // The skin first, so that the vertex layout follows it.
    m_Skin = source.m_Skin;
    const VertexData& from = source.GetVertexData();
    const uint32_t channels = from.GetChannelMask();
    const uint32_t count = from.GetVertexCount();
    ResizeVerticesWithDefaultLayouts(count, channels);
    // Both buffers must exist before channels are copied; a source without vertices skips this
    // step, and the loops below then run zero times.
    if (from.GetDataPtr() != nullptr && m_VertexData.GetDataPtr() != nullptr)
        CopyVertexChannels(count, channels, from, m_VertexData);

    StrideIterator<Vector3f> p = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    for (uint32_t i = 0; !p.IsNull() && i < count; ++i)
        p[i] = matrix.MultiplyPoint3(p[i]);
    // Normals need the inverse transpose to stay perpendicular to a surface under uneven scaling.
    // A scale of 2 along x turns (0.6, 0, 0.8) into (0.3, 0, 0.8) before normalising. The 3x3
    // matrix carries no translation.
    Matrix3x3f normalMatrix(matrix);
    normalMatrix.InvertTranspose();
    StrideIterator<Vector3f> n = m_VertexData.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    for (uint32_t i = 0; !n.IsNull() && i < count; ++i)
        n[i] = NormalizeOrZero(normalMatrix.MultiplyVector3(n[i]));
    StrideIterator<Vector4f> t = m_VertexData.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
    for (uint32_t i = 0; !t.IsNull() && i < count; ++i)
    {
        const Vector3f v = NormalizeOrZero(normalMatrix.MultiplyVector3(Vector3f(t[i].x, t[i].y, t[i].z)));
        // Only the direction is transformed; w is carried over unchanged.
        t[i] = Vector4f(v.x, v.y, v.z, t[i].w);
    }

    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_ColorsInDeviceOrder = source.m_ColorsInDeviceOrder;
    // The box is the source's own and does not follow the matrix. A caller that needs the box of
    // the moved positions has to call RecalculateBounds on the copy.
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(channels, true);
    ClearSkinCaches();
}
