#pragma once

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"

class Mesh;

// Holds the mesh reference of a game object and hands it to the object's mesh renderer (and
// mesh particle emitter) whenever it changes or a component is added.
class MeshFilter : public Kesto::Component
{
    KESTO_DECLARE_OBJECT_CLASS(MeshFilter, Kesto::Component, 33, false)
public:
    MeshFilter(MemoryLabel label, ObjectCreationMode mode);
    ~MeshFilter() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void AwakeAfterLoad(int mode) override;

    void SetSharedMesh(PPtr<Mesh> mesh);
    void SetSharedMesh(Mesh* mesh);
    PPtr<Mesh> GetSharedMesh() const { return m_Mesh; }
    Mesh* GetInstantiatedMesh();
    void AssignMeshToRenderer();

    static void InitializeClass();
    static void CleanupClass() {}

private:
    PPtr<Mesh> m_Mesh;
};

template<class TransferFunction>
void MeshFilter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Mesh, "m_Mesh", 2048);
}

void RegisterClass_MeshFilter();

// Hands a filter's mesh to the mesh particle emitter of its game object (when there is one):
// always when the filter's mesh is set, only when the two differ when the filter is awoken.
// The legacy particles install it.
typedef void MeshParticleEmitterMeshSetter(Kesto::GameObject& go, PPtr<Mesh> mesh, bool onlyWhenDifferent);
void SetMeshParticleEmitterMeshSetter(MeshParticleEmitterMeshSetter* setter);
