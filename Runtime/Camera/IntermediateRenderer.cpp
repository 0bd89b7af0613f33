/*
 * Builds short-lived renderers in a shared memory pool, draws them and gives their blocks back.
 * Create takes a block, constructs the renderer in it and lets Initialize fix its matrix, bounds
 * and scene node. AddIntermediateRenderer then hands it to a camera's queue or the culling scene,
 * and ClearIntermediateRenderers destroys what a queue holds. While a mesh is set, the renderer's
 * list node is linked into that mesh, so changing the mesh or destroying the renderer has to
 * unlink it.
 */
#include "Runtime/Camera/IntermediateRenderer.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/DrawMesh.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/AABBUtility.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/RegisterStaticInitAndCleanup.h"

namespace
{
    MemoryPool* s_Pool = nullptr;

    void CreatePool()
    {
        // Both the runtime initializer and Create call this; the check keeps a second call from
        // replacing a pool that has live blocks.
        if (s_Pool == nullptr)
            s_Pool = KESTO_NEW(MemoryPool, kMemRenderer)(true, "IntermediateRenderer", int(sizeof(IntermediateRenderer)), 64 * 1024);
    }

    void DestroyPool()
    {
        if (s_Pool != nullptr)
            KESTO_DELETE(s_Pool, kMemRenderer);
    }

    RegisterRuntimeInitializeAndCleanup s_PoolInitializer(&CreatePool, &DestroyPool);
}

IntermediateRenderer::IntermediateRenderer()
    : BaseRenderer(kRendererIntermediate), m_MeshNode(this), m_Mesh(nullptr), m_Layer(0), m_SubMeshIndex(0)
{
}

IntermediateRenderer::~IntermediateRenderer()
{
    m_IsVisibleInScene = false;
    m_CustomProperties = nullptr;
    m_Properties.Clear();
    // Without this the mesh's user list would still point into a block that goes back to the pool.
    m_MeshNode.RemoveFromList();
}

IntermediateRenderer* IntermediateRenderer::Create(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
    PPtr<Kesto::Material> material, int layer, bool castShadows, bool receiveShadows, int subMesh)
{
    CreatePool();
    void* memory = s_Pool != nullptr ? s_Pool->AllocateBlock() : nullptr;
    if (memory == nullptr)
        return nullptr;
    // Constructed in place: the pool owns the storage, so Destroy runs the destructor by hand and
    // returns the block instead of using delete.
    IntermediateRenderer* renderer = new (memory) IntermediateRenderer();
    renderer->Initialize(matrix, mesh, localBounds, material, layer, castShadows, receiveShadows, subMesh);
    return renderer;
}

IntermediateRenderer* IntermediateRenderer::CreateFromMesh(const Matrix4x4f& matrix, Mesh* mesh, PPtr<Kesto::Material> material,
    int layer, bool castShadows, bool receiveShadows, int subMesh)
{
    // Without a mesh the bounds are a point at the local origin.
    const AABB bounds = mesh != nullptr ? mesh->GetLocalAABB() : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    return Create(matrix, mesh, bounds, material, layer, castShadows, receiveShadows, subMesh);
}

void IntermediateRenderer::Destroy(IntermediateRenderer* renderer)
{
    if (renderer == nullptr)
        return;
    renderer->~IntermediateRenderer();
    if (s_Pool != nullptr)
        s_Pool->Deallocate(renderer);
}

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, Mesh* mesh, const AABB& localBounds,
    PPtr<Kesto::Material> material, int layer, bool castShadows, bool receiveShadows, int subMesh)
{
    m_Material = material;
    // GetLayerMask shifts 1u by the layer, so it must stay within 0 to 31; 40 and -3 both become
    // 0.
    m_Layer = layer >= 0 && layer <= 31 ? layer : 0;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    SetMesh(mesh);
    // The sign is tested before the cast to unsigned. For a mesh with two sub-meshes, 1 is kept
    // while 2 and -1 become 0; without a mesh there is no count to check against.
    if (mesh != nullptr)
        m_SubMeshIndex = subMesh < 0 || uint32_t(subMesh) >= mesh->GetSubMeshCount() ? 0 : subMesh;
    else
        m_SubMeshIndex = subMesh;

    TransformInfo& info = m_TransformInfo;
    info.worldMatrix = matrix;
    float scale = 1.0f;
    const TransformScaleKind kind = GetMatrixScaleKind(matrix, scale, 0.00001f);
    info.transformType = int32_t(kind);
    // A zero scale would divide by zero, so it gets an inverse of 1.
    info.invScale = scale != 0.0f ? 1.0f / scale : 1.0f;
    info.localAABB = localBounds;
    TransformAABB(localBounds, matrix, info.worldAABB);
    m_CustomProperties = nullptr;

    m_SceneNode.renderer = this;
    m_SceneNode.layer = m_Layer;
    m_SceneNode.needsCullCallback = 1;
    RendererBecameVisible();
    // The matrix and bounds were just filled in and UpdateTransformInfo is empty, so nothing needs
    // to recompute them later.
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

void IntermediateRenderer::SetPropertyBlock(const MaterialPropertyBlock& block)
{
    m_Properties = block;
    // Points at the renderer's own copy, so a later call overwrites the block in place and the
    // pointer stays valid.
    m_CustomProperties = &m_Properties;
}

void IntermediateRenderer::SetMesh(Mesh* mesh)
{
    // The node must leave the old mesh's list before it joins another; for null it simply stays
    // unlinked.
    m_MeshNode.RemoveFromList();
    m_Mesh = mesh;
    if (mesh != nullptr)
        mesh->AddOneFrameUser(m_MeshNode);
}

void IntermediateRenderer::Render(int, const ChannelAssigns& channels)
{
    if (m_Mesh == nullptr)
        return;
    if (m_CustomProperties != nullptr && HasGfxDevice())
        GetGfxDevice().SetMaterialProperties(m_CustomProperties);
    DrawMeshRaw(channels, *m_Mesh, m_SubMeshIndex);
}

void AddIntermediateRenderer(IntermediateRenderer* renderer, Camera* camera)
{
    if (renderer == nullptr)
        return;
    // The camera wins over the scene. With neither, the renderer is destroyed here, so the caller
    // must not use its pointer after this call.
    if (camera != nullptr)
        camera->GetIntermediateRenderers().push_back(renderer);
    else if (CullingScene* scene = GetScenePtr())
        scene->AddIntermediateRenderer(renderer);
    else
        IntermediateRenderer::Destroy(renderer);
}

void ClearIntermediateRenderers(IntermediateRenderers& queue, size_t first)
{
    for (size_t i = first; i < queue.size(); ++i)
        IntermediateRenderer::Destroy(queue[i]);
    // The test keeps a start position past the end from growing the queue with uninitialized
    // pointers.
    if (first < queue.size())
        queue.resize_uninitialized(first);
}
