/*
 * Builds the mesh of one detail patch from its stored densities. BuildMesh lets CountMeshSize add
 * up the vertices and indices the patch needs, returns null if there are none, then creates the
 * mesh and passes both counts to FillMesh. FillMesh walks the same slots and cells in the same
 * order, reseeds the random numbers for each cell that holds a density, places the instances in
 * temporary arrays and copies the used part into the mesh. Both passes rely on CountsFor and
 * InstanceCount, so a change to either affects counting and filling together.
 */
#include <algorithm>
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/PerlinNoise.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
    const int kHiddenDontSave = 13;

    // Ordered dither, [local column & 7][local row & 7].
    const float kDither[8][8] = {
        { 1, 49, 13, 61, 4, 52, 16, 64 },
        { 33, 17, 45, 29, 36, 20, 48, 32 },
        { 9, 57, 5, 53, 12, 60, 8, 56 },
        { 41, 25, 37, 21, 44, 28, 40, 24 },
        { 3, 51, 15, 63, 2, 50, 14, 62 },
        { 35, 19, 47, 31, 34, 18, 46, 30 },
        { 11, 59, 7, 55, 10, 58, 6, 54 },
        { 43, 27, 39, 23, 42, 26, 38, 22 },
    };

    // Rounds the scaled density up or down by cell. The offset runs from 0.5/64 to 63.5/64, so
    // whole densities stay as they are and a fraction becomes a share of the cells. With 0.5, a
    // dither value of 33 gives int(1.008) = 1 and 32 gives int(0.992) = 0, which puts one instance
    // in 32 of the 64 cells.
    inline int InstanceCount(float scaled, int lx, int ly)
    {
        return int(scaled + (kDither[lx & 7][ly & 7] - 0.5f) / 64.0f);
    }

    // (noise + 0.69) / 1.483: the grass noise brought to about 0..1.
    inline float NoiseWeight(float x, float z)
    {
        // Noise of -0.69 gives 0 and 0.793 gives 1. The result is not clamped, so a blend by it
        // can pass its end points slightly.
        return (PerlinNoise(x, z) + 0.69f) / 1.483f;
    }

    const uint32_t kPatchChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelColor) |
        (1u << kShaderChannelTexCoord0) | (1u << kShaderChannelTexCoord1);
}

// Tells whether a slot's prototype belongs in the mesh of this render mode. The test for vertices
// also keeps nv above 0 in both passes, which divide by it.
bool DetailDatabase::CountsFor(int layer, int renderMode) const
{
    if (layer < 0 || size_t(layer) >= m_DetailPrototypes.size())
        return false;
    const DetailPrototype& prototype = m_DetailPrototypes[size_t(layer)];
    return prototype.renderMode == renderMode && !prototype.vertices.empty();
}

// Sums the instances slot by slot against one vertex budget for the whole patch, so earlier slots
// take their room first. An empty patch gives 0 and 0.
void DetailDatabase::CountMeshSize(const DetailPatch& patch, int renderMode, float density, int& vertexCount, int& indexCount) const
{
    vertexCount = indexCount = 0;
    const int s = m_PatchSamples;
    const size_t block = size_t(s) * size_t(s);
    for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot)
    {
        const int layer = patch.layerIndices[slot];
        // A slot owns the densities from slot * block up to (slot + 1) * block. One whose block is
        // cut short is skipped, which keeps the reads below inside the array.
        if (!CountsFor(layer, renderMode) || patch.numberOfObjects.size() < (slot + 1) * block)
            continue;
        const DetailPrototype& prototype = m_DetailPrototypes[size_t(layer)];
        const int nv = int(prototype.vertices.size()), ni = int(prototype.triangles.size());
        const uint8_t* densities = patch.numberOfObjects.data() + slot * block;
        int total = 0;
        for (int ly = 0; ly < s; ++ly)
            for (int lx = 0; lx < s; ++lx)
                if (const int d = densities[ly * s + lx])
                    total += InstanceCount(float(d) * density, lx, ly);
        // The division drops a remainder too small for one more instance, so no instance is
        // counted in part.
        const int n = std::min(total, (kMaxPatchVertices - vertexCount) / nv);
        indexCount += n * ni;
        vertexCount += n * nv;
    }
}

