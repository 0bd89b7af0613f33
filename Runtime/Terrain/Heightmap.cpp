/*
 * Keeps a square grid of heights and rebuilds what depends on it whenever the grid or its scale
 * changes. Writes enter through SetSize, SetResolution and SetHeights. Each brings the patch
 * errors and height ranges into line with the samples, passes the samples to an existing physics
 * height field, makes the colliders again and notifies the owner last, so that users find finished
 * data. Reads come as clamped point samples, interpolated heights and normals, normalized blocks,
 * or meshes and bounds for quadtree patches. SetHeights can postpone the costly error computation,
 * and ComputeDelayedLod then completes it.
 */
#include "Runtime/Terrain/Heightmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include "Platform/PhysicsKit/HeightField.h"
#include "Platform/PhysicsKit/PhysicsSDK.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/GfxDevice/ChannelAssigns.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Terrain/PatchIndices.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainRenderer.h"
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
    // Serves as the start value of a minimum search and, in m_PrecomputedError, as the mark of a
    // patch whose error is still to be computed.
    const float kInfinity = std::numeric_limits<float>::infinity();
    // Turns a stored sample into the 0..1 range: 16383 becomes 0.5.
    const float kNormalize = 1.0f / Heightmap::kMaxHeight;
    // Big enough for the grids people make, small enough that the arrays can be had.
    const int kMaxLevels = 12;

    // A quotient that stays finite for a zero-sized terrain.
    float SafeDivide(float a, float b)
    {
        return b != 0 ? a / b : 0.0f;
    }

    // The smallest d for which 2^d reaches requested / 17, in integer division. A request of 100
    // gives 5 and so d = 3 (129 samples a side); zero and negative requests give d = 0.
    int LevelsForRequest(int requested)
    {
        const int a = requested / 17;
        int d = 0;
        // The cap keeps 16 << d within an int: at 26 it is 2^30, one more would overflow.
        while ((1 << d) < a && d < 26)
            ++d;
        return d;
    }

    // UpdatePatchMesh opens an iterator on each of these channels, so the mesh must have them all.
    const uint32_t kPatchChannels = (1u << kShaderChannelVertex) | (1u << kShaderChannelNormal) | (1u << kShaderChannelTexCoord0);
}

// A new heightmap has no samples; SetResolution or CheckConsistency makes the grid.
Heightmap::Heightmap(TerrainData* owner)
    : m_Owner(owner), m_Heights(kMemTerrain), m_PrecomputedError(kMemTerrain), m_MinMaxPatchHeights(kMemTerrain), m_Width(0),
      m_Height(0), m_Levels(0), m_Scale(1, 1, 1), m_HeightField(nullptr)
{
}

Heightmap::~Heightmap()
{
    // m_HeightField is a raw pointer, so it has to be handed back to the SDK explicitly.
    ReleasePhysicsHeightField();
    m_Colliders.clear();
}

float Heightmap::GetHeight(int x, int z) const
{
    // Besides giving flat ground, this keeps the clamps below valid: with a width of 0 their upper
    // bound would be -1, under the lower one.
    if (m_Heights.empty())
        return 0.0f;
    x = std::clamp(x, 0, m_Width - 1);
    z = std::clamp(z, 0, m_Height - 1);
    // m_Scale.y is the height of a full sample (32766) for the whole terrain, while m_Scale.x and
    // m_Scale.z are distances between neighboring samples. Samples along z are adjacent in memory;
    // a step in x skips m_Height of them.
    return float(m_Heights[size_t(z) + size_t(x) * size_t(m_Height)]) * (m_Scale.y / kMaxHeight);
}

Vector3f Heightmap::GetSize() const
{
    // 33 samples enclose 32 cells, hence the - 1.
    return Vector3f(m_Scale.x * float(m_Width - 1), m_Scale.y, m_Scale.z * float(m_Height - 1));
}

