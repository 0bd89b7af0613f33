#include <gtest/gtest.h>
#include <cstdlib>
#include <cstring>
#include <string>
#include <zlib.h>
#include "PlatformDependent/CommonWebPlugin/FileStream.h"
#include "PlatformDependent/CommonWebPlugin/KestoWebStream.h"
#include "PlatformDependent/CommonWebPlugin/WebBundleTestSupport.h"
#include "PlatformDependent/CommonWebPlugin/WebURL.h"
#include "Runtime/BaseClasses/LogCaptureTestSupport.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Testing/TestTimeScale.h"

namespace
{
std::vector<WebBundleFile> SampleFiles()
{
    return { { "CAB-first", PatternBytes(150000, 1) }, { "CAB-second", PatternBytes(70000, 2) }, { "empty", {} },
        { "CAB-third", PatternBytes(5000, 3) } };
}

// Owns one reference to a new memory stream.
struct StreamHandle
{
    explicit StreamHandle(uint32_t crc = 0, const char* cacheURL = nullptr)
    {
        stream = KESTO_NEW(KestoWebStream, kMemFile)(cacheURL, 0, crc);
        stream->Retain();
    }
    ~StreamHandle() { stream->Release(); }
    KestoWebStream* operator->() { return stream; }
    KestoWebStream* stream;
};

void AppendInPieces(KestoWebStream& stream, const Bytes& bytes, size_t piece)
{
    for (size_t pos = 0; pos < bytes.size(); pos += piece)
    {
        size_t n = std::min(piece, bytes.size() - pos);
        stream.AppendData(bytes.data() + pos, n, pos + n == bytes.size());
    }
    if (bytes.empty())
        stream.AppendData(nullptr, 0, true);
}

Bytes EntryBytes(const FileStreamEntry& entry)
{
    Bytes out;
    for (uint32_t p = entry.start; p < entry.end; ++p)
        out.push_back(entry.blocks[p / kWebStreamBlockSize][p % kWebStreamBlockSize]);
    return out;
}

uint32_t FilesCRC(const std::vector<WebBundleFile>& files)
{
    uLong crc = crc32(0, nullptr, 0);
    for (const WebBundleFile& f : files)
        if (!f.data.empty())
            crc = crc32(crc, f.data.data(), uInt(f.data.size()));
    return uint32_t(crc);
}

void ExpectUnpacked(KestoWebStream& stream, const std::vector<WebBundleFile>& files)
{
    ASSERT_TRUE(stream.IsDone()) << stream.GetError();
    ASSERT_FALSE(stream.HasError()) << stream.GetError();
    ASSERT_NE(stream.GetFileStream(), nullptr);
    std::vector<FileStreamEntry> entries = stream.GetFileStream()->GetEntries();
    ASSERT_EQ(entries.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i)
    {
        EXPECT_EQ(entries[i].name, files[i].name.c_str());
        EXPECT_TRUE(EntryBytes(entries[i]) == files[i].data) << files[i].name;
    }
}

Bytes Cut(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + std::min(n, b.size())); }
} // namespace

TEST(KestoWebStreamHeader, BytesThatCannotBeginASignatureAreInvalidAtOnce)
{
    // Plain downloads are fed to the parser chunk after chunk: without a terminator in sight they
    // must not read as a header that needs more bytes.
    const struct { std::string bytes; int result; } cases[] = {
        { "k", 2 },
        { std::string(1 << 20, 'k'), 2 },
        { "KestoWebX", 2 },
        { "KestoWeb", 1 },
        { "Kes", 1 },
        { "KestoR", 1 },
        { "KestoRa!", 2 },
        { std::string("Kesto\0", 6), 2 },
    };
    for (const auto& c : cases)
    {
        KestoWebHeader header;
        const uint8_t* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(c.result, KestoWebStream::ParseHeader(header, data, data + c.bytes.size())) << c.bytes.substr(0, 12);
    }
}

