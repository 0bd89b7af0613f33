/*
 * Appends little-endian values to byte vectors for hand-made transfer streams, and serves bytes in
 * memory through the block interface that the readers use.
 */
#include "Runtime/Serialize/SerializedFileTestSupport.h"

#include <cstring>

void AppendSInt32(std::vector<uint8_t>& bytes, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8_t(uint32_t(value) >> (8 * i)));
}

void AppendFloat(std::vector<uint8_t>& bytes, float value)
{
    uint32_t bits;
    memcpy(&bits, &value, 4);
    AppendSInt32(bytes, int32_t(bits));
}

// The length excludes the padding, which is counted from the start of the vector: "abc" in an
// empty vector takes 4 + 3 bytes and one zero.
void AppendAlignedString(std::vector<uint8_t>& bytes, const std::string& text)
{
    AppendSInt32(bytes, int32_t(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

void AppendPPtr(std::vector<uint8_t>& bytes, int32_t fileID, int32_t pathID)
{
    AppendSInt32(bytes, fileID);
    AppendSInt32(bytes, pathID);
}

TestByteSource::TestByteSource(std::vector<uint8_t> bytes, size_t blockSize, const char* path)
    : m_Bytes(std::move(bytes)), m_BlockSize(blockSize), m_Path(path)
{
}

// Bytes past the end read as zero: with 10 bytes, reading 4 at position 8 copies 2 and clears 2.
void TestByteSource::ReadDirect(void* buffer, size_t position, size_t size)
{
    size_t available = position < m_Bytes.size() ? m_Bytes.size() - position : 0;
    size_t n = size < available ? size : available;
    if (n > 0)
        memcpy(buffer, m_Bytes.data() + position, n);
    if (n < size)
        memset(static_cast<uint8_t*>(buffer) + n, 0, size - n);
}

// The last block may be short, and blocks past the end give null. The pointers lead straight into
// m_Bytes, so unlocking has nothing to release.
void TestByteSource::LockBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    size_t start = block * m_BlockSize;
    if (start >= m_Bytes.size())
    {
        *begin = *end = nullptr;
        return;
    }
    size_t n = m_Bytes.size() - start < m_BlockSize ? m_Bytes.size() - start : m_BlockSize;
    *begin = m_Bytes.data() + start;
    *end = *begin + n;
}

void TestByteSource::UnlockBlock(size_t)
{
}

