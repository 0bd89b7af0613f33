// Compressing and unpacking a 20,000-vertex mesh at level 2 against copying its arrays, and
// combining 100 cubes into one mesh against a memcpy of their vertex blocks, in one run.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Filters/Mesh/CompressedMesh.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshCombiner.h"

namespace
{
    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Runs f until the budget is spent; seconds per call.
    template<class F>
    double TimePerCall(double budget, F f)
    {
        // The test comes after the call, so f runs at least once and the division below never sees
        // zero. The budget is a minimum: a call of 0.2 s under a budget of 0.5 s runs three times
        // and gives 0.6 / 3. The clock is read after every call, which adds slightly to very short
        // ones.
        unsigned long long calls = 0;
        const auto start = std::chrono::steady_clock::now();
        do
        {
            f();
            ++calls;
        } while (Seconds(start) < budget);
        return Seconds(start) / double(calls);
    }

    // Creates a registered mesh and resets it before use. The caller owns it and hands it to
    // DestroySingleObject when done.
    Mesh* NewMesh()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        mesh->Reset();
        return mesh;
    }

    // A grid of side x side vertices with normals, tangents, both uv sets and colours.
    Mesh* MakeGrid(int side)
    {
        Mesh* mesh = NewMesh();
        // The side must be at least 2, because positions divide by side - 1, and at most 256,
        // because the indices are 16-bit. At 142 the highest index is 20,163.
        const uint32_t n = uint32_t(side * side);
        std::vector<Vector3f> positions, normals;
        std::vector<Vector4f> tangents;
        std::vector<Vector2f> uv0, uv1;
        std::vector<ColorRGBA32> colors;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i)
            {
                const float s = float(i) / float(side - 1), t = float(j) / float(side - 1);
                positions.push_back(Vector3f(10 * s, std::sin(8 * s) * std::cos(6 * t), 10 * t));
                // Unit vectors that tilt differently across the grid, so the codec gets varied
                // normals and not one repeated value. They are not computed from the height
                // function.
                normals.push_back(Normalize(Vector3f(0.3f * std::cos(8 * s), 1.0f, 0.2f * std::sin(6 * t))));
                tangents.push_back(Vector4f(1, 0, 0, 1));
                uv0.push_back(Vector2f(s, t));
                uv1.push_back(Vector2f(t, s));
                colors.push_back(ColorRGBA32(uint8_t(i), uint8_t(j), 128, 255));
            }
        mesh->SetVertices(positions.data(), n);
        mesh->SetNormals(normals.data(), n);
        mesh->SetTangents(tangents.data(), n);
        mesh->SetUv(0, uv0.data(), n);
        mesh->SetUv(1, uv1.data(), n);
        mesh->SetColors32(colors.data(), n);
        std::vector<uint16_t> indices;
        for (int j = 0; j + 1 < side; ++j)
            for (int i = 0; i + 1 < side; ++i)
            {
                // The corner of the quad with the lowest index; v + side is the vertex one row on.
                // With side 142 the first quad becomes 0, 142, 1 and 1, 142, 143, and the whole
                // grid has 141 x 141 x 6 = 119,286 indices.
                const uint16_t v = uint16_t(j * side + i);
                for (uint16_t k : { v, uint16_t(v + side), uint16_t(v + 1), uint16_t(v + 1), uint16_t(v + side), uint16_t(v + side + 1) })
                    indices.push_back(k);
            }
        mesh->SetTriangles(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles, kIndicesAre16Bit);
        return mesh;
    }

    // A unit cube, four vertices a face with normals and uv.
    Mesh* MakeCube()
    {
        Mesh* mesh = NewMesh();
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uv;
        std::vector<uint16_t> indices;
        for (int axis = 0; axis < 3; ++axis)
            for (int sign = -1; sign <= 1; sign += 2)
            {
                // The face normal n and two directions u and v spanning the face. The sign goes
                // into v as well as n, so that u cross v equals n on both faces of an axis.
                // Without it, opposite faces would wind differently as seen from outside.
                Vector3f n(0, 0, 0), u(0, 0, 0), v(0, 0, 0);
                n[axis] = float(sign);
                u[(axis + 1) % 3] = 1;
                v[(axis + 2) % 3] = float(sign);
                // Taken before the corners are pushed, so it is the index of this face's first
                // vertex: 0, 4, 8 and so on up to 20.
                const uint16_t base = uint16_t(positions.size());
                const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
                for (const auto& c : corners)
                {
                    // Halving puts each corner at plus or minus 0.5: on the +x face, the corner
                    // (-1, -1) lands at (0.5, -0.5, -0.5). Corners are not shared between faces,
                    // since each face needs its own normal and uv.
                    positions.push_back((n + u * c[0] + v * c[1]) * 0.5f);
                    normals.push_back(n);
                    uv.push_back(Vector2f((c[0] + 1) / 2, (c[1] + 1) / 2));
                }
                for (uint16_t k : { base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3) })
                    indices.push_back(k);
            }
        // Six faces of four vertices make 24, and six faces of two triangles make the 36 indices
        // below.
        mesh->SetVertices(positions.data(), 24);
        mesh->SetNormals(normals.data(), 24);
        mesh->SetUv(0, uv.data(), 24);
        mesh->SetTriangles(indices.data(), 36, 0, kPrimitiveTriangles, kIndicesAre16Bit);
        return mesh;
    }
}

