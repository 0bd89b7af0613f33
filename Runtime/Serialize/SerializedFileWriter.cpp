/*
 * Turns a SerializedFileContents into the bytes of a serialized file, and fills such contents from
 * live objects. ComputeLayout places the object data and builds the metadata, then
 * BuildSerializedFileBytes emits header, data and metadata in the order the version calls for.
 * From version 9 the metadata comes before the data; in older versions it comes last. The optional
 * fields replace only the stored numbers: placement still follows the real sizes, so a file can
 * state one thing and hold another.
 */
#include "Runtime/Serialize/SerializedFileWriter.h"

#include <cstdio>
#include <cstring>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializeUtility.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Serialize/TransferFunctions/TransferFlags.h"

namespace
{
// Appends to a byte vector it refers to but does not own, so the vector must outlive the sink.
// Values are split by shifts, which keeps the output independent of the host's byte order:
// 0x11223344 becomes 44 33 22 11 in little endian and 11 22 33 44 in big endian.
class ByteSink
{
public:
    ByteSink(std::vector<uint8_t>& bytes, bool bigEndian) : m_Bytes(bytes), m_BigEndian(bigEndian) {}

    void U32(uint32_t v)
    {
        if (m_BigEndian)
            BigEndian32(v);
        else
            for (int i = 0; i < 4; ++i)
                m_Bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void U16(uint16_t v)
    {
        if (m_BigEndian)
        {
            m_Bytes.push_back(uint8_t(v >> 8));
            m_Bytes.push_back(uint8_t(v));
        }
        else
        {
            m_Bytes.push_back(uint8_t(v));
            m_Bytes.push_back(uint8_t(v >> 8));
        }
    }
    // Ignores m_BigEndian, so header fields keep one byte order whatever order the metadata uses.
    void BigEndian32(uint32_t v)
    {
        for (int i = 3; i >= 0; --i)
            m_Bytes.push_back(uint8_t(v >> (8 * i)));
    }
    void CString(const std::string& s)
    {
        m_Bytes.insert(m_Bytes.end(), s.begin(), s.end());
        m_Bytes.push_back(0);
    }

private:
    std::vector<uint8_t>& m_Bytes;
    bool m_BigEndian;
};

// Rounds v up to a multiple of a, which must not be zero: 13 with 8 gives 20 / 8 * 8 = 16, and 16
// stays 16.
uint64_t AlignUp(uint64_t v, uint64_t a)
{
    return (v + a - 1) / a * a;
}

// Offsets of the objects' data relative to the data area.
std::vector<uint64_t> RelativeObjectOffsets(const SerializedFileContents& file)
{
    // Gets one entry more than there are objects. Data of 5 and 8 bytes gives 0, 8 and 16; no
    // objects gives the single entry 0, which keeps front() and back() valid for the code that
    // lays out the file.
    std::vector<uint64_t> offsets;
    uint64_t at = 0;
    for (const SerializedFileObject& o : file.objects)
    {
        offsets.push_back(at);
        at = AlignUp(at + o.data.size(), kSerializedFileObjectAlignment);
    }
    offsets.push_back(at); // end of the data
    return offsets;
}

// The offsets are stored as byte starts just as they come, so the caller picks their base:
// relative to the data area from version 9, absolute before.
std::vector<uint8_t> BuildMetadata(const SerializedFileContents& file, const std::vector<uint64_t>& offsets)
{
    std::vector<uint8_t> bytes;
    ByteSink out(bytes, file.bigEndian);
    if (file.version >= 7)
        out.CString(file.engineVersion);
    if (file.version >= 8)
        out.U32(uint32_t(file.targetPlatform));
    out.U32(uint32_t(file.typeTreeFlag));
    if (file.version >= 7)
        out.U32(uint32_t(file.longIDFlag));

    out.U32(uint32_t(file.objectCount.value_or(int32_t(file.objects.size()))));
    for (size_t i = 0; i < file.objects.size(); ++i)
    {
        const SerializedFileObject& o = file.objects[i];
        // A 64-bit ID goes out as two words, ordered so that together they read as one integer in
        // the file's byte order. Before version 7 the flag itself is not stored, so the ID stays
        // at 32 bits there.
        if (file.longIDFlag != 0 && file.version >= 7)
        {
            uint64_t id = uint64_t(o.localID);
            if (file.bigEndian)
            {
                out.U32(uint32_t(id >> 32));
                out.U32(uint32_t(id));
            }
            else
            {
                out.U32(uint32_t(id));
                out.U32(uint32_t(id >> 32));
            }
        }
        else
            out.U32(uint32_t(o.localID));
        out.U32(uint32_t(o.byteStart.value_or(int32_t(offsets[i]))));
        out.U32(uint32_t(o.byteSize.value_or(int32_t(o.data.size()))));
        out.U32(uint32_t(o.typeID.value_or(o.classID)));
        // Only the low 16 bits of the class ID fit here; the type ID before it has 32.
        out.U16(uint16_t(o.classID));
        out.U16(o.destroyed);
    }

    out.U32(uint32_t(file.externalCount.value_or(int32_t(file.externals.size()))));
    for (const SerializedFileExternal& e : file.externals)
    {
        if (file.version >= 6)
            out.CString(e.assetPath);
        if (file.version >= 5)
        {
            for (uint32_t g : e.guid)
                out.U32(g);
            out.U32(uint32_t(e.type));
        }
        out.CString(e.path);
    }
    if (file.version >= 5)
        out.CString(file.trailing);
    return bytes;
}

struct Layout
{
    std::vector<uint64_t> offsets; // absolute offsets of the objects in the file
    uint64_t dataOffset = 0;
    std::vector<uint8_t> metadata;
};

Layout ComputeLayout(const SerializedFileContents& file)
{
    Layout layout;
    std::vector<uint64_t> relative = RelativeObjectOffsets(file);
    if (file.version >= 9)
    {
        // The metadata comes first because its size decides where the data starts. This is not
        // circular, since the byte starts inside it are relative to the data offset.
        std::vector<uint8_t> metadata = BuildMetadata(file, relative);
        layout.dataOffset = AlignUp(kSerializedFileHeaderSize + metadata.size(), 16);
        layout.metadata = std::move(metadata);
        for (uint64_t r : relative)
            layout.offsets.push_back(layout.dataOffset + r);
    }
    else
    {
        // Old layout: objects after the header, byte starts relative to the file start.
        const uint64_t first = 32;
        // Here the data starts at a fixed place, so the absolute offsets are known before the
        // metadata that stores them is built.
        std::vector<uint64_t> absolute;
        for (uint64_t r : relative)
            absolute.push_back(first + r);
        layout.metadata = BuildMetadata(file, absolute);
        layout.offsets = absolute;
    }
    return layout;
}
} // namespace

// Computes the whole layout on each call, metadata included. The index must not exceed the number
// of objects; that number itself yields the end of the data.
uint64_t SerializedFileObjectOffset(const SerializedFileContents& file, size_t objectIndex)
{
    return ComputeLayout(file).offsets[objectIndex];
}

std::vector<uint8_t> BuildSerializedFileBytes(const SerializedFileContents& file)
{
    Layout layout = ComputeLayout(file);
    std::vector<uint8_t> bytes;
    ByteSink header(bytes, true);
    const uint64_t dataEnd = layout.offsets.back();

    if (file.version >= 9)
    {
        uint64_t fileSize = dataEnd;
        header.BigEndian32(file.metadataSize.value_or(uint32_t(layout.metadata.size())));
        header.BigEndian32(file.fileSize.value_or(uint32_t(fileSize)));
        header.BigEndian32(file.version);
        header.BigEndian32(file.dataOffset.value_or(uint32_t(layout.dataOffset)));
        bytes.push_back(file.endiannessByte.value_or(file.bigEndian ? 1 : 0));
        bytes.resize(kSerializedFileHeaderSize, 0);
        bytes.insert(bytes.end(), layout.metadata.begin(), layout.metadata.end());
        bytes.resize(layout.dataOffset, 0);
        for (size_t i = 0; i < file.objects.size(); ++i)
        {
            // The next offset never lies below the current end, so this resize only adds zero
            // padding and never cuts data off.
            bytes.resize(layout.offsets[i], 0);
            bytes.insert(bytes.end(), file.objects[i].data.begin(), file.objects[i].data.end());
        }
        bytes.resize(fileSize, 0);
    }
    else
    {
        // The endianness byte stands directly before the metadata and counts towards its size,
        // unlike from version 9 on, where it belongs to the header.
        uint64_t metadataSize = 1 + layout.metadata.size();
        uint64_t fileSize = dataEnd + metadataSize;
        header.BigEndian32(file.metadataSize.value_or(uint32_t(metadataSize)));
        header.BigEndian32(file.fileSize.value_or(uint32_t(fileSize)));
        header.BigEndian32(file.version);
        header.BigEndian32(file.dataOffset.value_or(0));
        bytes.resize(layout.offsets.front(), 0);
        for (size_t i = 0; i < file.objects.size(); ++i)
        {
            bytes.resize(layout.offsets[i], 0);
            bytes.insert(bytes.end(), file.objects[i].data.begin(), file.objects[i].data.end());
        }
        bytes.resize(dataEnd, 0);
        bytes.push_back(file.endiannessByte.value_or(file.bigEndian ? 1 : 0));
        bytes.insert(bytes.end(), layout.metadata.begin(), layout.metadata.end());
    }
    return bytes;
}

bool WriteByteVectorToFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (f == nullptr)
        return false;
    bool ok = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose is evaluated first so that the file is closed after a short write too. Its result
    // counts because buffered bytes may fail only when they are flushed.
    return fclose(f) == 0 && ok;
}

