/*
 * Loads baked light probes with the cells between them and blends the probes' 27 coefficients at a
 * point. After loading, ValidateBakedData sets m_Broken, which makes interpolation return zeros. A
 * lookup starts at a hinted cell and walks from neighbour to neighbour until no weight of the
 * point is negative. Inner cells have four corners; outer cells have three and a negative fourth
 * index, and take their weights from a triangle pushed out along the hull rays. The walk does not
 * check corner indices itself, so it needs data that passed validation.
 */
#include "Runtime/Camera/LightProbes.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/Filters/Renderer.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // The group of the reader's active resource image (-1 for none); the image is put aside.
    int TakeActiveResourceImage(BinaryReadTransfer& transfer)
    {
        // The reader gives the active image as a pointer and not as a group, so each group is
        // activated in turn until the pointers match.
        const ResourceImage* active = transfer.GetActiveResourceImage();
        int found = -1;
        for (int group = 0; active != nullptr && group < kResourceImageCount && found < 0; ++group)
        {
            transfer.SetActiveResourceImage(ResourceImageGroup(group));
            if (transfer.GetActiveResourceImage() == active)
                found = group;
        }
        transfer.ClearActiveResourceImage();
        return found;
    }

    // (count, offset) of an array kept in the image: the array views the image's elements,
    // or holds a copy when they are not aligned for their type.
    template<class T>
    void ReadArrayFromImage(BinaryReadTransfer& transfer, int imageGroup, ResourceBackedArray<T>& array)
    {
        int32_t count = 0;
        int32_t offset = 0;
        transfer.GetCachedReader().Read(count);
        transfer.GetCachedReader().Read(offset);
        array.clear();
        transfer.SetActiveResourceImage(ResourceImageGroup(imageGroup));
        // The product is taken in 64 bits so that a large count cannot wrap before the comparison.
        // With 108-byte elements, 39768215 still fit and one more does not. A count of zero or
        // less, or one too large, gives no source and leaves the array empty.
        const void* source = count > 0 && uint64_t(count) * sizeof(T) <= UINT32_MAX
            ? transfer.GetResourceImageData(uint32_t(offset), uint32_t(count) * uint32_t(sizeof(T)))
            : nullptr;
        transfer.ClearActiveResourceImage();
        if (source == nullptr)
            return;
        // Reading a T through a misaligned pointer is undefined behaviour, so only aligned data is
        // viewed in place.
        if (reinterpret_cast<uintptr_t>(source) % alignof(T) == 0)
        {
            array.PointInto(static_cast<const T*>(source), size_t(count));
            return;
        }
        dynamic_array<T>& owned = array.Owned();
        owned.resize_uninitialized(size_t(count));
        // Copied only if the resize reached the full count, or memcpy would write past the end.
        if (owned.size() == size_t(count))
            memcpy(static_cast<void*>(owned.data()), source, size_t(count) * sizeof(T));
    }

    // Written from a view through a temporary copy.
    template<class TransferFunction, class T>
    void TransferBackedArray(TransferFunction& transfer, ResourceBackedArray<T>& array, const char* name, int metaFlags)
    {
        if (!array.IsInResourceImage())
        {
            transfer.Transfer(array.Owned(), name, metaFlags);
            return;
        }
        dynamic_array<T> copy(kMemTempAlloc);
        copy.assign(array.data(), array.data() + array.size());
        transfer.Transfer(copy, name, metaFlags);
    }

    // The corner whose neighbour the walk takes: the smallest weight, ties to the later corner.
    // NaN counts as the most negative.
    int SmallestWeight(const float weights[4])
    {
        float w[4];
        // Comparisons with NaN are false, so a raw NaN could slip through the tests below; as
        // minus infinity it has a definite rank.
        for (int i = 0; i < 4; ++i)
            w[i] = std::isnan(weights[i]) ? -std::numeric_limits<float>::infinity() : weights[i];
        // The strict comparisons send ties to the later corner: 0.5, -0.2, -0.2, 0.9 fails the
        // first two tests and returns 2.
        if (w[0] < w[1] && w[0] < w[2] && w[0] < w[3])
            return 0;
        if (w[1] < w[2] && w[1] < w[3])
            return 1;
        if (w[2] < w[3])
            return 2;
        return 3;
    }

    // A weight of zero counts as inside, so a point on a shared face belongs to the first cell the
    // walk reaches. NaN fails the comparison and counts as outside.
    bool AllNonNegative(const float weights[4])
    {
        return weights[0] >= 0.0f && weights[1] >= 0.0f && weights[2] >= 0.0f && weights[3] >= 0.0f;
    }

    // One real root of t^3 + a t^2 + b t + c = 0.
    double SolveCubic(double a, double b, double c)
    {
        // Substituting t = s - v removes the square term and leaves s^3 + 3us + 2q = 0, whose
        // number of real roots depends on the sign of D.
        const double v = a / 3.0;
        const double u = b / 3.0 - v * v;
        const double q = v * v * v - v * b / 2.0 + c / 2.0;
        const double D = q * q + u * u * u;
        if (D >= 0.0)
        {
            double s = std::sqrt(D) - q;
            // The sign is taken out first because pow gives NaN for a negative base with a
            // fractional exponent. For t^3 - 8 = 0, q is -4 and D is 16, so s goes from 8 to 2 and
            // the root is 2.
            s = s > 0.0 ? std::pow(s, 1.0 / 3.0) : -std::pow(-s, 1.0 / 3.0);
            return s - u / s - v;
        }
        // D below 0 needs a negative u, so the root is real. The equation has three real roots
        // here and the cosine form yields the largest: t^3 - 3t = 0 gives 2 * cos(30 degrees),
        // about 1.732.
        const double r = std::sqrt(-u * u * u);
        const double phi = std::acos(-q / r);
        const double F = std::pow(r, 1.0 / 3.0);
        return (F - u / F) * std::cos(phi / 3.0) - v;
    }

    // With a near zero the equation is solved as linear, which avoids dividing by a. Otherwise the
    // root with the positive square root is taken: 1, 1, -6 gives D = 25 and (5 - 1) * 0.5 = 2.
    float SolveQuadratic(float a, float b, float c)
    {
        const float epsilon = 1e-5f;
        if (std::fabs(a) < epsilon)
            return std::fabs(b) > epsilon ? -c / b : b;
        const float D = b * b - 4.0f * a * c;
        if (D < 0.0f)
            return b;
        return (std::sqrt(D) - b) * (0.5f / a);
    }
}

