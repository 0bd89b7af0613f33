/*
 * Wraps a stdio stream and tracks its offset, so that sequential positioned calls run without
 * seeking. Each read or write first settles the switch between reading and writing, then
 * transfers, then advances the tracked position by the count. A position of -1 means the offset is
 * unknown: the plain calls ask the stream for it, while the positioned calls seek. Open closes
 * whatever was open before, and the destructor closes what is left.
 */
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include <cerrno>
#include <ctime>

const char* FilePermissionModeString(int permission)
{
    switch (permission)
    {
    case kReadPermission: return "rb";
    case kWritePermission: return "wb";
    case kReadWritePermission: return "r+b";
    case kAppendPermission: return "ab";
    default: return nullptr;
    }
}

namespace
{

    void SleepSeconds(double seconds)
    {
        struct timespec wait;
        wait.tv_sec = (time_t)seconds;
        wait.tv_nsec = (long)((seconds - (double)wait.tv_sec) * 1e9);
        // When a signal interrupts the sleep, nanosleep stores the remaining time in wait, so the
        // loop sleeps only the rest.
        while (nanosleep(&wait, &wait) != 0 && errno == EINTR)
        {
        }
    }

    void LogFileError(const char* text, const EngineString& path)
    {
        EngineString message(text);
        message += path;
        ErrorString(message.c_str());
    }
}

File::File() : m_Position(0), m_File(nullptr), m_LastOperation(kNoOperation) {}

File::~File()
{
    if (m_File != nullptr)
        Close();
}

bool File::Open(const EngineString& path, int permission, int flags)
{
    // Closing comes first because Close also clears m_Path, which is set for the new file right
    // after.
    Close();
    m_Path = path;
    const char* mode = FilePermissionModeString(permission);
    EngineString absolute = PathToAbsolutePath(path);
    int attempts = (flags & kRetryFileFlag) ? 5 : 1;
    // An unknown permission gives a null mode, so no attempt is made and the call ends in the
    // failure path below.
    for (int attempt = 0; mode != nullptr && attempt < attempts; ++attempt)
    {
        if (attempt > 0)
            SleepSeconds(0.2);
        m_File = fopen(absolute.c_str(), mode);
        if (m_File == nullptr)
            continue;
        m_Position = 0;
        m_LastOperation = kNoOperation;
        if (permission == kAppendPermission)
        {
            // An append stream reports offset 0 until the first write; its writes go to the end.
            fseeko(m_File, 0, SEEK_END);
            m_Position = (int64_t)ftello(m_File);
        }
        return true;
    }
    if (!(flags & kSilentFileFlag))
        LogFileError("Failed to open file at path: ", path);
    return false;
}

bool File::Close()
{
    if (m_File != nullptr)
    {
        // The stream is gone even when fclose fails, so the pointer is dropped in both cases and a
        // second fclose cannot happen.
        if (fclose(m_File) != 0)
            LogFileError("Closing file ", m_Path);
        m_File = nullptr;
    }
    m_Path.clear();
    m_LastOperation = kNoOperation;
    return true;
}

bool File::SeekTo(int64_t position)
{
    // A negative position fails before the stream is touched, leaving its real offset where it
    // was.
    if (position < 0 || fseeko(m_File, (off_t)position, SEEK_SET) != 0)
    {
        m_Position = -1;
        return false;
    }
    m_Position = position;
    // A successful seek is itself the positioning call that stdio needs, so either operation may
    // follow directly.
    m_LastOperation = kNoOperation;
    return true;
}

// After a failed positioned call the stream's offset is unknown; the plain forms continue from
// wherever the stream is.
void File::SyncUnknownPosition()
{
    if (m_Position < 0)
        m_Position = (int64_t)ftello(m_File);
}

// A stdio stream needs a positioning call between a write and a following read (and back).
bool File::PrepareFor(LastOperation operation)
{
    if (m_LastOperation != kNoOperation && m_LastOperation != operation)
    {
        // Seeking by 0 from the current offset meets the stdio rule without moving.
        if (fseeko(m_File, 0, SEEK_CUR) != 0)
            return false;
    }
    m_LastOperation = operation;
    return true;
}

size_t File::Read(void* buffer, size_t size)
{
    if (m_File == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    if (!PrepareFor(kReadOperation))
        return 0;
    SyncUnknownPosition();
    size_t count = fread(buffer, 1, size, m_File);
    // A short count without a stream error is the end of the file and counts as success. On an
    // error, bytes already fetched are not reported, and the position is taken from the stream
    // again.
    if (count == size || !ferror(m_File))
    {
        m_Position += (int64_t)count;
        return count;
    }
    clearerr(m_File);
    m_Position = (int64_t)ftello(m_File);
    return 0;
}

size_t File::Read(int64_t position, void* buffer, size_t size)
{
    if (m_File == nullptr)
    {
        ErrorString("Reading failed because the file was not opened");
        return 0;
    }
    // Seeks only when the offset differs. After two bytes are written at 1 the position is 3, so a
    // read at 3 skips SeekTo and relies on PrepareFor for the switch.
    if (position != m_Position && !SeekTo(position))
        return 0;
    if (!PrepareFor(kReadOperation))
    {
        m_Position = -1;
        return 0;
    }
    size_t count = fread(buffer, 1, size, m_File);
    if (count != size && ferror(m_File))
    {
        clearerr(m_File);
        // How far the stream got is uncertain after an error, so the position becomes unknown and
        // the next call must find it again.
        m_Position = -1;
        return 0;
    }
    m_Position += (int64_t)count;
    return count;
}

bool File::Write(const void* data, size_t size)
{
    if (m_File == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (!PrepareFor(kWriteOperation))
        return false;
    SyncUnknownPosition();
    size_t count = fwrite(data, 1, size, m_File);
    // A partial write is a failure, though some of the bytes may have been taken; the position
    // then follows the stream.
    if (count != size)
    {
        clearerr(m_File);
        m_Position = (int64_t)ftello(m_File);
        return false;
    }
    m_Position += (int64_t)count;
    return true;
}

bool File::Write(int64_t position, const void* data, size_t size)
{
    if (m_File == nullptr)
    {
        ErrorString("Writing failed because the file was not opened");
        return false;
    }
    if (position != m_Position && !SeekTo(position))
        return false;
    if (!PrepareFor(kWriteOperation))
    {
        m_Position = -1;
        return false;
    }
    size_t count = fwrite(data, 1, size, m_File);
    if (count != size)
    {
        clearerr(m_File);
        m_Position = -1;
        return false;
    }
    m_Position += (int64_t)count;
    return true;
}