void Heightmap::SetSize(const Vector3f& size)
{
    // The inverse of GetSize: 64 units over 33 samples give a spacing of 2. The vertical size is
    // stored as it is.
    m_Scale = Vector3f(SafeDivide(size.x, float(m_Width - 1)), size.y, SafeDivide(size.z, float(m_Height - 1)));
    // Patch errors are stored in world units and so depend on m_Scale.y; the height ranges are
    // normalized and do not.
    PrecomputeAll();
    UpdatePhysicsHeightField();
    RecreateColliders();
    NotifyOwner(kHeightsChanged);
}

// The side length that SetResolution would choose, without touching a grid. Levels 0 and 1 both
// give 33, the smallest grid.
int Heightmap::GetAdjustedSize(int requested)
{
    const int d = LevelsForRequest(requested);
    return d > 1 ? (16 << d) + 1 : 33;
}

// Discards all heights and leaves a flat grid. The spacing in m_Scale is kept, so GetSize changes
// with the resolution until SetSize is called. A refused request returns before any member is
// changed.
void Heightmap::SetResolution(int requested)
{
    const int levels = std::max(LevelsForRequest(requested), 1);
    if (levels > kMaxLevels)
    {
        ErrorString(FormatString("Heightmap resolution %d is too large", requested).c_str());
        return;
    }
    m_Levels = levels;
    // Each level doubles the patches per side: 3 levels make 8 patches of 16 cells, which is 129
    // samples.
    m_Width = m_Height = (16 << m_Levels) + 1;
    m_Heights.clear();
    m_Heights.resize_initialized(size_t(m_Width) * size_t(m_Height), 0);
    m_PrecomputedError.clear();
    // Zero errors and ranges are already right for a flat grid, so no precomputation is needed
    // here.
    m_PrecomputedError.resize_initialized(size_t(GetPatchCount()), 0.0f);
    m_MinMaxPatchHeights.clear();
    m_MinMaxPatchHeights.resize_initialized(size_t(GetPatchCount()) * 2, 0.0f);
    // The height field takes the new samples before the colliders are made again.
    UpdatePhysicsHeightField();
    RecreateColliders();
    NotifyOwner(kHeightsChanged);
}

void Heightmap::CheckConsistency()
{
    // The range of m_Levels is tested first, so the shift is not evaluated with an arbitrary
    // loaded value.
    const bool grid = m_Levels >= 1 && m_Levels <= kMaxLevels && m_Width == (16 << m_Levels) + 1 && m_Height == m_Width;
    if (!grid || m_Heights.size() != size_t(m_Width) * size_t(m_Height))
    {
        // An entirely empty heightmap gets the default grid silently; only data that contradicts
        // itself is reported.
        if (!m_Heights.empty() || m_Width != 0 || m_Height != 0)
            ErrorString("The terrain's heightmap does not match its resolution: it is reset to 33 x 33 samples");
        m_Levels = 1;
        m_Width = m_Height = 33;
        m_Heights.clear();
        m_Heights.resize_initialized(33 * 33, 0);
        // Emptying both arrays makes the size test further down fail, which rebuilds them for the
        // new grid.
        m_PrecomputedError.clear();
        m_MinMaxPatchHeights.clear();
    }
    if (!std::isfinite(m_Scale.x) || !std::isfinite(m_Scale.y) || !std::isfinite(m_Scale.z))
        m_Scale = Vector3f(1, 1, 1);
    // One error and two range values (lowest, highest) belong to each patch. With 1 level that is
    // 5 patches, so 5 errors and 10 range values.
    if (m_PrecomputedError.size() != size_t(GetPatchCount()) || m_MinMaxPatchHeights.size() != size_t(GetPatchCount()) * 2)
    {
        // RecomputeRegion writes by index without growing the arrays, so they need their full size
        // first.
        m_PrecomputedError.clear();
        m_PrecomputedError.resize_initialized(size_t(GetPatchCount()), 0.0f);
        m_MinMaxPatchHeights.clear();
        m_MinMaxPatchHeights.resize_initialized(size_t(GetPatchCount()) * 2, 0.0f);
        PrecomputeAll();
    }
}

