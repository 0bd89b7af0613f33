/*
 * Turns the bytes of a web bundle, compressed or stored, into unpacked content held in fixed-size
 * blocks, and reads the directory that says which range belongs to which contained file. Feed
 * takes bytes in arrival order, stores them and then publishes the new count with release order;
 * the directory parse loads that count with acquire order before it touches the blocks.
 * ParseDirectory rebuilds the entry list under the entry mutex, so it can run again as content
 * arrives. Finish does the last parse, which records its errors, and then the CRC check. A
 * recorded error stops further feeding.
 */
#include "PlatformDependent/CommonWebPlugin/FileStream.h"

#include <algorithm>

#include <cstring>
#include <lzma.h>
#include <zlib.h>
#include "Runtime/Utilities/FormatString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"

namespace
{
const char* const kCantReadDirectory = "Invalid Kesto Web File (Can't read Directory).";

// The directory stores its numbers high byte first, unlike the size in the LZMA header: 00 00 01
// 02 reads as 258 here.
uint32_t ReadBigEndian32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The decoders' dictionaries: one process-wide block of the common 8 MB size is reused.
enum { kSharedDictionarySize = 0x800000, kSharedDictionarySlack = 4096 };
// The largest dictionary of the LZMA presets.
const uint32_t kMaxLzmaDictionarySize = 64u << 20;
Mutex s_SharedDictionaryMutex;
void* s_SharedDictionary = nullptr;
bool s_SharedDictionaryInUse = false;

// A request of 8388608 to 8392704 bytes gets the shared block if no other decoder holds it. Other
// sizes, and a second decoder running at the same time, fall through to the heap.
void* LzmaAlloc(void*, size_t count, size_t size)
{
    // The product must not wrap, or a small block would be returned for a huge request.
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    size_t bytes = count * size;
    if (bytes >= kSharedDictionarySize && bytes <= kSharedDictionarySize + kSharedDictionarySlack)
    {
        Mutex::AutoLock lock(s_SharedDictionaryMutex);
        if (!s_SharedDictionaryInUse)
        {
            if (s_SharedDictionary == nullptr)
                s_SharedDictionary = KESTO_MALLOC_ALIGNED(kMemFile, kSharedDictionarySize + kSharedDictionarySlack, 16);
            if (s_SharedDictionary != nullptr)
            {
                s_SharedDictionaryInUse = true;
                return s_SharedDictionary;
            }
        }
    }
    return KESTO_MALLOC_ALIGNED(kMemFile, bytes ? bytes : 1, 16);
}

// The shared block is told apart by its address and only marked as free, so the next decoder
// reuses it without a new allocation.
void LzmaFree(void*, void* pointer)
{
    if (pointer == nullptr)
        return;
    {
        Mutex::AutoLock lock(s_SharedDictionaryMutex);
        if (pointer == s_SharedDictionary)
        {
            s_SharedDictionaryInUse = false;
            return;
        }
    }
    KESTO_FREE(kMemFile, pointer);
}

// The stream keeps a pointer to this table until lzma_end, so it has to have static lifetime.
const lzma_allocator kLzmaAllocator = { &LzmaAlloc, &LzmaFree, nullptr };
} // namespace

struct LzmaDecoderState
{
    lzma_stream stream = LZMA_STREAM_INIT;
};

// Does nothing while a decoder holds the block, so decoders must be finished before the memory can
// go.
void FreeSharedLzmaDictionary()
{
    Mutex::AutoLock lock(s_SharedDictionaryMutex);
    if (s_SharedDictionary != nullptr && !s_SharedDictionaryInUse)
    {
        KESTO_FREE(kMemFile, s_SharedDictionary);
        s_SharedDictionary = nullptr;
    }
}

uint32_t WebStreamCRC32(uint32_t crc, const uint8_t* data, size_t length)
{
    while (length > 0)
    {
        // zlib takes a 32-bit length, so longer data goes in pieces of 1 GiB, each continuing the
        // last result: 2.5 GiB takes three calls.
        uInt piece = length > 0x40000000 ? 0x40000000 : uInt(length);
        crc = uint32_t(crc32(crc, data, piece));
        data += piece;
        length -= piece;
    }
    return crc;
}

