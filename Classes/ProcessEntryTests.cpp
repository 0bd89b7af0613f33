/*
 * Checks the process start-up at three levels: single set-up steps against a recording player, the
 * command-line parser on hand-built argument arrays, and whole player runs in processes of their
 * own. Steps that mainly call into the engine are judged by the ordered trace the recording player
 * keeps. Code that replaces standard output for good or ends the process runs in a death-test
 * child or a separate command, and is judged by its exit code and output. The whole runs take the
 * sample data from KESTO_BUILD_DIR, or from the working directory when that is unset.
 */
#include "Classes/PlayerCommandLine.h"
#include "Classes/ProcessEntry.h"
#include "Classes/RecordingPlayer.h"
#include "Classes/SamplePlayerTestSupport.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Runtime/Utilities/Argv.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/PlatformSettings.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

using Strings = std::vector<std::string>;

namespace
{
    // Gives each test a fresh recording player in place of the real one, so that the set-up steps
    // can run without an engine.
    class ProcessEntryTest : public ::testing::Test
    {
    protected:
        void SetUp() override { InstallRecordingPlayer(); }
        void TearDown() override
        {
            // InitShellEnvironment may have installed the hook; left in place, it would also
            // receive the console text of later tests.
            SetConsoleOutputHook(nullptr);
            UninstallRecordingPlayer();
        }
    };

    std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
}

TEST_F(ProcessEntryTest, VersionFlagsCompareNumerically)
{
    struct Case { const char* version; bool v5, v6, v7; };
    // "10.0" is the case that a plain text comparison gets wrong, as it sorts before "5.0". "6.0"
    // and "7.0" sit exactly on a threshold and must count as reached.
    const Case cases[] = {
        { "4.3.5", false, false, false }, { "5.1", true, false, false }, { "6.0", true, true, false },
        { "7.0", true, true, true }, { "10.0", true, true, true },
    };
    for (const Case& c : cases)
    {
        Platform::GetPlatformSettings().systemVersion = c.version;
        // Capturing takes the line feed out of the test's own output and lets its exact text be
        // checked.
        testing::internal::CaptureStdout();
        InitShellEnvironment();
        EXPECT_EQ("\n", testing::internal::GetCapturedStdout()) << "one line feed first";
        SetConsoleOutputHook(nullptr);
        EXPECT_EQ(c.v5, IsSystemVersion5OrLater()) << c.version;
        EXPECT_EQ(c.v6, IsSystemVersion6OrLater()) << c.version;
        EXPECT_EQ(c.v7, IsSystemVersion7OrLater()) << c.version;
    }
    // The framework is loaded as the last step, after the flags and the hook.
    EXPECT_EQ("loadGameControllerFramework", Trace().back());
}

TEST(ProcessEntryConsole, HookOnlyWhenStandardOutputIsNotAFile)
{
    std::string path = ::testing::TempDir() + "console-to-file.txt";
    // The child swaps its own standard output, so the parent's stays intact. Code 9 marks a failed
    // set-up, apart from the 1 of a wrong hook decision. The pattern "^$" demands an empty error
    // stream: nothing may be mirrored.
    EXPECT_EXIT({
        if (freopen(path.c_str(), "w", stdout) == nullptr)
            _exit(9);
        InitShellEnvironment();
        PrintConsole("to the file only\n");
        _exit(IsShellConsoleHookInstalled() ? 1 : 0);
    }, ::testing::ExitedWithCode(0), "^$");
    // _exit does not flush the C streams, so finding both texts here shows that they had reached
    // the file before the child ended.
    EXPECT_EQ("\nto the file only\n", ReadFile(path));

    // The counterpart with a pipe, where ftell fails and the hook goes in. The read end stays open
    // in the child, so writing does not raise SIGPIPE; the mirrored line is looked for on the
    // error stream.
    EXPECT_EXIT({
        int fds[2];
        if (pipe(fds) != 0)
            _exit(9);
        dup2(fds[1], 1);
        InitShellEnvironment();
        PrintConsole("mirrored %d\n", 42);
        _exit(IsShellConsoleHookInstalled() ? 0 : 1);
    }, ::testing::ExitedWithCode(0), "KestoShellTests\\[[0-9]+\\] mirrored 42");
}

