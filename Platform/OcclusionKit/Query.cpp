/*
 * Decides which boxed objects a camera can see, using frustum planes plus gates that hide listed
 * objects while closed. The caller creates a Query in its own storage, lends it work memory and
 * optionally a buffer of gate bits, then passes a Camera to QueryVisibility, which writes the
 * visible object indices. That call also stores the camera, and TestBox later judges single boxes
 * against it. Both calls read the gate bits afresh from the caller's buffer.
 */
#include "Platform/OcclusionKit/OcclusionKit.h"

#include <cmath>
#include <cstring>
#include <new>

namespace OcclusionKit
{
static_assert(sizeof(Query) <= kQueryObjectSize, "a query fits its caller's storage");

namespace
{
bool PointInsideBox(const Box& box, const float p[3])
{
    for (int i = 0; i < 3; ++i)
        if (p[i] < box.min[i] || p[i] > box.max[i])
            return false;
    return true;
}

bool BoxInsideBox(const Box& outer, const float min[3], const float max[3])
{
    for (int i = 0; i < 3; ++i)
        if (min[i] < outer.min[i] || max[i] > outer.max[i])
            return false;
    return true;
}

// The offset is divided along with the normal, so plane distances come out in world units. A plane
// with a zero normal stays as it is, which avoids dividing by zero.
void NormalizePlane(float plane[4])
{
    const float length = std::sqrt(plane[0] * plane[0] + plane[1] * plane[1] + plane[2] * plane[2]);
    if (length <= 0.0f)
        return;
    for (int i = 0; i < 4; ++i)
        plane[i] /= length;
}
}

// Gate 37 is bit 5 of word 1. The gate number is not checked here, so callers check it first, as
// SetGateOpen does.
void SetGateBit(uint32_t* words, uint32_t gate, bool open)
{
    const uint32_t bit = 1u << (gate & 31);
    if (open)
        words[gate >> 5] |= bit;
    else
        words[gate >> 5] &= ~bit;
}

bool GetGateBit(const uint32_t* words, uint32_t gate)
{
    return (words[gate >> 5] & (1u << (gate & 31))) != 0;
}

// A point is inside where the plane equation is not negative. With an identity matrix the left
// plane is r3 + r0 = (1, 0, 0, 1), which keeps x >= -1. Extra planes that would exceed kMaxPlanes
// are dropped.
Camera BuildCamera(const float m[16], const float position[3], const float (*extraPlanes)[4], int extraPlaneCount)
{
    Camera camera;
    // Rows of the column-major matrix: row r is (m[r], m[4 + r], m[8 + r], m[12 + r]).
    auto row = [&](int r, float out[4]) {
        for (int c = 0; c < 4; ++c)
            out[c] = m[4 * c + r];
    };
    float r0[4], r1[4], r2[4], r3[4];
    row(0, r0);
    row(1, r1);
    row(2, r2);
    row(3, r3);
    // Left, right, bottom, top, near, far: w + x, w - x, w + y, w - y, w + z, w - z.
    const float* rows[3] = { r0, r1, r2 };
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = 0; sign < 2; ++sign)
        {
            float* plane = camera.planes[camera.planeCount++];
            for (int c = 0; c < 4; ++c)
                plane[c] = sign == 0 ? r3[c] + rows[axis][c] : r3[c] - rows[axis][c];
            NormalizePlane(plane);
        }
    for (int i = 0; i < extraPlaneCount && camera.planeCount < int(kMaxPlanes); ++i)
        memcpy(camera.planes[camera.planeCount++], extraPlanes[i], sizeof(float) * 4);
    memcpy(camera.position, position, sizeof(camera.position));
    return camera;
}

// Rejects a box only when it lies wholly behind a single plane, so straddling boxes pass, as can
// some just outside a corner of the volume. For plane (1, 0, 0, 1) and a box with x from -3 to -2,
// the farthest corner gives -2 + 1 = -1, a rejection.
bool BoxInsidePlanes(const Camera& camera, const float min[3], const float max[3])
{
    for (int i = 0; i < camera.planeCount; ++i)
    {
        const float* plane = camera.planes[i];
        // The box corner farthest along the plane's normal.
        float distance = plane[3];
        for (int a = 0; a < 3; ++a)
            distance += plane[a] * (plane[a] >= 0.0f ? max[a] : min[a]);
        if (distance < 0.0f)
            return false;
    }
    return true;
}

