#include "tools/sample-data/SampleMeshes.h"

#include <cstring>
#include "Runtime/Filters/Mesh/Mesh.h"

namespace
{
    const int32_t kFirstMeshLocalID = 1000;

    // A unit cube around the origin, four vertices per face so each face has its own normal.
    Mesh* MakeCube()
    {
        Mesh* mesh = static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
        if (mesh == nullptr)
            return nullptr;
        mesh->Reset();
        mesh->SetName("Sample Cube");
        const uint32_t channels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);
        mesh->ResizeVerticesWithDefaultLayouts(24, channels);
        VertexData& data = mesh->GetVertexData();
        StrideIterator<Vector3f> position = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
        StrideIterator<Vector3f> normal = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
        StrideIterator<Vector2f> uv = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
        dynamic_array<uint16_t> indices(kMemTempAlloc);
        // Each face: its normal n and two in-plane axes u, v with u x v = n, so the corners
        // n/2 +- u/2 +- v/2 in the order (-,-), (+,-), (+,+), (-,+) wind counter-clockwise.
        const Vector3f faces[6][3] = {
            { Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0) },
            { Vector3f(-1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 1, 0) },
            { Vector3f(0, 1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, -1) },
            { Vector3f(0, -1, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1) },
            { Vector3f(0, 0, 1), Vector3f(1, 0, 0), Vector3f(0, 1, 0) },
            { Vector3f(0, 0, -1), Vector3f(-1, 0, 0), Vector3f(0, 1, 0) },
        };
        const float corners[4][2] = { { -1, -1 }, { 1, -1 }, { 1, 1 }, { -1, 1 } };
        for (int f = 0; f < 6; ++f)
        {
            const Vector3f& n = faces[f][0];
            for (int c = 0; c < 4; ++c)
            {
                const int v = f * 4 + c;
                position[v] = (n + faces[f][1] * corners[c][0] + faces[f][2] * corners[c][1]) * 0.5f;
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
        const AABB bounds(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        SubMesh& sub = mesh->GetSubMeshes()[0];
        sub.firstByte = 0;
        sub.indexCount = uint32_t(indices.size());
        sub.topology = 0;
        sub.firstVertex = 0;
        sub.vertexCount = 24;
        sub.localAABB = bounds;
        mesh->SetLocalAABB(bounds);
        return mesh;
    }
}

void AddSampleMeshes(std::vector<TestObjectToWrite>& objects)
{
    if (Mesh* cube = MakeCube())
        objects.push_back({ cube, kFirstMeshLocalID });
}
