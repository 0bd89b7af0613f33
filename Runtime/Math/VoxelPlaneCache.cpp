/*
 * Caches a plane and two integers under a 64-bit key made from a voxel and a dominant direction.
 * Insert and Find both go through the private CalculateKey, which floors the position to a voxel,
 * hashes its coordinates and mixes in the direction index, so they agree on what counts as the
 * same place. Positions that cannot be mapped to a voxel are turned away before the table is
 * touched. The constructor has to register the empty key before the dense hash map is used.
 */
#include "Runtime/Math/VoxelPlaneCache.h"

#include <climits>
#include <cmath>
#include <sparsehash/dense_hash_map>
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/MurmurHash.h"

namespace
{
const uint64_t kKeySeed = (uint64_t(0xdeadbeefu) << 32) | uint64_t(0x186726feu);

struct HighWordHash
{
    // The key is already a hash, so its upper half is enough. The direction index alters only the
    // low bits, hence the six directions of one voxel hash alike and are told apart by comparing
    // keys.
    size_t operator()(uint64_t key) const { return size_t(key >> 32); }
};

// floor(v), false when it does not fit an int (the stored value then saturates).
inline bool FloorToInt(float v, int32_t& out)
{
    float f = std::floor(v);
    // Fails only for NaN, which would otherwise slip past both range tests into an undefined
    // conversion.
    if (!(f == f))
    {
        out = 0;
        return false;
    }
    // This is 2^31, the first float too large. The largest float below it is 2147483520, so an
    // accepted coordinate is never INT_MAX. The lower bound -2^31 is exact and fits, hence the
    // strict comparison there.
    if (f >= 2147483648.0f)
    {
        out = INT_MAX;
        return false;
    }
    if (f < -2147483648.0f)
    {
        out = INT_MIN;
        return false;
    }
    out = int32_t(f);
    return true;
}
}

struct VoxelPlaneCache::Entry
{
    uint64_t key;
    Plane plane;
    int firstValue;
    int secondValue;
};

struct VoxelPlaneCache::Table
{
    google::dense_hash_map<uint64_t, Entry, HighWordHash> map;
};

VoxelPlaneCache::VoxelPlaneCache()
{
    // No accepted position yields this voxel, since INT_MAX arises only from saturation.
    Voxel empty = { INT_MAX, INT_MAX, INT_MAX };
    m_EmptyKey = CalculateKey(empty, 0);
    m_Table = KESTO_NEW(Table, kMemParticles);
    // No deleted key is set: nothing is ever erased, and every key is a real voxel's.
    m_Table->map.set_empty_key(m_EmptyKey);
    m_Table->map.resize(32);
}

VoxelPlaneCache::~VoxelPlaneCache()
{
    KESTO_DELETE(m_Table, kMemParticles);
}

bool VoxelPlaneCache::CalculateVoxel(const Vector3f& p, float s, Voxel& voxel)
{
    // All three axes are evaluated before the results are combined, so voxel is fully written even
    // when one fails.
    bool okX = FloorToInt(p.x / s, voxel.x);
    bool okY = FloorToInt(p.y / (4.0f * s), voxel.y);
    bool okZ = FloorToInt(p.z / s, voxel.z);
    return okX && okY && okZ;
}

int VoxelPlaneCache::CalculateDirectionIndex(const Vector3f& d)
{
    float ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    // Ties go to x first, then y. A zero vector lands on x and, not being positive, returns 1.
    if (ax >= ay && ax >= az)
        return d.x > 0.0f ? 0 : 1;
    if (ay >= az)
        return d.y > 0.0f ? 2 : 3;
    return d.z > 0.0f ? 4 : 5;
}

uint64_t VoxelPlaneCache::CalculateKey(const Voxel& voxel, int directionIndex)
{
    int32_t words[3] = { voxel.x, voxel.y, voxel.z };
    return MurmurHash64A(words, sizeof(words), kKeySeed) ^ uint64_t(uint32_t(directionIndex));
}

bool VoxelPlaneCache::CalculateKey(const Vector3f& position, const Vector3f& direction, float voxelSize, uint64_t& key) const
{
    // The voxel size is not part of the key, so a lookup must use the size given at insertion.
    Voxel voxel;
    if (!CalculateVoxel(position, voxelSize, voxel))
        return false;
    key = CalculateKey(voxel, CalculateDirectionIndex(direction));
    // A hash that happens to equal the empty key cannot be stored.
    return key != m_EmptyKey;
}

bool VoxelPlaneCache::Insert(const Vector3f& position, const Vector3f& direction, const Plane& plane, int firstValue, int secondValue, float voxelSize)
{
    uint64_t key;
    if (!CalculateKey(position, direction, voxelSize, key))
        return false;
    Entry& e = m_Table->map[key];
    e.key = key;
    e.plane = plane;
    e.firstValue = firstValue;
    e.secondValue = secondValue;
    return true;
}

bool VoxelPlaneCache::Find(const Vector3f& position, const Vector3f& direction, Plane& plane, int& firstValue, int& secondValue, float voxelSize) const
{
    uint64_t key;
    if (!CalculateKey(position, direction, voxelSize, key))
        return false;
    // find, unlike operator[], adds nothing on a miss, and the caller's outputs then stay as they
    // were.
    auto it = m_Table->map.find(key);
    if (it == m_Table->map.end())
        return false;
    plane = it->second.plane;
    firstValue = it->second.firstValue;
    secondValue = it->second.secondValue;
    return true;
}

size_t VoxelPlaneCache::size() const
{
    return m_Table->map.size();
}

size_t VoxelPlaneCache::bucket_count() const
{
    return m_Table->map.bucket_count();
}

void VoxelPlaneCache::clear()
{
    m_Table->map.clear();
}
