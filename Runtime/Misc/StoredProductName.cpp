/*
 * Digs the product name out of a serialized data file without loading its objects. The header
 * gives the layout, the layout locates the metadata, and the metadata's object table gives the
 * byte range of the player settings. A small reader then walks the leading fields inside that
 * range. A step that fails returns false at once, and the output is assigned only after the last
 * one succeeds.
 */
#include "Runtime/Misc/StoredProductName.h"

#include <sys/stat.h>
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/TransferFunctions/CacheReaderBase.h"
#include "Runtime/Serialize/TransferFunctions/FileCacherRead.h"

namespace
{
    // A product name longer than this is not a name: the folder would be cut far shorter anyway.
    const uint32_t kLongestStoredName = 4096;

    // Reads the player settings' leading fields at their stored offsets, within the object's range.
    class SettingsReader
    {
    public:
        // The end is summed in 64 bits so that start plus size cannot wrap. The size must not be
        // negative, which the caller checks first.
        SettingsReader(CacheReaderBase& source, const ObjectInfo& object, bool bigEndian)
            : m_Source(source), m_Position(object.byteStart), m_End(uint64_t(object.byteStart) + uint64_t(object.byteSize)),
              m_BigEndian(bigEndian)
        {
        }

        bool Skip(uint64_t bytes)
        {
            // Compares with the space left instead of adding first, so a huge count cannot
            // overflow. This relies on the position not being past the end.
            if (bytes > m_End - m_Position)
                return false;
            m_Position += bytes;
            return true;
        }

        // Rounds the file offset up to a multiple of four, so 13 becomes 16 and 16 stays. The
        // result may lie past the end of the object.
        void Align() { m_Position = (m_Position + 3) & ~uint64_t(3); }

        bool ReadUInt32(uint32_t& value)
        {
            uint8_t b[4];
            if (4 > m_End - m_Position || !ReadFileCache(m_Source, b, size_t(m_Position), 4))
                return false;
            m_Position += 4;
            value = m_BigEndian ? (uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3])
                                : (uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0]);
            return true;
        }

        // A string: its length, its bytes, then the alignment.
        bool ReadString(EngineString* text)
        {
            uint32_t length = 0;
            // The length is checked before the resize, so a corrupt value cannot cause a huge
            // allocation.
            if (!ReadUInt32(length) || length > kLongestStoredName || length > m_End - m_Position)
                return false;
            // A null target steps over the string without reading its bytes.
            if (text != nullptr)
            {
                text->resize(length);
                if (length != 0 && !ReadFileCache(m_Source, &(*text)[0], size_t(m_Position), length))
                    return false;
            }
            m_Position += length;
            Align();
            // The padding may have carried the position past the end; failing here keeps later
            // subtractions from wrapping.
            return m_Position <= m_End;
        }

    private:
        CacheReaderBase& m_Source;
        uint64_t m_Position;
        uint64_t m_End;
        bool m_BigEndian;
    };
}

bool ReadStoredProductName(CacheReaderBase& source, EngineString& productName)
{
    productName.clear();
    const uint64_t length = source.GetLength();
    if (length < kSerializedFileHeaderSize)
        return false;
    uint8_t headerBytes[kSerializedFileHeaderSize];
    if (!ReadFileCache(source, headerBytes, 0, kSerializedFileHeaderSize))
        return false;
    SerializedFileHeader header;
    DecodeSerializedFileHeader(headerBytes, header);
    SerializedFileLayout layout;
    if (!ComputeSerializedFileLayout(header, length, 0, layout))
        return false;
    uint8_t endianness = header.endianness;
    // Versions below 9 keep the byte order flag outside the header, at an offset the layout
    // supplies.
    if (layout.version < 9 && !ReadFileCache(source, &endianness, size_t(layout.endiannessOffset), 1))
        return false;
    if (endianness >= 2)
        return false;
    dynamic_array<uint8_t> block(kMemSerialization);
    block.resize_uninitialized(size_t(layout.metadataSize));
    if (block.size() != layout.metadataSize || (!block.empty() && !ReadFileCache(source, block.data(), size_t(layout.metadataOffset), block.size())))
        return false;
    SerializedFileMetadata metadata;
    if (ParseSerializedFileMetadata(block.data(), block.size(), endianness != 0, layout, 0, source.GetPath(), metadata) != kMetadataParsed)
        return false;

    const ObjectInfo* settings = nullptr;
    for (const ObjectInfo& object : metadata.objects)
        if (object.classID == PlayerSettings::GetClassIDStatic() && object.destroyed == 0)
        {
            settings = &object;
            break;
        }
    // A negative size would turn into an enormous range when widened to unsigned.
    if (settings == nullptr || settings->byteSize < 0)
        return false;
    // The stored layout's first fields: "AndroidProfiler" and its alignment, five ints,
    // "companyName", then "productName".
    SettingsReader reader(source, *settings, endianness != 0);
    EngineString name;
    // Skips 24 bytes: 4 for the flag with its padding and 20 for the five ints. The company name
    // is passed over to reach the product name.
    if (!reader.Skip(4 + 5 * 4) || !reader.ReadString(nullptr) || !reader.ReadString(&name))
        return false;
    productName = name;
    return true;
}

bool ReadStoredProductNameOfFile(const char* mainDataPath, EngineString& productName)
{
    productName.clear();
    // A missing file is the later load's to report.
    struct stat info;
    // Only regular files are opened, so a directory or a pipe is turned down as well.
    if (mainDataPath == nullptr || stat(mainDataPath, &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    FileCacherRead file(mainDataPath);
    return file.IsOpen() && ReadStoredProductName(file, productName);
}
