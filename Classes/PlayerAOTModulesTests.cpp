#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include "Classes/SamplePlayerTestSupport.h"

// The built player registers the ahead-of-time modules the build linked into it, and goes on
// on the JIT when an assembly has none or its module does not fit the assembly.
namespace
{
std::string BuildFolder()
{
    const char* build = getenv("KESTO_BUILD_DIR");
    return build != nullptr ? build : ".";
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Shell(const std::string& command)
{
    int status = system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the player on the data folder for a few frames; its exit code, the log in text.
int RunPlayer(const std::string& data, const std::string& environment, std::string& log)
{
    // One log per test process: CTest runs this program's tests side by side.
    std::string logPath = ::testing::TempDir() + "aot-player-" + std::to_string(getpid()) + ".log";
    unlink(logPath.c_str());
    int code = Shell(SharedShaderCacheAssignment() + environment + " " + BuildFolder() + "/KestoPlayer -batchmode -quitafterframes 2 -datafolder " + data +
        " -logfile " + logPath + " > /dev/null");
    log = ReadFile(logPath);
    return code;
}

bool PlayerIsBuilt()
{
    return access((BuildFolder() + "/KestoPlayer").c_str(), X_OK) == 0 && access((BuildFolder() + "/AOT/KestoEngine.dll.o").c_str(), R_OK) == 0;
}

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}
}

TEST(PlayerAOTModules, TheSampleDataRunsOnTheModulesLinkedIntoThePlayer)
{
    if (!PlayerIsBuilt())
        GTEST_SKIP() << "the player is built without ahead-of-time modules";
    std::string log;
    // The runtime's own reports of the modules it uses, which the player passes to its log.
    ASSERT_EQ(0, RunPlayer(BuildFolder() + "/SampleData/Data", "MONO_LOG_LEVEL=info MONO_LOG_MASK=aot", log)) << log;
    EXPECT_TRUE(Contains(log, "AOT: image 'KestoEngine' found.")) << log;
    EXPECT_TRUE(Contains(log, "Completed reload")) << log;
    EXPECT_FALSE(Contains(log, "No ahead-of-time module for")) << log;
    EXPECT_FALSE(Contains(log, "cannot be used")) << log;
}

// A data folder whose engine assembly is not the one the player's module was compiled from,
// and which holds an assembly the build never compiled: one line each, and the player runs on.
TEST(PlayerAOTModules, AStaleOrMissingModuleIsOneLineAndThePlayerGoesOnOnTheJIT)
{
    if (!PlayerIsBuilt())
        GTEST_SKIP() << "the player is built without ahead-of-time modules";
    const char* source = getenv("KESTO_SOURCE_DIR");
    ASSERT_NE(nullptr, source);
    // The player reads the folder named "Data" beside its bundle.
    std::string bundle = ::testing::TempDir() + "aot-bundle-" + std::to_string(getpid());
    std::string data = bundle + "/Data";
    std::string managed = data + "/Managed";
    ASSERT_EQ(0, Shell("rm -rf " + bundle + " && mkdir -p " + managed + " && cp " + BuildFolder() + "/SampleData/Data/* " + data +
        "/ 2>/dev/null; cp -L " + BuildFolder() + "/Data/Managed/*.dll " + managed + "/"));
    // The same engine assembly with one more class: another assembly to the runtime.
    std::string extra = data + "/Extra.cs";
    ASSERT_EQ(0, Shell("printf 'namespace KestoEngine { internal static class AOTStaleMarker {} }' > " + extra));
    ASSERT_EQ(0, Shell("find " + std::string(source) + "/ManagedApi -name '*.cs' ! -name '*Tests.cs' | sort > " + data + "/sources && "
        "mcs -target:library -nologo -warn:0 -out:" + managed + "/KestoEngine.dll -lib:" + managed + " @" + data + "/sources " + extra +
        " > /dev/null"));
    ASSERT_EQ(0, Shell("cp " + managed + "/Mono.Security.dll " + managed + "/Unbuilt.dll"));

    std::string log;
    EXPECT_EQ(0, RunPlayer(data, "", log)) << log;
    EXPECT_TRUE(Contains(log, "The ahead-of-time module of KestoEngine cannot be used (doesn't match assembly): its code is compiled at run time")) << log;
    EXPECT_TRUE(Contains(log, "No ahead-of-time module for Unbuilt: their code is compiled at run time")) << log;
    EXPECT_TRUE(Contains(log, "Completed reload")) << log;
    Shell("rm -rf " + bundle);
}