TEST(KestoWebStreamHeader, CutsWrongSignaturesAndLevelCounts)
{
    Bytes bundle = BuildWebBundle(SampleFiles());
    const uint32_t headerSize = WebBundleHeaderSize(bundle);
    KestoWebHeader header;
    // A header cut anywhere needs more bytes; the whole header is complete.
    for (size_t n = 0; n < headerSize; ++n)
        EXPECT_EQ(KestoWebStream::ParseHeader(header, bundle.data(), bundle.data() + n), 1) << n;
    ASSERT_EQ(KestoWebStream::ParseHeader(header, bundle.data(), bundle.data() + headerSize), 0);
    EXPECT_TRUE(header.headerComplete);
    EXPECT_FALSE(header.compressed);
    EXPECT_EQ(header.formatVersion, 3u);
    EXPECT_EQ(header.firstVersion, "3.x.x");
    EXPECT_EQ(header.secondVersion, "4.5.5f1");
    EXPECT_EQ(header.completeFileSize, int64_t(bundle.size()));
    ASSERT_EQ(header.levels.size(), 1u);

    Bytes wrong = bundle;
    wrong[5] = 'X';
    EXPECT_EQ(KestoWebStream::ParseHeader(header, wrong.data(), wrong.data() + wrong.size()), 2);

    // Fewer levels than streamable levels.
    WebBundleOptions options;
    options.streamableLevels = 2;
    Bytes invalid = BuildWebBundle(SampleFiles(), options);
    EXPECT_EQ(KestoWebStream::ParseHeader(header, invalid.data(), invalid.data() + invalid.size()), 2);

    // Version 1 has no complete size; version 3 needs its directory-size word.
    options = WebBundleOptions();
    options.formatVersion = 1;
    Bytes v1 = BuildWebBundle(SampleFiles(), options);
    ASSERT_EQ(KestoWebStream::ParseHeader(header, v1.data(), v1.data() + v1.size()), 0);
    EXPECT_EQ(header.completeFileSize, 0);
    options.formatVersion = 2;
    Bytes v2 = BuildWebBundle(SampleFiles(), options);
    size_t v2Header = WebBundleCompleteSizeOffset(v2) + 4;
    // Claim version 3 on a version 2 header whose size ends after the complete-size word.
    v2[12] = 3;
    for (int i = 0; i < 4; ++i)
        v2[31 + i] = uint8_t(uint32_t(v2Header) >> (24 - 8 * i));
    EXPECT_EQ(KestoWebStream::ParseHeader(header, v2.data(), v2.data() + v2Header), 1);
}

TEST(KestoWebStream, UnpacksPlainAndLzmaBundlesInAnyPieces)
{
    const std::vector<WebBundleFile> files = SampleFiles();
    for (bool compressed : { false, true })
        for (size_t piece : { size_t(1) << 30, size_t(131072), size_t(7777), size_t(300000) })
        {
            SCOPED_TRACE(testing::Message() << "compressed " << compressed << " piece " << piece);
            WebBundleOptions options;
            options.compressed = compressed;
            Bytes bundle = BuildWebBundle(files, options);
            StreamHandle stream;
            AppendInPieces(*stream.stream, bundle, piece);
            stream->WaitAndUpdate();
            ExpectUnpacked(*stream.stream, files);
            EXPECT_EQ(stream->GetProgress(), 1.0f);
            EXPECT_EQ(stream->GetBytesReceived(), int32_t(bundle.size() - WebBundleHeaderSize(bundle)));
            EXPECT_EQ(stream->GetFileStream()->GetKind(), compressed ? FileStream::kCompressedMemory : FileStream::kUncompressedMemory);
        }
    // LZMA data that declares its size unknown ends at its end marker.
    WebBundleOptions options;
    options.compressed = true;
    options.unknownLzmaSize = true;
    StreamHandle stream;
    AppendInPieces(*stream.stream, BuildWebBundle(files, options), 50000);
    stream->WaitAndUpdate();
    ExpectUnpacked(*stream.stream, files);
    // Chunks went back to the pool, which keeps at most four.
    EXPECT_LE(GetSpareWebStreamChunkCount(), int(kWebStreamMaxSpareChunks));
}

