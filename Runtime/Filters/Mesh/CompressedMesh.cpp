#include "Runtime/Filters/Mesh/CompressedMesh.h"

#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Utilities/LogAssert.h"

// The quantisation itself is not in this build yet: packing leaves every vector empty and a
// stored compressed mesh reads as an empty mesh, each with an error naming the mesh.

void CompressedMesh::Compress(const Mesh& mesh, int compression)
{
    ErrorStringWithInstanceID("Mesh compression is not available; the mesh is written without its vertices",
        mesh.GetInstanceID());
}

void CompressedMesh::Decompress(Mesh& mesh) const
{
    if (!IsEmpty())
        ErrorStringWithInstanceID("Compressed mesh data cannot be read yet; the mesh stays empty", mesh.GetInstanceID());
}

bool CompressedMesh::IsEmpty() const
{
    return m_Vertices.m_NumItems == 0 && m_UV.m_NumItems == 0 && m_Normals.m_NumItems == 0 && m_Tangents.m_NumItems == 0 &&
        m_Weights.m_NumItems == 0 && m_BoneIndices.m_NumItems == 0 && m_Triangles.m_NumItems == 0 && m_Colors.m_NumItems == 0;
}
