// Unpacks an LZMA web bundle of 32 MiB content through KestoWebStream::AppendData (64 KiB pieces,
// the decoding thread, 100 KB memory blocks) and compares that with decoding the same LZMA data
// directly with liblzma into one buffer. Prints the ratio (stream time / direct time).
// Usage: bench_WebStreamDecode [content MiB] (default 32).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <lzma.h>
#include <vector>
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebBundleTestSupport.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "bench/BenchSmoke.h"

namespace
{
double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Content that compresses like game data: runs, repeats and some noise.
Bytes GameLikeBytes(size_t size, uint32_t seed)
{
    Bytes bytes(size);
    // Unsigned arithmetic wraps, so any seed is valid; the added 7 gives seed 0 a nonzero start.
    uint32_t x = seed * 2654435761u + 7;
    for (size_t i = 0; i < size; ++i)
    {
        x = x * 1664525u + 1013904223u;
        // The first 256 bytes of every 4096 are noise from the generator's top byte. The rest hold
        // one value for 64 bytes at a time, plus a random 0 or 1: at i = 6400 the block number is
        // 100, 100 % 97 is 3, so the byte is 3 or 4.
        bytes[i] = (i % 4096) < 256 ? uint8_t(x >> 24) : uint8_t((i / 64) % 97 + (x >> 31));
    }
    return bytes;
}

// Returns the seconds taken, or -1 on failure. The data must begin with the 13-byte LZMA header: 5
// property bytes, then an 8-byte size, which is skipped because the caller passes the content
// size.
double DirectDecode(const Bytes& lzmaData, size_t contentSize, Bytes& out)
{
    auto start = std::chrono::steady_clock::now();
    // The second entry only marks the end of the filter chain, which liblzma requires.
    lzma_filter filters[2] = { { LZMA_FILTER_LZMA1, nullptr }, { LZMA_VLI_UNKNOWN, nullptr } };
    if (lzma_properties_decode(&filters[0], nullptr, lzmaData.data(), 5) != LZMA_OK)
        return -1;
    lzma_stream strm = LZMA_STREAM_INIT;
    if (lzma_raw_decoder(&strm, filters) != LZMA_OK)
        return -1;
    // The properties call allocated these options; the decoder no longer needs them once it is
    // initialised.
    free(filters[0].options);
    // The caller passes the same buffer for both runs, so only the first one pays here for
    // allocating and zeroing it.
    out.resize(contentSize);
    strm.next_in = lzmaData.data() + 13;
    strm.avail_in = lzmaData.size() - 13;
    strm.next_out = out.data();
    strm.avail_out = out.size();
    // Ends when the output is full or the decoder reports the end. Input that runs out early
    // cannot loop forever, since liblzma then returns LZMA_BUF_ERROR.
    while (strm.avail_out > 0)
    {
        lzma_ret r = lzma_code(&strm, LZMA_RUN);
        if (r != LZMA_OK && r != LZMA_STREAM_END)
            return -1;
        if (r == LZMA_STREAM_END)
            break;
    }
    lzma_end(&strm);
    return Seconds(start);
}

// Times everything from creating the stream to the end of decoding; the result checks and the
// release come after the clock is read. Returns -1 on failure.
double StreamDecode(const Bytes& bundle, size_t contentSize)
{
    auto start = std::chrono::steady_clock::now();
    KestoWebStream* stream = KESTO_NEW(KestoWebStream, kMemFile)(nullptr, 0, 0);
    stream->Retain();
    const size_t piece = 65536;
    for (size_t pos = 0; pos < bundle.size(); pos += piece)
    {
        size_t n = std::min(piece, bundle.size() - pos);
        // The last argument is true just for the final piece: 150000 bytes go in as 65536, 65536
        // and 18928, and only the third ends at the bundle's size.
        stream->AppendData(bundle.data() + pos, n, pos + n == bundle.size());
    }
    // Decoding runs on another thread, so the time is valid only after this wait.
    stream->WaitAndUpdate();
    double seconds = Seconds(start);
    // Must be read before Release gives up the reference. A stream without errors that processed
    // too few bytes still counts as failed.
    bool ok = !stream->HasError() && stream->GetFileStream() != nullptr && stream->GetFileStream()->GetProcessedBytes() == contentSize;
    stream->Release();
    return ok ? seconds : -1;
}
} // namespace

int main(int argc, char** argv)
{
    const size_t mib = argc > 1 ? size_t(std::max(1, atoi(argv[1]))) : size_t(BenchCount(32, 1));
    std::vector<WebBundleFile> files;
    // Eight equal files, each 64 bytes short of an eighth of the content: 4194240 bytes at 32 MiB.
    // The index as seed gives each file different noise.
    for (int i = 0; i < 8; ++i)
        files.push_back({ "CAB-part" + std::to_string(i), GameLikeBytes(mib * 1024 * 1024 / 8 - 64, uint32_t(i)) });
    WebBundleOptions options;
    options.compressed = true;
    options.lzmaPreset = 0;
    Bytes bundle = BuildWebBundle(files, options);
    // Taken from the built content and not from mib, because both decoders need the exact byte
    // count.
    const size_t contentSize = BuildWebBundleContent(files).size();
    // Drops the bundle header, so that the direct decoder starts at the LZMA properties.
    const Bytes lzmaData(bundle.begin() + WebBundleHeaderSize(bundle), bundle.end());
    printf("content %.1f MiB, LZMA data %.1f MiB\n", contentSize / 1048576.0, lzmaData.size() / 1048576.0);

    double bestDirect = 1e9, bestStream = 1e9;
    Bytes out;
    for (int run = 0; run < 2; ++run)
    {
        double direct = DirectDecode(lzmaData, contentSize, out);
        double streamed = StreamDecode(bundle, contentSize);
        if (direct < 0 || streamed < 0)
        {
            fprintf(stderr, "decoding failed\n");
            return 1;
        }
        bestDirect = std::min(bestDirect, direct);
        bestStream = std::min(bestStream, streamed);
    }
    printf("liblzma directly: %.3f s, KestoWebStream::AppendData: %.3f s\n", bestDirect, bestStream);
    printf("ratio (stream / direct): %.2f\n", bestStream / bestDirect);
    CleanupWebStreams();
    return 0;
}
