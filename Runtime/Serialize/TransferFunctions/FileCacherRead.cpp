/*
 * Serves a file in fixed-size blocks read on demand with pread and kept in a small map. LockBlock
 * finds or loads a block, stamps it with a rising use counter and raises its lock count;
 * UnlockBlock lowers the count and trims a cache that has outgrown its limit. A locked block is
 * not evicted, so its window stays valid until the matching unlock. ReadDirect goes around the
 * cache and reads straight into the caller's buffer. Bytes that cannot be read are delivered as
 * zeros.
 */
#include "Runtime/Serialize/TransferFunctions/FileCacherRead.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    // Joins a relative path to the working directory of the moment, so a later change of directory
    // does not alter what GetPath reports. Null gives an empty string, and if getcwd fails the
    // path stays relative.
    EngineString MakeAbsolutePath(const char* path)
    {
        if (path == nullptr)
            return EngineString();
        if (path[0] == '/')
            return EngineString(path);
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof(cwd)) == nullptr)
            return EngineString(path);
        EngineString result(cwd);
        // In the root directory cwd already ends in a slash, so "a" becomes "/a" and not "//a".
        if (result.empty() || result.back() != '/')
            result += '/';
        result += path;
        return result;
    }
}

// m_LastFound is initialised from m_Cache.end(), so m_Cache must stay declared before it in the
// class. A block size of 0 is replaced by the default, which keeps it usable as a divisor and
// multiplier.
FileCacherRead::FileCacherRead(const char* path, size_t blockSize, size_t maxCachedBlocks, MemoryLabel label)
    : m_Cache(BlockMap::key_compare(), BlockMap::allocator_type(label)), m_LastFound(m_Cache.end()),
      m_BlockSize(blockSize ? blockSize : size_t(kFileCacherReadDefaultBlockSize)),
      m_MaxCachedBlocks(maxCachedBlocks), m_FileLength(0), m_UseCounter(0),
      m_Path(MakeAbsolutePath(path)), m_FileDescriptor(-1), m_Label(label)
{
    struct stat info;
    // Anything but a regular file keeps length 0, even if it can be opened.
    if (stat(m_Path.c_str(), &info) == 0 && S_ISREG(info.st_mode))
        m_FileLength = size_t(info.st_size);
    m_FileDescriptor = open(m_Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_FileDescriptor < 0)
    {
        // With length 0 each block has an empty window, matching a file that cannot be read.
        m_FileLength = 0;
        char message[2048];
        snprintf(message, sizeof(message), "Could not open file %s for read", m_Path.c_str());
        ErrorString(message);
    }
}

FileCacherRead::~FileCacherRead()
{
    // Buffers are freed whatever their lock count, so windows from LockBlock must not outlive this
    // object.
    for (BlockMap::iterator i = m_Cache.begin(); i != m_Cache.end(); ++i)
        KESTO_FREE(m_Label, i->second.data);
    m_Cache.clear();
    m_LastFound = m_Cache.end();
    if (m_FileDescriptor >= 0)
        close(m_FileDescriptor);
}

// With 7168-byte blocks a file of 10000 bytes gives 7168 for block 0, 2832 for block 1 and 0 for
// block 2.
size_t FileCacherRead::BytesInBlock(size_t block) const
{
    size_t start = block * m_BlockSize;
    if (start >= m_FileLength)
        return 0;
    size_t left = m_FileLength - start;
    return left < m_BlockSize ? left : m_BlockSize;
}

