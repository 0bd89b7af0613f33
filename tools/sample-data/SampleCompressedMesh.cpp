/*
 * Generates the vertex and index arrays of a waving grid and stores them in a mesh appended to the
 * scene's list. The arrays depend on constants alone, so a separate call to MakeSampleGridArrays
 * yields the same source values to compare a loaded mesh with.
 */
#include "tools/sample-data/SampleCompressedMesh.h"

#include <cmath>
#include "Runtime/Filters/Mesh/Mesh.h"

const char* const kSampleCompressedGridName = "Sample Compressed Grid";

namespace
{
    const int32_t kGridLocalID = 4800;
}

SampleGridArrays MakeSampleGridArrays()
{
    // The plane spans a (1, 0, 0) and b (0, 0.8, -0.6) from (10, -3, 20), far outside every
    // camera; the wave tilts the normals a little around a x b = (0, 0.6, 0.8) and the tangents
    // around b, so that neither has a z near 0.
    SampleGridArrays grid;
    const Vector3f origin(10, -3, 20), a(1, 0, 0), b(0, 0.8f, -0.6f), n(0, 0.6f, 0.8f);
    const int side = kSampleGridSide;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
        {
            // Dividing by side - 1, which is 15, makes the last row and column land exactly on 1,
            // so the plane spans the full 4 units each way.
            const float s = float(i) / float(side - 1), t = float(j) / float(side - 1);
            const float wave = 0.25f * std::sin(6.0f * s) * std::cos(4.0f * t);
            grid.positions.push_back(origin + a * (4 * s) + b * (4 * t) + n * wave);
            // Before normalizing, z is 0.8 less at most 0.12 or plus at most 0.12, so it stays
            // between 0.68 and 0.92.
            grid.normals.push_back(Normalize(n + a * (0.3f * std::cos(6.0f * s)) + b * (0.2f * std::sin(4.0f * t))));
            // The lean along n changes z by at most 0.2, which keeps it between -0.8 and -0.4
            // before normalizing.
            const Vector3f tangent = Normalize(b + n * (0.25f * std::sin(3.0f * s + t)));
            // The sign alternates like a chessboard, so both values of w occur among neighbouring
            // vertices.
            grid.tangents.push_back(Vector4f(tangent.x, tangent.y, tangent.z, (i + j) % 2 == 0 ? 1.0f : -1.0f));
            grid.uv0.push_back(Vector2f(s, t));
            grid.uv1.push_back(Vector2f(0.5f * s + 0.25f, 0.5f * t));
        }
    for (int j = 0; j + 1 < side; ++j)
        for (int i = 0; i + 1 < side; ++i)
        {
            // The first quad is 0, 16, 1 and 1, 16, 17. The largest index is 255, well within 16
            // bits.
            const uint16_t v = uint16_t(j * side + i);
            const uint16_t quad[6] = { v, uint16_t(v + side), uint16_t(v + 1), uint16_t(v + 1), uint16_t(v + side),
                uint16_t(v + side + 1) };
            grid.indices.insert(grid.indices.end(), quad, quad + 6);
        }
    return grid;
}

void AddSampleCompressedMesh(std::vector<ObjectToWrite>& objects)
{
    Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
    if (mesh == nullptr)
        return;
    mesh->Reset();
    mesh->SetName(kSampleCompressedGridName);
    const SampleGridArrays grid = MakeSampleGridArrays();
    const uint32_t count = uint32_t(grid.positions.size());
    mesh->SetVertices(grid.positions.data(), count);
    mesh->SetNormals(grid.normals.data(), count);
    mesh->SetTangents(grid.tangents.data(), count);
    mesh->SetUv(0, grid.uv0.data(), count);
    mesh->SetUv(1, grid.uv1.data(), count);
    mesh->SetTriangles(grid.indices.data(), uint32_t(grid.indices.size()), 0, kPrimitiveTriangles, kIndicesAre16Bit);
    mesh->RecalculateBounds();
    mesh->SetMeshCompression(2);
    mesh->SetMeshUsageFlags(4);
    objects.push_back({ mesh, kGridLocalID });
}
