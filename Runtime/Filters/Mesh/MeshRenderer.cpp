/*
 * Draws a mesh and decides whether the shared mesh or a private, pre-scaled copy goes to the
 * device. m_Mesh is not serialized here; it arrives through SetSharedMesh, and UpdateCachedMesh
 * turns it into the raw pointer m_CachedMesh and joins the mesh's users list. Through that list
 * the mesh reports changes, which set flags that GetMeshUsedForRendering consults on the next
 * draw. m_ScaledMeshDirty asks for the scale to be checked again, while m_MeshWasModified says the
 * copy's contents are stale even if the scale is unchanged.
 */
#include "Runtime/Filters/Mesh/MeshRenderer.h"

#include <cmath>
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Camera/DrawMesh.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/GfxDevice/VBO.h"

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(kRendererMesh, label, mode), m_MeshNode(this), m_CachedMesh(nullptr), m_ScaledMeshData(nullptr),
      m_ScaledMeshDirty(true), m_MeshWasModified(false)
{
}

MeshRenderer::~MeshRenderer()
{
    FreeScaledMesh();
    // The mesh's users list must not keep a node inside a destroyed renderer.
    m_MeshNode.RemoveFromList();
}

void MeshRenderer::AwakeAfterLoad(int mode)
{
    Renderer::AwakeAfterLoad(mode);
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(int mode)
{
    Renderer::Deactivate(mode);
    FreeScaledMesh();
}

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    UpdateCachedMesh();
}

void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh;
    // Compares resolved pointers, so setting the same mesh again keeps the static batch and the
    // scaled copy.
    if (mesh == m_CachedMesh)
        return;
    // A renderer whose mesh is replaced leaves its static batch.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_ScaledMeshDirty = true;
    m_MeshWasModified = true;
    m_CachedMesh = mesh;
    m_TransformDirty = true;
    SetTransformDirty();
    // The node can be in one list at a time, so it leaves the old mesh's users before joining the
    // new one's; with a null mesh it stays out.
    m_MeshNode.RemoveFromList();
    if (mesh != nullptr)
        mesh->AddUser(m_MeshNode);
}

void MeshRenderer::FreeScaledMesh()
{
    if (m_ScaledMeshData == nullptr)
        return;
    DestroySingleObject(m_ScaledMeshData->mesh);
    delete m_ScaledMeshData;
    m_ScaledMeshData = nullptr;
}

namespace
{
bool ScaleMatricesMatch(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m_Data[i] - b.m_Data[i]) >= 0.00001f)
            return false;
    return true;
}
}

Mesh* MeshRenderer::GetMeshUsedForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    if (!m_ScaledMeshDirty || IsPartOfStaticBatch())
        return m_ScaledMeshData != nullptr ? m_ScaledMeshData->mesh : m_CachedMesh;

    m_ScaledMeshDirty = false;
    Matrix4x4f worldMatrix;
    Matrix4x4f scaleMatrix;
    float uniformScale = 1.0f;
    const int type = GetTransform().CalculateTransformMatrixScaleParts(worldMatrix, scaleMatrix, uniformScale);
    // With a uniform scale, or without vertex data in memory to transform, the shared mesh is
    // drawn and an older copy is dropped.
    if ((type & kNonUniformScaleTransformBit) == 0 || m_CachedMesh->GetVertexData().GetDataPtr() == nullptr)
    {
        FreeScaledMesh();
        m_MeshWasModified = false;
        return m_CachedMesh;
    }
    if (m_ScaledMeshData != nullptr)
    {
        // A scale that changed and came back before the next draw, such as y from 2 to 3 to 2,
        // gives the same matrix and the copy is reused.
        if (!m_MeshWasModified && ScaleMatricesMatch(m_ScaledMeshData->scaleMatrix, scaleMatrix))
            return m_ScaledMeshData->mesh;
    }
    else
    {
        Mesh* copy = static_cast<Mesh*>(Mesh::Produce(kMemBaseObject, kRegisterNow));
        if (copy == nullptr)
            return m_CachedMesh;
        Object::AllocateInstanceID(copy);
        copy->Reset();
        copy->AwakeAfterLoad(4);
        copy->SetHideFlags(13);
        m_ScaledMeshData = new ScaledMeshData();
        m_ScaledMeshData->mesh = copy;
    }
    m_MeshWasModified = false;
    m_ScaledMeshData->scaleMatrix = scaleMatrix;
    // Starts from the shared mesh each time, so scales do not build on each other: y scale 2
    // followed by 3 gives 3, not 6.
    m_ScaledMeshData->mesh->CopyTransformed(*m_CachedMesh, scaleMatrix);
    return m_ScaledMeshData->mesh;
}

