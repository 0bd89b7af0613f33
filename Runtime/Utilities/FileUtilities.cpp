/*
 * Implements one-call file reads and writes, existence checks, folder creation, deletion and
 * listing, and a lock-based test for use. Public functions resolve their path first, then work
 * through stdio or POSIX calls, and the recursive helpers pass resolved paths down. Whole-file
 * reads go through OpenFile and then check for a regular file, because a folder may open without
 * an error.
 */
#include "Runtime/Utilities/FileUtilities.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/Word.h"
#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    bool StatPath(const EngineString& absolute, struct stat& info)
    {
        return !absolute.empty() && stat(absolute.c_str(), &info) == 0;
    }

    bool DeleteRecursive(const EngineString& path)
    {
        struct stat info;
        // lstat looks at a link itself, so a link to a folder goes to unlink and its target stays
        // untouched.
        if (lstat(path.c_str(), &info) != 0)
            return false;
        if (!S_ISDIR(info.st_mode))
            return unlink(path.c_str()) == 0;
        DIR* dir = opendir(path.c_str());
        if (dir == nullptr)
            return false;
        bool ok = true;
        while (struct dirent* entry = readdir(dir))
        {
            // Following "." or ".." would recurse without end or climb out of the folder.
            if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
                continue;
            if (!DeleteRecursive(AppendPathName(path, EngineString(entry->d_name))))
            {
                // Stops at the first failure; entries deleted before it stay deleted.
                ok = false;
                break;
            }
        }
        closedir(dir);
        // rmdir accepts only an empty folder, so it runs after the entries are gone. Each level
        // keeps its folder open while it recurses, which costs one descriptor per level of depth.
        return ok && rmdir(path.c_str()) == 0;
    }

    // The size of an open regular file; -1 for folders and anything else that has no size.
    int64_t RegularFileSize(FILE* file)
    {
        struct stat info;
        if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
            return -1;
        return (int64_t)info.st_size;
    }

    // Whether the parent of path exists as a folder; the parent of a top-level name is the root
    // or, for relative paths, the application folder.
    bool ParentFolderExists(const EngineString& path)
    {
        EngineString parent = DeleteLastPathNameComponent(path);
        if (parent.empty())
            return IsAbsolutePath(path) || GetApplicationFolder().empty() || IsDirectoryCreated(EngineString());
        return IsDirectoryCreated(parent);
    }
}

FILE* OpenFile(const EngineString& path, int permission)
{
    const char* mode = FilePermissionModeString(permission);
    if (mode == nullptr)
        return nullptr;
    return fopen(PathToAbsolutePath(path).c_str(), mode);
}

bool ReadFromFile(const EngineString& path, void* buffer, size_t length)
{
    FILE* file = OpenFile(path, kReadPermission);
    if (file == nullptr)
        return false;
    if (RegularFileSize(file) < 0)
    {
        fclose(file);
        return false;
    }
    size_t count = fread(buffer, 1, length, file);
    fclose(file);
    // On a short file the buffer already holds the bytes that were read, although the result is
    // false.
    return count == length;
}

bool ReadStringFromFile(EngineString* out, const EngineString& path)
{
    FILE* file = OpenFile(path, kReadPermission);
    if (file == nullptr)
        return false;
    int64_t size = RegularFileSize(file);
    // Checked before the cast and the resize, so an oversized file is refused instead of making
    // resize throw. Up to here a failure leaves the output string unchanged.
    if (size < 0 || (uint64_t)size > out->max_size())
    {
        fclose(file);
        return false;
    }
    out->resize((size_t)size);
    size_t count = size > 0 ? fread(&(*out)[0], 1, (size_t)size, file) : 0;
    fclose(file);
    // The file can shrink between the size query and the read; clearing drops the partly filled
    // text.
    if (count != (size_t)size)
    {
        out->clear();
        return false;
    }
    return true;
}

bool WriteBytesToFile(const void* data, size_t length, const EngineString& path)
{
    FILE* file = OpenFile(path, kWritePermission);
    if (file == nullptr)
        return false;
    // Zero bytes skip fwrite, so data is not used then and the file is still created or truncated.
    bool ok = length == 0 || fwrite(data, 1, length, file) == length;
    // fclose stands first so that it runs even after a failed write. It also flushes the buffer,
    // so a full disk may show up only here.
    ok = fclose(file) == 0 && ok;
    return ok;
}

int GetFileLength(const EngineString& path)
{
    FILE* file = OpenFile(path, kReadPermission);
    if (file == nullptr)
        return 0;
    int64_t size = RegularFileSize(file);
    fclose(file);
    if (size < 0)
        return 0;
    // A file of 3,000,000,000 bytes gives 2147483647 instead of wrapping to a negative number.
    return size > INT_MAX ? INT_MAX : (int)size;
}

