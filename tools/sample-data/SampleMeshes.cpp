#include "tools/sample-data/SampleMeshes.h"

#include <cstring>
#include "Runtime/Filters/Mesh/Mesh.h"

const char* const kSampleStoredCubeName = "Sample Stored Cube";

namespace
{
    const int32_t kFirstMeshLocalID = 1000;

    // Each face: its normal n and two in-plane axes u, v with u x v = n, so the corners
    // n/2 +- u/2 +- v/2 in the order (-,-), (+,-), (+,+), (-,+) wind counter-clockwise.
    struct Face
    {
        Vector3f normal, u, v;
    };

    // One quad of four vertices per face; depth is how far a face sits along its normal.
    Mesh* MakeFacesMesh(const char* name, const Face* faces, int faceCount, float depth, const AABB& bounds)
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (mesh == nullptr)
            return nullptr;
        mesh->Reset();
        mesh->SetName(name);
        const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);
        const int vertexCount = faceCount * 4;
        mesh->ResizeVerticesWithDefaultLayouts(vertexCount, channels);
        VertexData& data = mesh->GetVertexData();
        StrideIterator<Vector3f> position = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        StrideIterator<Vector3f> normal = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        StrideIterator<Vector2f> uv = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
        dynamic_array<uint16_t> indices(kMemTempAlloc);
        const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
        for (int f = 0; f < faceCount; ++f)
        {
            const Vector3f& n = faces[f].normal;
            for (int c = 0; c < 4; ++c)
            {
                const int v = f * 4 + c;
                position[v] = n * depth + (faces[f].u * corners[c][0] + faces[f].v * corners[c][1]) * 0.5f;
                normal[v] = n;
                uv[v] = Vector2f((corners[c][0] + 1) * 0.5f, (corners[c][1] + 1) * 0.5f);
            }
            const uint16_t base = uint16_t(f * 4);
            const uint16_t face[6] = { base, uint16_t(base + 1), uint16_t(base + 2), base, uint16_t(base + 2), uint16_t(base + 3) };
            for (uint16_t index : face)
                indices.push_back(index);
        }
        Mesh::IndexContainer& buffer = mesh->GetIndexBuffer();
        buffer.resize_uninitialized(indices.size() * sizeof(uint16_t));
        memcpy(buffer.data(), indices.data(), buffer.size());
        SubMesh& sub = mesh->GetSubMeshes()[0];
        sub.firstByte = 0;
        sub.indexCount = uint32_t(indices.size());
        sub.topology = 0;
        sub.firstVertex = 0;
        sub.vertexCount = uint32_t(vertexCount);
        sub.localAABB = bounds;
        mesh->SetLocalAABB(bounds);
        return mesh;
    }

    // A unit cube around the origin, four vertices per face so each face has its own normal.
    Mesh* MakeCube(const char* name = "Sample Cube")
    {
        const Face faces[6] = {
            { Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0) },
            { Vector3f(-1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0) },
            { Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, -1) },
            { Vector3f(0, -1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1) },
            { Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(0, 1, 0) },
            { Vector3f(0, 0, -1), Vector3f(-1, 0, 0), Vector3f(0, 1, 0) },
        };
        return MakeFacesMesh(name, faces, 6, 0.5f, AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)));
    }

    // A unit square in the xy plane facing -z, the way the sample cameras look.
    Mesh* MakeQuad()
    {
        const Face face = { Vector3f(0, 0, -1), Vector3f(-1, 0, 0), Vector3f(0, 1, 0) };
        return MakeFacesMesh("Sample Quad", &face, 1, 0.0f, AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.0f)));
    }
}

void AddSampleMeshes(std::vector<ObjectToWrite>& objects, std::vector<ObjectToWrite>& sharedAssets)
{
    if (Mesh* cube = MakeCube())
        objects.push_back({ cube, kFirstMeshLocalID });
    if (Mesh* quad = MakeQuad())
        objects.push_back({ quad, kFirstMeshLocalID + 1 });
    // The same cube as a shared asset that is not readable: its copies go once uploaded, so
    // after a lost GL context only its file holds its geometry.
    if (Mesh* stored = MakeCube(kSampleStoredCubeName))
    {
        stored->SetIsReadable(false);
        sharedAssets.push_back({ stored, kFirstMeshLocalID + 2 });
    }
}
