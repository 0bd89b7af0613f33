#pragma once

// Name ids: the CRC-32 (reflected, polynomial 0x04C11DB7, as zlib's) of a name's bytes, and the
// table of the runtime's built-in names.
#include <cstddef>
#include <cstdint>

namespace tarvel
{
    enum { kNameIdTableSize = 102 };

    struct NameIdPair
    {
        uint32_t id;
        const char* name;
    };

    // Fills the process-wide CRC lookup table; safe to call from any thread, any number of times.
    void BuildNameHashTable();
    uint32_t ComputeCRC32(const void* bytes, size_t length, uint32_t crc = 0);
    uint32_t ComputeNameId(const char* name);

    // The 102 built-in names with their ids, built on first use under the same guard.
    const NameIdPair* GetNameIdTable();
    uint32_t GetNameId(int index);
    const char* GetNameIdName(int index);
}
