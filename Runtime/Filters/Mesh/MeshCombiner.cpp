/*
 * Merges the vertices and triangles of several meshes into one destination mesh with 16-bit
 * indices. CombineMeshes validates the inputs, then has CombineMeshVertices rebuild the vertex
 * block and CombineMeshIndices the sub-meshes, and finally refreshes bounds and layout. IsUsable
 * decides everywhere which inputs take part; vertices and indices must skip the same inputs in the
 * same order, or the index offsets would no longer match the copied vertices. The destination must
 * not be one of the inputs, because it is cleared before they are read.
 */
#include "Runtime/Filters/Mesh/MeshCombiner.h"

#include <cmath>
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    const uint32_t kPositionBit = 1u << kShaderChannelVertex;
    const uint32_t kNormalBit = 1u << kShaderChannelNormal;
    const uint32_t kColorBit = 1u << kShaderChannelColor;
    const uint32_t kUV0Bit = 1u << kShaderChannelTexCoord0;
    const uint32_t kUV1Bit = 1u << kShaderChannelTexCoord1;
    const uint32_t kTangentBit = 1u << kShaderChannelTangent;

    void Log(const EngineString& message, int mode, int instanceID)
    {
        LogMessage(message.c_str(), 0, "", 0, mode, instanceID, 0);
    }

    // An input that fails here contributes neither vertices nor triangles. CombineMeshes reports
    // null meshes and bad sub-mesh indices beforehand, but a readable mesh without vertex data is
    // skipped silently.
    bool IsUsable(const CombineInstance& input)
    {
        return input.mesh != nullptr && input.mesh->GetVertexData().GetDataPtr() != nullptr && input.subMeshIndex >= 0 &&
            uint32_t(input.subMeshIndex) < input.mesh->GetSubMeshCount();
    }

    bool IsIdentityTiling(const Vector4f& t)
    {
        return t.x == 1.0f && t.y == 1.0f && t.z == 0.0f && t.w == 0.0f;
    }

    // Only the sign matters to the caller: a scale of (-1, 1, 1) gives -1, meaning the transform
    // mirrors. The products are formed in double to lose less precision near zero.
    double Determinant3x3(const Matrix4x4f& m)
    {
        const double a = m.Get(0, 0), b = m.Get(0, 1), c = m.Get(0, 2);
        const double d = m.Get(1, 0), e = m.Get(1, 1), f = m.Get(1, 2);
        const double g = m.Get(2, 0), h = m.Get(2, 1), i = m.Get(2, 2);
        return a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    }

    // A mesh's vertices as floats: its own block, or a converted copy of a half or byte layout.
    const VertexData& FloatVertices(const Mesh& mesh, VertexData& scratch)
    {
        const VertexData& data = mesh.GetVertexData();
        if (data.ConformsToChannelsLayout(kVertexChannelsFloat))
            return data;
        scratch.Resize(data.GetVertexCount(), data.GetChannelMask(), kVertexStreamsDefault, kVertexChannelsFloat);
        CopyVertexChannels(data.GetVertexCount(), data.GetChannelMask(), data, scratch);
        return scratch;
    }

    uint32_t CountUsableVertices(const CombineInstances& inputs)
    {
        // Counts whole meshes, whichever sub-mesh is chosen, and counts a mesh again each time it
        // is listed. The sum is 64-bit and saturates on return, so that a huge total fails the
        // range check instead of wrapping to a small number.
        uint64_t total = 0;
        for (const CombineInstance& input : inputs)
            if (IsUsable(input))
                total += input.mesh->GetVertexCount();
        return total > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(total);
    }

    // Combined meshes are indexed with 16 bits: more vertices would wrap their indices.
    bool FitsIndexRange(uint32_t vertexCount, const char* name, int instanceID)
    {
        if (vertexCount <= kMaxCombinedVertices)
            return true;
        Log(FormatString("Cannot combine meshes into %s: %u vertices do not fit 16-bit indices (at most %u).", name, vertexCount,
                kMaxCombinedVertices),
            kLogModeError, instanceID);
        return false;
    }

    struct NormalTransform
    {
        Matrix4x4f matrix;
        bool nonUniform = false;
    };

    // Builds the matrix that carries normals and tangents for one input. Non-uniform scale needs
    // the inverse transpose and a normalisation afterwards: a scale of (2, 1, 1) turns the normal
    // (1, 1, 0) into (0.5, 1, 0), still perpendicular to its surface but no longer of its old
    // length. Otherwise dividing the 3x3 by the common scale preserves lengths without a square
    // root per vertex.
    NormalTransform MakeNormalTransform(const Matrix4x4f& transform)
    {
        NormalTransform out;
        float scale = 1.0f;
        if (GetMatrixScaleKind(transform, scale, 0.00001f) == kNonUniformScaleTransform)
        {
            Matrix4x4f::InvertAffine(transform, out.matrix);
            out.matrix.Transpose();
            out.nonUniform = true;
        }
        else
        {
            out.matrix = transform;
            for (int c = 0; c < 3; ++c)
                for (int r = 0; r < 3; ++r)
                    out.matrix.Get(r, c) /= scale;
        }
        return out;
    }

    Vector3f NormalizeIf(const Vector3f& v, bool normalize)
    {
        if (!normalize)
            return v;
        const float length = Magnitude(v);
        // A zero vector is returned as it is, which avoids a division by zero.
        return length > 0.0f ? v / length : v;
    }
}