bool WriteSerializedFile(const std::string& path, const SerializedFileContents& file)
{
    return WriteByteVectorToFile(path, BuildSerializedFileBytes(file));
}

SerializedFileContents MakeSerializedFileOfObjects(PersistentManager& manager, const std::string& pathName,
    const std::vector<ObjectToWrite>& objects)
{
    const EngineString name(pathName.c_str());
    const int fileIndex = manager.InsertPathName(name, true);
    // Every object gets its place before the first one is written, so a reference to an object
    // later in the list resolves as well.
    for (const ObjectToWrite& entry : objects)
        manager.AssignObjectToPath(entry.object->GetInstanceID(), name, entry.localID);

    SerializedFileContents file;
    manager.PushLoadingFile(fileIndex);
    for (const ObjectToWrite& entry : objects)
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        WriteObjectToVector(*entry.object, &bytes, kReadWriteFromSerializedFile);
        SerializedFileObject written;
        written.localID = entry.localID;
        written.classID = entry.object->GetClassID();
        written.data.assign(bytes.begin(), bytes.end());
        file.objects.push_back(std::move(written));
    }
    manager.PopLoadingFile();

    std::vector<EngineString> referenced;
    manager.GetReferencedPathNames(fileIndex, referenced);
    // Entry 0 is left out because file index 0 in a reference means this file itself; the first
    // external is therefore referenced[1].
    for (size_t i = 1; i < referenced.size(); ++i)
    {
        SerializedFileExternal reference;
        reference.path = ToStdString(referenced[i]);
        file.externals.push_back(reference);
    }
    return file;
}