bool IsFileCreated(const EngineString& path)
{
    struct stat info;
    return StatPath(PathToAbsolutePath(path), info) && S_ISREG(info.st_mode);
}

bool IsDirectoryCreated(const EngineString& path)
{
    struct stat info;
    return StatPath(PathToAbsolutePath(path), info) && S_ISDIR(info.st_mode);
}

bool CreateDirectory(const EngineString& path)
{
    EngineString absolute = PathToAbsolutePath(path);
    struct stat info;
    // An existing folder counts as success, while anything else at the path is a failure.
    if (StatPath(absolute, info))
        return S_ISDIR(info.st_mode);
    if (absolute.empty())
        return false;
    if (mkdir(absolute.c_str(), 0755) == 0)
        return true;
    // Someone else may have made it meanwhile.
    return errno == EEXIST && StatPath(absolute, info) && S_ISDIR(info.st_mode);
}

bool CreateDirectoryRecursive(const EngineString& path)
{
    if (path.empty())
        return false;
    // With nothing present, "a/b/c" recurses to "a/b" and then to "a", whose parent exists. Each
    // level is then created on the way back, from the top down.
    if (ParentFolderExists(path))
    {
        if (IsDirectoryCreated(path))
            return true;
        if (IsFileCreated(path))
            return false;
        return CreateDirectory(path);
    }
    // Without a slash there is no parent left to create, so the recursion ends here.
    if (path.find('/') == EngineString::npos)
        return false;
    if (!CreateDirectoryRecursive(DeleteLastPathNameComponent(path)))
        return false;
    // The call repeats for the same path only once the parent exists, so it takes the first branch
    // and cannot loop.
    return ParentFolderExists(path) && CreateDirectoryRecursive(path);
}

bool DeleteFileOrDirectory(const EngineString& path)
{
    EngineString absolute = PathToAbsolutePath(path);
    if (absolute.empty())
        return false;
    return DeleteRecursive(absolute);
}

bool IsHiddenOrTemporaryName(const char* name)
{
    size_t length = strlen(name);
    // The length test comes first because an empty name has no last character to look at.
    if (length == 0 || name[0] == '.' || name[length - 1] == '~')
        return true;
    if (StrICmp(name, "cvs") == 0)
        return true;
    // At least four characters are needed for the pointer to stay inside the name; "a.tmp" has
    // five and is compared from offset 1.
    return length >= 4 && StrICmp(name + length - 4, ".tmp") == 0;
}

bool GetFolderContentsAtPath(const EngineString& folder, std::set<EngineString>& paths)
{
    EngineString absolute = PathToAbsolutePath(folder);
    DIR* dir = absolute.empty() ? nullptr : opendir(absolute.c_str());
    if (dir == nullptr)
        return false;
    while (struct dirent* entry = readdir(dir))
    {
        if (IsHiddenOrTemporaryName(entry->d_name)) // also "." and ".."
            continue;
        // Entries are added to what the set already holds, and they are joined to the folder as
        // given, so a relative folder yields relative paths.
        paths.insert(AppendPathName(folder, EngineString(entry->d_name)));
    }
    closedir(dir);
    return true;
}

// Entries inside a folder are examined without following symbolic links, so a link back to a
// parent folder cannot recurse forever; links themselves are never in use.
static bool IsInUse(const EngineString& absolute, bool followLink)
{
    struct stat info;
    if (absolute.empty() || (followLink ? stat(absolute.c_str(), &info) : lstat(absolute.c_str(), &info)) != 0)
        return false;
    if (S_ISDIR(info.st_mode))
    {
        std::set<EngineString> contents;
        GetFolderContentsAtPath(absolute, contents);
        // The listing is complete and its folder closed before the recursion starts. Hidden and
        // temporary names are left out of it, so a lock on one of them does not count.
        for (const EngineString& entry : contents)
            if (IsInUse(entry, false))
                return true;
        return false;
    }
    // Links below the top level, FIFOs and devices end here without being opened.
    if (!S_ISREG(info.st_mode))
        return false;
    File file;
    if (!file.Open(absolute, kReadPermission, kFileFlagNone))
        return true;
    bool inUse = true;
    int fd = fileno(file.GetHandle());
    // LOCK_NB makes a refused lock return at once instead of waiting. A lock that is granted is
    // given back immediately, so the answer describes only this moment.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0)
    {
        flock(fd, LOCK_UN);
        inUse = false;
    }
    file.Close();
    return inUse;
}

bool IsFileOrDirectoryInUse(const EngineString& path)
{
    // Only the path the caller names is followed through a link.
    return IsInUse(PathToAbsolutePath(path), true);
}