// Returns null for a patch outside the grid and for one with nothing to draw in this mode. The
// database keeps no pointer to the new mesh, so it is the caller's to release.
Mesh* DetailDatabase::BuildMesh(int x, int y, const Vector3f& size, int renderMode, float density)
{
    if (x < 0 || y < 0 || x >= m_PatchCount || y >= m_PatchCount)
        return nullptr;
    int vertexCount = 0, indexCount = 0;
    CountMeshSize(m_Patches[size_t(x) + size_t(y) * size_t(m_PatchCount)], renderMode, density, vertexCount, indexCount);
    if (vertexCount == 0 || indexCount == 0)
        return nullptr;
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemTerrain, kRegisterNow));
    if (mesh == nullptr)
        return nullptr;
    mesh->Reset();
    mesh->AwakeAfterLoad(4);
    mesh->SetHideFlags(kHiddenDontSave);
    FillMesh(*mesh, x, y, size, renderMode, density, vertexCount, indexCount);
    return mesh;
}

// The counts should come from CountMeshSize for the same patch, mode and density, because they
// size the temporary arrays. If they are smaller, the limit on n drops instances.
void DetailDatabase::FillMesh(Mesh& mesh, int x, int y, const Vector3f& size, int renderMode, float density, int vertexCount, int indexCount)
{
    if (x < 0 || y < 0 || x >= m_PatchCount || y >= m_PatchCount || vertexCount <= 0 || indexCount <= 0)
        return;
    const DetailPatch& patch = m_Patches[size_t(x) + size_t(y) * size_t(m_PatchCount)];
    const Heightmap& heightmap = m_Owner.GetHeightmap();
    // r is the number of cells along one side of the whole terrain, for instance 4 * 8 = 32.
    const int c = m_PatchCount, s = m_PatchSamples, r = c * s;
    const size_t block = size_t(s) * size_t(s);
    const bool billboard = renderMode == kDetailBillboard;

    dynamic_array<Vector3f> positions(size_t(vertexCount), Vector3f(0, 0, 0), kMemTempAlloc);
    dynamic_array<Vector3f> normals(size_t(vertexCount), Vector3f(0, 1, 0), kMemTempAlloc);
    dynamic_array<Vector2f> uv0(size_t(vertexCount), Vector2f(0, 0), kMemTempAlloc);
    dynamic_array<Vector2f> uv1(size_t(vertexCount), Vector2f(0, 0), kMemTempAlloc);
    dynamic_array<ColorRGBA32> colors(size_t(vertexCount), ColorRGBA32(), kMemTempAlloc);
    dynamic_array<Vector4f> tangents(kMemTempAlloc);
    if (billboard)
        tangents.resize_initialized(size_t(vertexCount), Vector4f(0, 0, 0, 0));
    dynamic_array<uint16_t> indices(size_t(indexCount), 0, kMemTempAlloc);

    int V = 0, I = 0;
    float maxHeight = 0, maxHalfWidth = 0;
    for (size_t slot = 0; slot < patch.layerIndices.size(); ++slot)
    {
        const int layer = patch.layerIndices[slot];
        if (!CountsFor(layer, renderMode) || patch.numberOfObjects.size() < (slot + 1) * block)
            continue;
        const DetailPrototype& prototype = m_DetailPrototypes[size_t(layer)];
        const int nv = int(prototype.vertices.size()), ni = int(prototype.triangles.size());
        const uint8_t* densities = patch.numberOfObjects.data() + slot * block;
        for (int ly = 0; ly < s; ++ly)
            for (int lx = 0; lx < s; ++lx)
            {
                const int d = densities[ly * s + lx];
                if (d == 0)
                    continue;
                // The seed depends on patch, slot and cell alone, not on what was built before.
                // With 4 x 4 patches of 8 x 8 cells, patch (1, 0), slot 0, cell (2, 1) gives (1 *
                // 4 + 0) * 1013 + 10 = 4062. The arithmetic is unsigned, so large values wrap
                // without undefined behaviour.
                m_Random.Seed((uint32_t(x) * uint32_t(c) + uint32_t(y)) * 1013u + (uint32_t(slot) * uint32_t(block) + uint32_t(ly * s + lx)));
                // The remaining room limits the density before it is scaled, whereas CountMeshSize
                // limits the total afterwards. Near the vertex limit this pass can therefore place
                // fewer instances than were counted.
                int n = InstanceCount(float(std::min(d, (kMaxPatchVertices - V) / nv)) * density, lx, ly);
                // Never more than the counted room.
                n = std::min(n, std::min((vertexCount - V) / nv, ni > 0 ? (indexCount - I) / ni : n));
                if (n < 1)
                    continue;
                // Lower corner of the cell as a fraction of the terrain: with r = 32, column 2 of
                // patch 1 gives 1/4 + 2/32 = 0.3125.
                const float uc = float(x) / float(c) + float(lx) / float(r);
                const float vc = float(y) / float(c) + float(ly) / float(r);
                for (int k = 0; k < n; ++k)
                {
                    const int first = V + k * nv;
                    // Two draws per instance, and a third for the angle of meshes further down.
                    // Their order is part of the result: an added draw would shift what follows in
                    // the cell.
                    const uint32_t a = m_Random.Next(), b = m_Random.Next();
                    const float u = uc + DetailRandom::Unit(a) / float(r);
                    const float v = vc + DetailRandom::Unit(b) / float(r);
                    // size.y is not used, as the height comes from the heightmap.
                    const Vector3f p(u * size.x, heightmap.GetInterpolatedHeight(u, v), v * size.z);
                    // The noise is read at the terrain position, so close neighbours get similar
                    // weights. One weight drives colour and size together: 0 means dry and minimum
                    // size, 1 healthy and maximum size.
                    const float weight = NoiseWeight(p.x * prototype.noiseSpread, p.z * prototype.noiseSpread);
                    const ColorRGBA& dry = prototype.dryColor;
                    const ColorRGBA& healthy = prototype.healthyColor;
                    const ColorRGBA32 tint(ColorRGBA(dry.r * (1 - weight) + healthy.r * weight, dry.g * (1 - weight) + healthy.g * weight,
                        dry.b * (1 - weight) + healthy.b * weight, dry.a * (1 - weight) + healthy.a * weight));
                    // The second uv set holds the instance's place on the terrain, equal for all
                    // its vertices.
                    for (int i = 0; i < nv; ++i)
                        uv1[size_t(first + i)] = Vector2f(u, v);
                    ModulateVertexColors(prototype.colors.data(), colors.data(), tint, first, nv);
                    if (billboard)
                    {
                        const float height = prototype.minHeight + (prototype.maxHeight - prototype.minHeight) * weight;
                        // Half of the blended width: a range of 1 to 2 at weight 0.5 gives 0.5 +
                        // 0.25 = 0.75.
                        const float halfWidth = 0.5f * prototype.minWidth + 0.5f * (prototype.maxWidth - prototype.minWidth) * weight;
                        maxHeight = std::max(maxHeight, height);
                        maxHalfWidth = std::max(maxHalfWidth, halfWidth);
                        // Same corner order as the prototype quad, bottom left, top left, top
                        // right, bottom right, so uvs and offsets match by index.
                        const Vector4f corners[4] = { Vector4f(-halfWidth, 0, 0, 0), Vector4f(-halfWidth, height, 0, 0),
                            Vector4f(halfWidth, height, 0, 0), Vector4f(halfWidth, 0, 0, 0) };
                        const Vector3f normal = heightmap.GetInterpolatedNormal(u, v);
                        for (int i = 0; i < nv; ++i)
                        {
                            positions[size_t(first + i)] = p;
                            uv0[size_t(first + i)] = prototype.uvs[size_t(i)];
                            // Vertices past the quad's four corners (a mesh drawn this way) stay on the base point.
                            tangents[size_t(first + i)] = i < 4 ? corners[i] : Vector4f(0, 0, 0, 0);
                            normals[size_t(first + i)] = normal;
                        }
                    }
                    else
                    {
                        // A turn about the vertical axis by up to a full circle; a quaternion is
                        // built from half the angle.
                        const float angle = DetailRandom::Unit(m_Random.Next()) * 6.2831855f;
                        const Quaternionf rotation(0, std::sin(angle / 2), 0, std::cos(angle / 2));
                        const float width = prototype.minWidth * (1 - weight) + prototype.maxWidth * weight;
                        const float height = prototype.minHeight * (1 - weight) + prototype.maxHeight * weight;
                        Matrix4x4f matrix;
                        matrix.SetTRS(p, rotation, Vector3f(width, height, width));
                        // Lit meshes keep their own normals, turned with the instance but not
                        // scaled, and a vertex without one points up. Other meshes take the
                        // terrain's normal at their base.
                        const bool ownNormals = renderMode == kDetailMeshLit;
                        const Vector3f terrainNormal = ownNormals ? Vector3f(0, 1, 0) : heightmap.GetInterpolatedNormal(u, v);
                        for (int i = 0; i < nv; ++i)
                        {
                            positions[size_t(first + i)] = matrix.MultiplyPoint3(prototype.vertices[size_t(i)]);
                            uv0[size_t(first + i)] = prototype.uvs[size_t(i)];
                            normals[size_t(first + i)] =
                                ownNormals && size_t(i) < prototype.normals.size() ? RotateVectorByQuat(rotation, prototype.normals[size_t(i)]) : terrainNormal;
                        }
                    }
                    // Prototype indices count from 0, so they are shifted to the instance's first
                    // vertex. The vertex limit keeps the sum within 16 bits.
                    for (int i = 0; i < ni; ++i)
                        indices[size_t(I + k * ni + i)] = uint16_t(prototype.triangles[size_t(i)] + first);
                }
                // Advanced after the whole cell, since the loop above adds k * nv and k * ni to
                // the old values.
                V += n * nv;
                I += n * ni;
            }
    }

    mesh.Clear(true);
    // Sized by what was placed rather than by the counts, so no unused vertices reach the mesh.
    mesh.ResizeVerticesWithDefaultLayouts(uint32_t(V), kPatchChannels | (billboard ? (1u << kShaderChannelTangent) : 0u));
    VertexData& data = mesh.GetVertexData();
    StrideIterator<Vector3f> outPositions = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<Vector3f> outNormals = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    StrideIterator<ColorRGBA32> outColors = data.MakeStrideIterator<ColorRGBA32>(kShaderChannelColor);
    StrideIterator<Vector2f> outUv0 = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    StrideIterator<Vector2f> outUv1 = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord1);
    StrideIterator<Vector4f> outTangents = data.MakeStrideIterator<Vector4f>(kShaderChannelTangent);
    for (int i = 0; i < V; ++i)
    {
        outPositions[i] = positions[size_t(i)];
        outNormals[i] = normals[size_t(i)];
        outColors[i] = colors[size_t(i)];
        outUv0[i] = uv0[size_t(i)];
        outUv1[i] = uv1[size_t(i)];
        if (billboard && !outTangents.IsNull())
            outTangents[i] = tangents[size_t(i)];
    }
    // SetTriangles below fills submesh 0, so there has to be one.
    if (mesh.GetSubMeshCount() == 0)
        mesh.SetSubMeshCount(1);
    mesh.SetTriangles(indices.data(), uint32_t(I), 0, kPrimitiveTriangles, kIndicesAre16Bit);
    mesh.SetChannelsDirty(mesh.GetAvailableChannels(), true);
    // Has to run before the billboard step, which enlarges the bounds found here.
    mesh.RecalculateBounds();
    if (billboard)
    {
        // Every vertex sits on its instance's base point: the bounds take in the largest instance.
        AABB bounds = mesh.GetLocalAABB();
        // Sideways the box grows by the larger of half-width and height. Upwards, half the height
        // goes into the extent and half into the centre, so the bottom stays put: one instance of
        // height 1.5 at y = 2 gets centre 2.75 and extent 0.75, a span of 2 to 3.5.
        const float m = std::max(maxHalfWidth, maxHeight);
        bounds.GetExtent() += Vector3f(m, maxHeight / 2, m);
        bounds.GetCenter().y += maxHeight / 2;
        mesh.SetBounds(bounds);
    }
}
