/*
 * Parses the header and metadata of a serialized file into an object table and a list of external
 * files. ReadSerializedFileHeader drives it: it reads the fixed-size header, works out where the
 * parts lie, finds the byte order, loads the metadata block into memory and hands it to the
 * parser. The parser leaves the objects sorted by local ID, which the FindObjectInfo lookups
 * depend on. Header numbers are big-endian in any file, while the metadata follows the file's own
 * byte order.
 */
#include "Runtime/Serialize/SerializedFileFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include "Runtime/Serialize/EngineVersion.h"
#include "Runtime/Serialize/TransferFunctions/CacheReaderBase.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
uint32_t ReadBigEndian32(const uint8_t* p)
{
    // The bytes are widened before shifting, as a byte of 0x80 or more shifted by 24 would
    // overflow a signed int. Bytes 0, 0, 1, 2 give 258.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// A cursor over the metadata block. Every read checks the bytes left; after the first failed
// read every further read fails too.
class MetadataReader
{
public:
    // The block is borrowed, not copied, and must outlive the reader and the pointers Take
    // returns.
    MetadataReader(const uint8_t* data, size_t size, bool bigEndian)
        : m_Data(data), m_Size(size), m_Position(0), m_BigEndian(bigEndian), m_Failed(false) {}

    size_t Remaining() const { return m_Failed ? 0 : m_Size - m_Position; }
    bool Failed() const { return m_Failed; }

    bool ReadBytes(void* out, size_t count)
    {
        // count is compared with what is left instead of being added to m_Position, which could
        // wrap. m_Position never exceeds m_Size, so the subtraction can't.
        if (m_Failed || count > m_Size - m_Position)
        {
            m_Failed = true;
            return false;
        }
        memcpy(out, m_Data + m_Position, count);
        m_Position += count;
        return true;
    }

    // The next count bytes, or null (and failed) when fewer are left.
    const uint8_t* Take(size_t count)
    {
        if (m_Failed || count > m_Size - m_Position)
        {
            m_Failed = true;
            return nullptr;
        }
        const uint8_t* at = m_Data + m_Position;
        m_Position += count;
        return at;
    }

    bool ReadUInt32(uint32_t& value)
    {
        uint8_t b[4];
        if (!ReadBytes(b, 4))
            return false;
        if (m_BigEndian)
            value = ReadBigEndian32(b);
        else
            value = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
        return true;
    }

    bool ReadSInt32(int32_t& value)
    {
        uint32_t v;
        if (!ReadUInt32(v))
            return false;
        value = int32_t(v);
        return true;
    }

    bool ReadUInt16(uint16_t& value)
    {
        uint8_t b[2];
        if (!ReadBytes(b, 2))
            return false;
        value = m_BigEndian ? uint16_t((b[0] << 8) | b[1]) : uint16_t(b[0] | (b[1] << 8));
        return true;
    }

    // A zero-terminated string; fails when no terminator lies in the bytes left.
    bool ReadString(EngineString& value)
    {
        if (m_Failed || m_Position >= m_Size)
        {
            m_Failed = true;
            return false;
        }
        const void* end = memchr(m_Data + m_Position, 0, m_Size - m_Position);
        if (end == nullptr)
        {
            m_Failed = true;
            return false;
        }
        size_t length = static_cast<const uint8_t*>(end) - (m_Data + m_Position);
        value.assign(reinterpret_cast<const char*>(m_Data + m_Position), length);
        m_Position += length + 1;
        return true;
    }

    bool SkipString()
    {
        if (m_Failed || m_Position >= m_Size)
        {
            m_Failed = true;
            return false;
        }
        const void* end = memchr(m_Data + m_Position, 0, m_Size - m_Position);
        if (end == nullptr)
        {
            m_Failed = true;
            return false;
        }
        // end points into the block, so its distance from m_Data is already the absolute position;
        // 1 more steps over the terminator.
        m_Position = static_cast<const uint8_t*>(end) - m_Data + 1;
        return true;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position;
    bool m_BigEndian;
    bool m_Failed;
};

void LogWrongTarget(int32_t target)
{
    char message[512];
    snprintf(message, sizeof(message),
        "The file can not be loaded because it was created for another build target that is not compatible with this platform.\n"
        "Please make sure to build asset bundles using the build target platform that it is used by.\n"
        "File's Build target is: %d\n", target);
    ErrorString(message);
}

void LogWrongVersion(const char* path, const EngineString& storedVersion)
{
    std::string message = "Invalid serialized file version. File: \"";
    message += path;
    message += "\". Expected version: ";
    message += GetEngineReleaseString();
    message += ". Actual version: ";
    message.append(storedVersion.data(), storedVersion.size());
    message += ".";
    ErrorString(message.c_str());
}

// No bounds are checked here or in Load16: the caller must know that the bytes lie in the block.
uint32_t Load32(const uint8_t* p, bool bigEndian)
{
    if (bigEndian)
        return ReadBigEndian32(p);
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint16_t Load16(const uint8_t* p, bool bigEndian)
{
    return bigEndian ? uint16_t((p[0] << 8) | p[1]) : uint16_t(p[0] | (p[1] << 8));
}

// One object entry of 20 bytes, or 24 with long IDs, already known to lie in the block.
bool DecodeObjectEntry(const uint8_t* p, const SerializedFileLayout& layout, bool longIDs, bool bigEndian, ObjectInfo& info)
{
    int32_t localID;
    if (longIDs)
    {
        // Only the low 32 bits of an 8-byte id are used.
        localID = int32_t(Load32(bigEndian ? p + 4 : p, bigEndian));
        // Stepping over the ID here lets both forms share the offsets below: 16 further bytes make
        // entries of 24 or 20.
        p += 8;
    }
    else
    {
        localID = int32_t(Load32(p, bigEndian));
        p += 4;
    }
    const int32_t byteStart = int32_t(Load32(p, bigEndian));
    const int32_t byteSize = int32_t(Load32(p + 4, bigEndian));
    int32_t typeID = int32_t(Load32(p + 8, bigEndian));
    uint16_t classID = Load16(p + 12, bigEndian);
    const uint16_t destroyed = Load16(p + 14, bigEndian);

    // Values with the top bit set show up as negative and are refused before the unsigned
    // conversions below could make them huge.
    if (byteStart < 0 || byteSize < 0)
        return false;
    // Summed in 64 bits so that the limit test can't be passed by wrapping. With a data offset of
    // 4096, a byteStart of 64 gives 4160.
    uint64_t start = uint64_t(byteStart) + layout.dataOffset;
    if (start + uint64_t(byteSize) > layout.objectLimit)
        return false;

    // Both the class and the type are mapped, so ID 1012 never reaches the table from a file.
    if (classID == 1012)
        classID = 1011;
    if (typeID == 1012)
        typeID = 1011;

    // info is written only after the checks pass. The stored byteStart counts from the start of
    // the file, not of the data, and fits 32 bits because objectLimit is never above the 32-bit
    // file size.
    info.localID = localID;
    info.byteStart = uint32_t(start);
    info.byteSize = byteSize;
    info.typeID = typeID;
    info.classID = int16_t(classID);
    info.destroyed = int16_t(destroyed);
    return true;
}

bool ReadExternalEntry(MetadataReader& reader, uint32_t version, FileIdentifier& external)
{
    // From version 6 on a leading string is read past and not kept; versions below 5 store just
    // the path.
    if (version >= 6 && !reader.SkipString())
        return false;
    if (version >= 5)
    {
        for (int i = 0; i < 4; ++i)
            if (!reader.ReadUInt32(external.guid[i]))
                return false;
        if (!reader.ReadSInt32(external.type))
            return false;
    }
    return reader.ReadString(external.path);
}

// Used for both the sort and the binary search, which must agree on the order. The sort is stable,
// so entries with equal IDs keep their file order and the search returns the first.
bool LessByLocalID(const ObjectInfo& a, const ObjectInfo& b)
{
    return a.localID < b.localID;
}
} // namespace

void DecodeSerializedFileHeader(const uint8_t bytes[kSerializedFileHeaderSize], SerializedFileHeader& header)
{
    header.metadataSize = ReadBigEndian32(bytes + 0);
    header.fileSize = ReadBigEndian32(bytes + 4);
    header.version = ReadBigEndian32(bytes + 8);
    header.dataOffset = ReadBigEndian32(bytes + 12);
    // This byte counts from version 9 on; ReadSerializedFileHeader replaces it for older files,
    // which keep theirs next to the metadata.
    header.endianness = bytes[kSerializedFileHeaderEndiannessOffset];
}

bool ComputeSerializedFileLayout(const SerializedFileHeader& header, uint64_t sourceLength, uint64_t baseOffset, SerializedFileLayout& layout)
{
    if (sourceLength < kSerializedFileHeaderSize || baseOffset > sourceLength - kSerializedFileHeaderSize)
        return false;
    if (header.metadataSize == 0xFFFFFFFFu || header.version == 1 || header.version > kSerializedFileCurrentVersion)
        return false;
    if (sourceLength < baseOffset + uint64_t(header.fileSize))
        return false;

    layout.version = header.version;
    if (header.version < 9)
    {
        // The metadata trails the objects: an endianness byte, then the block.
        if (header.metadataSize == 0 || header.metadataSize > header.fileSize)
            return false;
        // With fileSize 1000 and metadataSize 200, start is 800: the byte order is at 800, the
        // block is the 199 bytes from 801, and objects must end by 800. metadataSize is at least 1
        // here, so taking 1 off can't wrap.
        uint64_t start = uint64_t(header.fileSize) - header.metadataSize;
        layout.endiannessOffset = baseOffset + start;
        layout.metadataOffset = layout.endiannessOffset + 1;
        layout.metadataSize = header.metadataSize - 1;
        layout.dataOffset = 0;
        layout.objectLimit = start;
    }
    else
    {
        if (header.fileSize < header.dataOffset)
            return false;
        if (uint64_t(kSerializedFileHeaderSize) + header.metadataSize > header.fileSize)
            return false;
        // The offsets used to read from the source include baseOffset, while dataOffset and
        // objectLimit count from the start of the file. Mixing them up would break files that
        // don't begin at offset 0 of their source.
        layout.endiannessOffset = baseOffset + kSerializedFileHeaderEndiannessOffset;
        layout.metadataOffset = baseOffset + kSerializedFileHeaderSize;
        layout.metadataSize = header.metadataSize;
        layout.dataOffset = header.dataOffset;
        layout.objectLimit = header.fileSize;
    }
    return true;
}

bool IsCompatibleEngineVersion(const char* storedVersion, size_t length)
{
    // A stored version ending in a newline and the character 1 is accepted whatever comes before;
    // otherwise the whole string must equal the release string.
    if (length >= 2 && storedVersion[length - 2] == '\n' && storedVersion[length - 1] == '1')
        return true;
    const char* release = GetEngineReleaseString();
    return length == strlen(release) && memcmp(storedVersion, release, length) == 0;
}

MetadataParseResult ParseSerializedFileMetadata(const uint8_t* data, size_t size, bool bigEndian,
    const SerializedFileLayout& layout, int options, const char* pathForMessages, SerializedFileMetadata& metadata)
{
    // The fields carry no tags, so they must be read in this exact order, leaving out those a
    // version lacks. On failure metadata may be partly filled. A wrong target or version is logged
    // here, whereas corruption is left to the caller to report.
    MetadataReader reader(data, size, bigEndian);
    const uint32_t version = layout.version;

    if (version >= 7 && !reader.ReadString(metadata.engineVersion))
        return kMetadataCorrupted;

    if (version >= 8)
    {
        if (!reader.ReadSInt32(metadata.targetPlatform))
            return kMetadataCorrupted;
        if (metadata.targetPlatform != kSerializedFileTargetPlatform)
        {
            LogWrongTarget(metadata.targetPlatform);
            return kMetadataWrongTarget;
        }
    }

    int32_t typeTreeFlag = 0;
    if (!reader.ReadSInt32(typeTreeFlag))
        return kMetadataCorrupted;
    metadata.hasTypeTrees = typeTreeFlag != 0;
    if (metadata.hasTypeTrees)
        ErrorString("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");

    if (version >= 7)
    {
        int32_t longIDFlag = 0;
        if (!reader.ReadSInt32(longIDFlag))
            return kMetadataCorrupted;
        metadata.longIDs = longIDFlag != 0;
    }

    int32_t objectCount = 0;
    if (!reader.ReadSInt32(objectCount) || objectCount < 0)
        return kMetadataCorrupted;
    const size_t entrySize = metadata.longIDs ? 24 : 20;
    // Dividing avoids an overflow and stops a false count before memory is reserved for it: 100
    // bytes left allow at most 5 entries of 20.
    if (size_t(objectCount) > reader.Remaining() / entrySize)
        return kMetadataCorrupted;
    metadata.objects.clear();
    if (!metadata.objects.reserve(size_t(objectCount)))
        return kMetadataCorrupted;
    // The count was checked against the bytes left: the entries are taken in one piece.
    const uint8_t* entries = reader.Take(size_t(objectCount) * entrySize);
    if (entries == nullptr)
        return kMetadataCorrupted;
    metadata.objects.resize_uninitialized(size_t(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
        if (!DecodeObjectEntry(entries + size_t(i) * entrySize, layout, metadata.longIDs, bigEndian, metadata.objects[size_t(i)]))
            return kMetadataCorrupted;
    // Files are written in local ID order; only another order needs the sort.
    if (!std::is_sorted(metadata.objects.begin(), metadata.objects.end(), LessByLocalID))
        std::stable_sort(metadata.objects.begin(), metadata.objects.end(), LessByLocalID);

    // The engine version matters only when there are objects to read; type trees or the builtin
    // resources option also waive the check.
    if (!metadata.objects.empty() && !metadata.hasTypeTrees && (options & kSerializedFileBuiltinResources) == 0
        && !IsCompatibleEngineVersion(metadata.engineVersion.data(), metadata.engineVersion.size()))
    {
        LogWrongVersion(pathForMessages, metadata.engineVersion);
        return kMetadataWrongVersion;
    }

    int32_t externalCount = 0;
    if (!reader.ReadSInt32(externalCount) || externalCount < 0)
        return kMetadataCorrupted;
    // The least an entry can take is a terminator per string plus 16 bytes of guid and 4 of type:
    // 22 bytes from version 6, 21 in version 5, 1 before.
    const size_t smallestExternal = (version >= 6 ? 1 : 0) + (version >= 5 ? 20 : 0) + 1;
    if (size_t(externalCount) > reader.Remaining() / smallestExternal)
        return kMetadataCorrupted;
    metadata.externals.clear();
    metadata.externals.resize_initialized(size_t(externalCount));
    if (metadata.externals.size() != size_t(externalCount))
        return kMetadataCorrupted;
    for (int32_t i = 0; i < externalCount; ++i)
        if (!ReadExternalEntry(reader, version, metadata.externals[i]))
            return kMetadataCorrupted;

    // A last string is required from version 5 on, though its text isn't kept.
    if (version >= 5 && !reader.SkipString())
        return kMetadataCorrupted;
    return kMetadataParsed;
}

const ObjectInfo* FindObjectInfo(const dynamic_array<ObjectInfo>& table, int32_t localID)
{
    ObjectInfo key = {};
    key.localID = localID;
    // Needs a table sorted by local ID. Destroyed entries are found too, so callers test the flag,
    // and the pointer is good only until the table changes.
    const ObjectInfo* it = std::lower_bound(table.begin(), table.end(), key, LessByLocalID);
    if (it == table.end() || it->localID != localID)
        return nullptr;
    return it;
}

const ObjectInfo* FindObjectInfo(const dynamic_array<ObjectInfo>& table, int32_t localID, size_t& hint)
{
    // The hinted entry counts only as the first with its ID, as the search would find it.
    const bool hit = hint < table.size() && table[hint].localID == localID && (hint == 0 || table[hint - 1].localID != localID);
    const ObjectInfo* found = hit ? &table[hint] : FindObjectInfo(table, localID);
    // The hint moves to the next entry: after ID 1 at index 0, a lookup of ID 2 at index 1 needs
    // no search. It may equal the table size, which the range test above turns down. A miss leaves
    // it alone.
    if (found != nullptr)
        hint = size_t(found - table.begin()) + 1;
    return found;
}

ObjectInfo* FindObjectInfo(dynamic_array<ObjectInfo>& table, int32_t localID)
{
    return const_cast<ObjectInfo*>(FindObjectInfo(static_cast<const dynamic_array<ObjectInfo>&>(table), localID));
}

bool ReadSerializedFileHeader(CacheReaderBase& source, uint64_t baseOffset, int options,
    SerializedFileLayout& layout, bool& bigEndian, SerializedFileMetadata& metadata, const char* pathForMessages)
{
    const char* path = pathForMessages != nullptr ? pathForMessages : source.GetPath();
    const uint64_t length = source.GetLength();
    if (length < kSerializedFileHeaderSize || baseOffset > length - kSerializedFileHeaderSize)
        return false;

    uint8_t headerBytes[kSerializedFileHeaderSize];
    if (!ReadFileCache(source, headerBytes, size_t(baseOffset), kSerializedFileHeaderSize))
        return false;
    SerializedFileHeader header;
    DecodeSerializedFileHeader(headerBytes, header);
    if (!ComputeSerializedFileLayout(header, length, baseOffset, layout))
        return false;

    uint8_t endianness = header.endianness;
    if (layout.version < 9 && !ReadFileCache(source, &endianness, size_t(layout.endiannessOffset), 1))
        return false;
    // Only 0 (little-endian) and 1 (big-endian) are accepted.
    if (endianness >= 2)
        return false;
    bigEndian = endianness != 0;

    dynamic_array<uint8_t> block(kMemSerialization);
    block.resize_uninitialized(size_t(layout.metadataSize));
    // A size other than the one asked for means the block couldn't be allocated.
    if (block.size() != layout.metadataSize)
        return false;
    // An empty block skips the read and still goes to the parser, which fails on its first field
    // and so reports corruption.
    if (!block.empty() && !ReadFileCache(source, block.data(), size_t(layout.metadataOffset), block.size()))
        return false;

    MetadataParseResult result = ParseSerializedFileMetadata(block.data(), block.size(), bigEndian, layout, options, path, metadata);
    // The parser has already logged the other two failures; the returns above this point add no
    // message of their own.
    if (result == kMetadataCorrupted)
    {
        std::string message = "Failed to read file '";
        message += path;
        message += "' because it is corrupted.";
        ErrorString(message.c_str());
    }
    return result == kMetadataParsed;
}