// Rebuilds the destination's vertex block from all usable inputs, laid end to end in input order.
// The range check comes before the clear, so a refusal for size leaves the destination as it was;
// a failed allocation is noticed only after it has been cleared. Callers must have ruled out that
// the destination is also an input.
bool CombineMeshVertices(const CombineInstances& inputs, const char* name, Mesh& destination, bool useMatrices)
{
    // Copied up front because the pointer may refer to the name of the destination, which is
    // changed below. A null name becomes empty.
    const EngineString destinationName(name != nullptr ? name : "");
    uint32_t channels = kPositionBit;
    bool skinned = false;
    size_t bindPoseTotal = 0;
    for (const CombineInstance& input : inputs)
    {
        if (!IsUsable(input))
            continue;
        const Mesh& mesh = *input.mesh;
        // The destination gets a channel as soon as one usable input has it. Inputs lacking it are
        // filled with defaults in the copy loops below.
        channels |= mesh.GetAvailableChannels() & (kNormalBit | kColorBit | kUV0Bit | kTangentBit | kUV1Bit);
        // Tiling has to be baked into uv1, so the channel is needed even if no input brings its
        // own.
        if (!IsIdentityTiling(input.lightmapTilingOffset))
            channels |= kUV1Bit;
        // One skinned input makes the whole result skinned; vertices of the others keep the
        // value-initialised influence.
        skinned = skinned || (!mesh.GetSkin().empty() && !mesh.GetBindPose().empty());
        bindPoseTotal += mesh.GetBindPose().size();
    }
    const uint32_t total = CountUsableVertices(inputs);
    if (!FitsIndexRange(total, destinationName.c_str(), destination.GetInstanceID()))
        return false;

    // The writes below are float channels: the block is laid out as floats.
    destination.Clear(true);
    destination.ResizeVertices(total, channels, destination.GetStreamsLayout(), kVertexChannelsFloat);
    destination.SetName(destinationName.c_str());
    destination.SetColorsInDeviceOrder(GetGraphicsCaps().needsDeviceVertexColorOrder);
    VertexData& out = destination.GetVertexData();
    // A null block is an error only when there are vertices to store; combining nothing is
    // allowed.
    if (total != 0 && out.GetDataPtr() == nullptr)
        return false;
    dynamic_array<BoneInfluence>& skin = destination.GetSkin();
    dynamic_array<Matrix4x4f>& bindPoses = destination.GetBindPose();
    if (skinned)
    {
        skin.clear();
        skin.resize_initialized(total, BoneInfluence {});
        bindPoses.clear();
        bindPoses.reserve(bindPoseTotal);
    }

    StrideIterator<Vector3f> positions = out.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<Vector3f> normals = out.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    StrideIterator<Vector4f> tangents = out.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
    StrideIterator<Vector2f> uv0 = out.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    StrideIterator<Vector2f> uv1 = out.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1);
    StrideIterator<ColorRGBA32> colors = out.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);

    dynamic_array<NormalTransform> normalTransforms(kMemTempAlloc);
    if (!normals.IsNull() || !tangents.IsNull())
    {
        // One entry for every input, unusable ones included, so that the copy loop can use the
        // same index for both arrays.
        normalTransforms.resize_initialized(inputs.size());
        for (size_t i = 0; i < inputs.size() && i < normalTransforms.size(); ++i)
            if (IsUsable(inputs[i]))
                normalTransforms[i] = MakeNormalTransform(inputs[i].transform);
    }

    // offset is where the current input's vertices start, and boneOffset where its bind poses
    // start. Both advance only for usable inputs.
    uint32_t offset = 0;
    int32_t boneOffset = 0;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const CombineInstance& input = inputs[i];
        if (!IsUsable(input))
            continue;
        const Mesh& mesh = *input.mesh;
        // Declared inside the loop so that a converted copy lives exactly as long as its input is
        // being read.
        VertexData scratch;
        const VertexData& from = FloatVertices(mesh, scratch);
        const uint32_t count = from.GetVertexCount();
        const NormalTransform* normalTransform = i < normalTransforms.size() ? &normalTransforms[i] : nullptr;

        StrideIterator<Vector3f> p = from.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        for (uint32_t v = 0; v < count && !p.IsNull(); ++v)
            positions[offset + v] = useMatrices ? input.transform.MultiplyPoint3(p[v]) : p[v];

        if (!normals.IsNull())
        {
            StrideIterator<Vector3f> n = from.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
            for (uint32_t v = 0; v < count; ++v)
            {
                // The fallback is a constant and is not transformed, like the other defaults
                // below.
                if (n.IsNull())
                    normals[offset + v] = Vector3f(0, 1, 0);
                else if (useMatrices && normalTransform != nullptr)
                    normals[offset + v] = NormalizeIf(normalTransform->matrix.MultiplyVector3(n[v]), normalTransform->nonUniform);
                else
                    normals[offset + v] = n[v];
            }
        }
        if (!tangents.IsNull())
        {
            StrideIterator<Vector4f> t = from.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
            for (uint32_t v = 0; v < count; ++v)
            {
                if (t.IsNull())
                    tangents[offset + v] = Vector4f(1, 0, 0, 1);
                else if (useMatrices && normalTransform != nullptr)
                {
                    const Vector3f xyz = NormalizeIf(normalTransform->matrix.MultiplyVector3(Vector3f(t[v].x, t[v].y, t[v].z)),
                        normalTransform->nonUniform);
                    // Only xyz turns with the matrix; w is carried over from the source.
                    tangents[offset + v] = Vector4f(xyz.x, xyz.y, xyz.z, t[v].w);
                }
                else
                    tangents[offset + v] = t[v];
            }
        }
        if (!uv0.IsNull())
        {
            StrideIterator<Vector2f> uv = from.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
            for (uint32_t v = 0; v < count; ++v)
                uv0[offset + v] = uv.IsNull() ? Vector2f(0, 0) : uv[v];
        }
        if (!uv1.IsNull())
        {
            // The lightmap coordinates come from uv1, or from uv0 when the mesh has no uv1.
            StrideIterator<Vector2f> source = from.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1);
            if (source.IsNull())
                source = from.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
            // x and y scale, z and w shift. With (0.5, 0.5, 0.25, 0) the coordinate (1, 1) becomes
            // (0.75, 0.5).
            const Vector4f& tiling = input.lightmapTilingOffset;
            const bool identity = IsIdentityTiling(tiling);
            for (uint32_t v = 0; v < count; ++v)
            {
                if (source.IsNull())
                    uv1[offset + v] = Vector2f(0, 0);
                else if (identity)
                    uv1[offset + v] = source[v];
                else
                    uv1[offset + v] = Vector2f(source[v].x * tiling.x + tiling.z, source[v].y * tiling.y + tiling.w);
            }
        }
        if (!colors.IsNull())
        {
            StrideIterator<ColorRGBA32> c = from.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
            // White stands in for a missing colour.
            for (uint32_t v = 0; v < count; ++v)
                colors[offset + v] = c.IsNull() ? ColorRGBA32(255, 255, 255, 255) : c[v];
        }
        if (skinned)
        {
            const dynamic_array<BoneInfluence>& weights = mesh.GetSkin();
            // The weight list may be shorter than the vertex list, or empty for an unskinned
            // input; the vertices beyond it keep their initial influence.
            for (uint32_t v = 0; v < count && v < weights.size() && offset + v < skin.size(); ++v)
            {
                BoneInfluence influence = weights[v];
                // Bone numbers count from the input's own first bind pose. If 20 poses were
                // appended before this input, its bone 3 becomes 23.
                for (int32_t& bone : influence.boneIndex)
                    bone += boneOffset;
                skin[offset + v] = influence;
            }
            // Appended even for an input without weights, which keeps boneOffset equal to the
            // number of poses already stored.
            for (const Matrix4x4f& pose : mesh.GetBindPose())
                bindPoses.push_back(pose);
            boneOffset += int32_t(mesh.GetBindPose().size());
        }
        offset += count;
    }
    return true;
}

