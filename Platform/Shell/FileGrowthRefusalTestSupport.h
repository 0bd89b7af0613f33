#pragma once

#include <csignal>
#include <sys/resource.h>
#include <sys/types.h>

// While alive, no file the process writes grows past the given size, as on a full disk: the
// write that crosses it is cut short and the ones after it fail (the signal they raise is
// ignored meanwhile). For tests of writers that must survive a refused write.
class FileGrowthRefusal
{
public:
    explicit FileGrowthRefusal(off_t size)
    {
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        m_SavedHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_Saved;
        limited.rlim_cur = rlim_t(size);
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileGrowthRefusal()
    {
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        signal(SIGXFSZ, m_SavedHandler);
    }
    FileGrowthRefusal(const FileGrowthRefusal&) = delete;
    FileGrowthRefusal& operator=(const FileGrowthRefusal&) = delete;

private:
    rlimit m_Saved {};
    void (*m_SavedHandler)(int) = nullptr;
};
