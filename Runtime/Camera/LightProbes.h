#pragma once

#include <cstdint>
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Utilities/dynamic_array.h"

class Renderer;
class BinaryReadTransfer;

// One probe's second-order spherical harmonics: coefficient k of colour c at 3k + c.
struct LightProbeCoefficients
{
    float sh[27];

    static const char* GetTypeString() { return "LightmapData"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(LightProbeCoefficients) == 108, "a coefficient set is 27 floats");

// A cell of the probes' tetrahedralisation. Inner cells: four probe indices and the inverse
// of the edge matrix towards corner 3. Outer cells: a hull triangle (indices 0 to 2), a
// negative index 3 (-1 cubic, otherwise quadratic) and the ray-surface polynomial as a 3x4
// affine matrix. The matrix is stored column by column.
struct Tetrahedron
{
    int indices[4];
    int neighbors[4];
    float matrix[12];

    float Get(int row, int column) const { return matrix[3 * column + row]; }
    float& Get(int row, int column) { return matrix[3 * column + row]; }

    static const char* GetTypeString() { return "Tetrahedron"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};
static_assert(sizeof(Tetrahedron) == 80, "a tetrahedron is 80 bytes");

// An array that either owns its elements or views elements inside a loaded resource image.
template<class T>
class ResourceBackedArray
{
public:
    ResourceBackedArray() : m_Owned(kMemDynamicArray) {}

    const T* data() const { return m_View != nullptr ? m_View : m_Owned.data(); }
    size_t size() const { return m_View != nullptr ? m_ViewCount : m_Owned.size(); }
    bool empty() const { return size() == 0; }
    const T& operator[](size_t i) const { return data()[i]; }
    bool IsInResourceImage() const { return m_View != nullptr; }

    // Owned storage, for reading element by element or writing; a view is dropped first.
    dynamic_array<T>& Owned()
    {
        m_View = nullptr;
        m_ViewCount = 0;
        return m_Owned;
    }
    void PointInto(const T* elements, size_t count)
    {
        m_Owned.clear_dealloc();
        m_View = elements;
        m_ViewCount = count;
    }
    void clear()
    {
        m_View = nullptr;
        m_ViewCount = 0;
        m_Owned.clear_dealloc();
    }

private:
    dynamic_array<T> m_Owned;
    const T* m_View = nullptr;
    size_t m_ViewCount = 0;
};

// The scene's baked light probes: positions, one coefficient set per probe, the cells that
// tile space around them (closed towards infinity by outer cells along the hull rays).
class LightProbes : public NamedObject
{
    KESTO_DECLARE_OBJECT_CLASS(LightProbes, NamedObject, 197, false)
public:
    LightProbes(MemoryLabel label, ObjectCreationMode mode);
    ~LightProbes() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Blends the coefficients of the cell that holds the position; hint in: where to start
    // (-1: the renderer's last cell, else cell 0), out: the cell found (-1 without cells).
    void GetInterpolatedLightProbe(const Vector3f& position, Renderer* renderer, float coefficients[27], int& tetIndex,
        float weights[4], float& t) const;
    // Replaces every coefficient set; floatCount must be 27 times the probe count.
    void SetBakedCoefficients(const float* data, int floatCount);

    int GetPositionsSize() const { return int(m_BakedPositions.size()); }
    const Vector3f* GetPositions() const { return m_BakedPositions.data(); }
    int GetTetrahedraSize() const { return int(m_Tetrahedra.size()); }
    const Tetrahedron* GetTetrahedra() const { return m_Tetrahedra.data(); }
    const LightProbeCoefficients* GetCoefficients() const { return m_BakedCoefficients.data(); }
    int GetCoefficientsSize() const { return int(m_BakedCoefficients.size()); }
    const Vector3f* GetHullRays() const { return m_HullRays.data(); }
    bool AreArraysInResourceImage() const { return m_BakedCoefficients.IsInResourceImage() || m_Tetrahedra.IsInResourceImage(); }

    // Filled in place by code that bakes or tests probes; ValidateBakedData afterwards.
    dynamic_array<Vector3f>& GetPositionsForWriting() { return m_BakedPositions; }
    dynamic_array<LightProbeCoefficients>& GetCoefficientsForWriting() { return m_BakedCoefficients.Owned(); }
    dynamic_array<Tetrahedron>& GetTetrahedraForWriting() { return m_Tetrahedra.Owned(); }
    dynamic_array<Vector3f>& GetHullRaysForWriting() { return m_HullRays; }
    // Checks every index and the coefficient count once; broken data logs one error and the
    // probes then answer as if they had no cells.
    bool ValidateBakedData();

private:
    void ReadCoefficients(BinaryReadTransfer& transfer);
    void ReadTetrahedra(BinaryReadTransfer& transfer);

    dynamic_array<Vector3f> m_BakedPositions;
    ResourceBackedArray<LightProbeCoefficients> m_BakedCoefficients;
    ResourceBackedArray<Tetrahedron> m_Tetrahedra;
    dynamic_array<Vector3f> m_HullRays;
    bool m_Broken = false;
};

// The walk from the hint to the cell that holds the point (at most one step per cell); the
// weights are those of the cell returned. -1 without cells.
int FindTetrahedron(const LightProbes& probes, const Vector3f& point, int hint, float weights[4], float& t);
// Weights of the point in a cell: inner cells through their matrix, outer cells through the
// hull rays (t: the ray parameter of the moved triangle).
void GetBarycentricCoordinates(const Vector3f* positions, const Vector3f* hullRays, const Vector3f& point,
    const Tetrahedron& cell, float weights[4], float& t);
void GetBarycentricCoordinatesForOuterCell(const Vector3f* positions, const Vector3f* hullRays, const Vector3f& point,
    const Tetrahedron& cell, float weights[4], float& t);
// Barycentric weights of an inner tetrahedron; false for an outer cell (indices[3] < 0).
bool TetrahedronWeights(const Vector3f* positions, const Vector3f& point, const Tetrahedron& tetrahedron, float weights[4]);

void RegisterClass_LightProbes();

template<class TransferFunction>
void LightProbeCoefficients::Transfer(TransferFunction& transfer)
{
    static const char* const kNames[27] = { "sh[0]", "sh[1]", "sh[2]", "sh[3]", "sh[4]", "sh[5]", "sh[6]", "sh[7]", "sh[8]",
        "sh[9]", "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]", "sh[18]", "sh[19]",
        "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]" };
    for (int i = 0; i < 27; ++i)
        transfer.Transfer(sh[i], kNames[i]);
}

template<class TransferFunction>
void Tetrahedron::Transfer(TransferFunction& transfer)
{
    static const char* const kIndexNames[4] = { "indices[0]", "indices[1]", "indices[2]", "indices[3]" };
    static const char* const kNeighborNames[4] = { "neighbors[0]", "neighbors[1]", "neighbors[2]", "neighbors[3]" };
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(indices[i], kIndexNames[i]);
    for (int i = 0; i < 4; ++i)
        transfer.Transfer(neighbors[i], kNeighborNames[i]);
    // Stored row by row.
    static const char* const kElementNames[12] = { "e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13", "e20", "e21", "e22",
        "e23" };
    if constexpr (TransferFunction::IsTypeTreeTransfer())
    {
        transfer.BeginField("matrix", "Matrix3x4f", matrix, 0);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(Get(row, column), kElementNames[4 * row + column]);
        transfer.EndField();
    }
    else
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                transfer.Transfer(Get(row, column), kElementNames[4 * row + column]);
}
