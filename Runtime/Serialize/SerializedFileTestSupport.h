#pragma once

// Writer of serialized files for tests and for building sample data folders. The engine itself
// only reads these files; this is the one place that lays them out byte by byte, and it can
// also lay out deliberately broken variants (every field can be overridden).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include "Runtime/Serialize/EngineVersion.h"
#include "Runtime/Serialize/TransferFunctions/CacheReaderBase.h"

struct TestSerializedObject
{
    int64_t localID = 1;
    int32_t classID = 0;
    std::optional<int32_t> typeID;   // defaults to the class ID
    uint16_t destroyed = 0;
    std::vector<uint8_t> data;       // the object's transfer stream

    // Crafted entries: the stored byte start (relative to the data offset) and byte size.
    std::optional<int32_t> byteStart;
    std::optional<int32_t> byteSize;
};

struct TestExternalReference
{
    std::string assetPath;
    uint32_t guid[4] = { 0, 0, 0, 0 };
    int32_t type = 0;
    std::string path;
};

struct TestSerializedFile
{
    uint32_t version = 9;
    bool bigEndian = false;
    std::string engineVersion = GetEngineReleaseString();
    int32_t targetPlatform = kSerializedFileTargetPlatform;
    int32_t typeTreeFlag = 0;
    int32_t longIDFlag = 0;
    std::vector<TestSerializedObject> objects;
    std::vector<TestExternalReference> externals;
    std::string trailing;

    // Header and count overrides for broken files.
    std::optional<uint32_t> metadataSize;
    std::optional<uint32_t> fileSize;
    std::optional<uint32_t> dataOffset;
    std::optional<uint8_t> endiannessByte;
    std::optional<int32_t> objectCount;
    std::optional<int32_t> externalCount;
};

// Object data starts at this alignment inside the data area.
enum { kTestSerializedObjectAlignment = 8 };

std::vector<uint8_t> BuildTestSerializedFile(const TestSerializedFile& file);
bool WriteTestSerializedFile(const std::string& path, const TestSerializedFile& file);
bool WriteTestBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The offset, from the start of the file, at which object k's data was placed.
uint64_t TestSerializedObjectOffset(const TestSerializedFile& file, size_t objectIndex);

// Little helpers to assemble transfer streams by hand.
void AppendSInt32(std::vector<uint8_t>& bytes, int32_t value);
void AppendFloat(std::vector<uint8_t>& bytes, float value);
void AppendAlignedString(std::vector<uint8_t>& bytes, const std::string& text);
void AppendPPtr(std::vector<uint8_t>& bytes, int32_t fileID, int32_t pathID);

// A block source over bytes in memory, for reading crafted files without touching the disk.
class TestByteSource : public CacheReaderBase
{
public:
    explicit TestByteSource(std::vector<uint8_t> bytes, size_t blockSize = 256, const char* path = "test.bytes");
    void ReadDirect(void* buffer, size_t position, size_t size) override;
    void LockBlock(size_t block, uint8_t** begin, uint8_t** end) override;
    void UnlockBlock(size_t block) override;
    size_t GetBlockSize() const override { return m_BlockSize; }
    const char* GetPath() const override { return m_Path.c_str(); }
    size_t GetLength() const override { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_BlockSize;
    std::string m_Path;
};

// Serializes live objects into a file description for the path name. Each object is first given
// its place (pathName, localID) in the persistent manager; references between the objects become
// (0, local ID), references to objects placed in other files become external references, and
// references to objects placed nowhere are written as null.
class Object;
class PersistentManager;

struct TestObjectToWrite
{
    Object* object;
    int32_t localID;
};

TestSerializedFile MakeTestSerializedFileFromObjects(PersistentManager& manager, const std::string& pathName,
    const std::vector<TestObjectToWrite>& objects);
