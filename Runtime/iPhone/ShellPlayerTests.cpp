/*
 * Drives the real player through start, pause, quit and failed start-ups in death-test children,
 * because a quit or a failed start ends the whole process. The child functions run the engine
 * through the shell's table and write marks to stderr, and the parent judges the exit code and the
 * text. Exit codes 3 to 6 are the tests' own, so a child that got stuck half-way can't pass for
 * the expected 0 or 1.
 */
#include "Runtime/iPhone/EngineEntry.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PlayerHooks.h"
#include "Runtime/Utilities/EngineServiceSlots.h"
#include <gtest/gtest.h>
#include <gmock/gmock.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// The shell driving the real player on the sample data folder, each run in a fresh child.

namespace
{
    std::string SampleBundle()
    {
        const char* build = getenv("KESTO_BUILD_DIR");
        return std::string(build ? build : ".") + "/SampleData";
    }

    int s_QuitMode = 0; // 1: quit then cancel in the same frame; 2: quit

    // Acts only once s_QuitMode is set, so the earlier ticks run undisturbed. In mode 1 the flag
    // is clear again before the tick can look at it.
    void QuitDuringTheFrame()
    {
        if (s_QuitMode == 0)
            return;
        GetInputManager().SetShouldQuit(true);
        if (s_QuitMode == 1)
            GetInputManager().SetShouldQuit(false);
    }

    void StartPauseCancelAndQuit()
    {
        // Death tests match only the child's stderr, so stdout is sent there too and the engine's
        // printed text can be checked.
        dup2(2, 1);
        GetShellPlayer().engineRunOnceInit();
        if (!StartEngine(SampleBundle().c_str()))
            _exit(3);
        LoadFirstScene();
        // Stands in for the navigation service because its Update is called from inside the player
        // loop, which puts the quit in the middle of a frame.
        struct QuittingNavigation : INavMeshManager
        {
            void Update() override { QuitDuringTheFrame(); }
        };
        static QuittingNavigation s_Navigation;
        SetNavMeshManager(&s_Navigation);

        PlayerTick();
        // Taken after one normal tick, so the difference printed below is purely what the paused
        // tick added.
        const unsigned long long afterOne = GetHeadlessPlayerFrameCount();
        PausePlayer(true);
        PlayerTick();
        fprintf(stderr, "{paused frames %llu}", GetHeadlessPlayerFrameCount() - afterOne);
        PausePlayer(false);

        s_QuitMode = 1;
        PlayerTick();
        fprintf(stderr, "{cancelled, running %d}", GetPlayerPause() == 0 ? 1 : 0);
        s_QuitMode = 2;
        fflush(stderr);
        PlayerTick(); // clean-up, static tear-down and exit code 0
        // Reached only if the quitting tick returned, which makes the test fail.
        _exit(4);
    }
}

TEST(ShellPlayer, PauseSkipsTicksACancelInTheSameFramePreventsTheQuitAndAQuitExitsWithZero)
{
    if (access((SampleBundle() + "/Data/mainData").c_str(), R_OK) != 0)
        GTEST_SKIP() << "the sample data folder is not built";
    // The threadsafe style runs the test binary anew for the child, so no engine state of other
    // tests is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartPauseCancelAndQuit(), ::testing::ExitedWithCode(0),
        ::testing::ContainsRegex("\\{paused frames 0\\}.*\\{cancelled, running 1\\}"));
}

namespace
{
    void StartWithoutData()
    {
        dup2(2, 1);
        GetShellPlayer().engineRunOnceInit();
        StartEngine("/nonexistent-bundle");
        // StartEngine is expected to end the process itself; coming back here fails the test.
        _exit(5);
    }

    void StartWithoutMainData()
    {
        std::string bundle = ::testing::TempDir() + "bundle-without-main-data";
        // The linked Managed folder lets scripting start, so the failure comes later, at the
        // absent mainData. With -n, a link left by an earlier run is replaced, not followed.
        std::string command = "mkdir -p '" + bundle + "/Data' && ln -sfn '" + SampleBundle() + "/Data/Managed' '" + bundle + "/Data/Managed'";
        if (system(command.c_str()) != 0)
            _exit(6);
        dup2(2, 1);
        GetShellPlayer().engineRunOnceInit();
        StartEngine(bundle.c_str());
        _exit(5);
    }
}

TEST(ShellPlayer, StartUpFailuresPrintTheShellsTextAndExitWithOne)
{
    if (access((SampleBundle() + "/Data/mainData").c_str(), R_OK) != 0)
        GTEST_SKIP() << "the sample data folder is not built";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(StartWithoutData(), ::testing::ExitedWithCode(1), ::testing::HasSubstr("   mono intialization failed\n"));
    EXPECT_EXIT(StartWithoutMainData(), ::testing::ExitedWithCode(1),
        ::testing::AllOf(::testing::HasSubstr("No mainData file was found, quitting player!\n"),
            ::testing::HasSubstr("   engine intialization failed\n")));
}