// Height at a position given as a fraction of the terrain's extent. The cell is split into two
// triangles along the diagonal from h00 to h11, and the one holding the point is interpolated as a
// plane.
float Heightmap::GetInterpolatedHeight(float u, float v) const
{
    const float fx = u * float(m_Width - 1), fz = v * float(m_Height - 1);
    // A NaN would pass through the clamp, and its conversion to int is undefined.
    if (!std::isfinite(fx) || !std::isfinite(fz))
        return 0.0f;
    // Clamping before the conversion keeps far values within int. At u = 1.5 on 33 samples, fx is
    // 48 and ix 33; both columns then clamp to sample 32, so the large tx multiplies a difference
    // of 0.
    const int ix = int(std::clamp(fx, -1.0f, float(m_Width))), iz = int(std::clamp(fz, -1.0f, float(m_Height)));
    const float tx = fx - float(ix), tz = fz - float(iz);
    const float h00 = GetHeight(ix, iz), h10 = GetHeight(ix + 1, iz), h01 = GetHeight(ix, iz + 1), h11 = GetHeight(ix + 1, iz + 1);
    // Each triangle uses its own two edges. On the diagonal both formulas give h00 + t * (h11 -
    // h00), so the surface has no step there.
    if (tx > tz)
        return h00 + tx * (h10 - h00) + tz * (h11 - h10);
    return h00 + tz * (h01 - h00) + tx * (h11 - h01);
}

// Sobel filter over the 3 x 3 samples around (x, z). GetHeight clamps coordinates, so border
// samples count their own row or column again in place of the one outside.
Vector3f Heightmap::CalculateNormalSobel(int x, int z) const
{
    auto D = [&](int dx, int dz) { return GetHeight(x + dx, z + dz); };
    // The weights 1, 2, 1 act on samples two columns apart. A rise of 0.3125 per sample gives gx =
    // 4 * 0.625 = 2.5 and, at spacing 1, the vector (-2.5, 5, 0) before normalization.
    const float gx = (D(1, -1) + 2 * D(1, 0) + D(1, 1)) - (D(-1, -1) + 2 * D(-1, 0) + D(-1, 1));
    const float gz = (D(-1, 1) + 2 * D(0, 1) + D(1, 1)) - (D(-1, -1) + 2 * D(0, -1) + D(1, -1));
    return NormalizeSafe(Vector3f(-SafeDivide(gx, m_Scale.x), 5.0f, -SafeDivide(gz, m_Scale.z)));
}

// Coordinates just outside this grid are looked up in the adjoining terrain. Where there is no
// neighbor, the coordinate stays as it is and the final GetHeight clamps it to the edge.
float Heightmap::GetHeightRespectingNeighbors(int x, int z, const TerrainRenderer* renderer) const
{
    const Heightmap* current = this;
    // Moves both the grid and the renderer, so that a later step along z starts from the terrain
    // reached along x. A corner is thus found through two neighbors.
    auto step = [&](TerrainRenderer* neighbor) -> bool {
        if (neighbor == nullptr)
            return false;
        TerrainData* data = neighbor->GetTerrainData();
        if (data == nullptr)
            return false;
        current = &data->GetHeightmap();
        renderer = neighbor;
        return true;
    };
    if (renderer != nullptr)
    {
        // Adjoining terrains share their edge samples, so x = -1 is the neighbor's last column but
        // one: with 33 samples, -1 + 32 = 31. The width is the neighbor's, since step has already
        // switched current.
        if (x < 0 && step(renderer->GetLeftNeighbor()))
            x += current->m_Width - 1;
        if (renderer != nullptr && x >= current->m_Width)
        {
            // Taken before the step, because the offset to remove is the width of the grid being
            // left: x = 33 becomes column 1 of the right neighbor, as column 0 repeats the shared
            // edge.
            const int width = current->m_Width;
            if (step(renderer->GetRightNeighbor()))
                x += 1 - width;
        }
        if (z < 0 && step(renderer->GetBottomNeighbor()))
            z += current->m_Height - 1;
        if (z >= current->m_Height)
        {
            const int height = current->m_Height;
            if (step(renderer->GetTopNeighbor()))
                z += 1 - height;
        }
    }
    return current->GetHeight(x, z);
}