// Gathers, offsets and checks all triangles in temporary arrays, and only then touches the
// destination. The offsets are either each input's own vertexOffset or the running vertex total,
// which matches the order in which CombineMeshVertices lays out the vertices.
bool CombineMeshIndices(const CombineInstances& inputs, Mesh& destination, bool mergeSubMeshes, bool useVertexOffsets)
{
    // Every input's triangles first, so that a refusal changes nothing.
    dynamic_array<dynamic_array<uint16_t>> perInput(kMemTempAlloc);
    perInput.resize_initialized(inputs.size());
    if (perInput.size() != inputs.size())
        return false;
    Mesh::TemporaryIndexContainer triangles(kMemTempAlloc);
    uint64_t running = 0;
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const CombineInstance& input = inputs[i];
        if (!IsUsable(input))
            continue;
        input.mesh->GetSubMeshTriangles(triangles, uint32_t(input.subMeshIndex));
        // Held in 64 bits so that adding an index cannot wrap. A negative vertexOffset turns into
        // a very large value and is refused by the range check below.
        const uint64_t offset = useVertexOffsets ? uint64_t(uint32_t(input.vertexOffset)) : running;
        // Advances by the whole mesh, since all its vertices were copied and not just those of the
        // chosen sub-mesh.
        if (!useVertexOffsets)
            running += input.mesh->GetVertexCount();
        const bool mirrored = Determinant3x3(input.transform) < 0.0;
        dynamic_array<uint16_t>& out = perInput[i];
        out.resize_uninitialized(triangles.size());
        // The size comparison keeps the loop from writing when the array could not be resized.
        for (size_t k = 0; k < triangles.size() && out.size() == triangles.size(); ++k)
        {
            // Mirroring turns triangles inside out, so the list is read backwards to flip their
            // winding. The indices 0 1 2 3 4 5 come out as 5 4 3 2 1 0, that is, the same
            // triangles in reverse order, each with its corners reversed.
            const uint64_t index = offset + triangles[mirrored ? triangles.size() - 1 - k : k];
            if (index > kMaxCombinedVertices)
            {
                Log(FormatString("Cannot combine meshes into %s: the vertex index %llu does not fit 16 bits.", destination.GetName(),
                        (unsigned long long)index),
                    kLogModeError, destination.GetInstanceID());
                return false;
            }
            out[k] = uint16_t(index);
        }
    }

    if (mergeSubMeshes)
    {
        // The indices already carry their offsets, so joining the parts in input order is enough.
        dynamic_array<uint16_t> all(kMemTempAlloc);
        for (const dynamic_array<uint16_t>& part : perInput)
            for (uint16_t index : part)
                all.push_back(index);
        destination.SetSubMeshCount(1);
        destination.SetTriangles(all.data(), uint32_t(all.size()), 0, kPrimitiveTriangles, kIndicesAre16Bit);
        return true;
    }
    // One sub-mesh per input; those of unusable inputs stay empty.
    destination.SetSubMeshCount(0);
    // Going through 0 first drops the old sub-meshes instead of keeping them for inputs that set
    // no triangles. Sub-mesh i always belongs to input i.
    destination.SetSubMeshCount(uint32_t(inputs.size()));
    for (size_t i = 0; i < inputs.size(); ++i)
        if (IsUsable(inputs[i]))
            destination.SetTriangles(perInput[i].data(), uint32_t(perInput[i].size()), uint32_t(i), kPrimitiveTriangles, kIndicesAre16Bit);
    return true;
}