TEST_F(ProcessEntryTest, AheadOfTimeModulesInOrderAndTheGyroscopeStaysOff)
{
    RegisterAOTModules();
    // Spelled out instead of taken from GetAOTModuleNames, so that a changed name or order there
    // fails the test.
    const Strings names = { "Assembly-CSharp-firstpass", "Assembly-CSharp", "Assembly-KestoScript", "Boo.Lang",
        "Mono.Security", "System.Core", "System", "KestoEngine", "KestoScript.Lang", "mscorlib" };
    EXPECT_EQ(names, GetRegisteredAOTModules());
    Strings expected;
    for (const std::string& name : names)
        expected.push_back("registerAOTModule " + name);
    // Compares the whole trace: registration makes no other recorded call.
    EXPECT_EQ(expected, Trace());
    EXPECT_FALSE(IsGyroscopeInUse());

    Platform::GetPlatformSettings().gyroscopeInUse = true;
    // The flag follows the setting only through this call, hence the second registration.
    RegisterAOTModules();
    EXPECT_TRUE(IsGyroscopeInUse()) << "the named setting turns the simulation's gyroscope on";
}

TEST_F(ProcessEntryTest, CommandLineFlagsNeedTheDashAndIgnoreCase)
{
    static char p[] = "player", a[] = "-BatchMode", b[] = "automated";
    // The count passed below is 3; the closing nullptr follows the convention of argv and is not
    // counted.
    static char* first[] = { p, a, b, nullptr };
    EXPECT_TRUE(InitEngineProcess(3, first));
    EXPECT_EQ("engineRunOnceInit", Trace().at(0));
    EXPECT_TRUE(IsBatchmode());
    EXPECT_FALSE(IsAutomatedRun()) << "the bare word does not count";

    static char c[] = "-automated", d[] = "batchmode";
    static char* second[] = { p, c, d, nullptr };
    InitEngineProcess(3, second);
    // Batch mode was on after the first call, so this also shows that the second command line
    // replaces the first.
    EXPECT_FALSE(IsBatchmode());
    EXPECT_TRUE(IsAutomatedRun());
}

TEST(PlayerCommandLineTest, OptionsAndTheirErrors)
{
    char p[] = "player", q[] = "-QuitAfterFrames", n[] = "12", df[] = "-datafolder", dp[] = "/games/Sample/Data/",
         other[] = "-batchmode";
    // The trailing slash and the "Data" part both go: "/games/Sample/Data/" must give the bundle
    // "/games/Sample". The mixed case of "-QuitAfterFrames" checks that options ignore case.
    char* argv[] = { p, q, n, other, df, dp, nullptr };
    PlayerCommandLine options = ParsePlayerCommandLine(6, argv);
    EXPECT_EQ(12u, options.quitAfterFrames);
    EXPECT_EQ("/games/Sample", options.bundlePath);
    EXPECT_TRUE(options.batchMode);
    EXPECT_TRUE(options.error.empty());

    // Relative folders are made absolute from the working directory.
    char rel[] = "games/Sample/Data", bundle[] = "-bundle", relBundle[] = "Sample";
    char* relative[] = { p, df, rel, nullptr };
    // With a null buffer getcwd allocates the result itself, so it is freed once copied.
    char* cwd = getcwd(nullptr, 0);
    ASSERT_NE(nullptr, cwd);
    std::string here(cwd);
    free(cwd);
    // Only a working directory of "/" ends in a slash already; adding another would give
    // "//games/Sample".
    if (here.back() != '/')
        here += '/';
    EXPECT_EQ(here + "games/Sample", ParsePlayerCommandLine(3, relative).bundlePath);
    char* relativeBundle[] = { p, bundle, relBundle, nullptr };
    EXPECT_EQ(here + "Sample", ParsePlayerCommandLine(3, relativeBundle).bundlePath);

    // A negative number, a word, an empty value and a number with a tail. Each must report an
    // error and leave the count at 0; "12x" must not pass as 12.
    const char* bad[] = { "-5", "x", "", "12x" };
    for (const char* value : bad)
    {
        char v[16];
        snprintf(v, sizeof(v), "%s", value);
        char* args[] = { p, q, v, nullptr };
        PlayerCommandLine parsed = ParsePlayerCommandLine(3, args);
        EXPECT_FALSE(parsed.error.empty()) << value;
        EXPECT_EQ(0u, parsed.quitAfterFrames) << value;
    }
    // The option is the last word, with no value behind it.
    char* missing[] = { p, q, nullptr };
    EXPECT_FALSE(ParsePlayerCommandLine(2, missing).error.empty());

    // The context re-creation's frame: a count above 0.
    const struct { const char* value; unsigned long long frames; } recreate[] = {
        { "10", 10 }, { "1", 1 }, { "0", 0 }, { "-1", 0 }, { "3x", 0 }, { "", 0 },
    };
    for (const auto& c : recreate)
    {
        char option[] = "-RecreateContext", v[16];
        snprintf(v, sizeof(v), "%s", c.value);
        char* args[] = { p, option, v, nullptr };
        PlayerCommandLine parsed = ParsePlayerCommandLine(3, args);
        EXPECT_EQ(c.frames, parsed.recreateContextAfterFrames) << c.value;
        // A frame count of 0 in the table doubles as "an error is expected", so the value "0"
        // itself must be refused.
        EXPECT_EQ(c.frames == 0, !parsed.error.empty()) << c.value;
    }
}

