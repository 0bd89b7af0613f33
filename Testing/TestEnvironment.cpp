// Gives every test process the same environment, whoever starts it (ctest, a shell, a
// debugger): temporary folders inside the build tree, a fixed locale, quiet runtimes, and the
// sanitizer options, which reach every process a test starts.
// The list comes from the build as "NAME=value" entries separated by '|'.
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "Runtime/Threads/ThreadSanitizer.h"

#ifndef KESTO_TEST_ENVIRONMENT
#define KESTO_TEST_ENVIRONMENT ""
#endif
#ifndef KESTO_TEST_TMP
#define KESTO_TEST_TMP ""
#endif
#ifndef KESTO_ASAN_OPTIONS
#define KESTO_ASAN_OPTIONS ""
#endif
#ifndef KESTO_UBSAN_OPTIONS
#define KESTO_UBSAN_OPTIONS ""
#endif

namespace
{
// The build's options first, then whatever the caller set, which the sanitizer lets win. A
// test's own child process finds them already in front.
void SetSanitizerOptions(const char* variable, const char* options)
{
    std::string value = options;
    const std::string given = getenv(variable) != nullptr ? getenv(variable) : "";
    if (given.compare(0, value.size(), value) == 0 && (given.size() == value.size() || given[value.size()] == ':'))
        value = given;
    else if (!given.empty())
        value += (value.empty() ? "" : ":") + given;
    if (!value.empty())
        setenv(variable, value.c_str(), 1);
}

struct TestEnvironment
{
    TestEnvironment()
    {
        // A run may move the temporary folders elsewhere (the whole-program run does).
        const std::string root = KESTO_TEST_TMP;
        const char* movedRoot = getenv("KESTO_TEST_TMP");
        std::string entries = KESTO_TEST_ENVIRONMENT;
        size_t start = 0;
        while (start < entries.size())
        {
            size_t end = entries.find('|', start);
            if (end == std::string::npos)
                end = entries.size();
            std::string entry = entries.substr(start, end - start);
            size_t equals = entry.find('=');
            if (equals != std::string::npos && equals > 0)
            {
                std::string value = entry.substr(equals + 1);
                if (movedRoot != nullptr && movedRoot[0] != 0 && !root.empty() && value.compare(0, root.size(), root) == 0)
                    value = movedRoot + value.substr(root.size());
                setenv(entry.substr(0, equals).c_str(), value.c_str(), 1);
            }
            start = end + 1;
        }
        SetSanitizerOptions("ASAN_OPTIONS", KESTO_ASAN_OPTIONS);
        SetSanitizerOptions("UBSAN_OPTIONS", KESTO_UBSAN_OPTIONS);
        UsePrivateDataFolder();
    }

    // The user data folder (preferences, documents) is this process's own, shared with the
    // processes it starts: tests running side by side would otherwise read and clear one
    // preferences file together. Removed when the process that made it exits.
    static void UsePrivateDataFolder()
    {
        const char* shared = getenv("XDG_DATA_HOME");
        if (shared == nullptr || shared[0] != '/' || getenv("KESTO_TEST_PRIVATE_DATA") != nullptr)
            return;
        static std::string s_Folder;
        s_Folder = std::string(shared) + "/process-" + std::to_string(getpid());
        if (mkdir(s_Folder.c_str(), 0700) != 0)
            return;
        setenv("XDG_DATA_HOME", s_Folder.c_str(), 1);
        setenv("KESTO_TEST_PRIVATE_DATA", s_Folder.c_str(), 1);
        static const pid_t s_Owner = getpid();
        atexit([] {
            if (getpid() != s_Owner)
                return;
            nftw(s_Folder.c_str(), [](const char* path, const struct stat*, int, struct FTW*) { return remove(path); }, 16, FTW_DEPTH | FTW_PHYS);
        });
    }
};

TestEnvironment s_TestEnvironment;
}

// This process reads its options here, before any constructor runs.
extern "C" const char* __asan_default_options()
{
    return KESTO_ASAN_OPTIONS;
}

extern "C" const char* __ubsan_default_options()
{
    return KESTO_UBSAN_OPTIONS;
}

#if KESTO_THREAD_SANITIZER && defined(KESTO_TSAN_OPTIONS)
// Read by the sanitizer at start-up, before the environment above is set.
extern "C" const char* __tsan_default_options()
{
    return KESTO_TSAN_OPTIONS;
}
#endif