TEST(KestoWebStream, LevelProgressAndRangeErrors)
{
    // Two levels: the first holds the first file only.
    std::vector<WebBundleFile> files = { { "CAB-a", PatternBytes(300000, 5) }, { "CAB-b", PatternBytes(300000, 6) } };
    WebBundleOptions options;
    options.levelFileCounts = { 1, 2 };
    options.streamableLevels = 1;
    Bytes bundle = BuildWebBundle(files, options);
    StreamHandle stream;
    EXPECT_EQ(stream->GetProgress(), 0.0f);
    // Deliver up to a little past level 0 only (full chunks are processed while data arrives).
    size_t firstLevel = WebBundleHeaderSize(bundle) + 4 + 2 * (6 + 8) + 300000;
    size_t deliver = ((firstLevel + kWebStreamChunkSize) / kWebStreamChunkSize + 1) * kWebStreamChunkSize;
    stream->AppendData(bundle.data(), deliver, false);
    for (int i = 0; i < 400 * Testing::TimeScale() && stream->GetLevelsComplete() < 1; ++i)
    {
        stream->UpdateProgress();
        Thread::Sleep(0.005);
    }
    EXPECT_EQ(stream->GetLevelsComplete(), 1);
    EXPECT_TRUE(stream->IsReady());
    EXPECT_TRUE(stream->IsDone()); // no CRC: done once the streamable level is there
    EXPECT_EQ(stream->GetProgressForLevel(0), 1.0f);
    float second = stream->GetProgressForLevel(1);
    EXPECT_GT(second, 0.0f);
    EXPECT_LT(second, 1.0f);
    // Only the first file is exposed so far.
    EXPECT_EQ(stream->GetFileStream()->GetEntryCount(), 1u);
    {
        LogCapture log;
        EXPECT_EQ(stream->GetProgressForLevel(2), 0.0f);
        EXPECT_EQ(stream->GetProgressForLevel(-1), 0.0f);
        EXPECT_EQ(log.Count("GetProgressForLevel level index is out of range"), 2);
    }
    stream->AppendData(bundle.data() + deliver, bundle.size() - deliver, true);
    stream->WaitAndUpdate();
    ExpectUnpacked(*stream.stream, files);
    EXPECT_EQ(GetWebStreamListSize(), 0u);

    // Streamable level count 0: the progress asks for level -1.
    options.streamableLevels = 0;
    StreamHandle none;
    AppendInPieces(*none.stream, BuildWebBundle(files, options), 1 << 30);
    none->WaitAndUpdate();
    LogCapture log;
    EXPECT_EQ(none->GetProgress(), 0.0f);
    EXPECT_TRUE(log.Contains("GetProgressForLevel level index is out of range"));
}

TEST(KestoWebStream, CrcIsCheckedOverAllEntries)
{
    const std::vector<WebBundleFile> files = SampleFiles();
    const uint32_t crc = FilesCRC(files);
    for (bool compressed : { false, true })
    {
        WebBundleOptions options;
        options.compressed = compressed;
        Bytes bundle = BuildWebBundle(files, options);
        StreamHandle good(crc);
        AppendInPieces(*good.stream, bundle, 1 << 30);
        good->WaitAndUpdate();
        EXPECT_TRUE(good->IsFinished());
        ExpectUnpacked(*good.stream, files);

        StreamHandle bad(crc ^ 1);
        AppendInPieces(*bad.stream, bundle, 1 << 30);
        bad->WaitAndUpdate();
        EXPECT_TRUE(bad->IsDone());
        char expected[128];
        snprintf(expected, sizeof expected, "CRC Mismatch. Expected %lx, got %lx. Will not load AssetBundle",
            (unsigned long)(crc ^ 1), (unsigned long)crc);
        EXPECT_EQ(bad->GetError(), expected);
    }
}

TEST(KestoWebStream, WithCrcDoneOnlyWhenFinished)
{
    const std::vector<WebBundleFile> files = SampleFiles();
    Bytes bundle = BuildWebBundle(files);
    StreamHandle stream(FilesCRC(files));
    // Everything but the last partial piece: levels complete, yet not verified.
    size_t held = bundle.size() - 10;
    stream->AppendData(bundle.data(), held, false);
    for (int i = 0; i < 100; ++i)
    {
        stream->UpdateProgress();
        Thread::Sleep(0.002);
    }
    EXPECT_FALSE(stream->IsDone());
    stream->AppendData(bundle.data() + held, 10, true);
    stream->WaitAndUpdate();
    EXPECT_TRUE(stream->IsDone());
    EXPECT_FALSE(stream->HasError());
}

