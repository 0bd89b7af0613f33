#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Builds web bundle files for tests: a directory followed by the contained files, stored
// plainly ("KestoRaw") or LZMA-compressed ("KestoWeb").
typedef std::vector<uint8_t> Bytes;

struct WebBundleFile
{
    std::string name;
    Bytes data;
};

struct WebBundleOptions
{
    bool compressed = false;
    uint32_t formatVersion = 3;
    std::string firstVersion = "3.x.x";
    std::string secondVersion = "4.5.5f1";
    // Per level: the share of the contained files (by count) that completes it; empty: one level.
    std::vector<size_t> levelFileCounts;
    int streamableLevels = -1; // -1: every level
    bool unknownLzmaSize = false;
};

Bytes BuildWebBundleContent(const std::vector<WebBundleFile>& files);
Bytes BuildWebBundle(const std::vector<WebBundleFile>& files, const WebBundleOptions& options = WebBundleOptions());
// Raw LZMA1 data behind the 5 property bytes and the 8-byte little-endian size.
Bytes LzmaCompressForWebBundle(const Bytes& content, bool unknownSize = false);
// The header size field of a built bundle.
uint32_t WebBundleHeaderSize(const Bytes& bundle);
Bytes PatternBytes(size_t size, uint32_t seed);
