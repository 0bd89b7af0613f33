/*
 * Merges equal positions in place with a chained hash table and redirects the indices through a
 * remap array. All input checks come before the first write, so a refused call changes nothing.
 * One pass over the vertices compacts the survivors to the front in first-seen order, and a second
 * pass rewrites the indices.
 */
#include "Runtime/Math/WeldVertices.h"

#include <cstring>
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
const size_t kMaxWeldVertices = 65536;

inline uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof(u));
    return u;
}

// Hashes the bit patterns. Sign bits only reach bit 31, which is cleared, so 0.0 and -0.0
// share a bucket.
inline uint32_t HashPosition(const Vector3f& p)
{
    uint32_t h = FloatBits(p.x) + 11u * FloatBits(p.y) - 17u * FloatBits(p.z);
    h &= 0x7FFFFFFFu;
    return h ^ (h >> 22) ^ (h >> 12);
}
}

bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices)
{
    const size_t n = positions.size();
    if (n == 0)
        return false;
    if (n > kMaxWeldVertices)
    {
        ErrorString("WeldVertices: more than 65536 vertices cannot be addressed by 16-bit indices");
        return false;
    }
    for (size_t i = 0; i < indices.size(); ++i)
    {
        if (indices[i] >= n)
        {
            ErrorString("WeldVertices: triangle index out of range of the vertex list");
            return false;
        }
    }

    // A power of two at least as large as n, so the bucket can be taken with a mask: 24 vertices
    // give 32 buckets.
    size_t tableSize = 1;
    while (tableSize < n)
        tableSize <<= 1;
    // One block holds both arrays: the chain heads, then one next link per vertex.
    int* table = static_cast<int*>(KESTO_MALLOC(kMemTempAlloc, (tableSize + n) * sizeof(int)));
    if (table == nullptr)
        return false;
    int* heads = table;
    int* next = table + tableSize;
    for (size_t i = 0; i < tableSize; ++i)
        heads[i] = -1;

    dynamic_array<uint16_t> remap(kMemTempAlloc);
    remap.resize_uninitialized(n);

    size_t kept = 0;
    for (size_t j = 0; j < n; ++j)
    {
        // Taken by value because the slot may be rewritten below. Since kept never exceeds j,
        // compaction does not overwrite a vertex still to be read.
        const Vector3f p = positions[j];
        uint32_t bucket = HashPosition(p) & uint32_t(tableSize - 1);
        int found = -1;
        for (int k = heads[bucket]; k != -1; k = next[k])
        {
            const Vector3f& q = positions[k];
            // A NaN coordinate equals nothing, so such a vertex is always kept.
            if (q.x == p.x && q.y == p.y && q.z == p.z)
            {
                found = k;
                break;
            }
        }
        if (found != -1)
        {
            remap[j] = uint16_t(found);
            continue;
        }
        // For positions A, B, A, C the remap becomes 0, 1, 0, 2, and C moves into slot 2. The cast
        // cannot lose bits, as kept is at most 65535 here.
        remap[j] = uint16_t(kept);
        positions[kept] = p;
        next[kept] = heads[bucket];
        heads[bucket] = int(kept);
        ++kept;
    }
    KESTO_FREE(kMemTempAlloc, table);

    // Without a merge each vertex was written back to its own slot, so the indices are still
    // right.
    if (kept == n)
        return false;
    positions.resize_uninitialized(kept);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = remap[indices[i]];
    return true;
}
