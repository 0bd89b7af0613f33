#pragma once

#include <cstdint>
#include <limits>
#include <sparsehash/dense_hash_map>
#include <sparsehash/dense_hash_set>
#include "Runtime/BaseClasses/InstanceIDToObjectMap.h"

// Open-addressed tables keyed by a 32-bit ID (instance ID or local ID in a file): no allocation
// per entry; the bucket array is labelled serialization memory. Keys are widened to 64 bits so
// that the two reserved keys lie outside every 32-bit value and any ID, even one read from a
// damaged file, can be stored.
//
// IDs come in runs (a file's local IDs count up by 1, instance IDs by 2), and a load walks them in
// order, so the hash keeps neighbours in neighbouring buckets: the step is divided out and the
// high bits are folded into the low ones the table indexes by.
template<int StepShift>
struct FlatIDHash
{
    size_t operator()(int64_t key) const
    {
        uint64_t x = uint64_t(key) >> StepShift;
        return size_t(x ^ (x >> 16) ^ (x >> 32));
    }
};

enum
{
    kLocalIDStepShift = 0,    // local IDs in a file: 1, 2, 3 ...
    kInstanceIDStepShift = 1, // instance IDs: even, 2 apart
};

enum : int64_t
{
    kFlatIDEmptyKey = std::numeric_limits<int64_t>::min(),
    kFlatIDDeletedKey = std::numeric_limits<int64_t>::min() + 1,
};

template<class Value, int StepShift>
class FlatIDMap : public google::dense_hash_map<int64_t, Value, FlatIDHash<StepShift>, std::equal_to<int64_t>,
                      InstanceIDMapAllocator<std::pair<const int64_t, Value> > >
{
public:
    typedef google::dense_hash_map<int64_t, Value, FlatIDHash<StepShift>, std::equal_to<int64_t>,
        InstanceIDMapAllocator<std::pair<const int64_t, Value> > > Base;
    FlatIDMap()
        : Base(0, FlatIDHash<StepShift>(), std::equal_to<int64_t>(), InstanceIDMapAllocator<std::pair<const int64_t, Value> >(kMemSerialization))
    {
        this->set_empty_key(kFlatIDEmptyKey);
        this->set_deleted_key(kFlatIDDeletedKey);
    }
};

template<int StepShift>
class FlatIDSet : public google::dense_hash_set<int64_t, FlatIDHash<StepShift>, std::equal_to<int64_t>, InstanceIDMapAllocator<int64_t> >
{
public:
    typedef google::dense_hash_set<int64_t, FlatIDHash<StepShift>, std::equal_to<int64_t>, InstanceIDMapAllocator<int64_t> > Base;
    FlatIDSet()
        : Base(0, FlatIDHash<StepShift>(), std::equal_to<int64_t>(), InstanceIDMapAllocator<int64_t>(kMemSerialization))
    {
        this->set_empty_key(kFlatIDEmptyKey);
        this->set_deleted_key(kFlatIDDeletedKey);
    }
};