// The filter of CalculateNormalSobel with samples beyond the border taken from the neighbors, so
// shading at a seam takes the other terrain's slope into account. The horizontal spacing is this
// terrain's for all samples.
Vector3f Heightmap::CalculateNormalSobelRespectingNeighbors(int x, int z, const TerrainRenderer* renderer) const
{
    auto D = [&](int dx, int dz) { return GetHeightRespectingNeighbors(x + dx, z + dz, renderer); };
    const float gx = (D(1, -1) + 2 * D(1, 0) + D(1, 1)) - (D(-1, -1) + 2 * D(-1, 0) + D(-1, 1));
    const float gz = (D(-1, 1) + 2 * D(0, 1) + D(1, 1)) - (D(-1, -1) + 2 * D(0, -1) + D(1, -1));
    return NormalizeSafe(Vector3f(-SafeDivide(gx, m_Scale.x), 5.0f, -SafeDivide(gz, m_Scale.z)));
}

// Blends the normals of the four cell corners bilinearly, then normalizes again, because a blend
// of unit vectors is shorter than 1 when they differ.
Vector3f Heightmap::GetInterpolatedNormal(float u, float v) const
{
    const float fx = u * float(m_Width - 1), fz = v * float(m_Height - 1);
    if (!std::isfinite(fx) || !std::isfinite(fz))
        return Vector3f(0, 1, 0);
    const int ix = int(std::clamp(fx, -2.0f, float(m_Width + 1))), iz = int(std::clamp(fz, -2.0f, float(m_Height + 1)));
    const float tx = fx - float(ix), tz = fz - float(iz);
    const Vector3f a = Lerp(CalculateNormalSobel(ix, iz), CalculateNormalSobel(ix + 1, iz), tx);
    const Vector3f b = Lerp(CalculateNormalSobel(ix, iz + 1), CalculateNormalSobel(ix + 1, iz + 1), tx);
    const Vector3f n = Lerp(a, b, tz);
    const float length = Magnitude(n);
    return length != 0 ? n / length : n;
}

float Heightmap::GetSteepness(float u, float v) const
{
    const Vector3f n = GetInterpolatedNormal(u, v);
    // Rounding can push n.y slightly over 1, for which acos returns NaN. The factors turn radians
    // into degrees: 0 is level ground.
    return std::acos(std::clamp(n.y, -1.0f, 1.0f)) * 0.5f / 3.14159265358979f * 360.0f;
}

bool Heightmap::BlockInside(int xBase, int zBase, int width, int height) const
{
    // The sums are made in 64 bits so that a huge width cannot wrap around and pass. Blocks of
    // zero size are accepted.
    return xBase >= 0 && zBase >= 0 && width >= 0 && height >= 0 && int64_t(xBase) + width <= m_Width &&
        int64_t(zBase) + height <= m_Height;
}

bool Heightmap::GetHeights(int xBase, int zBase, int width, int height, float* out) const
{
    if (!BlockInside(xBase, zBase, width, height))
    {
        ErrorString(FormatString("Heightmap block (%d, %d) of %d x %d lies outside the %d x %d samples", xBase, zBase, width, height,
            m_Width, m_Height).c_str());
        return false;
    }
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            out[j * width + i] = float(m_Heights[size_t(zBase + j) + size_t(xBase + i) * size_t(m_Height)]) * kNormalize;
    return true;
}

