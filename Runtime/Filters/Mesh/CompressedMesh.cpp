/*
 * Packs a mesh's indices, vertex channels and skin influences into bit vectors, and fills a mesh
 * from such vectors. Compress clears the vectors, writes the indices, converts the vertex block to
 * float channels where needed and then packs channel by channel; normals and tangents keep x, y
 * and signs. Decompress takes the vertex count from the positions and holds the other counts
 * against it before it writes to the mesh. From then on each step runs only if the ones before it
 * succeeded, and a failure anywhere ends in one place that logs and empties the mesh.
 */
#include "Runtime/Filters/Mesh/CompressedMesh.h"

#include <cmath>
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // A compressed mesh is indexed with 16 bits; larger counts are refused unread.
    const uint64_t kMaxVertices = 65535;
    const uint64_t kMaxIndices = 1u << 24;
    const uint64_t kMaxBindPoses = 1u << 16;

    // Weights are counted in 31sts, so a stored one fits 5 bits; the same total marks the end of a
    // vertex when reading.
    const uint32_t kTotalWeight = 31;

    void LogMeshError(const Mesh& mesh, const char* message)
    {
        LogMessage(message, 0, "", 0, kLogModeError, mesh.GetInstanceID(), 0);
    }

    // Returns the address of the channel's first float and sets stride to the bytes from one
    // vertex to the next. The cast converts nothing, so the data has to be in the float layout
    // already.
    template<class T>
    const float* FloatChannel(const VertexData& data, ShaderChannel channel, int& stride)
    {
        StrideIterator<T> it = data.MakeStrideIterator<T>(channel);
        stride = it.GetStride();
        return reinterpret_cast<const float*>(it.GetPointerBytes());
    }

    // Packs one vertex's influences: weights in 31sts that add up to 31, the last one implied
    // when all four bones take part.
    void PackInfluence(const BoneInfluence& influence, dynamic_array<uint32_t>& weights, dynamic_array<uint32_t>& bones)
    {
        // The last slot in use; stays 0 when all the weights are 0, so that a vertex stores at
        // least one weight.
        int last = 0;
        for (int k = 1; k < 4; ++k)
            if (influence.weight[k] != 0.0f)
                last = k;
        uint32_t sum = 0;
        for (int k = 0; k <= last && k <= 2 && sum < kTotalWeight; ++k)
        {
            const float scaled = influence.weight[k] * float(kTotalWeight);
            // Truncated and held within 0 to 31, so the sum often falls short; the lines after the
            // loop deal with the rest.
            const uint32_t q = scaled > 0.0f ? (scaled < float(kTotalWeight) ? uint32_t(scaled) : kTotalWeight) : 0u;
            weights.push_back(q);
            bones.push_back(uint32_t(influence.boneIndex[k]));
            sum += q;
        }
        // Four bones at 0.25 store 7, 7, 7 and four indices; the reader gives the fourth 31 - 21 =
        // 10. When the first three already reach 31, the fourth bone is dropped, since the reader
        // ends the vertex there.
        if (last == 3 && sum < kTotalWeight)
            bones.push_back(uint32_t(influence.boneIndex[3]));
        // Two bones at 0.5 give 15 and 15, and the missing 1 goes to the second: 15, 16. Four zero
        // weights become one full weight on the first bone.
        if (last <= 2 && sum < kTotalWeight)
            weights.back() += kTotalWeight - sum;
    }

    // Walks the stored lists: a vertex ends when its weights reach 31, or after its third
    // weight, the fourth implied by the next bone index. Fills out when given; false when the
    // lists do not describe exactly vertexCount vertices.
    bool UnpackInfluences(const dynamic_array<uint32_t>& weights, const dynamic_array<uint32_t>& bones, uint64_t vertexCount,
        BoneInfluence* out)
    {
        // vertex counts finished vertices, k is the next bone index, and slot and sum belong to
        // the vertex being read. k runs ahead of the weights by one for each vertex with an
        // implied weight.
        uint64_t vertex = 0, k = 0, sum = 0;
        int slot = 0;
        for (uint32_t value : weights)
        {
            if (vertex >= vertexCount || k >= bones.size())
                return false;
            sum += value;
            const bool implied = sum < kTotalWeight && slot == 2;
            if (implied && k + 1 >= bones.size())
                return false;
            if (out != nullptr)
            {
                // Slots the lists don't mention keep what the caller put there, so out has to come
                // initialised.
                BoneInfluence& influence = out[vertex];
                influence.weight[slot] = float(double(value) / double(kTotalWeight));
                influence.boneIndex[slot] = int32_t(bones[size_t(k)]);
                if (implied)
                {
                    influence.weight[3] = float(double(kTotalWeight - sum) / double(kTotalWeight));
                    influence.boneIndex[3] = int32_t(bones[size_t(k + 1)]);
                }
            }
            if (sum >= kTotalWeight || implied)
            {
                ++vertex;
                k += implied ? 2 : 1;
                slot = 0;
                sum = 0;
            }
            else
            {
                ++slot;
                ++k;
            }
        }
        // slot is 0 only between vertices, so lists that stop inside a vertex, cover too few or
        // leave bone indices over are refused.
        return slot == 0 && vertex == vertexCount && k == bones.size();
    }

    bool CountIsOneOf(uint32_t count, uint64_t a, uint64_t b) { return count == a || count == b; }
}