bool IsPlainFileName(const char* name)
{
    if (name == nullptr || name[0] == '\0' || strcmp(name, ".") == 0 || strcmp(name, "..") == 0)
        return false;
    return strchr(name, '/') == nullptr && strchr(name, '\\') == nullptr;
}

// FileStream

FileStream::FileStream() : m_ExpectedCRC(0) {}

FileStream::~FileStream() = default;

void FileStream::SetError(const EngineString& error)
{
    // The first error wins, so a follow-up failure cannot hide the cause. An empty string means no
    // error.
    if (m_Error.empty())
        m_Error = error;
}

std::vector<FileStreamEntry> FileStream::GetEntries()
{
    Mutex::AutoLock lock(m_EntryMutex);
    return m_Entries;
}

size_t FileStream::GetEntryCount()
{
    Mutex::AutoLock lock(m_EntryMutex);
    return m_Entries.size();
}

// The layout is a count, then for each file a NUL-terminated name, an offset and a size. With
// count 1, name "a", offset 100 and size 50, pos goes from 4 to 6 to 14 and AddFile gets 100 and
// 150. AddFile runs with the entry mutex held and appends to m_Entries directly.
bool FileStream::ParseDirectory(const uint8_t* data, size_t length, bool discardErrors)
{
    Mutex::AutoLock lock(m_EntryMutex);
    // Starting from an empty list lets a repeated parse replace the entries instead of doubling
    // them.
    m_Entries.clear();
    const uint64_t total = GetTotalSize();
    bool ok = data != nullptr && length >= 4;
    size_t pos = 4;
    uint32_t count = ok ? ReadBigEndian32(data) : 0;
    for (uint32_t i = 0; ok && i < count; ++i)
    {
        const void* nul = memchr(data + pos, 0, length - pos);
        if (nul == nullptr)
        {
            ok = false;
            break;
        }
        const char* name = reinterpret_cast<const char*>(data + pos);
        pos = size_t(static_cast<const uint8_t*>(nul) - data) + 1;
        if (length - pos < 8)
        {
            ok = false;
            break;
        }
        // Widened to 64 bits so that the range check cannot wrap: offset 0xFFFFFFFF plus size 2
        // would be 1 in 32 bits.
        uint64_t offset = ReadBigEndian32(data + pos);
        uint64_t size = ReadBigEndian32(data + pos + 4);
        pos += 8;
        // The contained file must lie inside the unpacked content.
        if (offset + size > total)
        {
            ok = false;
            break;
        }
        AddFile(name, uint32_t(offset), uint32_t(offset + size));
    }
    if (!ok)
    {
        m_Entries.clear();
        // While data still arrives a failed parse is tried again later and records nothing.
        if (!discardErrors)
            SetError(kCantReadDirectory);
    }
    // AddFile can record an error without ending the loop, so a strict parse also looks at the
    // error state.
    return ok && (discardErrors || !HasError());
}

// WebStreamBlocks

bool WebStreamBlocks::Reserve(uint32_t totalSize)
{
    Free();
    // The extra slot covers the partial last block and keeps the count above zero: 250000 bytes
    // give 2 + 1 = 3 slots. Zeroed slots mark blocks that have not been allocated yet.
    size_t count = size_t(totalSize) / kWebStreamBlockSize + 1;
    m_Blocks = static_cast<uint8_t**>(KESTO_CALLOC(kMemFile, count, sizeof(uint8_t*)));
    if (m_Blocks == nullptr)
    {
        PrintConsole("Could not allocate decompress buffer blocks array (size %d)\n", int(totalSize));
        return false;
    }
    m_Count = count;
    return true;
}

// Splits the data at block borders. 1000 bytes at position 102000 put 400 at the end of block 0
// and 600 at the start of block 1.
bool WebStreamBlocks::Write(uint64_t position, const uint8_t* data, size_t length)
{
    while (length > 0)
    {
        uint64_t index = position / kWebStreamBlockSize;
        size_t inBlock = size_t(position % kWebStreamBlockSize);
        if (index >= m_Count)
            return false;
        if (m_Blocks[index] == nullptr)
        {
            m_Blocks[index] = static_cast<uint8_t*>(KESTO_MALLOC(kMemFile, kWebStreamBlockSize));
            if (m_Blocks[index] == nullptr)
            {
                PrintConsole("Could not allocate small decompress buffer block (size %d)\n", int(kWebStreamBlockSize));
                return false;
            }
        }
        size_t piece = kWebStreamBlockSize - inBlock;
        if (piece > length)
            piece = length;
        memcpy(m_Blocks[index] + inBlock, data, piece);
        data += piece;
        length -= piece;
        position += piece;
    }
    return true;
}

