#pragma once

#include <cstdint>

// Whether blobs built for a target platform code carry 8-byte offset pointers (codes 19, 22, 24
// and 25); every other code, the unset code -2 included, means 4-byte pointers.
bool TargetPlatformUses8BytePointers(int32_t targetPlatform);
