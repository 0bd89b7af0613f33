#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include "Runtime/Utilities/EngineString.h"

// How File::Open opens a file.
enum FilePermission : int
{
    kReadPermission = 0,      // "rb"
    kWritePermission = 1,     // "wb": creates or truncates
    kReadWritePermission = 2, // "r+b"
    kAppendPermission = 3,    // "ab"
};

// The stdio mode of a permission; null for an unknown one.
const char* FilePermissionModeString(int permission);

enum FileOpenFlags : int
{
    kFileFlagNone = 0,
    kSilentFileFlag = 1, // a failed open is not logged
    kRetryFileFlag = 2,  // a failed open is tried again up to 4 more times, 0.2 seconds apart
};

// A file over a stdio stream that remembers its path (for messages) and its position, so that
// positioned reads and writes at the current position do not seek. Belongs to one thread at a time.
class File
{
public:
    File();
    ~File();

    bool Open(const EngineString& path, int permission, int flags = kFileFlagNone);
    bool Close();
    bool IsOpen() const { return m_File != nullptr; }

    // Reads up to size bytes; the count read (short at the end of the file), 0 on an error.
    size_t Read(void* buffer, size_t size);
    // Reads at position; an error (also a failed seek) gives 0 and makes the position unknown (-1).
    size_t Read(int64_t position, void* buffer, size_t size);
    bool Write(const void* data, size_t size);
    bool Write(int64_t position, const void* data, size_t size);

    int64_t GetPosition() const { return m_Position; }
    const EngineString& GetPath() const { return m_Path; }
    FILE* GetHandle() { return m_File; }

    File(const File&) = delete;
    File& operator=(const File&) = delete;

private:
    enum LastOperation { kNoOperation, kReadOperation, kWriteOperation };
    bool SeekTo(int64_t position);
    bool PrepareFor(LastOperation operation);
    void SyncUnknownPosition();

    int64_t m_Position;
    EngineString m_Path;
    FILE* m_File;
    LastOperation m_LastOperation;
};