void WebStreamBlocks::Free()
{
    if (m_Blocks == nullptr)
        return;
    for (size_t i = 0; i < m_Count; ++i)
        KESTO_FREE(kMemFile, m_Blocks[i]);
    KESTO_FREE(kMemFile, m_Blocks);
    m_Blocks = nullptr;
    m_Count = 0;
}

// Walks the range block by block, since the content is contiguous only inside a block.
uint32_t WebStreamBlocks::CRC(uint32_t crc, uint32_t start, uint32_t end) const
{
    uint64_t position = start;
    while (position < end)
    {
        size_t index = size_t(position / kWebStreamBlockSize);
        size_t inBlock = size_t(position % kWebStreamBlockSize);
        size_t piece = kWebStreamBlockSize - inBlock;
        if (piece > end - position)
            piece = size_t(end - position);
        if (index >= m_Count || m_Blocks[index] == nullptr)
            return ~crc; // missing bytes can never match
        crc = WebStreamCRC32(crc, m_Blocks[index] + inBlock, piece);
        position += piece;
    }
    return crc;
}

bool CheckMemoryStreamCRC(FileStream& stream, const WebStreamBlocks& blocks)
{
    const uint32_t expected = stream.GetExpectedCRC();
    // Zero stands for "no CRC given" and skips the check.
    if (expected == 0)
        return true;
    uint32_t crc = 0;
    // One CRC runs on through the files in directory order, so reordering the entries changes the
    // result even when the bytes are the same.
    for (const FileStreamEntry& entry : stream.GetEntries())
        crc = blocks.CRC(crc, entry.start, entry.end);
    if (crc == expected)
        return true;
    stream.SetError(FormatString("CRC Mismatch. Expected %lx, got %lx. Will not load AssetBundle", (unsigned long)expected, (unsigned long)crc));
    return false;
}

// CompressedFileStream

CompressedFileStream::CompressedFileStream()
    : m_Decoder(nullptr), m_DecoderStarted(false), m_TotalSize(0), m_SizeKnown(true), m_Unpacked(0), m_Output(nullptr)
{
}

CompressedFileStream::~CompressedFileStream()
{
    FreeDecoder();
}

void CompressedFileStream::FreeDecoder()
{
    if (m_Decoder != nullptr)
    {
        // lzma_end has to come before the state is deleted: it gives the decoder's memory, the
        // shared dictionary included, back through LzmaFree.
        lzma_end(&m_Decoder->stream);
        KESTO_DELETE(m_Decoder, kMemFile);
    }
    KESTO_FREE(kMemFile, m_Output);
    m_Output = nullptr;
}

