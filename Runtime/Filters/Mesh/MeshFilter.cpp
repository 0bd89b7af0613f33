/*
 * Pushes the filter's mesh to its consumers along two paths. SetSharedMesh stores the new mesh
 * first and then notifies unconditionally; AssignMeshToRenderer runs after loading and after a
 * component is added, and skips a renderer that already has the mesh. Particle emitters are
 * reached through one function pointer shared by all filters, which stays null until it is
 * installed.
 */
#include "Runtime/Filters/Mesh/MeshFilter.h"

#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Filters/Mesh/MeshRenderer.h"
#include "Runtime/Serialize/TransferFunctions/TransferNameConversions.h"

MeshFilter::MeshFilter(MemoryLabel label, ObjectCreationMode mode) : Kesto::Component(label, mode)
{
}

MeshFilter::~MeshFilter()
{
}

void MeshFilter::AwakeAfterLoad(int mode)
{
    Kesto::Component::AwakeAfterLoad(mode);
    AssignMeshToRenderer();
}

namespace
{
MeshParticleEmitterMeshSetter* s_MeshParticleEmitterMeshSetter = nullptr;

MeshRenderer* FindMeshRenderer(Kesto::GameObject* go)
{
    if (go == nullptr)
        return nullptr;
    // Looks for the exact class, so a renderer of a derived class is not found; that is also what
    // makes the static cast valid.
    return static_cast<MeshRenderer*>(go->QueryComponentExactClass(MeshRenderer::GetClassIDStatic()));
}
}

void SetMeshParticleEmitterMeshSetter(MeshParticleEmitterMeshSetter* setter)
{
    s_MeshParticleEmitterMeshSetter = setter;
}

void MeshFilter::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_Mesh = mesh;
    if (MeshRenderer* renderer = FindMeshRenderer(GetGameObjectPtr()))
        renderer->SetSharedMesh(m_Mesh);
    if (s_MeshParticleEmitterMeshSetter != nullptr)
        if (Kesto::GameObject* go = GetGameObjectPtr())
            s_MeshParticleEmitterMeshSetter(*go, m_Mesh, false);
}

void MeshFilter::SetSharedMesh(Mesh* mesh)
{
    SetSharedMesh(PPtr<Mesh>(mesh));
}

Mesh* MeshFilter::GetInstantiatedMesh()
{
    Mesh* mesh = InstantiateMeshForOwner(m_Mesh, this);
    // A mesh this filter already owns comes back as it is, so nothing is sent; a new copy has to
    // replace m_Mesh, or the renderer would go on drawing the shared one.
    if (PPtr<Mesh>(mesh) != m_Mesh)
        SetSharedMesh(mesh);
    return mesh;
}

void MeshFilter::AssignMeshToRenderer()
{
    MeshRenderer* renderer = FindMeshRenderer(GetGameObjectPtr());
    if (renderer != nullptr && renderer->GetSharedMesh() != m_Mesh)
        renderer->SetSharedMesh(m_Mesh);
    if (s_MeshParticleEmitterMeshSetter != nullptr)
        if (Kesto::GameObject* go = GetGameObjectPtr())
            s_MeshParticleEmitterMeshSetter(*go, m_Mesh, true);
}

namespace
{
void OnDidAddComponent(Object* receiver, int, MessageData&)
{
    // Runs for whichever component was added, so filter and renderer can be added in either order.
    static_cast<MeshFilter*>(receiver)->AssignMeshToRenderer();
}
}

void MeshFilter::InitializeClass()
{
    // Older files name the field "m_LodMesh" of type "PPtr<LodMesh>".
    RegisterBuiltinNameConversions(GetClassStringStatic());
    RegisterMessageCallback(GetClassIDStatic(), kOnDidAddComponent, &OnDidAddComponent, MessageIdentifier::kComponentParameter);
}

KESTO_IMPLEMENT_OBJECT_CLASS(MeshFilter)
KESTO_IMPLEMENT_CLASS_REGISTRATION(MeshFilter, &MeshFilter::InitializeClass, nullptr, &MeshFilter::CleanupClass)
