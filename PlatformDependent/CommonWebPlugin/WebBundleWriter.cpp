#include "PlatformDependent/CommonWebPlugin/WebBundleWriter.h"

#include <lzma.h>
#include <utility>

namespace
{
    void PutBE(std::vector<uint8_t>& out, uint32_t v)
    {
        out.push_back(uint8_t(v >> 24));
        out.push_back(uint8_t(v >> 16));
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    }

    void PutText(std::vector<uint8_t>& out, const std::string& s)
    {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
}

std::vector<uint8_t> BuildWebBundleContent(const std::vector<WebBundleFile>& files, std::vector<size_t>* fileEnds)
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
    std::vector<uint8_t> content;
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

bool LzmaCompressWebBundleContent(const std::vector<uint8_t>& content, bool unknownSize, uint32_t preset, std::vector<uint8_t>& out)
{
    lzma_options_lzma options;
    if (lzma_lzma_preset(&options, preset))
        return false;
    options.dict_size = 0x800000;
    lzma_filter filters[2] = { { LZMA_FILTER_LZMA1, &options }, { LZMA_VLI_UNKNOWN, nullptr } };
    uint8_t props[5];
    if (lzma_properties_encode(&filters[0], props) != LZMA_OK)
        return false;
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&strm, filters) != LZMA_OK)
        return false;
    out.assign(props, props + 5);
    uint64_t size = unknownSize ? ~uint64_t(0) : content.size();
    for (int i = 0; i < 8; ++i)
        out.push_back(uint8_t(size >> (8 * i)));
    size_t start = out.size();
    out.resize(start + content.size() + content.size() / 2 + 65536);
    strm.next_in = content.data();
    strm.avail_in = content.size();
    strm.next_out = out.data() + start;
    strm.avail_out = out.size() - start;
    const lzma_ret result = lzma_code(&strm, LZMA_FINISH);
    out.resize(out.size() - strm.avail_out);
    lzma_end(&strm);
    return result == LZMA_STREAM_END;
}

bool BuildWebBundleBytes(const std::vector<WebBundleFile>& files, const WebBundleOptions& options, std::vector<uint8_t>& out)
{
    std::vector<size_t> fileEnds;
    std::vector<uint8_t> content = BuildWebBundleContent(files, &fileEnds);
    std::vector<uint8_t> compressed;
    if (options.compressed && !LzmaCompressWebBundleContent(content, options.unknownLzmaSize, options.lzmaPreset, compressed))
        return false;
    const std::vector<uint8_t>& data = options.compressed ? compressed : content;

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

    std::vector<uint8_t>& header = out;
    header.clear();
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
    return true;
}
