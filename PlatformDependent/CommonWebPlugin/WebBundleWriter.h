#pragma once

// The writer of web bundle files: a header, then a directory followed by the contained files,
// stored plainly ("KestoRaw") or LZMA-compressed ("KestoWeb"), as the web streams read them. The
// data tool writes the content's asset bundles with it; the tests lay out their bundles with it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct WebBundleFile
{
    std::string name;
    std::vector<uint8_t> data;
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
    uint32_t lzmaPreset = 6; // 0 compresses fastest
};

// The directory and the files, each file 16-byte aligned; fileEnds (when given) gets where each
// file's data ends.
std::vector<uint8_t> BuildWebBundleContent(const std::vector<WebBundleFile>& files, std::vector<size_t>* fileEnds = nullptr);
// Raw LZMA1 data behind the 5 property bytes and the 8-byte little-endian size; false when the
// encoder fails.
bool LzmaCompressWebBundleContent(const std::vector<uint8_t>& content, bool unknownSize, uint32_t preset, std::vector<uint8_t>& out);
// The whole bundle; false when it cannot be compressed.
bool BuildWebBundleBytes(const std::vector<WebBundleFile>& files, const WebBundleOptions& options, std::vector<uint8_t>& out);