Query::Query(const VisibilityData& data) : m_Data(data)
{
}

// A null or short buffer also unbinds the previous one, and then no gate blocks. The bits are
// taken as the caller left them.
void Query::SetGateBuffer(uint32_t* words, uint32_t wordCount)
{
    const bool fits = words != nullptr && wordCount >= GetGateBufferWordCount(m_Data.GetGateCount());
    m_GateWords = fits ? words : nullptr;
    m_GateWordCount = fits ? wordCount : 0;
}

void Query::SetGateOpen(uint32_t gate, bool open)
{
    if (m_GateWords != nullptr && gate < m_Data.GetGateCount())
        SetGateBit(m_GateWords, gate, open);
}

bool Query::SetWorkMemory(void* memory, size_t size)
{
    if (memory == nullptr || size < kQueryWorkMemorySize)
        return false;
    m_WorkMemory = static_cast<uint8_t*>(memory);
    return true;
}

void Query::ReleaseWorkMemory()
{
    m_WorkMemory = nullptr;
}

// A closed gate (bit 0) blocks only while the viewer stands inside its view box.
bool Query::IsGateBlocking(uint32_t gate, const float position[3]) const
{
    if (m_GateWords == nullptr || GetGateBit(m_GateWords, gate))
        return false;
    return PointInsideBox(m_Data.GetGate(gate).viewBox, position);
}

// Returns the number of indices written, or -1 without work memory. Indices are positions in the
// data, not user indices.
int Query::QueryVisibility(uint32_t mode, uint32_t* indices, uint32_t capacity, const Camera& camera, bool* resultFlag)
{
    if (m_WorkMemory == nullptr)
        return -1;
    m_Camera = camera;
    m_HasCamera = true;
    const uint32_t objectCount = m_Data.GetObjectCount();
    uint8_t* hidden = m_WorkMemory;
    // One bit per object, cleared for each query because the bits of the last one are still there.
    memset(hidden, 0, (objectCount + 7) / 8);
    for (uint32_t g = 0; g < m_Data.GetGateCount(); ++g)
        if (IsGateBlocking(g, camera.position))
            for (uint32_t object : m_Data.GetGateHiddenObjects(g))
                hidden[object >> 3] |= uint8_t(1u << (object & 7));

    const bool frustum = (mode & kQueryModeFrustum) != 0;
    uint32_t count = 0;
    // Stops quietly once the output is full, so a result equal to capacity may be incomplete.
    for (uint32_t i = 0; i < objectCount && count < capacity; ++i)
    {
        if ((hidden[i >> 3] & (1u << (i & 7))) != 0)
            continue;
        const Box& box = m_Data.GetObjectBox(i);
        if (frustum && !BoxInsidePlanes(camera, box.min, box.max))
            continue;
        indices[count++] = i;
    }
    if (resultFlag != nullptr)
        *resultFlag = frustum;
    return int(count);
}

// Answers true when in doubt: before the first query, and for gates once the work memory is
// released. A box must fit entirely in a blocking gate's hidden box to be hidden by it.
bool Query::TestBox(const float min[3], const float max[3]) const
{
    if (!m_HasCamera)
        return true;
    if (!BoxInsidePlanes(m_Camera, min, max))
        return false;
    if (m_WorkMemory == nullptr)
        return true;
    for (uint32_t g = 0; g < m_Data.GetGateCount(); ++g)
        if (IsGateBlocking(g, m_Camera.position) && BoxInsideBox(m_Data.GetGate(g).hiddenBox, min, max))
            return false;
    return true;
}

Query* CreateQuery(void* storage, size_t storageSize, const VisibilityData& data)
{
    if (storage == nullptr || storageSize < kQueryObjectSize)
        return nullptr;
    return new (storage) Query(data);
}

// Runs the destructor only; the storage stays with the caller.
void DestroyQuery(Query* query)
{
    if (query != nullptr)
        query->~Query();
}
}
