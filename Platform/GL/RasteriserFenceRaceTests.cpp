#include "Platform/GL/GLESContext.h"
#include "Platform/GL/RasteriserThreads.h"
#include "Platform/GL/RasteriserThreadsTestSupport.h"
#include "Runtime/Threads/ThreadSanitizer.h"
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The software rasteriser frees a finished scene's fence on the drawing thread once it reads the
// fence as signalled, without its lock, while the rasteriser thread that signalled it last may not
// have unlocked it yet: that unlock stores zeros into the freed block. The preloaded widener
// (Testing/Rasteriser/FenceSignalWidener.c) holds each signaller between its count and its unlock
// for up to 2 ms and aborts on an unlock of a mutex that changed meanwhile, so a flood of small scenes
// shows the race in its first scenes wherever the rasteriser has threads of its own. The player's
// count (none) draws the same flood whole.

extern char** environ;

namespace
{
#if defined(__SANITIZE_ADDRESS__) || KESTO_THREAD_SANITIZER
    const bool kSanitized = true;
#else
    const bool kSanitized = false;
#endif

    // Small scenes, each cleared and flushed, none waited for, for the time given.
    int FloodScenes(double seconds)
    {
        PlatformGL::GLESContext* context = PlatformGL::GLESContext::Create(PlatformGL::kGLESAPI2);
        if (context == nullptr || !context->MakeCurrent())
        {
            fprintf(stderr, "fence race: no context\n");
            return 2;
        }
        GLuint framebuffer = 0, colour = 0;
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glGenRenderbuffers(1, &colour);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, 64, 64);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        long scenes = 0;
        while (std::chrono::steady_clock::now() < end)
        {
            for (int i = 0; i < 50; ++i, ++scenes)
            {
                glClearColor(float(scenes % 256) / 255.0f, 0.0f, 0.0f, 1.0f);
                glClear(GL_COLOR_BUFFER_BIT);
                glFlush();
            }
        }
        unsigned char pixel[4] = {};
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        const long last = (scenes - 1) % 256;
        printf("fence race: %ld scenes on %d rasteriser threads, the last one's red %d of %ld\n", scenes, PlatformGL::CountRasteriserThreadsOfThisProcess(),
            int(pixel[0]), last);
        fflush(stdout);
        delete context;
        return pixel[0] == last ? 0 : 3;
    }

    struct Flood
    {
        int status = -1;
        std::string output;
    };

    // The flood in a child of this program with the widener preloaded; threads null leaves
    // LP_NUM_THREADS unset, so the player's count applies.
    Flood RunFlood(const char* threads, int seconds)
    {
        const std::string outputPath = ::testing::TempDir() + "fence-race-" + std::to_string(getpid()) + ".txt";
        std::vector<std::string> environment = { "KESTO_FENCE_RACE_ROLE=flood", "KESTO_FENCE_RACE_SECONDS=" + std::to_string(seconds),
            std::string("LD_PRELOAD=") + KESTO_FENCE_SIGNAL_WIDENER };
        if (threads != nullptr)
            environment.push_back(std::string("LP_NUM_THREADS=") + threads);
        for (char** e = environ; *e != nullptr; ++e)
            if (strncmp(*e, "LP_NUM_THREADS=", 15) != 0 && strncmp(*e, "LD_PRELOAD=", 11) != 0 && strncmp(*e, "KESTO_FENCE_RACE_", 17) != 0)
                environment.push_back(*e);
        std::vector<char*> envp;
        for (std::string& e : environment)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe", filter = "--gtest_filter=RasteriserFenceRace.FloodChild";
        std::vector<char*> argv = { self.data(), filter.data(), nullptr };
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        Flood flood;
        pid_t pid = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0)
            waitpid(pid, &flood.status, 0);
        posix_spawn_file_actions_destroy(&actions);
        std::ifstream file(outputPath);
        std::stringstream text;
        text << file.rdbuf();
        flood.output = text.str();
        unlink(outputPath.c_str());
        return flood;
    }
}

// The flood itself, in the child the tests below start; skipped otherwise.
TEST(RasteriserFenceRace, FloodChild)
{
    const char* role = getenv("KESTO_FENCE_RACE_ROLE");
    if (role == nullptr || strcmp(role, "flood") != 0)
        GTEST_SKIP() << "runs only as the fence race tests' child";
    // As the player's entry does before any thread starts.
    PlatformGL::LimitRasteriserThreadsUnlessSet();
    fflush(stdout);
    _exit(FloodScenes(atof(getenv("KESTO_FENCE_RACE_SECONDS"))));
}

TEST(RasteriserFenceRace, ThePlayersRasteriserDrawsOnTheDrawingThreadSoNoFenceIsUnlockedAfterItWasFreed)
{
    if (kSanitized)
        GTEST_SKIP() << "the widener replaces C library thread calls, which a sanitizer's run-time owns";
    const Flood flood = RunFlood(nullptr, 2);
    ASSERT_NE(std::string::npos, flood.output.find("fence signal widener: armed")) << flood.output;
    EXPECT_EQ(std::string::npos, flood.output.find("unlocks mutex")) << flood.output;
    EXPECT_NE(std::string::npos, flood.output.find(" scenes on 0 rasteriser threads, the last one's red")) << flood.output;
    ASSERT_TRUE(WIFEXITED(flood.status)) << flood.output;
    EXPECT_EQ(0, WEXITSTATUS(flood.status)) << flood.output;
}

// A count the user sets stands, and with it the race: the widener catches an unlock of a freed
// fence within the first scenes. On a loaded machine the drawing thread may miss every window of
// a flood (it then waits on the fences under their lock): up to three floods of 10 s, each ending
// where the race shows.
TEST(RasteriserFenceRace, WithThreadsOfItsOwnTheRasteriserUnlocksAFenceAfterItWasFreed)
{
    if (kSanitized)
        GTEST_SKIP() << "the widener replaces C library thread calls, which a sanitizer's run-time owns";
    Flood flood = RunFlood("2", 10);
    for (int again = 0; again < 2 && flood.output.find("a rasteriser thread unlocks mutex") == std::string::npos; ++again)
        flood = RunFlood("2", 10);
    ASSERT_NE(std::string::npos, flood.output.find("fence signal widener: armed")) << flood.output;
    EXPECT_NE(std::string::npos, flood.output.find("a rasteriser thread unlocks mutex")) << flood.output;
    EXPECT_TRUE(WIFSIGNALED(flood.status) && WTERMSIG(flood.status) == SIGABRT) << flood.output;
}
