#pragma once

#include <cstddef>

// Makes room in the instance-id map for count more objects, so a batch about to be registered
// grows the map once instead of step by step. The map's hash, probing and thresholds stay the
// library's.
void ReserveObjectTableRoom(size_t count);
