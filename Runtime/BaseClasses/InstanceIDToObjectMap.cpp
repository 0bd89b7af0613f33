#include "Runtime/BaseClasses/InstanceIDToObjectMap.h"

// Sized so that 131,072 buckets hold the expected objects below the half-full growth threshold.
InstanceIDToObjectMap::InstanceIDToObjectMap()
    : Base(kInstanceIDMapInitialBuckets / 2 - 1, InstanceIDHash(), std::equal_to<int32_t>(),
          InstanceIDMapAllocator<std::pair<const int32_t, Object*> >(kMemSTL))
{
    set_empty_key(kInstanceIDMapEmptyKey);
    set_deleted_key(kInstanceIDMapDeletedKey);
}
