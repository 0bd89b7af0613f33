/*
 * Serves bytes from memory, a C file or the caller's file callbacks through one interface, with
 * each source confined to a window of m_Size bytes. Positions count from the window's start, so
 * the file and callback sources add m_Offset only when they seek. Seek refuses positions beyond
 * m_Size and Read clips to what is left, which keeps m_Size - m_Position from wrapping below zero.
 * The source takes the opened handle before the later checks in Open, so a failure there closes it
 * through the destructor.
 */
#include "Platform/AudioKit/ByteSource.h"

#include <cstring>

namespace AudioKit
{
    Result MemorySource::Read(void* buffer, size_t size, size_t* got)
    {
        const uint64_t left = m_Size - m_Position;
        const size_t n = size < left ? size : size_t(left);
        // An empty read skips memcpy, which must not be given a null pointer even for zero bytes.
        if (n)
            std::memcpy(buffer, m_Data + m_Position, n);
        m_Position += n;
        *got = n;
        return n < size ? kErrFileEOF : kOK;
    }

    Result MemorySource::Seek(uint64_t position)
    {
        if (position > m_Size)
            return kErrFileCouldNotSeek;
        m_Position = position;
        return kOK;
    }

    FileSource::~FileSource()
    {
        if (m_File)
            std::fclose(m_File);
    }

    std::unique_ptr<ByteSource> FileSource::Open(const char* path, uint64_t offset, uint64_t length, Result* result)
    {
        FILE* file = std::fopen(path, "rb");
        if (file == nullptr)
        {
            *result = kErrFileNotFound;
            return nullptr;
        }
        std::unique_ptr<FileSource> source(new FileSource());
        source->m_File = file;
        if (std::fseek(file, 0, SEEK_END) != 0)
        {
            *result = kErrFileBad;
            return nullptr;
        }
        const long end = std::ftell(file);
        if (end < 0 || uint64_t(end) < offset)
        {
            *result = kErrFileBad;
            return nullptr;
        }
        // A length of 0 means up to the file's end. With a 1000-byte file and offset 200, length 0
        // gives 800, length 300 gives 300, and length 5000 is cut to 800.
        uint64_t size = uint64_t(end) - offset;
        if (length != 0 && length < size)
            size = length;
        source->m_Offset = offset;
        source->m_Size = size;
        // Measuring left the file at its end, so it has to go back to the window's first byte
        // before anything is read.
        if (source->Seek(0) != kOK)
        {
            *result = kErrFileBad;
            return nullptr;
        }
        *result = kOK;
        return source;
    }

    // Does not seek: it relies on the file standing where the last Read or Seek left it.
    Result FileSource::Read(void* buffer, size_t size, size_t* got)
    {
        const uint64_t left = m_Size - m_Position;
        const size_t want = size < left ? size : size_t(left);
        const size_t n = want ? std::fread(buffer, 1, want, m_File) : 0;
        m_Position += n;
        *got = n;
        return n < size ? kErrFileEOF : kOK;
    }

    Result FileSource::Seek(uint64_t position)
    {
        if (position > m_Size || std::fseek(m_File, long(m_Offset + position), SEEK_SET) != 0)
            return kErrFileCouldNotSeek;
        m_Position = position;
        return kOK;
    }

    CallbackSource::~CallbackSource()
    {
        if (m_Close)
            m_Close(m_Handle, m_UserData);
    }

    std::unique_ptr<ByteSource> CallbackSource::Open(const CreateSoundExInfo& info, const char* name, int unicode, Result* result)
    {
        if (!info.fileOpen || !info.fileRead || !info.fileClose || !info.fileSeek)
        {
            *result = kErrInvalidParam;
            return nullptr;
        }
        unsigned int fileSize = 0;
        void* handle = nullptr;
        // fileOpen gets the address of this copy and may replace it. The later callbacks receive
        // whatever it leaves here.
        void* userData = info.userData;
        *result = info.fileOpen(name, unicode, &fileSize, &handle, &userData);
        if (*result != kOK)
            return nullptr;
        std::unique_ptr<CallbackSource> source(new CallbackSource());
        source->m_Close = info.fileClose;
        source->m_Read = info.fileRead;
        source->m_Seek = info.fileSeek;
        source->m_Handle = handle;
        source->m_UserData = userData;
        source->m_Offset = info.fileOffset;
        // An offset at or past the reported size gives an empty source; the test keeps the
        // unsigned subtraction from wrapping.
        uint64_t size = fileSize > info.fileOffset ? fileSize - info.fileOffset : 0;
        if (info.length != 0 && info.length < size)
            size = info.length;
        source->m_Size = size;
        if (info.fileOffset != 0 && (*result = source->Seek(0)) != kOK)
            return nullptr;
        *result = kOK;
        return source;
    }

    // With 100 of 1000 bytes left and 200 asked for, the callback is asked for 100. If it gives
    // 60, the position is 960 and the result kErrNotReady; if it gives all 100, the end is reached
    // and the result is kErrFileEOF.
    Result CallbackSource::Read(void* buffer, size_t size, size_t* got)
    {
        *got = 0;
        const uint64_t left = m_Size - m_Position;
        size_t want = size < left ? size : size_t(left);
        if (want > 0x7fffffffu)
            want = 0x7fffffffu;
        unsigned int n = 0;
        Result result = want ? m_Read(m_Handle, buffer, unsigned(want), &n, m_UserData) : kOK;
        if (n > want)
            n = unsigned(want); // a callback reporting more than it was asked for
        // The position moves even when the callback failed, so it counts the bytes that were
        // delivered.
        m_Position += n;
        *got = n;
        if (result != kOK && result != kErrFileEOF)
            return result;
        // Short of the size the file reported: the rest has not arrived yet (a download).
        if (n < size && m_Position < m_Size)
            return kErrNotReady;
        return n < size ? kErrFileEOF : kOK;
    }

    Result CallbackSource::Seek(uint64_t position)
    {
        // The seek callback takes an unsigned int, so a sum above 32 bits is refused, not
        // truncated.
        if (position > m_Size || m_Offset + position > 0xffffffffu)
            return kErrFileCouldNotSeek;
        const Result result = m_Seek(m_Handle, unsigned(m_Offset + position), m_UserData);
        if (result != kOK)
            return result;
        m_Position = position;
        return kOK;
    }

    // Judges by the byte count first, so a full read succeeds whatever the source returned. Apart
    // from kErrNotReady, every shortfall becomes kErrFileEOF. Bytes read before a shortfall stay
    // consumed, so a caller that retries must seek back first.
    Result ReadExact(ByteSource& source, void* buffer, size_t size)
    {
        size_t got = 0;
        const Result result = source.Read(buffer, size, &got);
        if (got == size)
            return kOK;
        return result == kErrNotReady ? kErrNotReady : kErrFileEOF;
    }
}
