#pragma once

#include <cstdint>
#include "Runtime/Utilities/dynamic_array.h"

class Mesh;

// Values quantised to m_BitSize bits each in one bit stream (the integer form).
struct PackedIntVector
{
    uint32_t m_NumItems = 0;
    uint8_t m_BitSize = 0;
    dynamic_array<uint8_t> m_Data { kMemGeometry };

    static const char* GetTypeString() { return "PackedBitVector"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        TransferBits(transfer);
    }

protected:
    template<class TransferFunction>
    void TransferBits(TransferFunction& transfer)
    {
        transfer.Transfer(m_Data, "m_Data");
        transfer.Align();
        transfer.Transfer(m_BitSize, "m_BitSize");
        transfer.Align();
    }
};

// The float form also keeps the range the values were scaled from.
struct PackedBitVector : PackedIntVector
{
    float m_Range = 0.0f;
    float m_Start = 0.0f;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_NumItems, "m_NumItems");
        transfer.Transfer(m_Range, "m_Range");
        transfer.Transfer(m_Start, "m_Start");
        TransferBits(transfer);
    }
};

// A mesh's vertices, indices, skin and colours quantised into eleven packed vectors: the form
// a mesh saved with mesh compression is stored in.
class CompressedMesh
{
public:
    // Packs the mesh at the compression level (1 to 3).
    void Compress(const Mesh& mesh, int compression);
    // Unpacks into the mesh.
    void Decompress(Mesh& mesh) const;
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

    PackedBitVector m_Vertices;
    PackedBitVector m_UV;
    PackedBitVector m_BindPoses;
    PackedBitVector m_Normals;
    PackedIntVector m_NormalSigns;
    PackedBitVector m_Tangents;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_Weights;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    PackedIntVector m_Colors;
};
