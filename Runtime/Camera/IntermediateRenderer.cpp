#include "Runtime/Camera/IntermediateRenderer.h"

#include "Runtime/Filters/Mesh/Mesh.h"

void IntermediateRenderer::SetMesh(Mesh* mesh)
{
    m_MeshNode.RemoveFromList();
    m_Mesh = mesh;
    if (mesh != nullptr)
        mesh->AddOneFrameUser(m_MeshNode);
}