int main(int argc, char** argv)
{
    double budget = 0.5;
    // atof gives 0 for text that is not a number, so such an argument leaves the default of half a
    // second per measurement.
    if (argc > 1 && atof(argv[1]) > 0.0)
        budget = atof(argv[1]);
    // The classes have to be registered and initialized before NewMesh can create a mesh by its
    // class ID.
    RegisterClass_Object();
    Mesh::RegisterClassStatic();
    Object::InitializeAllClasses();

    // 142 x 142 = 20,164 vertices.
    Mesh* grid = MakeGrid(142);
    Mesh* unpacked = NewMesh();
    const uint32_t vertexBytes = grid->GetVertexData().GetDataSize();
    const size_t indexBytes = grid->GetIndexBuffer().size();
    // One buffer for both arrays, vertices first and indices behind them, allocated here so that
    // the copy timing holds no allocation.
    std::vector<uint8_t> copy(vertexBytes + indexBytes);
    size_t packedBytes = 0;
    const double codec = TimePerCall(budget, [&] {
        // A new CompressedMesh on each call, so building and freeing its streams is part of the
        // codec time. The target mesh is reused.
        CompressedMesh packed;
        packed.Compress(*grid, 2);
        // Only the data of these six streams is summed, without their headers. It is the same
        // input each time, so the last call's value stands for all.
        packedBytes = packed.m_Vertices.m_Data.size() + packed.m_UV.m_Data.size() + packed.m_Normals.m_Data.size() +
            packed.m_Tangents.m_Data.size() + packed.m_Colors.m_Data.size() + packed.m_Triangles.m_Data.size();
        // The target still holds the indices of the previous call, so they are cleared before the
        // next unpacking.
        unpacked->GetIndexBuffer().clear();
        packed.Decompress(*unpacked);
    });
    const double copying = TimePerCall(budget, [&] {
        memcpy(copy.data(), grid->GetVertexData().GetDataPtr(), vertexBytes);
        memcpy(copy.data() + vertexBytes, grid->GetIndexBuffer().data(), indexBytes);
    });
    printf("compress + decompress at level 2 of %u vertices (%u + %zu bytes, packed into %zu): %.1f us\n", grid->GetVertexCount(),
        vertexBytes, indexBytes, packedBytes, codec * 1e6);
    printf("copying the same arrays: %.2f us\n", copying * 1e6);
    printf("compress + decompress / copy: %.1f (printed, no goal)\n", codec / copying);

    std::vector<Mesh*> cubes;
    CombineInstances inputs;
    for (int i = 0; i < 100; ++i)
    {
        cubes.push_back(MakeCube());
        CombineInstance input;
        input.mesh = cubes.back();
        // Ten cubes to a row, 2 units apart, which leaves a gap of 1 between unit cubes: cube 37
        // sits at (14, 0, 6).
        input.transform.SetTranslate(Vector3f(float(i % 10) * 2, 0, float(i / 10) * 2));
        inputs.push_back(input);
    }
    Mesh* combined = NewMesh();
    const double combining = TimePerCall(budget, [&] { CombineMeshes(inputs, *combined, true, true); });
    // The cubes are built identically, so the size of the first serves for all, and cube i goes to
    // offset i * cubeBytes.
    const uint32_t cubeBytes = cubes[0]->GetVertexData().GetDataSize();
    std::vector<uint8_t> blocks(size_t(cubeBytes) * cubes.size());
    const double blockCopy = TimePerCall(budget, [&] {
        for (size_t i = 0; i < cubes.size(); ++i)
            memcpy(blocks.data() + i * cubeBytes, cubes[i]->GetVertexData().GetDataPtr(), cubeBytes);
    });
    printf("CombineMeshes of 100 cubes (%u vertices): %.1f us\n", combined->GetVertexCount(), combining * 1e6);
    printf("memcpy of their vertex blocks: %.2f us\n", blockCopy * 1e6);
    printf("combine / memcpy: %.1f (printed, no goal)\n", combining / blockCopy);

    // The combine inputs point at these meshes without owning them, so the cubes are destroyed
    // only after the last timing.
    for (Mesh* cube : cubes)
        DestroySingleObject(cube);
    DestroySingleObject(combined);
    DestroySingleObject(unpacked);
    DestroySingleObject(grid);
    return 0;
}
