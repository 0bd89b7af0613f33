#include "Classes/MovieEndToEndTestSupport.h"
#include <gtest/gtest.h>
#include <cstdlib>

std::string MovieTestEnv(const char* name, const char* fallback)
{
    const char* value = getenv(name);
    return value != nullptr && value[0] != '\0' ? value : fallback;
}

std::string WriteMovieGame(const std::string& name)
{
    const std::string build = MovieTestEnv("KESTO_BUILD_DIR", ".");
    const std::string folder = ::testing::TempDir() + name + "/Data";
    const std::string command = "rm -rf '" + folder + "' && '" + build + "/KestoSampleData' '" + folder +
        "' -appvariant SamplePlayMovie > /dev/null && ln -s '" + build + "/Data/Managed' '" + folder + "/Managed'";
    return system(command.c_str()) == 0 ? folder : "";
}

std::string MovieFixture(const char* name)
{
    return MovieTestEnv("KESTO_SOURCE_DIR", ".") + std::string("/Testing/Movies/") + name;
}