// The first call must bring the whole 13-byte header, because a shorter start is an error and is
// not buffered. Later calls may split the data anywhere, since the decoder keeps its state between
// them.
void CompressedFileStream::Feed(const uint8_t* data, size_t length)
{
    if (HasError())
        return;
    if (!m_DecoderStarted)
    {
        if (length <= 12)
        {
            SetError(FormatString("Invalid Kesto Web File (LZMA header to short, got %d, needed %d).", int(length), 13));
            return;
        }
        m_Decoder = KESTO_NEW(LzmaDecoderState, kMemFile)();
        m_Decoder->stream.allocator = &kLzmaAllocator;
        lzma_filter filters[2];
        filters[0].id = LZMA_FILTER_LZMA1;
        filters[0].options = nullptr;
        filters[1].id = LZMA_VLI_UNKNOWN;
        filters[1].options = nullptr;
        lzma_ret result = lzma_properties_decode(&filters[0], &kLzmaAllocator, data, 5);
        if (result == LZMA_OK)
        {
            // The decoder allocates the whole dictionary the properties name. It is never used
            // beyond the unpacked size, so it is cut to that; a larger one than any writer
            // makes is refused rather than allocated.
            lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
            const uint32_t claimedSize = uint32_t(data[5]) | (uint32_t(data[6]) << 8) | (uint32_t(data[7]) << 16) | (uint32_t(data[8]) << 24);
            // A header naming an 8 MB dictionary for 3000000 unpacked bytes gets a 3000000-byte
            // one; for 1000 bytes it gets the 4096-byte minimum. The size 0xFFFFFFFF means unknown
            // and leaves the dictionary as named.
            if (claimedSize != 0xFFFFFFFFu && options->dict_size > claimedSize)
                options->dict_size = std::max<uint32_t>(claimedSize, LZMA_DICT_SIZE_MIN);
            result = options->dict_size > kMaxLzmaDictionarySize ? LZMA_MEMLIMIT_ERROR : lzma_raw_decoder(&m_Decoder->stream, filters);
            // The options were allocated by lzma_properties_decode and are released here whether
            // or not the decoder could be set up.
            kLzmaAllocator.free(nullptr, filters[0].options);
        }
        if (result != LZMA_OK)
        {
            SetError(FormatString("Invalid Kesto Web File (Couldn't Decode LZMA Header, Error %d, props: %02x%02x%02x%02x%02x)",
                int(result), data[0], data[1], data[2], data[3], data[4]));
            FreeDecoder();
            m_DecoderStarted = true; // the header is never read a second time
            return;
        }
        m_TotalSize = uint32_t(data[5]) | (uint32_t(data[6]) << 8) | (uint32_t(data[7]) << 16) | (uint32_t(data[8]) << 24);
        m_SizeKnown = m_TotalSize != 0xFFFFFFFFu;
        m_DecoderStarted = true;
        m_Output = static_cast<uint8_t*>(KESTO_MALLOC(kMemFile, kWebStreamOutputBufferSize));
        if (m_Output == nullptr)
        {
            SetError("Invalid Kesto Web File (Decompression Failure).");
            FreeDecoder();
            return;
        }
        data += 13;
        length -= 13;
    }
    if (m_Decoder == nullptr)
        return;

    lzma_stream& decoder = m_Decoder->stream;
    decoder.next_in = data;
    decoder.avail_in = length;
    while (decoder.avail_in > 0 && !HasError())
    {
        // Relaxed order is enough, as Feed is the only place that stores this count.
        uint32_t unpacked = m_Unpacked.load(std::memory_order_relaxed);
        // Output is capped at what is still missing. For a total of 300000, a first full pass
        // takes 262144 bytes and leaves room for 37856. With an unknown size the total is
        // 0xFFFFFFFF, so the buffer size sets the limit.
        uint32_t room = m_TotalSize - unpacked;
        if (room == 0)
            break; // everything unpacked; trailing bytes (an end marker) are ignored
        if (room > kWebStreamOutputBufferSize)
            room = kWebStreamOutputBufferSize;
        decoder.next_out = m_Output;
        decoder.avail_out = room;
        lzma_ret result = lzma_code(&decoder, LZMA_RUN);
        size_t produced = room - decoder.avail_out;
        if (result != LZMA_OK && result != LZMA_STREAM_END)
        {
            SetError("Invalid Kesto Web File (Decompression Failure).");
            break;
        }
        if (produced > 0)
        {
            // The bytes are stored before the count moves: WriteDecoded uses the old count as its
            // position, and a reader that sees the new count must find the bytes there.
            WriteDecoded(produced);
            m_Unpacked.store(unpacked + uint32_t(produced), std::memory_order_release);
        }
        if (result == LZMA_STREAM_END)
        {
            // With no size in the header, the end marker fixes the total. Room is then 0 and later
            // input is ignored.
            if (!m_SizeKnown)
                m_TotalSize = m_Unpacked.load(std::memory_order_relaxed);
            break;
        }
        if (produced == 0 && decoder.avail_in == 0)
            break;
    }
}

// CompressedFileStreamMemory

void CompressedFileStreamMemory::AddFile(const char* name, uint32_t start, uint32_t end)
{
    // A file that has not fully arrived is left out without an error; a later parse picks it up
    // once the count has passed its end.
    if (end > GetProcessedBytes())
        return;
    FileStreamEntry entry;
    entry.name = name;
    entry.start = start;
    entry.end = end;
    // The entry borrows the array, which the stream frees, so copies of it must not be used after
    // the stream is gone.
    entry.blocks = m_Blocks.GetArray();
    m_Entries.push_back(entry);
}

