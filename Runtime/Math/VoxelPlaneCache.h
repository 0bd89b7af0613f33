#pragma once

#include <cstddef>
#include <cstdint>
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Vector3.h"

// Remembers, per voxel of space and per dominant direction of travel, a plane and two values
// of the caller's. Voxels are s wide and deep and 4 s tall.
class VoxelPlaneCache
{
public:
    struct Voxel
    {
        int32_t x, y, z;
    };

    VoxelPlaneCache();
    ~VoxelPlaneCache();
    VoxelPlaneCache(const VoxelPlaneCache&) = delete;
    VoxelPlaneCache& operator=(const VoxelPlaneCache&) = delete;

    // Stores or replaces the entry of the position's voxel and the direction's index. False,
    // and nothing stored, for a position that is not finite or whose voxel coordinates do
    // not fit an int.
    bool Insert(const Vector3f& position, const Vector3f& direction, const Plane& plane, int firstValue, int secondValue, float voxelSize);
    bool Find(const Vector3f& position, const Vector3f& direction, Plane& plane, int& firstValue, int& secondValue, float voxelSize) const;

    size_t size() const;
    size_t bucket_count() const;
    void clear();

    // floor(p / (s, 4 s, s)) per axis, saturated to the int range; false when an axis
    // saturated or was not a number.
    static bool CalculateVoxel(const Vector3f& position, float voxelSize, Voxel& voxel);
    static int CalculateDirectionIndex(const Vector3f& direction);
    static uint64_t CalculateKey(const Voxel& voxel, int directionIndex);

private:
    struct Entry;
    struct Table;
    bool CalculateKey(const Vector3f& position, const Vector3f& direction, float voxelSize, uint64_t& key) const;

    Table* m_Table;
    uint64_t m_EmptyKey;
};