namespace
{
    // The sample data folder the build writes.
    std::string SampleBundle()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return std::string(build ? build : ".") + "/SampleData";
    }

    void RunMainForThreeFrames()
    {
        static char p[] = "player", b[] = "-batchmode", q[] = "-quitafterframes", n[] = "3";
        static char* argv[] = { p, b, q, n, nullptr };
        Platform::Bundle::Main().SetBundlePath(SampleBundle());
        // Both this and the bundle path have to be set before KestoMain, which does not return in
        // a good run.
        UseSharedShaderCacheInThisPlayer();
        KestoMain(4, argv);
        // Reached only if KestoMain returns instead of exiting; code 5 then fails the test's check
        // for 0.
        _exit(5);
    }
}

TEST(ProcessEntryRun, MainRunsHeadlessAndExitsZeroAfterTheScriptedQuit)
{
    // A fresh process: a graphics driver's threads from earlier tests do not survive a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(RunMainForThreeFrames(), ::testing::ExitedWithCode(0), "-> registered mono modules 0x[0-9a-f]+");
}

TEST(PlayerCommand, BuiltPlayerRunsHeadlessWithTheOptionsOfThePlayCommand)
{
    const char* build = getenv("KESTO_BUILD_DIR");
    std::string player = std::string(build ? build : ".") + "/KestoPlayer";
    if (access(player.c_str(), X_OK) != 0)
        GTEST_SKIP() << "the player executable is not built";
    std::string log = ::testing::TempDir() + "player-command.log";
    std::string data = SampleBundle() + "/Data";
    std::string shot = ::testing::TempDir() + "shot.png";
    // Removes the picture of an earlier run, so that the check for the file below speaks for this
    // run.
    unlink(shot.c_str());
    // Put in front of the path, it becomes part of both commands below.
    player = SharedShaderCacheAssignment() + player;
    // The play command's options without a frame count: batch mode ends by itself after its
    // default frames, with the screenshot of the last one.
    std::string command = player + " -batchmode -datafolder " + data + " -logfile " + log + " -screenshot " + shot +
        " 2>&1; echo rc=$?";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    std::string output;
    char buffer[512];
    while (fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    pclose(pipe);
    // The shell's echo makes the player's exit code the last line of the output. The size is
    // tested first because size() - 5 would wrap around on a shorter output.
    EXPECT_TRUE(output.size() >= 5 && output.compare(output.size() - 5, 5, "rc=0\n") == 0) << output;
    EXPECT_NE(std::string::npos, output.find("-> registered mono modules 0x")) << output;
    std::string text = ReadFile(log);
    EXPECT_NE(std::string::npos, text.find("-> applicationDidFinishLaunching()\n-> applicationDidBecomeActive()\n")) << text;
    EXPECT_EQ(0, access(shot.c_str(), R_OK)) << "the screenshot of the last frame";

    // A folder without the engine's data: the shell's text and exit code 1.
    command = player + " -batchmode -datafolder /nonexistent/Data -logfile " + log + " > /dev/null; echo rc=$?";
    pipe = popen(command.c_str(), "r");
    ASSERT_NE(nullptr, pipe);
    output.clear();
    while (fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    pclose(pipe);
    // Standard output is discarded and the error stream is not captured here, so the exit code
    // line is all that may arrive.
    EXPECT_EQ("rc=1\n", output);
    EXPECT_NE(std::string::npos, ReadFile(log).find("   mono intialization failed\n"));
}