// Packs one sample as the kit's height field stores it. Material indices keep their low 7 bits, so
// 130 would be stored as 2.
uint32_t Heightmap::PackSample(int16_t height) const
{
    const uint32_t material = uint32_t(GetMaterialIndex()) & 0x7f;
    PhysicsKit::HeightFieldSample sample;
    sample.height = height;
    // The top bit of this byte is a flag beside the material index, which is why the index is
    // masked to 7 bits.
    sample.materialIndex0 = uint8_t(material | 0x80);
    sample.materialIndex1 = uint8_t(material & 0x7f);
    uint32_t packed;
    memcpy(&packed, &sample, sizeof(packed));
    return packed;
}

// With delayLod the touched patches keep an infinite error until ComputeDelayedLod runs; samples,
// physics and height ranges are brought up to date at once either way.
bool Heightmap::SetHeights(int xBase, int zBase, int width, int height, const float* values, bool delayLod)
{
    if (!BlockInside(xBase, zBase, width, height))
    {
        ErrorString(FormatString("Heightmap block (%d, %d) of %d x %d lies outside the %d x %d samples", xBase, zBase, width, height,
            m_Width, m_Height).c_str());
        return false;
    }
    dynamic_array<uint32_t> samples(kMemTempAlloc);
    samples.resize_uninitialized(size_t(width) * size_t(height));
    for (int i = 0; i < width; ++i)
        for (int j = 0; j < height; ++j)
        {
            float v = values[j * width + i] * kMaxHeight + 0.5f;
            // NaN and far values end clamped like the others.
            v = std::isnan(v) ? 0.0f : std::clamp(v, -1.0f, float(kMaxHeight) + 1.0f);
            // Rounds down, for negative values too, after the half added above: 0.5 gives 16383.5
            // and is stored as 16383.
            int s = int(v < 0 ? v - 0.99999994f : v);
            s = std::clamp(s, 0, int(kMaxHeight));
            m_Heights[size_t(zBase + j) + size_t(xBase + i) * size_t(m_Height)] = int16_t(s);
            samples[size_t(i) * size_t(height) + size_t(j)] = PackSample(int16_t(s));
        }
    // The temporary samples have the order of m_Heights, x as the row and z as the column, so only
    // the changed block is passed on. One row holds height samples of 4 bytes.
    if (m_HeightField != nullptr && width > 0 && height > 0)
    {
        m_HeightField->modifySamples(uint32_t(xBase), uint32_t(zBase), uint32_t(width), uint32_t(height), samples.data(),
            uint32_t(height) * 4u);
        RecreateColliders();
    }
    RecomputeRegion(xBase, zBase, width, height, delayLod);
    NotifyOwner(delayLod ? kHeightsChangedLodDelayed : kHeightsChanged);
    return true;
}

// The quadtree.

int Heightmap::GetTotalPatchCount(int levels)
{
    // The sum 1 + 4 + 16 + ... + 4^levels: 3 levels give 255 / 3 = 85 patches.
    return int(((int64_t(1) << (2 * (levels + 1))) - 1) / 3);
}

// Patches are stored finest level first, row by row, with the root last. With 2 levels, level 0
// takes 0..15, level 1 takes 16..19 and the root is 20; patch (1, 0) of level 1 is 17.
int Heightmap::GetPatchIndex(int x, int y, int level) const
{
    int index = 0;
    for (int l = 0; l < level; ++l)
        index += 1 << (2 * (m_Levels - l));
    return index + x + y * (1 << (m_Levels - level));
}

float Heightmap::GetPatchError(int x, int y, int level) const
{
    const int index = GetPatchIndex(x, y, level);
    return index >= 0 && size_t(index) < m_PrecomputedError.size() ? m_PrecomputedError[size_t(index)] : 0.0f;
}

