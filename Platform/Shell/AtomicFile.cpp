/*
 * Replaces a file by renaming a finished temporary over it, and sweeps up temporaries whose
 * writers are gone. The two halves are tied by the temporary's name: the writer puts its process
 * id there, and the sweep reads it back to tell a dead writer's file from one still in use. A
 * change to the name's form must therefore be made in the suffix parser too.
 */
#include "Platform/Shell/AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform
{
namespace
{
bool AllDigits(const std::string& text)
{
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool ProcessRuns(long pid)
{
    // Zero and negative ids are refused first, since kill would take them as process groups.
    if (pid <= 0 || pid == long(getpid()))
        return pid > 0;
    // Signal 0 delivers nothing and just tests for existence; EPERM means the process is there but
    // belongs to another user.
    return kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

// The process that owns a temporary name's suffix (after ".tmp"): "-<pid>-XXXXXX" now,
// "<pid>" for the older preferences store; 0 for the older "-XXXXXX" form; -1 for a name that
// is no temporary of ours.
long OwnerOfSuffix(const std::string& suffix)
{
    if (AllDigits(suffix))
        return strtol(suffix.c_str(), nullptr, 10);
    if (suffix.size() < 7 || suffix[0] != '-')
        return -1;
    const size_t dash = suffix.find('-', 1);
    if (dash == std::string::npos)
        return suffix.size() == 7 ? 0 : -1;
    // For "-812-Ab12Cd" the second dash is at 4, so the id is "812" and six characters remain
    // after it.
    const std::string pid = suffix.substr(1, dash - 1);
    if (!AllDigits(pid) || suffix.size() - dash - 1 != 6)
        return -1;
    return strtol(pid.c_str(), nullptr, 10);
}
}

bool WriteFileAtomically(const std::string& path, const std::string& contents, std::string& error)
{
    // A name in the target's folder keeps both on one file system, which rename needs. mkstemp
    // overwrites the X's in place, so the string then holds the real name.
    std::string temporary = path + ".tmp-" + std::to_string(long(getpid())) + "-XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0)
    {
        error = "cannot create a temporary file beside " + path + ": " + strerror(errno);
        return false;
    }
    const char* data = contents.data();
    size_t left = contents.size();
    bool ok = true;
    while (left > 0)
    {
        ssize_t written = write(fd, data, left);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        data += written;
        left -= (size_t)written;
    }
    // Flushed before the rename, so the target's name is not given to contents that are still
    // unwritten.
    if (ok && fsync(fd) != 0)
        ok = false;
    // Saved here because the close and unlink calls below may change errno before the message is
    // built.
    int savedErrno = errno;
    if (close(fd) != 0)
        ok = false;
    // mkstemp makes the file readable by its owner alone; the target should be readable by others.
    if (ok)
        chmod(temporary.c_str(), 0644);
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0)
    {
        // Still ok here means that the rename itself failed, so its errno is the one to report.
        if (ok)
            savedErrno = errno;
        unlink(temporary.c_str());
        error = "cannot write " + path + ": " + strerror(savedErrno);
        return false;
    }
    return true;
}

void RemoveStaleTemporaries(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash);
    // For "a/b.txt" the folder is "a" and the prefix "b.txt.tmp".
    const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        const long owner = OwnerOfSuffix(name.substr(prefix.size()));
        if (owner < 0 || (owner > 0 && ProcessRuns(owner)))
            continue;
        const std::string stale = folder + "/" + name;
        struct stat st;
        if (lstat(stale.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            unlink(stale.c_str());
    }
    closedir(dir);
}
}