size_t FileCacherRead::ReadFromFile(void* buffer, size_t position, size_t size)
{
    if (m_FileDescriptor < 0)
        return 0;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < size)
    {
        // pread may return fewer bytes than asked, so the loop continues from where it stopped. An
        // interrupted call is repeated; end of file or another error ends the loop with the count
        // so far.
        ssize_t got = pread(m_FileDescriptor, out + done, size - done, off_t(position + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += size_t(got);
    }
    return done;
}

void FileCacherRead::ReadDirect(void* buffer, size_t position, size_t size)
{
    size_t wanted = size;
    // Compares by subtraction because position + size could wrap. For a length of 100, position 90
    // and size 20, wanted becomes 10 and the last 10 bytes of the buffer are zeroed below.
    if (position > m_FileLength || m_FileLength - position < size)
    {
        ErrorString("m_FileSize - position < size");
        wanted = position >= m_FileLength ? 0 : m_FileLength - position;
    }
    size_t got = ReadFromFile(buffer, position, wanted);
    if (got < size)
        memset(static_cast<uint8_t*>(buffer) + got, 0, size - got);
}

FileCacherRead::BlockMap::iterator FileCacherRead::FindCached(size_t block)
{
    if (m_LastFound != m_Cache.end() && m_LastFound->first == block)
        return m_LastFound;
    // A miss leaves m_LastFound as it was, since that entry is still in the map.
    BlockMap::iterator found = m_Cache.find(block);
    if (found != m_Cache.end())
        m_LastFound = found;
    return found;
}

// Returns null both when every block is locked and when the memory was freed; LockBlock, which
// asks to keep it, takes null as the sign to allocate.
uint8_t* FileCacherRead::EvictOne(bool keepMemory)
{
    BlockMap::iterator oldest = m_Cache.end();
    for (BlockMap::iterator i = m_Cache.begin(); i != m_Cache.end(); ++i)
    {
        if (i->second.lockCount != 0)
            continue;
        if (oldest == m_Cache.end() || i->second.lastUse < oldest->second.lastUse)
            oldest = i;
    }
    if (oldest == m_Cache.end())
        return nullptr;
    // The pointer has to be copied out first, as erase destroys the entry holding it.
    uint8_t* data = oldest->second.data;
    m_Cache.erase(oldest);
    // The erased entry may be the remembered one, and its iterator would then dangle.
    m_LastFound = m_Cache.end();
    if (keepMemory)
        return data;
    KESTO_FREE(m_Label, data);
    return nullptr;
}

void FileCacherRead::LockBlock(size_t block, uint8_t** begin, uint8_t** end)
{
    BlockMap::iterator found = FindCached(block);
    if (found == m_Cache.end())
    {
        // An evicted block's buffer is reused for the new one.
        uint8_t* data = m_Cache.size() >= m_MaxCachedBlocks ? EvictOne(true) : nullptr;
        // Reached with null when there is still room or when all blocks are locked; in the second
        // case the map grows past its limit until UnlockBlock trims it.
        if (data == nullptr)
            data = static_cast<uint8_t*>(KESTO_MALLOC(m_Label, m_BlockSize));
        if (data == nullptr)
        {
            *begin = *end = nullptr;
            return;
        }
        size_t bytes = BytesInBlock(block);
        size_t got = bytes > 0 ? ReadFromFile(data, block * m_BlockSize, bytes) : 0;
        // Clears the unread rest of the buffer, which may hold bytes of the evicted block. After a
        // short read the window keeps its full length and shows zeros there.
        if (got < m_BlockSize)
            memset(data + got, 0, m_BlockSize - got);
        CacheBlock fresh = { data, block, 0, 0 };
        found = m_Cache.insert(std::make_pair(block, fresh)).first;
        m_LastFound = found;
    }
    CacheBlock& cached = found->second;
    // Hits are stamped as well as fresh blocks, so eviction goes by the latest lock and not by
    // load order.
    cached.lastUse = ++m_UseCounter;
    cached.lockCount++;
    *begin = cached.data;
    *end = cached.data + BytesInBlock(block);
}

void FileCacherRead::UnlockBlock(size_t block)
{
    BlockMap::iterator found = FindCached(block);
    if (found == m_Cache.end())
        return;
    if (found->second.lockCount > 0)
        found->second.lockCount--;
    // Unlocked blocks remain cached up to the limit. With a limit of 2 and three blocks locked,
    // the first one fully unlocked is the only candidate and is evicted here.
    if (found->second.lockCount == 0 && m_Cache.size() > m_MaxCachedBlocks)
        EvictOne(false);
}