TEST(KestoWebStream, CorruptStreamsFailWithTheirMessages)
{
    const std::vector<WebBundleFile> files = SampleFiles();
    WebBundleOptions lzma;
    lzma.compressed = true;
    const Bytes plain = BuildWebBundle(files);
    const Bytes packed = BuildWebBundle(files, lzma);
    const uint32_t plainHeader = WebBundleHeaderSize(plain);
    const uint32_t packedHeader = WebBundleHeaderSize(packed);

    auto withWord = [](Bytes b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (24 - 8 * i));
        return b;
    };
    // Plain content: the directory starts right after the header.
    const size_t firstOffset = plainHeader + 4 + 10;
    Bytes lzmaBadProps = packed;
    lzmaBadProps[packedHeader] = 0xFF;
    Bytes lzmaFlipped = packed;
    for (size_t i = packedHeader + 20; i < lzmaFlipped.size(); i += 97)
        lzmaFlipped[i] ^= 0x5A;
    Bytes bigHeader = withWord(plain, 9 + 4 + 6 + 8 + 4, 200000);
    // A complete size smaller than the header: the plain total would be negative.
    Bytes negativeTotal = withWord(plain, WebBundleCompleteSizeOffset(plain), 10);

    struct Case { const char* name; Bytes bytes; const char* error; };
    const Case cases[] = {
        { "ends inside the header", Cut(plain, plainHeader - 3), "Invalid Kesto Web File (Can't parse header)." },
        { "not a web bundle", Bytes(200, 'x'), "Invalid Kesto Web File (Can't parse header)." },
        { "header larger than a chunk", bigHeader, "Invalid Kesto Web File (Can't parse header)." },
        { "plain file cut short", Cut(plain, plain.size() - 100), "Bad file length." },
        { "plain file too long", [&] { Bytes b = plain; b.resize(b.size() + 50, 1); return b; }(), "Bad file length." },
        { "negative plain total", negativeTotal, "Bad file length." },
        { "entry beyond the content", withWord(plain, firstOffset, 0xFFFFFF00), "Invalid Kesto Web File (Can't read Directory)." },
        { "entry size wraps", withWord(plain, firstOffset + 4, 0xFFFFFFFF), "Invalid Kesto Web File (Can't read Directory)." },
        { "directory count too big", withWord(plain, plainHeader, 100000), "Invalid Kesto Web File (Can't read Directory)." },
        { "lzma header too short", Cut(packed, packedHeader + 5), "Invalid Kesto Web File (LZMA header to short, got 5, needed 13)." },
        { "lzma properties", lzmaBadProps, "Invalid Kesto Web File (Couldn't Decode LZMA Header, Error" },
        { "lzma data cut short", Cut(packed, packed.size() - 200), "" },
        { "lzma bits flipped", lzmaFlipped, "" },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (size_t piece : { size_t(1) << 30, size_t(4096) })
        {
            StreamHandle stream;
            AppendInPieces(*stream.stream, c.bytes, piece);
            stream->WaitAndUpdate();
            EXPECT_TRUE(stream->IsDone());
            ASSERT_TRUE(stream->HasError());
            EXPECT_EQ(stream->GetError().find(c.error), 0u) << stream->GetError();
        }
    }

    // Every cut of a small LZMA bundle and scattered single bit flips: failures, never crashes.
    const std::vector<WebBundleFile> small = { { "CAB-s", PatternBytes(3000, 9) } };
    const Bytes smallPacked = BuildWebBundle(small, lzma);
    // (The last bytes of the LZMA data are its end marker, after all content.)
    for (size_t n = 0; n + 16 < smallPacked.size(); n += 7)
    {
        StreamHandle stream;
        AppendInPieces(*stream.stream, Cut(smallPacked, n), 1 << 30);
        stream->WaitAndUpdate();
        EXPECT_TRUE(stream->HasError()) << n;
    }
    for (size_t bit = 0; bit < smallPacked.size() * 8; bit += 37)
    {
        Bytes flipped = smallPacked;
        flipped[bit / 8] ^= uint8_t(1u << (bit % 8));
        StreamHandle stream(FilesCRC(small));
        AppendInPieces(*stream.stream, flipped, 1 << 30);
        stream->WaitAndUpdate();
        EXPECT_TRUE(stream->IsDone()) << bit;
    }
}