LightProbes::LightProbes(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_BakedPositions(kMemDynamicArray), m_HullRays(kMemDynamicArray)
{
}

LightProbes::~LightProbes() {}

template<class TransferFunction>
void LightProbes::Transfer(TransferFunction& transfer)
{
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // The coefficients and the cells may lie in the file's resource image.
        const int imageGroup = TakeActiveResourceImage(transfer);
        Super::Transfer(transfer);
        transfer.Transfer(m_BakedPositions, "bakedPositions", 1);
        if (imageGroup >= 0)
        {
            ReadArrayFromImage(transfer, imageGroup, m_BakedCoefficients);
            ReadArrayFromImage(transfer, imageGroup, m_Tetrahedra);
        }
        else
        {
            transfer.Transfer(m_BakedCoefficients.Owned(), "bakedCoefficients");
            transfer.Transfer(m_Tetrahedra.Owned(), "tetrahedra", 1);
        }
        transfer.Transfer(m_HullRays, "hullRays", 1);
        // Comes last because it compares the counts of all four arrays and the indices into them.
        ValidateBakedData();
    }
    else
    {
        Super::Transfer(transfer);
        // The arrays hold only numbers and no object references, so a pass that remaps references
        // is done after the base class.
        if constexpr (TransferFunction::IsRemapPPtrTransfer())
            return;
        transfer.Transfer(m_BakedPositions, "bakedPositions", 1);
        TransferBackedArray(transfer, m_BakedCoefficients, "bakedCoefficients", 0);
        TransferBackedArray(transfer, m_Tetrahedra, "tetrahedra", 1);
        transfer.Transfer(m_HullRays, "hullRays", 1);
    }
}

// Stores its verdict in m_Broken, so callers may ignore the return value. With 4 probes and 5
// cells, corner indices must be 0 to 3 and neighbours 0 to 4. All four neighbours are checked even
// for an outer cell, since the walk can leave through each of them.
bool LightProbes::ValidateBakedData()
{
    const int probeCount = int(m_BakedPositions.size());
    const int cellCount = int(m_Tetrahedra.size());
    bool valid = int(m_BakedCoefficients.size()) == probeCount;
    bool outerCells = false;
    for (int i = 0; i < cellCount && valid; ++i)
    {
        const Tetrahedron& cell = m_Tetrahedra[size_t(i)];
        const int corners = cell.indices[3] >= 0 ? 4 : 3;
        outerCells = outerCells || corners == 3;
        for (int k = 0; k < corners; ++k)
            valid = valid && cell.indices[k] >= 0 && cell.indices[k] < probeCount;
        for (int k = 0; k < 4; ++k)
            valid = valid && cell.neighbors[k] >= 0 && cell.neighbors[k] < cellCount;
    }
    // Hull rays are looked up by probe index and only for outer cells, so their count matters only
    // if there is such a cell.
    if (valid && outerCells)
        valid = int(m_HullRays.size()) == probeCount;
    m_Broken = !valid;
    if (m_Broken)
        ErrorStringWithInstanceID(FormatString("The baked light probe data of '%s' is broken (%d probes, %d coefficient sets, "
            "%d cells, %d hull rays): an index is out of range or a count does not match. The probes are not used.",
            GetName(), probeCount, int(m_BakedCoefficients.size()), cellCount, int(m_HullRays.size())).c_str(), GetInstanceID());
    return valid;
}

