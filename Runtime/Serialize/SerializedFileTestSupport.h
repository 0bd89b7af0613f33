#pragma once

// The engine's serialized-file writer under the names the tests use, with helpers to assemble
// transfer streams by hand and a block source over bytes in memory.

#include <cstdint>
#include <string>
#include <vector>
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions/CacheReaderBase.h"

using TestSerializedObject = SerializedFileObject;
using TestExternalReference = SerializedFileExternal;
using TestSerializedFile = SerializedFileContents;
using TestObjectToWrite = ObjectToWrite;

enum { kTestSerializedObjectAlignment = kSerializedFileObjectAlignment };

inline std::vector<uint8_t> BuildTestSerializedFile(const TestSerializedFile& file)
{
    return BuildSerializedFileBytes(file);
}
inline bool WriteTestSerializedFile(const std::string& path, const TestSerializedFile& file)
{
    return WriteSerializedFile(path, file);
}
inline bool WriteTestBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return WriteByteVectorToFile(path, bytes);
}
inline uint64_t TestSerializedObjectOffset(const TestSerializedFile& file, size_t objectIndex)
{
    return SerializedFileObjectOffset(file, objectIndex);
}
inline TestSerializedFile MakeTestSerializedFileFromObjects(PersistentManager& manager, const std::string& pathName,
    const std::vector<TestObjectToWrite>& objects)
{
    return MakeSerializedFileOfObjects(manager, pathName, objects);
}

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
