#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace PlatformShell
{
    // MD5 digest of a byte range.
    void ComputeMD5(const void* bytes, size_t length, uint8_t digest[16]);
    // The digest as 32 lower-case hex characters, high nibble first.
    std::string MD5Hex(const void* bytes, size_t length);
    inline std::string MD5Hex(const std::string& text) { return MD5Hex(text.data(), text.size()); }
}
