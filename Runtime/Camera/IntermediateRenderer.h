#pragma once

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Utilities/LinkedList.h"

class Mesh;

// A renderer that draws one mesh for one frame. Made for a mesh, it links its node into the
// mesh's one-frame users; the mesh clears the renderer's mesh pointer when it releases its
// device data or is destroyed, and the renderer then draws nothing.
class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer() : BaseRenderer(kRendererIntermediate), m_Mesh(nullptr), m_MeshNode(this) {}
    ~IntermediateRenderer() override {}

    // Links into the mesh's one-frame users (null unlinks).
    void SetMesh(Mesh* mesh);
    Mesh* GetMesh() const { return m_Mesh; }
    // The mesh's device data is gone.
    void OnMeshReleased() { m_Mesh = nullptr; }
    ListNode<IntermediateRenderer>& GetMeshNode() { return m_MeshNode; }

protected:
    Mesh* m_Mesh;
    ListNode<IntermediateRenderer> m_MeshNode;
};
