#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <lzma.h>
#include <stdexcept>
#include "PlatformDependent/CommonWebPlugin/WebBundleWriter.h"

// Web bundle files for tests (header only, shared by the test executables), through the
// engine's writer (WebBundleWriter.h), with helpers to look into built bundles.
typedef std::vector<uint8_t> Bytes;

// Raw LZMA1 data behind the 5 property bytes and the 8-byte little-endian size.
Bytes LzmaCompressForWebBundle(const Bytes& content, bool unknownSize, uint32_t preset = 6);
// The header size field of a built bundle.
uint32_t WebBundleHeaderSize(const Bytes& bundle);
// Where the complete-size word of a built bundle lies (the directory-size word follows it).
size_t WebBundleCompleteSizeOffset(const Bytes& bundle);
Bytes PatternBytes(size_t size, uint32_t seed);



namespace WebBundleTestDetail
{
inline void PutBE(Bytes& out, uint32_t v)
{
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
inline void PutText(Bytes& out, const std::string& s)
{
    out.insert(out.end(), s.begin(), s.end());
    out.push_back(0);
}
} // namespace WebBundleTestDetail
using namespace WebBundleTestDetail;

inline Bytes PatternBytes(size_t size, uint32_t seed)
{
    Bytes bytes(size);
    uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i)
    {
        x = x * 1103515245u + 12345u;
        // Compressible: runs of a few values.
        bytes[i] = uint8_t((x >> 16) % 7 + (i / 64) % 5);
    }
    return bytes;
}

inline Bytes LzmaCompressForWebBundle(const Bytes& content, bool unknownSize, uint32_t preset)
{
    Bytes out;
    if (!LzmaCompressWebBundleContent(content, unknownSize, preset, out))
        throw std::runtime_error("lzma encode");
    return out;
}

inline Bytes BuildWebBundle(const std::vector<WebBundleFile>& files, const WebBundleOptions& options)
{
    Bytes out;
    if (!BuildWebBundleBytes(files, options, out))
        throw std::runtime_error("lzma encode");
    return out;
}

inline Bytes BuildWebBundle(const std::vector<WebBundleFile>& files) { return BuildWebBundle(files, WebBundleOptions()); }

inline uint32_t WebBundleHeaderSize(const Bytes& bundle)
{
    size_t p = 0;
    for (int text = 0; text < 1; ++text)
        while (bundle[p++] != 0) {}
    p += 4;
    while (bundle[p++] != 0) {}
    while (bundle[p++] != 0) {}
    p += 4;
    return (uint32_t(bundle[p]) << 24) | (uint32_t(bundle[p + 1]) << 16) | (uint32_t(bundle[p + 2]) << 8) | bundle[p + 3];
}

inline size_t WebBundleCompleteSizeOffset(const Bytes& bundle)
{
    size_t p = 0;
    while (bundle[p++] != 0) {}
    p += 4;
    while (bundle[p++] != 0) {}
    while (bundle[p++] != 0) {}
    p += 12;
    uint32_t levels = (uint32_t(bundle[p]) << 24) | (uint32_t(bundle[p + 1]) << 16) | (uint32_t(bundle[p + 2]) << 8) | bundle[p + 3];
    return p + 4 + 8 * size_t(levels);
}