void CompressedFileStreamMemory::WriteDecoded(size_t length)
{
    // Reserved at the first output because the total is known only after the header has been read.
    if (!m_Blocks.IsReserved() && !m_Blocks.Reserve(m_TotalSize))
    {
        SetError("Invalid Kesto Web File (Decompression Failure).");
        return;
    }
    if (!m_Blocks.Write(m_Unpacked.load(std::memory_order_relaxed), m_Output, length))
        SetError("Invalid Kesto Web File (Decompression Failure).");
}

bool CompressedFileStreamMemory::ParseMemoryDirectory(bool discardErrors)
{
    // The processed count is published after the bytes (and the blocks) it covers.
    uint32_t available = GetProcessedBytes();
    // Nothing unpacked yet is no failure, so the caller gets true with the entry list untouched.
    if (available == 0 || !m_Blocks.IsReserved() || m_Blocks.GetArray()[0] == nullptr)
        return true;
    // The parser needs contiguous bytes, and only the first block offers that: with 250000 bytes
    // available it sees 102400.
    if (available > kWebStreamDirectoryMaxSize)
        available = kWebStreamDirectoryMaxSize;
    return ParseDirectory(m_Blocks.GetArray()[0], available, discardErrors);
}

// The CRC is checked only after a clean final parse, as it relies on the entries. The decoder is
// freed in either case, while the blocks stay for the readers.
void CompressedFileStreamMemory::Finish()
{
    if (!HasError() && ParseMemoryDirectory(false))
        CheckMemoryStreamCRC(*this, m_Blocks);
    FreeDecoder();
}

// UncompressedFileStream

UncompressedFileStream::UncompressedFileStream(int64_t totalSize) : m_TotalSize(0), m_Processed(0)
{
    // Offsets and counts are 32-bit, so a length outside that range is refused. The total then
    // stays 0 and the recorded error makes Feed return at once.
    if (totalSize < 0 || totalSize > int64_t(UINT32_MAX))
        SetError("Bad file length.");
    else
        m_TotalSize = uint32_t(totalSize);
}

void UncompressedFileStream::AddFile(const char* name, uint32_t start, uint32_t end)
{
    if (end > GetProcessedBytes())
        return;
    FileStreamEntry entry;
    entry.name = name;
    entry.start = start;
    entry.end = end;
    entry.blocks = m_Blocks.GetArray();
    m_Entries.push_back(entry);
}

void UncompressedFileStream::Feed(const uint8_t* data, size_t length)
{
    if (HasError() || length == 0)
        return;
    uint32_t processed = m_Processed.load(std::memory_order_relaxed);
    // Summed in 64 bits so that a count near 4 GiB cannot wrap below the total. A piece that would
    // pass the total is refused whole, before any byte is stored.
    uint64_t newCount = uint64_t(processed) + length;
    if (newCount > m_TotalSize)
    {
        ErrorString(FormatString("Processing more than expected, %d < %d", int(newCount), int(m_TotalSize)).c_str());
        SetError("Bad file length.");
        return;
    }
    if (!m_Blocks.IsReserved() && !m_Blocks.Reserve(m_TotalSize))
    {
        SetError("Bad file length.");
        return;
    }
    if (!m_Blocks.Write(processed, data, length))
    {
        SetError("Bad file length.");
        return;
    }
    m_Processed.store(uint32_t(newCount), std::memory_order_release);
}

bool UncompressedFileStream::ParseMemoryDirectory(bool discardErrors)
{
    uint32_t available = GetProcessedBytes();
    if (available == 0 || !m_Blocks.IsReserved() || m_Blocks.GetArray()[0] == nullptr)
        return true;
    if (available > kWebStreamDirectoryMaxSize)
        available = kWebStreamDirectoryMaxSize;
    return ParseDirectory(m_Blocks.GetArray()[0], available, discardErrors);
}

void UncompressedFileStream::Finish()
{
    if (!HasError() && ParseMemoryDirectory(false))
        CheckMemoryStreamCRC(*this, m_Blocks);
}