// Bounds as center and half size in the terrain's local space. An index beyond the stored ranges
// gives a box of no height at 0.
AABB Heightmap::GetPatchBounds(int x, int y, int level) const
{
    const int span = 16 << level;
    const float x0 = float(x * span) * m_Scale.x, x1 = float((x + 1) * span) * m_Scale.x;
    const float z0 = float(y * span) * m_Scale.z, z1 = float((y + 1) * span) * m_Scale.z;
    const size_t index = size_t(GetPatchIndex(x, y, level));
    float ymin = 0, ymax = 0;
    if (index * 2 + 1 < m_MinMaxPatchHeights.size())
    {
        ymin = m_MinMaxPatchHeights[index * 2] * m_Scale.y;
        ymax = m_MinMaxPatchHeights[index * 2 + 1] * m_Scale.y;
    }
    return AABB(Vector3f((x0 + x1) * 0.5f, (ymin + ymax) * 0.5f, (z0 + z1) * 0.5f),
        Vector3f((x1 - x0) * 0.5f, (ymax - ymin) * 0.5f, (z1 - z0) * 0.5f));
}

// Reads the 17 x 17 samples that a patch draws, 1 << level apart. The last row and column are also
// the first of the next patch.
void Heightmap::GetPatchHeights(int x, int y, int level, float* out) const
{
    for (int i = 0; i < kPatchVertices; ++i)
        for (int j = 0; j < kPatchVertices; ++j)
            out[i * kPatchVertices + j] = GetHeight((x * 16 + i) << level, (y * 16 + j) << level);
}

// Bilinear height within the grid from GetPatchHeights. x and z are in units of 17 vertices rather
// than 16 cells, which matches the divisor in ComputeMaximumHeightError.
float Heightmap::InterpolatePatchHeight(const float* patch, float x, float z) const
{
    const float fx = x * kPatchVertices, fz = z * kPatchVertices;
    const int ix = int(fx), iz = int(fz);
    const int ix1 = std::min(ix + 1, 16), iz1 = std::min(iz + 1, 16);
    const float tx = fx - float(ix), tz = fz - float(iz);
    const float a = patch[ix * kPatchVertices + iz] * (1 - tx) + patch[ix1 * kPatchVertices + iz] * tx;
    const float b = patch[ix * kPatchVertices + iz1] * (1 - tx) + patch[ix1 * kPatchVertices + iz1] * tx;
    return a * (1 - tz) + b * tz;
}

// The largest vertical distance, in world units, between the full-resolution samples and the
// coarser patch. It visits (16 * 2^level + 1)^2 samples, so the root reads the whole grid.
float Heightmap::ComputeMaximumHeightError(int x, int y, int level) const
{
    // At level 0 each sample is itself a vertex, so nothing is lost.
    if (level == 0)
        return 0.0f;
    float patch[kPatchVertices * kPatchVertices];
    GetPatchHeights(x, y, level, patch);
    const int step = 1 << level;
    const int samples = 16 * step;
    // Cancels against the factor 17 in InterpolatePatchHeight: at level 1, i = 5 gives 5 / 34 * 17
    // = 2.5, halfway between vertices 2 and 3.
    const float divisor = float(kPatchVertices * step);
    float error = 0.0f;
    for (int i = 0; i <= samples; ++i)
        for (int j = 0; j <= samples; ++j)
        {
            const float real = GetHeight(x * samples + i, y * samples + j);
            const float approximated = InterpolatePatchHeight(patch, float(i) / divisor, float(j) / divisor);
            error = std::max(error, std::fabs(real - approximated));
        }
    return error;
}

// Stores the range of the patch's own 17 x 17 vertices. A peak between them does not widen it; it
// shows in the patch error instead.
void Heightmap::UpdatePatchMinMax(int x, int y, int level)
{
    float lowest = kInfinity, highest = -kInfinity;
    for (int i = 0; i < kPatchVertices; ++i)
        for (int j = 0; j < kPatchVertices; ++j)
        {
            const int sx = std::min((x * 16 + i) << level, m_Width - 1), sz = std::min((y * 16 + j) << level, m_Height - 1);
            const float h = float(m_Heights[size_t(sz) + size_t(sx) * size_t(m_Height)]) * kNormalize;
            lowest = std::min(lowest, h);
            highest = std::max(highest, h);
        }
    const size_t index = size_t(GetPatchIndex(x, y, level));
    m_MinMaxPatchHeights[index * 2] = lowest;
    m_MinMaxPatchHeights[index * 2 + 1] = highest;
}

