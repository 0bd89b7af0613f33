#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// The block format of the header-carrying allocators. For a request (size, alignment) the
// allocator obtains GetRequiredSize bytes at B and lays them out as
//   P bytes of padding (0xAA, the last 4 bytes holding P), P = (-(B + 8)) mod alignment
//   8 bytes of header: (size << 1) | padded, 16-bit allocator id, 0xDFA0 | log2(alignment)
//   size bytes of user data (the pointer handed out)
//   a 4-byte guard 0xFDFDFDFD
struct AllocationHeader
{
    enum : uint32_t
    {
        kHeaderSize = 8,
        kGuardSize = 4,
        kGuard = 0xFDFDFDFDu,
        kMagic = 0xDFA0u,
        kPaddingFill = 0xAA,
    };
    // The header keeps size << 1 in 32 bits.
    static const size_t kMaxSize = 0x7FFFFFFFu;
    static const size_t kMaxAlignment = 1u << 15;

    // Alignment as the allocators use it: a power of two, at least 16. 0 when unusable.
    static size_t NormalizeAlignment(size_t alignment)
    {
        size_t a = 16;
        while (a < alignment && a < kMaxAlignment)
            a <<= 1;
        return a >= alignment ? a : 0;
    }
    // Bytes needed for a request; 0 when the header cannot describe it.
    static size_t GetRequiredSize(size_t size, size_t alignment)
    {
        if (size > kMaxSize || alignment == 0)
            return 0;
        return size + GetOverhead(alignment);
    }
    static size_t GetOverhead(size_t alignment) { return alignment + 11; }
    static size_t GetPadding(const void* base, size_t alignment)
    {
        return (0 - (reinterpret_cast<uintptr_t>(base) + kHeaderSize)) & (alignment - 1);
    }

    static void* Set(void* base, size_t size, size_t alignment, int allocatorIdentifier)
    {
        unsigned char* b = static_cast<unsigned char*>(base);
        size_t padding = GetPadding(base, alignment);
        if (padding == 8)
        {
            // The usual case (16-byte alignment over a 16-byte aligned base): one word of fill.
            Store32(b, 0xAAAAAAAAu);
            Store32(b + 4, 8u);
        }
        else if (padding > 0)
            FillPadding(b, padding);
        unsigned char* user = b + padding + kHeaderSize;
        WriteHeader(user, size, padding > 0, alignment, allocatorIdentifier);
        return user;
    }

    __attribute__((noinline)) static void FillPadding(unsigned char* base, size_t padding)
    {
        memset(base, kPaddingFill, padding - 4);
        Store32(base + padding - 4, uint32_t(padding));
    }

    static void WriteHeader(unsigned char* user, size_t size, bool padded, size_t alignment, int allocatorIdentifier)
    {
        // Alignments are powers of two.
        int exponent = __builtin_ctzll((unsigned long long)alignment);
        uint32_t word = (uint32_t(size) << 1) | (padded ? 1u : 0u);
        uint16_t id = uint16_t(allocatorIdentifier);
        uint16_t tag = uint16_t(kMagic | unsigned(exponent));
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        // The three fields in one store.
        uint64_t header = uint64_t(word) | (uint64_t(id) << 32) | (uint64_t(tag) << 48);
        memcpy(user - 8, &header, 8);
#else
        Store32(user - 8, word);
        memcpy(user - 4, &id, 2);
        memcpy(user - 2, &tag, 2);
#endif
        Store32(user + size, kGuard);
    }

    static uint32_t HeaderWord(const void* user) { return Load32(static_cast<const unsigned char*>(user) - 8); }
    static size_t GetSize(const void* user) { return HeaderWord(user) >> 1; }
    static size_t GetPaddingOf(const void* user)
    {
        return (HeaderWord(user) & 1) ? Load32(static_cast<const unsigned char*>(user) - 12) : 0;
    }
    static void* GetBlockStart(const void* user)
    {
        return const_cast<unsigned char*>(static_cast<const unsigned char*>(user)) - kHeaderSize - GetPaddingOf(user);
    }
    static uint16_t GetTag(const void* user)
    {
        uint16_t tag;
        memcpy(&tag, static_cast<const unsigned char*>(user) - 2, 2);
        return tag;
    }
    static size_t GetAlignment(const void* user) { return size_t(1) << (GetTag(user) & 15); }
    static bool HasValidMagic(const void* user) { return (GetTag(user) & 0xFFF0u) == kMagic; }
    static bool HasValidGuard(const void* user)
    {
        return Load32(static_cast<const unsigned char*>(user) + GetSize(user)) == kGuard;
    }

    static void Store32(unsigned char* at, uint32_t value) { memcpy(at, &value, 4); }
    static uint32_t Load32(const unsigned char* at)
    {
        uint32_t value;
        memcpy(&value, at, 4);
        return value;
    }
};
