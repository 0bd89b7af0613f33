// Keeps the shell tests' files inside the build folder: when the test runner did not pass the
// test environment (HOME, TMPDIR, the XDG homes, the locale), it is set here from the working
// folder the runner uses, "<build>/test-tmp", before any test runs.
#include <climits>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
    struct ShellTestEnvironment
    {
        ShellTestEnvironment()
        {
            if (getenv("KESTO_BUILD_DIR") != nullptr)
                return;
            char cwd[PATH_MAX];
            if (getcwd(cwd, sizeof(cwd)) == nullptr)
                return;
            std::string here = cwd;
            const std::string suffix = "/test-tmp";
            if (here.size() <= suffix.size() || here.compare(here.size() - suffix.size(), suffix.size(), suffix) != 0)
                return;
            setenv("HOME", (here + "/home").c_str(), 1);
            setenv("TMPDIR", (here + "/tmp/").c_str(), 1);
            setenv("XDG_DATA_HOME", (here + "/data").c_str(), 1);
            setenv("XDG_CACHE_HOME", (here + "/cache").c_str(), 1);
            setenv("LC_ALL", "C.UTF-8", 1);
            setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
            setenv("KESTO_BUILD_DIR", here.substr(0, here.size() - suffix.size()).c_str(), 1);
        }
    };
    ShellTestEnvironment s_Environment;
}