// Refreshes the patches that a block of samples touches, on all levels. Both quadtree arrays must
// already have the size for m_Levels.
void Heightmap::RecomputeRegion(int xBase, int zBase, int width, int height, bool delayLod)
{
    if (m_Heights.empty())
        return;
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int count = 1 << (m_Levels - level), span = 16 << level;
        for (int y = 0; y < count; ++y)
        {
            const int z0 = y * span;
            // Inclusive at both ends, because an edge sample belongs to the patches on both sides:
            // a write at sample 16 has to refresh patches 0 and 1. The reach slightly exceeds the
            // patch, which at worst recomputes one more.
            if (!(z0 <= zBase + height && zBase <= z0 + 17 * (1 << level)))
                continue;
            for (int x = 0; x < count; ++x)
            {
                const int x0 = x * span;
                if (!(x0 <= xBase + width && xBase <= x0 + 17 * (1 << level)))
                    continue;
                const size_t index = size_t(GetPatchIndex(x, y, level));
                m_PrecomputedError[index] = delayLod ? kInfinity : ComputeMaximumHeightError(x, y, level);
                UpdatePatchMinMax(x, y, level);
            }
        }
    }
}

void Heightmap::PrecomputeAll()
{
    RecomputeRegion(0, 0, m_Width, m_Height, false);
}

dynamic_array<int> Heightmap::ComputeDelayedLod()
{
    dynamic_array<int> computed(kMemTerrain);
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int count = 1 << (m_Levels - level);
        for (int y = 0; y < count; ++y)
            for (int x = 0; x < count; ++x)
            {
                const int index = GetPatchIndex(x, y, level);
                // Finite errors are current and are left alone. The loops follow the storage
                // order, so the returned indices ascend.
                if (m_PrecomputedError[size_t(index)] != kInfinity)
                    continue;
                m_PrecomputedError[size_t(index)] = ComputeMaximumHeightError(x, y, level);
                UpdatePatchMinMax(x, y, level);
                computed.push_back(index);
            }
    }
    return computed;
}

// Patch meshes.

void Heightmap::UpdatePatchMesh(Mesh& mesh, int x, int y, int level, const TerrainRenderer* renderer) const
{
    // Channels the mesh already has are kept and the needed ones added.
    mesh.ResizeVerticesWithDefaultLayouts(kPatchVertices * kPatchVertices, mesh.GetAvailableChannels() | kPatchChannels);
    VertexData& data = mesh.GetVertexData();
    StrideIterator<Vector3f> positions = data.MakeStrideIterator<Vector3f>(kShaderChannelVertex);
    StrideIterator<Vector3f> normals = data.MakeStrideIterator<Vector3f>(kShaderChannelNormal);
    StrideIterator<Vector2f> uvs = data.MakeStrideIterator<Vector2f>(kShaderChannelTexCoord0);
    const float u = SafeDivide(1.0f, float(m_Width - 1)), v = SafeDivide(1.0f, float(m_Height - 1));
    for (int i = 0; i < kPatchVertices; ++i)
        for (int j = 0; j < kPatchVertices; ++j)
        {
            // Vertex i * 17 + j, the order GetPatchHeights uses too. Positions are relative to the
            // terrain's origin, not the patch's, and the UVs run from 0 to 1 over the whole
            // terrain.
            const int sx = (x * 16 + i) << level, sz = (y * 16 + j) << level;
            *positions = Vector3f(float(sx) * m_Scale.x, GetHeight(sx, sz), float(sz) * m_Scale.z);
            *normals = CalculateNormalSobelRespectingNeighbors(sx, sz, renderer);
            *uvs = Vector2f(float(sx) * u, float(sz) * v);
            ++positions;
            ++normals;
            ++uvs;
        }
    // Taken from the stored height ranges, which therefore have to be current before a mesh is
    // built.
    mesh.SetLocalAABB(GetPatchBounds(x, y, level));
    mesh.SetChannelsDirty(mesh.GetAvailableChannels(), false);
}