// Each level spends no more bits on any field than the one below it; a level outside 1 to 3 gives
// 0 bits throughout.
MeshCompressionBits GetMeshCompressionBits(int compression)
{
    switch (compression)
    {
        case 1: return { 20, 16, 8, 8 };
        case 2: return { 16, 10, 8, 8 };
        case 3: return { 10, 8, 6, 6 };
        default: return { 0, 0, 0, 0 };
    }
}

// Goes by counts alone: indices without vertices already make it not empty.
bool CompressedMesh::IsEmpty() const
{
    const PackedBitVector* all[] = { &m_Vertices, &m_UV, &m_BindPoses, &m_Normals, &m_NormalSigns, &m_Tangents, &m_TangentSigns,
        &m_Weights, &m_BoneIndices, &m_Triangles, &m_Colors };
    for (const PackedBitVector* vector : all)
        if (vector->m_NumItems != 0)
            return false;
    return true;
}

void CompressedMesh::Compress(const Mesh& mesh, int compression)
{
    PackedBitVector* all[] = { &m_Vertices, &m_UV, &m_BindPoses, &m_Normals, &m_NormalSigns, &m_Tangents, &m_TangentSigns,
        &m_Weights, &m_BoneIndices, &m_Triangles, &m_Colors };
    // Cleared before anything else, as channels the mesh lacks are skipped below and would
    // otherwise keep the data of an earlier call.
    for (PackedBitVector* vector : all)
        vector->Clear();
    const MeshCompressionBits bits = GetMeshCompressionBits(compression);

    const Mesh::IndexContainer& indexBuffer = mesh.GetIndexBuffer();
    // The index buffer is counted in bytes, two an index. It is packed before the return for
    // missing vertex data, so a mesh without readable vertices still stores its indices.
    m_Triangles.PackInts16(reinterpret_cast<const uint16_t*>(indexBuffer.data()), indexBuffer.size() / 2);

    // Half and byte channels are read as floats.
    const VertexData& stored = mesh.GetVertexData();
    const uint32_t n = stored.GetVertexCount();
    const uint32_t channels = stored.GetChannelMask();
    VertexData converted;
    const VertexData* data = &stored;
    if (stored.GetDataPtr() != nullptr && !stored.ConformsToChannelsLayout(kVertexChannelsFloat))
    {
        converted.Resize(n, channels, kVertexStreamsDefault, kVertexChannelsFloat);
        CopyVertexChannels(n, channels, stored, converted);
        data = &converted;
    }
    if (data->GetDataPtr() == nullptr || n == 0)
        return;

    int stride = 0;
    if (const float* positions = FloatChannel<Vector3f>(*data, kShaderChannelVertex, stride))
        m_Vertices.PackFloats(positions, 3, stride, int(n), bits.positions, false);

    const bool hasUV0 = data->HasChannel(kShaderChannelTexCoord0);
    const bool hasUV1 = data->HasChannel(kShaderChannelTexCoord1);
    if (hasUV0 && hasUV1)
    {
        // Both sets in one vector: all uv0 pairs, then all uv1 pairs.
        dynamic_array<Vector2f> both(kMemTempAlloc);
        both.resize_uninitialized(size_t(n) * 2);
        if (both.size() != size_t(n) * 2)
            return;
        StrideIterator<Vector2f> uv0 = data->MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
        StrideIterator<Vector2f> uv1 = data->MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1);
        for (uint32_t i = 0; i < n; ++i)
        {
            both[i] = uv0[i];
            both[n + i] = uv1[i];
        }
        // 2n pairs make 4n items; Decompress tells by that count, against 2n, that there is a
        // second set.
        m_UV.PackFloats(&both[0].x, 2, sizeof(Vector2f), int(2 * n), bits.uv, true);
    }
    else if (hasUV0)
    {
        const float* uv = FloatChannel<Vector2f>(*data, kShaderChannelTexCoord0, stride);
        m_UV.PackFloats(uv, 2, stride, int(n), bits.uv, true);
    }
    else if (hasUV1)
        LogMeshError(mesh, "Mesh compression doesn't work on Meshes wich only have a UV1 channel but no UV0 channel. UVs will be dropped.");

    if (data->HasChannel(kShaderChannelNormal))
    {
        const float* normals = FloatChannel<Vector3f>(*data, kShaderChannelNormal, stride);
        // Packs x and y and steps over z, of which only the sign is kept. A z of exactly 0 gets
        // the sign bit 0, like a negative one.
        m_Normals.PackFloats(normals, 2, stride, int(n), bits.normals, false);
        dynamic_array<uint32_t> signs(kMemTempAlloc);
        signs.resize_uninitialized(n);
        StrideIterator<Vector3f> normal = data->MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        for (uint32_t i = 0; i < n; ++i)
            signs[i] = normal[i].z > 0.0f ? 1u : 0u;
        m_NormalSigns.PackInts(signs.data(), signs.size());
    }

    if (data->HasChannel(kShaderChannelTangent))
    {
        const float* tangents = FloatChannel<Vector4f>(*data, kShaderChannelTangent, stride);
        m_Tangents.PackFloats(tangents, 2, stride, int(n), bits.tangents, false);
        dynamic_array<uint32_t> signs(kMemTempAlloc);
        signs.resize_uninitialized(size_t(n) * 2);
        StrideIterator<Vector4f> tangent = data->MakeStrideIterator<Vector4f>(kShaderChannelTangent);
        for (uint32_t i = 0; i < n; ++i)
        {
            // Two signs a tangent, z at the even index and w at the odd one. Of w nothing but this
            // sign is stored, so it comes back as 1 or -1.
            signs[2 * i] = tangent[i].z > 0.0f ? 1u : 0u;
            signs[2 * i + 1] = tangent[i].w > 0.0f ? 1u : 0u;
        }
        m_TangentSigns.PackInts(signs.data(), signs.size());
    }

    if (data->HasChannel(kShaderChannelColor))
    {
        dynamic_array<uint32_t> colors(kMemDynamicArray);
        colors.resize_uninitialized(n);
        StrideIterator<ColorRGBA32> color = data->MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
        // Colours go in as whole 32-bit values; the compression level has no part in it.
        for (uint32_t i = 0; i < n; ++i)
            colors[i] = color[i].GetUInt32();
        m_Colors.PackInts(colors.data(), colors.size());
    }

    const dynamic_array<BoneInfluence>& skin = mesh.GetSkin();
    if (!skin.empty())
    {
        dynamic_array<uint32_t> weights(kMemTempAlloc), bones(kMemTempAlloc);
        // The two lists grow at different rates: a vertex with an implied weight adds 3 weights
        // and 4 bones.
        for (const BoneInfluence& influence : skin)
            PackInfluence(influence, weights, bones);
        m_Weights.PackInts(weights.data(), weights.size());
        m_BoneIndices.PackInts(bones.data(), bones.size());
    }
}