void MeshRenderer::UpdateLocalAABB()
{
    AABB& local = m_TransformInfo.localAABB;
    if (m_CachedMesh == nullptr)
    {
        local = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
        return;
    }
    if (!IsPartOfStaticBatch())
    {
        local = m_CachedMesh->GetLocalAABB();
        return;
    }
    // Subset indices come from files: those naming no sub-mesh are skipped.
    const Mesh::SubMeshContainer& subMeshes = m_CachedMesh->GetSubMeshes();
    MinMaxAABB box;
    bool any = false;
    const int count = GetMaterialCount() == 1 ? 1 : GetMaterialCount();
    for (int i = 0; i < count; ++i)
    {
        // The cast folds negative indices into the range check below: -1 becomes 4294967295, far
        // past the number of sub-meshes.
        const uint32_t subset = uint32_t(GetSubsetIndex(i));
        if (subset >= subMeshes.size())
            continue;
        const AABB& sub = subMeshes[subset].localAABB;
        box.Encapsulate(sub.GetMin());
        box.Encapsulate(sub.GetMax());
        any = true;
    }
    // With no valid sub-mesh the box was never grown and has no usable corners, so an empty box at
    // the origin takes its place.
    local = any ? AABB(box) : AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void MeshRenderer::Render(int subsetIndex, const ChannelAssigns& channels)
{
    Mesh* mesh = GetMeshUsedForRendering();
    if (mesh == nullptr)
        return;
    if (m_CustomProperties != nullptr)
        GetGfxDevice().SetMaterialProperties(m_CustomProperties);
    DrawMeshRaw(channels, *mesh, subsetIndex);
}

int MeshRenderer::GetStaticBatchIndex() const
{
    if (!IsPartOfStaticBatch() || m_CachedMesh == nullptr)
        return 0;
    // Renderers sharing one combined mesh return the same id, while 0 stands for no static batch.
    return m_CachedMesh->GetInstanceID();
}

uint32_t MeshRenderer::GetMeshIDForBatching() const
{
    return m_CachedMesh != nullptr ? m_CachedMesh->GetMeshID() : 0;
}

void MeshRenderer::OnTransformChangedMessage(int changeMask)
{
    // Moving or rotating leaves the baked scale valid, so only a scale change asks for a new
    // check.
    if (changeMask & kScaleChanged)
        m_ScaledMeshDirty = true;
    TransformChanged();
}

void MeshRenderer::DidModifyMeshBounds()
{
    m_TransformDirty = true;
    SetTransformDirty();
}

void MeshRenderer::DidModifyMesh()
{
    // Both flags are needed: the first gets past the early return in GetMeshUsedForRendering, the
    // second stops an unchanged scale from reusing outdated vertices.
    m_ScaledMeshDirty = true;
    m_MeshWasModified = true;
    m_TransformDirty = true;
    SetTransformDirty();
}

namespace
{
void OnTransformChanged(Object* receiver, int, MessageData& data)
{
    static_cast<MeshRenderer*>(receiver)->OnTransformChangedMessage(data.GetInt());
}
void OnMeshBounds(Object* receiver, int, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->DidModifyMeshBounds();
}
void OnMeshDelete(Object* receiver, int, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->DidDeleteMesh();
}
void OnMeshModified(Object* receiver, int, MessageData&)
{
    static_cast<MeshRenderer*>(receiver)->DidModifyMesh();
}
}

void MeshRenderer::InitializeClass()
{
    const int id = GetClassIDStatic();
    // The transform message carries its change mask as an int; the mesh messages carry no data.
    RegisterMessageCallback(id, kOnTransformChanged, &OnTransformChanged, MessageIdentifier::kIntParameter);
    RegisterMessageCallback(id, kOnDidModifyMeshBounds, &OnMeshBounds, 0);
    RegisterMessageCallback(id, kOnDidModifyMeshDelete, &OnMeshDelete, 0);
    RegisterMessageCallback(id, kOnDidModifyMesh, &OnMeshModified, 0);
}

KESTO_IMPLEMENT_OBJECT_CLASS(MeshRenderer)
KESTO_IMPLEMENT_CLASS_REGISTRATION(MeshRenderer, &MeshRenderer::InitializeClass, nullptr, &MeshRenderer::CleanupClass)