// The indices depend on the stitch mask alone, since patches of any position and level have the
// same 17 x 17 layout. Without an index list the mesh is left as it was.
void Heightmap::UpdatePatchIndices(Mesh& mesh, int, int, int, int stitchMask) const
{
    int count = 0;
    const uint16_t* indices = GetPatchIndices(stitchMask, count);
    if (indices == nullptr)
        return;
    if (mesh.GetSubMeshCount() == 0)
        mesh.SetSubMeshCount(1);
    mesh.SetTriangles(indices, uint32_t(count), 0, kPrimitiveTriangleStrip, kIndicesAre16Bit | kWholeMeshRange);
}

// The physics height field.

int Heightmap::GetMaterialIndex() const
{
    const PhysicMaterial* material = m_DefaultPhysicMaterial;
    return material != nullptr ? material->GetMaterialIndex() : 0;
}

// desc.samples points into the samples array, so the caller must keep that array alive and
// unchanged until the descriptor has been used. Rows run along x and columns along z, as in
// m_Heights; no terrain scale is included.
void Heightmap::BuildHeightFieldDesc(PhysicsKit::HeightFieldDesc& desc, dynamic_array<uint32_t>& samples) const
{
    samples.resize_uninitialized(m_Heights.size());
    for (size_t i = 0; i < m_Heights.size(); ++i)
        samples[i] = PackSample(m_Heights[i]);
    desc.nbRows = uint32_t(m_Width);
    desc.nbColumns = uint32_t(m_Height);
    desc.format = PhysicsKit::kHeightFieldS16TM;
    desc.sampleStride = 4;
    desc.samples = samples.data();
    desc.verticalExtent = 0;
    desc.thickness = 0;
    desc.convexEdgeThreshold = 4.0f;
    desc.flags = 0;
}

// Reloads an existing height field in place, so its pointer stays the same. Without an SDK or
// samples nothing is created, and a later call can try again.
void Heightmap::CreateOrUpdatePhysicsHeightField()
{
    if (m_HeightField != nullptr)
    {
        UpdatePhysicsHeightField();
        return;
    }
    PhysicsKit::PhysicsSDK* sdk = GetPhysicsSDK();
    if (sdk == nullptr || m_Heights.empty())
        return;
    PhysicsKit::HeightFieldDesc desc;
    dynamic_array<uint32_t> samples(kMemTempAlloc);
    BuildHeightFieldDesc(desc, samples);
    m_HeightField = sdk->createHeightField(desc);
}

void Heightmap::UpdatePhysicsHeightField()
{
    if (m_HeightField == nullptr)
        return;
    PhysicsKit::HeightFieldDesc desc;
    dynamic_array<uint32_t> samples(kMemTempAlloc);
    BuildHeightFieldDesc(desc, samples);
    m_HeightField->loadFromDesc(desc);
}

void Heightmap::ReleasePhysicsHeightField()
{
    if (m_HeightField == nullptr)
        return;
    // If the SDK no longer exists, there is nothing to release through and only the pointer is
    // dropped.
    if (PhysicsKit::PhysicsSDK* sdk = GetPhysicsSDK())
        sdk->releaseHeightField(*m_HeightField);
    m_HeightField = nullptr;
}

void Heightmap::RecreateColliders()
{
    // A collider's creation may unlink it (and relink it at the end): walk a copy.
    dynamic_array<Collider*> colliders(kMemTempAlloc);
    m_Colliders.ForEach([&](ListNode<Collider>& node) { colliders.push_back(node.GetData()); });
    for (Collider* collider : colliders)
        collider->Create(nullptr);
}

size_t Heightmap::GetColliderCount() const
{
    return m_Colliders.size_slow();
}

// Tells the owner's users what changed; a heightmap without an owner works silently.
void Heightmap::NotifyOwner(int flags)
{
    if (m_Owner != nullptr)
        m_Owner->NotifyUsers(flags);
}
