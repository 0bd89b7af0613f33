/*
 * Starts the player as a child process whose EGL vendor list names a missing file, then judges the
 * run by two channels. The exit code comes back in the command's output, while the failure text is
 * read from the log the player was told to write. The test skips itself when the player or its
 * sample data is absent.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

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
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::string RunCommand(const std::string& command)
    {
        FILE* pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return "<no pipe>";
        std::string output;
        char buffer[512];
        while (fgets(buffer, sizeof(buffer), pipe))
            output += buffer;
        pclose(pipe);
        return output;
    }
}

TEST(PlayerGfxDeviceStartup, WithoutAnOpenGLESAPIThePlayerPrintsTheDeviceFailureAndExitsWithOne)
{
    const std::string player = BuildFolder() + "/KestoPlayer";
    const std::string data = BuildFolder() + "/SampleData/Data";
    if (access(player.c_str(), X_OK) != 0 || access((data + "/mainData").c_str(), R_OK) != 0)
        GTEST_SKIP() << "the player or the sample data is not built";
    const std::string log = ::testing::TempDir() + "no-gl-player.log";
    // An earlier run's log could satisfy the search below, so it is removed first; if there is
    // none, the failed unlink does no harm.
    unlink(log.c_str());
    // No EGL vendor library: the machine offers no OpenGL ES context of any API.
    const std::string output = RunCommand("__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl-vendor.json " + player +
        " -batchmode -quitafterframes 3 -datafolder " + data + " -logfile " + log + " 2>&1; echo rc=$?");
    // The status is echoed into the output because the shell's own exit status would be that of
    // the echo, not of the player.
    EXPECT_NE(std::string::npos, output.find("rc=1\n")) << output;
    const std::string text = ReadFile(log);
    EXPECT_NE(std::string::npos, text.find("   gfx device intialization failed\n")) << text;
    EXPECT_EQ(std::string::npos, text.find("   gfx intialization failed")) << "nothing after the device step";
}