void LightProbes::SetBakedCoefficients(const float* data, int floatCount)
{
    const int probeCount = int(m_BakedPositions.size());
    // Each probe takes 27 floats, so 2 probes need exactly 54. The product is taken in 64 bits to
    // avoid overflow, and a rejected call changes nothing.
    if (data == nullptr || int64_t(floatCount) != int64_t(probeCount) * 27)
    {
        ErrorString(FormatString("Number of coefficient sets (%i) has to be equal to current light probe count (%i).",
            floatCount / 27, probeCount).c_str());
        return;
    }
    dynamic_array<LightProbeCoefficients>& owned = m_BakedCoefficients.Owned();
    owned.resize_uninitialized(size_t(probeCount));
    if (probeCount > 0)
        memcpy(static_cast<void*>(owned.data()), data, size_t(floatCount) * sizeof(float));
    // The new count may mend or break the match with the positions, so m_Broken is worked out
    // again.
    ValidateBakedData();
}

void LightProbes::GetInterpolatedLightProbe(const Vector3f& position, Renderer* renderer, float coefficients[27], int& tetIndex,
    float weights[4], float& t) const
{
    // Cleared before anything else, so that the early returns leave zeros and the blend below can
    // add up.
    for (int i = 0; i < 27; ++i)
        coefficients[i] = 0.0f;
    const int cellCount = m_Broken ? 0 : GetTetrahedraSize();
    if (cellCount == 0)
    {
        tetIndex = -1;
        weights[0] = weights[1] = weights[2] = weights[3] = 0.0f;
        return;
    }
    // The caller's index comes first, then the cell the renderer used last. If neither is in
    // range, the walk starts at cell 0.
    if ((tetIndex < 0 || tetIndex >= cellCount) && renderer != nullptr)
        tetIndex = renderer->LastLightProbeTetIndex();
    tetIndex = FindTetrahedron(*this, position, tetIndex, weights, t);
    if (tetIndex < 0 || tetIndex >= cellCount)
        return;
    if (renderer != nullptr)
        renderer->LastLightProbeTetIndex() = tetIndex;
    const Tetrahedron& cell = m_Tetrahedra[size_t(tetIndex)];
    // Outer cells blend three probes; their fourth index is negative and must not be used for a
    // lookup.
    const int corners = cell.indices[3] >= 0 ? 4 : 3;
    for (int i = 0; i < corners; ++i)
    {
        const float* sh = m_BakedCoefficients[size_t(cell.indices[i])].sh;
        const float w = weights[i];
        for (int k = 0; k < 27; ++k)
            coefficients[k] += w * sh[k];
    }
}

// Returns -1 only when there are no cells, and then leaves weights and t alone. Only outer cells
// write t, so after a walk that ends in an inner cell it says nothing about that cell.
int FindTetrahedron(const LightProbes& probes, const Vector3f& point, int hint, float weights[4], float& t)
{
    const int cellCount = probes.GetTetrahedraSize();
    if (cellCount <= 0)
        return -1;
    const Tetrahedron* cells = probes.GetTetrahedra();
    int index = hint < 0 || hint >= cellCount ? 0 : hint;
    // Kept apart from index, which has already moved on when the budget runs out; returning index
    // would pair one cell with the weights of another.
    int evaluated = index;
    float evaluatedWeights[4] = { 0, 0, 0, 0 };
    // The budget of one step per cell ends a walk that would otherwise circle for ever.
    for (int step = 0; step < cellCount; ++step)
    {
        GetBarycentricCoordinates(probes.GetPositions(), probes.GetHullRays(), point, cells[index], evaluatedWeights, t);
        evaluated = index;
        if (AllNonNegative(evaluatedWeights))
            break;
        // Neighbour k lies across the face opposite corner k, so the most negative weight shows
        // the way out: 0.4, -0.3, 0.5, 0.4 leads to neighbour 1.
        const int next = cells[index].neighbors[SmallestWeight(evaluatedWeights)];
        if (next < 0 || next >= cellCount)
            break;
        index = next;
    }
    // Without a containing cell within the step budget the last cell evaluated is used, with
    // its own weights.
    for (int i = 0; i < 4; ++i)
        weights[i] = evaluatedWeights[i];
    return evaluated;
}