bool CompressedMesh::Decompress(Mesh& mesh) const
{
    // The positions set the vertex count that the other vertex data is held against. With no
    // positions n is 0, and any normal, uv or colour item makes the data unusable.
    const uint64_t n = m_Vertices.m_NumItems / 3;
    const PackedBitVector* all[] = { &m_Vertices, &m_UV, &m_BindPoses, &m_Normals, &m_NormalSigns, &m_Tangents, &m_TangentSigns,
        &m_Weights, &m_BoneIndices, &m_Triangles, &m_Colors };
    bool usable = m_Vertices.m_NumItems % 3 == 0 && n <= kMaxVertices && m_Triangles.m_NumItems <= kMaxIndices &&
        m_BindPoses.m_NumItems % 16 == 0 && m_BindPoses.m_NumItems / 16 <= kMaxBindPoses;
    for (const PackedBitVector* vector : all)
        usable = usable && vector->HoldsAllItems();
    usable = usable && (m_UV.m_NumItems == 0 || CountIsOneOf(m_UV.m_NumItems, 2 * n, 4 * n));
    // Zero-bit vectors hold any count in no data, so every count is also bounded by what the
    // vertices use: one normal sign and two tangent signs a vertex, at most three stored weights
    // and four bone indices a vertex.
    usable = usable && CountIsOneOf(m_Normals.m_NumItems, 0, 2 * n) && m_NormalSigns.m_NumItems == (m_Normals.m_NumItems != 0 ? n : 0);
    usable = usable && CountIsOneOf(m_Tangents.m_NumItems, 0, 2 * n) &&
        m_TangentSigns.m_NumItems == (m_Tangents.m_NumItems != 0 ? 2 * n : 0);
    usable = usable && CountIsOneOf(m_Colors.m_NumItems, 0, n);
    usable = usable && m_Weights.m_NumItems <= 3 * n && m_BoneIndices.m_NumItems <= 4 * n;

    dynamic_array<uint32_t> weights(kMemTempAlloc), bones(kMemTempAlloc);
    // A first walk with no output tests the lists before the mesh is written to. Bone indices
    // without weights are refused as well.
    if (usable && m_Weights.m_NumItems != 0)
    {
        weights.resize_uninitialized(m_Weights.m_NumItems);
        bones.resize_uninitialized(m_BoneIndices.m_NumItems);
        usable = weights.size() == m_Weights.m_NumItems && bones.size() == m_BoneIndices.m_NumItems && m_Weights.UnpackInts(weights.data()) &&
            m_BoneIndices.UnpackInts(bones.data()) && UnpackInfluences(weights, bones, n, nullptr);
    }
    else if (m_BoneIndices.m_NumItems != 0)
        usable = false;

    Mesh::IndexContainer& indices = mesh.GetIndexBuffer();
    dynamic_array<BoneInfluence>& skin = mesh.GetSkin();
    if (usable)
    {
        indices.resize_uninitialized(size_t(m_Triangles.m_NumItems) * 2);
        usable = indices.size() == size_t(m_Triangles.m_NumItems) * 2 &&
            m_Triangles.UnpackInts16(reinterpret_cast<uint16_t*>(indices.data()));
    }
    if (usable && !weights.empty())
    {
        // Default influences fill the slots that the second walk doesn't write, such as slots 1 to
        // 3 of a vertex with one bone.
        skin.resize_initialized(size_t(n), BoneInfluence {});
        usable = skin.size() == n && UnpackInfluences(weights, bones, n, skin.data());
    }
    // Without stored poses a successful read leaves the mesh the list it has.
    if (usable && m_BindPoses.m_NumItems != 0)
    {
        dynamic_array<Matrix4x4f>& poses = mesh.GetBindPose();
        poses.resize_uninitialized(m_BindPoses.m_NumItems / 16);
        usable = poses.size() == m_BindPoses.m_NumItems / 16 &&
            m_BindPoses.UnpackFloats(poses.data()->m_Data, 16, sizeof(Matrix4x4f), 0, int(poses.size()));
    }

    uint32_t channels = 0;
    if (m_Vertices.m_NumItems != 0)
        channels |= 1u << kShaderChannelVertex;
    if (m_Normals.m_NumItems != 0)
        channels |= 1u << kShaderChannelNormal;
    if (m_UV.m_NumItems != 0)
        channels |= 1u << kShaderChannelTexCoord0;
    // With n = 0 an empty uv vector would also match 4 * n, hence the second test.
    if (m_UV.m_NumItems == 4 * n && n != 0)
        channels |= 1u << kShaderChannelTexCoord1;
    if (m_Tangents.m_NumItems != 0)
        channels |= 1u << kShaderChannelTangent;
    if (m_Colors.m_NumItems != 0)
        channels |= 1u << kShaderChannelColor;
    VertexData& data = mesh.GetVertexData();
    if (usable)
    {
        // The block is written as floats; the awake brings it to the mesh's own layout.
        mesh.ResizeVertices(uint32_t(n), channels, mesh.GetStreamsLayout(), kVertexChannelsFloat);
        // A block that could not be had shows as a wrong count or a null pointer; zero vertices
        // need no block.
        usable = data.GetVertexCount() == n && (n == 0 || data.GetDataPtr() != nullptr);
    }
    if (usable && n != 0)
    {
        // firstItem counts floats, not pairs: with 4 vertices uv0 is items 0 to 7 and uv1 starts
        // at 2 * 4 = 8.
        auto unpackChannel = [&](const PackedBitVector& vector, ShaderChannel c, int itemsPerGroup, int firstItem) {
            StrideIterator<float> it = data.MakeStrideIterator<float>(c);
            return !it.IsNull() && vector.UnpackFloats(it.GetPointer(), itemsPerGroup, it.GetStride(), firstItem, int(n));
        };
        if (m_Vertices.m_NumItems != 0)
            usable = unpackChannel(m_Vertices, kShaderChannelVertex, 3, 0);
        if (usable && m_UV.m_NumItems != 0)
            usable = unpackChannel(m_UV, kShaderChannelTexCoord0, 2, 0);
        if (usable && m_UV.m_NumItems == 4 * n)
            usable = unpackChannel(m_UV, kShaderChannelTexCoord1, 2, int(2 * n));

        dynamic_array<float> pairs(kMemTempAlloc);
        dynamic_array<uint32_t> signs(kMemTempAlloc);
        auto unpackDirections = [&](const PackedBitVector& xy, const PackedBitVector& packedSigns) {
            pairs.resize_uninitialized(size_t(2 * n));
            signs.resize_uninitialized(packedSigns.m_NumItems);
            return pairs.size() == 2 * n && signs.size() == packedSigns.m_NumItems && xy.UnpackFloats(pairs.data(), 2, 8, 0, int(n)) &&
                packedSigns.UnpackInts(signs.data());
        };
        // x and y as stored; z from the unit length, or 0 with x and y normalised when they lie
        // outside the unit circle.
        auto direction = [](float x, float y, bool positive) {
            // (0.6, 0) leaves 1 - 0.36 = 0.64 and gives z = 0.8. Rounding in the packing can push
            // a pair outside the circle: (0.8, 0.8) leaves -0.28, so it is divided by its length,
            // 1.131, to about (0.707, 0.707) with z = 0. The length can't be 0 there, since its
            // square is over 1.
            Vector3f v(x, y, 0.0f);
            const float s = 1.0f - x * x - y * y;
            if (s >= 0.0f)
                v.z = std::sqrt(s);
            else
            {
                const float length = std::sqrt(x * x + y * y);
                v.x /= length;
                v.y /= length;
            }
            if (!positive)
                v.z = -v.z;
            return v;
        };
        // The condition also assigns usable: a failed unpacking skips the loop and carries on to
        // the error path below.
        if (usable && m_Normals.m_NumItems != 0 && (usable = unpackDirections(m_Normals, m_NormalSigns)))
        {
            StrideIterator<Vector3f> normal = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
            for (uint64_t i = 0; i < n; ++i)
                normal[ptrdiff_t(i)] = direction(pairs[2 * i], pairs[2 * i + 1], signs[i] != 0);
        }
        if (usable && m_Tangents.m_NumItems != 0 && (usable = unpackDirections(m_Tangents, m_TangentSigns)))
        {
            StrideIterator<Vector4f> tangent = data.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
            for (uint64_t i = 0; i < n; ++i)
            {
                const Vector3f v = direction(pairs[2 * i], pairs[2 * i + 1], signs[2 * i] != 0);
                tangent[ptrdiff_t(i)] = Vector4f(v.x, v.y, v.z, signs[2 * i + 1] != 0 ? 1.0f : -1.0f);
            }
        }
        if (usable && m_Colors.m_NumItems != 0)
        {
            signs.resize_uninitialized(size_t(n));
            usable = signs.size() == n && m_Colors.UnpackInts(signs.data());
            StrideIterator<ColorRGBA32> color = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
            for (uint64_t i = 0; usable && i < n; ++i)
                color[ptrdiff_t(i)] = ColorRGBA32(signs[i]);
        }
    }

    if (usable)
        return true;
    // Reached by counts refused at the start and by failures half way, when the mesh may already
    // hold new indices, skin or poses; so everything is emptied, whichever step failed.
    LogMeshError(mesh, FormatString("The compressed data of mesh '%s' does not hold what its counts say; the mesh is left empty",
        mesh.GetName()).c_str());
    indices.clear_dealloc();
    // The sub-meshes stay (materials are matched to them by index), each with nothing in it.
    for (SubMesh& sub : mesh.GetSubMeshes())
        sub = SubMesh();
    skin.clear_dealloc();
    mesh.GetBindPose().clear_dealloc();
    data.Clear();
    return false;
}
