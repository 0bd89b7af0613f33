#pragma once

#include <cstdint>
#include "Runtime/Filters/Mesh/PackedBitVector.h"

class Mesh;

// A mesh's vertices, indices, skin and colours quantised into eleven packed vectors: the form
// a mesh saved with mesh compression is stored in.
class CompressedMesh
{
public:
    // Packs the mesh at the compression level (1 to 3; other levels keep no bits).
    void Compress(const Mesh& mesh, int compression);
    // Unpacks into the mesh. Data that does not hold what its counts say is refused whole with
    // an error: the mesh is left without vertices, indices and skin.
    bool Decompress(Mesh& mesh) const;
    bool IsEmpty() const;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_BindPoses, "m_BindPoses");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_Colors, "m_Colors");
    }

    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_BindPoses;
    PackedFloatVector m_Normals;
    PackedIntVector m_NormalSigns;
    PackedFloatVector m_Tangents;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_Weights;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    PackedIntVector m_Colors;
};

// Bits per value of each kind of data at a compression level.
struct MeshCompressionBits
{
    int positions;
    int uv;
    int normals;
    int tangents;
};
MeshCompressionBits GetMeshCompressionBits(int compression);
