/*
 * Puts the global graphics state in a known condition around each test and builds the meshes the
 * tests start from. Class registration outlives a test, so it is done only when the mesh class is
 * still unknown.
 */
#include "Runtime/Filters/Mesh/MeshTestSupport.h"

#include "Runtime/BaseClasses/ObjectClassImplementation.h"

void MeshTest::SetUp()
{
    ResetGraphicsCaps();
    SetGfxDevice(&m_Device);
    if (Object::FindClassInfo(Mesh::GetClassIDStatic()) == nullptr)
    {
        RegisterClass_Object();
        Mesh::RegisterClassStatic();
        Object::InitializeAllClasses();
    }
}

void MeshTest::TearDown()
{
    // The device is a member of the fixture, so the global pointer must go before it does.
    SetGfxDevice(nullptr);
    ResetGraphicsCaps();
}

Mesh* MeshTest::NewMesh()
{
    return static_cast<Mesh*>(Object::CreateByClassID(Mesh::GetClassIDStatic(), 0, kMemBaseObject, kRegisterNow));
}

Mesh* MeshTest::NewQuad(uint32_t channels)
{
    Mesh* mesh = NewMesh();
    mesh->ResizeVerticesWithDefaultLayouts(4, channels);
    StrideIterator<Vector3f> p = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    const Vector3f corners[4] = { Vector3f(-1, -1, 0), Vector3f(1, -1, 0), Vector3f(-1, 1, 0), Vector3f(1, 1, 0) };
    for (int i = 0; i < 4; ++i)
        p[i] = corners[i];
    if (mesh->GetVertexData().HasChannel(kShaderChannelTexCoord0))
    {
        StrideIterator<Vector2f> uv = mesh->GetVertexData().MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
        // The low bit gives u and the high bit v: vertex 2 gets (0, 1).
        for (int i = 0; i < 4; ++i)
            uv[i] = Vector2f(float(i & 1), float(i >> 1));
    }
    const uint16_t indices[6] = { 0, 2, 1, 1, 2, 3 };
    mesh->GetIndexBuffer().resize_uninitialized(sizeof(indices));
    memcpy(mesh->GetIndexBuffer().data(), indices, sizeof(indices));
    // A new mesh already has this one sub-mesh; its first byte and topology stay 0.
    SubMesh& sub = mesh->GetSubMeshes()[0];
    sub.indexCount = 6;
    sub.vertexCount = 4;
    return mesh;
}

void MeshTest::Destroy(Mesh*& mesh)
{
    DestroySingleObject(mesh);
    mesh = nullptr;
}
