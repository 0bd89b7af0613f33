// Gives every test process the same environment, whoever starts it (ctest, a shell, a
// debugger): temporary folders inside the build tree, a fixed locale, quiet runtimes.
// The list comes from the build as "NAME=value" entries separated by '|'.
#include <cstdlib>
#include <string>
#include "Runtime/Threads/ThreadSanitizer.h"

#ifndef KESTO_TEST_ENVIRONMENT
#define KESTO_TEST_ENVIRONMENT ""
#endif

namespace
{
struct TestEnvironment
{
    TestEnvironment()
    {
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
                setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
            start = end + 1;
        }
    }
};

TestEnvironment s_TestEnvironment;
}

// The runtime and the GL driver leak once by design.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=0";
}

#if KESTO_THREAD_SANITIZER && defined(KESTO_TSAN_OPTIONS)
// Read by the sanitizer at start-up, before the environment above is set.
extern "C" const char* __tsan_default_options()
{
    return KESTO_TSAN_OPTIONS;
}
#endif