// The cell's matrix turns the offset from the fourth corner into the first three weights, and the
// fourth makes the sum 1. At that corner the offset is zero and the weights are 0, 0, 0, 1.
// Returns false for an outer cell without touching the weights.
bool TetrahedronWeights(const Vector3f* positions, const Vector3f& point, const Tetrahedron& tetrahedron, float weights[4])
{
    if (tetrahedron.indices[3] < 0)
        return false;
    const Vector3f d = point - positions[tetrahedron.indices[3]];
    weights[0] = tetrahedron.Get(0, 0) * d.x + tetrahedron.Get(0, 1) * d.y + tetrahedron.Get(0, 2) * d.z;
    weights[1] = tetrahedron.Get(1, 0) * d.x + tetrahedron.Get(1, 1) * d.y + tetrahedron.Get(1, 2) * d.z;
    weights[2] = tetrahedron.Get(2, 0) * d.x + tetrahedron.Get(2, 1) * d.y + tetrahedron.Get(2, 2) * d.z;
    weights[3] = 1.0f - weights[0] - weights[1] - weights[2];
    return true;
}

void GetBarycentricCoordinates(const Vector3f* positions, const Vector3f* hullRays, const Vector3f& point,
    const Tetrahedron& cell, float weights[4], float& t)
{
    if (!TetrahedronWeights(positions, point, cell, weights))
        GetBarycentricCoordinatesForOuterCell(positions, hullRays, point, cell, weights, t);
}

void GetBarycentricCoordinatesForOuterCell(const Vector3f* positions, const Vector3f* hullRays, const Vector3f& point,
    const Tetrahedron& cell, float weights[4], float& t)
{
    const Vector3f& P0 = positions[cell.indices[0]];
    const Vector3f& P1 = positions[cell.indices[1]];
    const Vector3f& P2 = positions[cell.indices[2]];
    // The cross product is as long as twice the face's area, so d is a scaled distance from the
    // face's plane, and its sign tells the side.
    const float d = Dot(point - P0, Cross(P2 - P0, P1 - P0));
    t = d;
    if (d < 0.0f)
    {
        // Inside the hull face: the walk goes back through neighbour 3.
        weights[0] = weights[1] = weights[2] = 0.0f;
        // The only negative weight, so SmallestWeight is certain to pick corner 3.
        weights[3] = -1.0f;
        return;
    }
    float coefficients[3];
    // Each row applied to the point with a fourth component of 1 gives one coefficient of the
    // equation for t.
    for (int row = 0; row < 3; ++row)
        coefficients[row] = cell.Get(row, 0) * point.x + cell.Get(row, 1) * point.y + cell.Get(row, 2) * point.z + cell.Get(row, 3);
    const float a = coefficients[0], b = coefficients[1], c = coefficients[2];
    // A fourth index of -1 marks a cell with a cubic equation; other negative values mark a
    // quadratic one.
    if (cell.indices[3] == -1)
        t = float(SolveCubic(a, b, c));
    else
        t = SolveQuadratic(a, b, c);

    // The hull corners move out along their rays by t, which puts the point in the plane of the
    // moved triangle, where its weights can be taken in two dimensions.
    const Vector3f V0 = P0 + hullRays[cell.indices[0]] * t;
    const Vector3f V1 = P1 + hullRays[cell.indices[1]] * t;
    const Vector3f V2 = P2 + hullRays[cell.indices[2]] * t;
    const Vector3f n = Cross(V1 - V0, V2 - V0);
    // Dropping the axis where the normal is largest keeps the divisor as far from zero as
    // possible.
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    int u, v;
    float den;
    if (ax >= ay && ax >= az)
    {
        u = 1; v = 2; den = n.x;
    }
    else if (ay >= ax && ay >= az)
    {
        // Taking x and z in this order reverses the triangle's winding, hence the minus sign.
        u = 0; v = 2; den = -n.y;
    }
    else
    {
        u = 0; v = 1; den = n.z;
    }
    // For corners (0,0), (1,0), (0,1) and the point (0.25, 0.25), den is 1 and the weights are
    // 0.5, 0.25 and 0.25.
    weights[0] = ((point[u] - V1[u]) * (V1[v] - V2[v]) - (V1[u] - V2[u]) * (point[v] - V1[v])) / den;
    weights[1] = ((point[u] - V2[u]) * (V2[v] - V0[v]) - (V2[u] - V0[u]) * (point[v] - V2[v])) / den;
    weights[2] = 1.0f - weights[0] - weights[1];
    // Zero is not negative, so the three other weights alone decide whether the walk stops in this
    // cell.
    weights[3] = 0.0f;
}

namespace
{
    // The class has start-up and shut-down entries with nothing to do.
    void NoClassWork() {}
}

KESTO_IMPLEMENT_OBJECT_CLASS(LightProbes)
KESTO_IMPLEMENT_CLASS_REGISTRATION(LightProbes, &NoClassWork, nullptr, &NoClassWork)