// The LZMA properties name the dictionary the decoder allocates: a claim beyond the unpacked
// size is cut to it (the stream still unpacks), one beyond any writer's is refused.
TEST(KestoWebStream, LzmaDictionaryClaimsAreBounded)
{
    const std::vector<WebBundleFile> files = { { "CAB-d", PatternBytes(3000, 4) } };
    WebBundleOptions known;
    known.compressed = true;
    WebBundleOptions unknown = known;
    unknown.unknownLzmaSize = true;
    auto withDictionary = [](Bytes b, uint32_t size) {
        const size_t at = WebBundleHeaderSize(b) + 1; // little-endian, after the property byte
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(size >> (8 * i));
        return b;
    };
    {
        StreamHandle stream;
        AppendInPieces(*stream.stream, withDictionary(BuildWebBundle(files, known), 0xF0000000u), 1 << 30);
        stream->WaitAndUpdate();
        EXPECT_FALSE(stream->HasError()) << stream->GetError();
        ExpectUnpacked(*stream.stream, files);
    }
    {
        StreamHandle stream;
        AppendInPieces(*stream.stream, withDictionary(BuildWebBundle(files, unknown), 0xF0000000u), 1 << 30);
        stream->WaitAndUpdate();
        ASSERT_TRUE(stream->HasError());
        EXPECT_EQ(stream->GetError().find("Invalid Kesto Web File (Couldn't Decode LZMA Header, Error"), 0u) << stream->GetError();
    }
}

TEST(KestoWebStream, FailedStreamStopsTakingChunks)
{
    // A producer with far more than nine chunks is not held up once the stream failed.
    Bytes junk(40 * kWebStreamChunkSize, 'j');
    StreamHandle stream;
    stream->AppendData(junk.data(), junk.size(), true);
    stream->WaitAndUpdate();
    EXPECT_TRUE(stream->HasError());
    EXPECT_LE(stream->GetChunksInFlight(), int(kWebStreamMaxChunksInFlight));
}

TEST(KestoWebStream, CleanupJoinsTheThreadOfAStreamStillReferenced)
{
    // A script's download the collector never finalised still holds its stream at engine
    // cleanup: its decoding thread is stopped and joined then, and the stream keeps its files.
    const std::vector<WebBundleFile> files = SampleFiles();
    StreamHandle stream;
    AppendInPieces(*stream.stream, BuildWebBundle(files, WebBundleOptions()), 7777);
    stream->WaitAndUpdate();
    // Done, so no longer among the streams that update their progress.
    ASSERT_TRUE(stream->IsDone());
    EXPECT_EQ(GetWebStreamListSize(), 0u);
    CleanupWebStreams();
    EXPECT_FALSE(stream->GetThread().IsRunning());
    ExpectUnpacked(*stream.stream, files);
}

TEST(KestoWebStream, SpareChunksAreStillOwnedAtExit)
{
    // The pool keeps chunks until engine cleanup; a process that ends without it (this one, a
    // tool) must still own them after static destruction, when the leak checker looks. The child
    // is a fresh process with leak checking on where the build has it.
    const char* previous = getenv("ASAN_OPTIONS");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("ASAN_OPTIONS", (saved + ":detect_leaks=1").c_str(), 1);
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::vector<WebBundleFile> files = SampleFiles();
            {
                StreamHandle stream;
                AppendInPieces(*stream.stream, BuildWebBundle(files, WebBundleOptions()), 7777);
                stream->WaitAndUpdate();
                if (stream->HasError() || GetSpareWebStreamChunkCount() == 0)
                    exit(2);
            }
            exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
    if (previous != nullptr)
        setenv("ASAN_OPTIONS", saved.c_str(), 1);
    else
        unsetenv("ASAN_OPTIONS");
}

TEST(WebURL, CredentialsAreStrippedForMessages)
{
    const std::pair<const char*, const char*> cases[] = {
        { "http://user:secret@example.com/a/b.kesto3d?x=@y", "http://example.com/a/b.kesto3d?x=@y" },
        { "https://user@host:8080/f", "https://host:8080/f" },
        { "http://host/path@v2/f", "http://host/path@v2/f" },
        { "file:///tmp/a.kesto3d", "file:///tmp/a.kesto3d" },
        { "http://user:p@ss@host/f", "http://host/f" },
        { "", "" },
    };
    for (auto& c : cases)
        EXPECT_EQ(StripURLCredentials(c.first), c.second);
}

TEST(WebStreamNames, OnlyPlainComponentsNameCacheFiles)
{
    for (const char* good : { "CAB-1", "a.b", "..x", "x.." })
        EXPECT_TRUE(IsPlainFileName(good)) << good;
    for (const char* bad : { "", ".", "..", "../x", "/x", "a/b", "a\\b" })
        EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}
