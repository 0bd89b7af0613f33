#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include <lzma.h>
#include <stdexcept>

// Builds web bundle files for tests (header only, shared by the test executables): a directory followed by the contained files, stored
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
    uint32_t lzmaPreset = 6; // 0 compresses fastest
};

Bytes BuildWebBundleContent(const std::vector<WebBundleFile>& files, std::vector<size_t>* fileEnds = nullptr);
Bytes BuildWebBundle(const std::vector<WebBundleFile>& files, const WebBundleOptions& options);
inline Bytes BuildWebBundle(const std::vector<WebBundleFile>& files) { return BuildWebBundle(files, WebBundleOptions()); }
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

inline Bytes BuildWebBundleContent(const std::vector<WebBundleFile>& files, std::vector<size_t>* fileEnds)
{
    // Files start 16-byte aligned: serialized files are read with aligned fields.
    size_t directory = 4;
    for (const WebBundleFile& f : files)
        directory += f.name.size() + 1 + 8;
    std::vector<size_t> offsets;
    size_t offset = (directory + 15) & ~size_t(15);
    for (const WebBundleFile& f : files)
    {
        offsets.push_back(offset);
        offset = (offset + f.data.size() + 15) & ~size_t(15);
    }
    Bytes content;
    PutBE(content, uint32_t(files.size()));
    for (size_t i = 0; i < files.size(); ++i)
    {
        PutText(content, files[i].name);
        PutBE(content, uint32_t(offsets[i]));
        PutBE(content, uint32_t(files[i].data.size()));
    }
    for (size_t i = 0; i < files.size(); ++i)
    {
        content.resize(offsets[i], 0);
        content.insert(content.end(), files[i].data.begin(), files[i].data.end());
        if (fileEnds != nullptr)
            fileEnds->push_back(content.size());
    }
    return content;
}

inline Bytes LzmaCompressForWebBundle(const Bytes& content, bool unknownSize, uint32_t preset)
{
    lzma_options_lzma options;
    lzma_lzma_preset(&options, preset);
    options.dict_size = 0x800000;
    lzma_filter filters[2] = { { LZMA_FILTER_LZMA1, &options }, { LZMA_VLI_UNKNOWN, nullptr } };
    uint8_t props[5];
    if (lzma_properties_encode(&filters[0], props) != LZMA_OK)
        throw std::runtime_error("lzma properties");
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&strm, filters) != LZMA_OK)
        throw std::runtime_error("lzma encoder");
    Bytes out(props, props + 5);
    uint64_t size = unknownSize ? ~uint64_t(0) : content.size();
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(size >> (8 * i)));
    size_t start = out.size();
    out.resize(start + content.size() + content.size() / 2 + 65536);
    strm.next_in = content.data();
    strm.avail_in = content.size();
    strm.next_out = out.data() + start;
    strm.avail_out = out.size() - start;
    lzma_ret r = lzma_code(&strm, LZMA_FINISH);
    if (r != LZMA_STREAM_END)
        throw std::runtime_error("lzma encode");
    out.resize(out.size() - strm.avail_out);
    lzma_end(&strm);
    return out;
}

inline Bytes BuildWebBundle(const std::vector<WebBundleFile>& files, const WebBundleOptions& options)
{
    std::vector<size_t> fileEnds;
    Bytes content = BuildWebBundleContent(files, &fileEnds);
    Bytes data = options.compressed ? LzmaCompressForWebBundle(content, options.unknownLzmaSize, options.lzmaPreset) : content;

    // Level ends: after the directory plus the given number of files.
    std::vector<std::pair<uint32_t, uint32_t> > levels;
    std::vector<size_t> counts = options.levelFileCounts;
    if (counts.empty())
        counts.push_back(files.size());
    for (size_t count : counts)
    {
        size_t end = content.size();
        if (count < files.size())
            end = count == 0 ? 4 : fileEnds[count - 1];
        // Compressed ends are approximate for LZMA data: proportional to the content.
        uint32_t compressedEnd = uint32_t(content.empty() ? data.size() : uint64_t(data.size()) * end / content.size());
        levels.push_back({ compressedEnd, uint32_t(end) });
    }

    Bytes header;
    PutText(header, options.compressed ? "KestoWeb" : "KestoRaw");
    PutBE(header, options.formatVersion);
    PutText(header, options.firstVersion);
    PutText(header, options.secondVersion);
    PutBE(header, 0); // reserved
    size_t headerSizePos = header.size();
    PutBE(header, 0);
    PutBE(header, uint32_t(options.streamableLevels < 0 ? levels.size() : size_t(options.streamableLevels)));
    PutBE(header, uint32_t(levels.size()));
    for (auto& l : levels)
    {
        PutBE(header, l.first);
        PutBE(header, l.second);
    }
    size_t completePos = header.size();
    if (options.formatVersion >= 2)
        PutBE(header, 0);
    if (options.formatVersion >= 3)
    {
        size_t directory = 4;
        for (const WebBundleFile& f : files)
            directory += f.name.size() + 1 + 8;
        PutBE(header, uint32_t(directory));
    }
    // The data area starts 16-byte aligned too (uncompressed files are read in place).
    header.resize((header.size() + 15) & ~size_t(15), 0);
    uint32_t headerSize = uint32_t(header.size());
    for (int i = 0; i < 4; ++i)
        header[headerSizePos + i] = uint8_t(headerSize >> (24 - 8 * i));
    if (options.formatVersion >= 2)
    {
        uint32_t complete = uint32_t(headerSize + data.size());
        for (int i = 0; i < 4; ++i)
            header[completePos + i] = uint8_t(complete >> (24 - 8 * i));
    }
    header.insert(header.end(), data.begin(), data.end());
    return header;
}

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
