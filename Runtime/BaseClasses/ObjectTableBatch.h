#pragma once

#include <cstddef>
#include <cstdint>

class Object;

// Help for registering many loaded objects in the instance-id map one after another. The map's
// hash, probing and thresholds stay the library's.

// Makes room for count more objects, so a batch about to be registered grows the map once
// instead of step by step.
void ReserveObjectTableRoom(size_t count);

// Object::RegisterInstanceID, then a prefetch of the bucket where the map's search for
// upcomingInstanceID starts (0: none), so that its registration does not wait for the memory.
void RegisterInstanceIDPrefetching(Object* object, int32_t upcomingInstanceID);