// Null meshes and bad sub-mesh indices only cause a warning and are left out. Unreadable meshes
// and a destination among the inputs abort the call, and this happens before the destination is
// modified.
bool CombineMeshes(const CombineInstances& inputs, Mesh& destination, bool mergeSubMeshes, bool useMatrices)
{
    if (!destination.GetIsReadable())
    {
        Log(FormatString("Cannot combine into mesh that does not allow access: %s", destination.GetName()), kLogModeError,
            destination.GetInstanceID());
        return false;
    }
    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const CombineInstance& input = inputs[i];
        if (input.mesh == nullptr)
        {
            Log(FormatString("Combine mesh instance %zu is null.", i), kLogModeWarning, destination.GetInstanceID());
            continue;
        }
        Mesh& mesh = *input.mesh;
        if (input.subMeshIndex < 0 || uint32_t(input.subMeshIndex) >= mesh.GetSubMeshCount())
            Log(FormatString("Submesh index %d is invalid for mesh %s.", int(input.subMeshIndex), mesh.GetName()), kLogModeWarning,
                mesh.GetInstanceID());
        if (!mesh.GetIsReadable())
        {
            Log(FormatString("Cannot combine mesh that does not allow access: %s", mesh.GetName()), kLogModeError, mesh.GetInstanceID());
            return false;
        }
        // Compared by address: clearing the destination would destroy this input before it is
        // copied.
        if (&mesh == &destination)
        {
            Log(FormatString("Cannot combine into a mesh that is also in the CombineInstances input: %s", mesh.GetName()),
                kLogModeError, destination.GetInstanceID());
            return false;
        }
    }
    // Runs after the loop, so that warnings about individual inputs appear before an error about
    // the total.
    if (!FitsIndexRange(CountUsableVertices(inputs), destination.GetName(), destination.GetInstanceID()))
        return false;

    // The mesh is cleared and renamed inside the next call, so its name is kept in a separate
    // string.
    const EngineString name(destination.GetName());
    if (!CombineMeshVertices(inputs, name.c_str(), destination, useMatrices))
        return false;
    // The final false selects running offsets, which fit the end-to-end layout just written.
    CombineMeshIndices(inputs, destination, mergeSubMeshes, false);
    // Has to follow the copying, since bounds depend on the new geometry.
    destination.RecalculateBounds();
    destination.RefreshVertexLayout();
    return true;
}
