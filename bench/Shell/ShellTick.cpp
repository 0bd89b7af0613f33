// The shell's per-frame overhead: one display-link tick of the application controller (input
// step in the tracking mode, surface and orientation checks, the player tick, presents) around an
// empty player loop, against a direct call of the same loop. Both run in this process; the
// platform clock is manual so no tick waits.
// Usage: bench_ShellTick [seconds per measurement] [bundle folder]; the bundle is the build's
// sample data (beside the bench folder) unless the executable's own folder holds a Data folder.
#include "Classes/KestoAppController.h"
#include "Runtime/iPhone/ShellPlayer.h"
#include "Platform/Shell/ApplicationRunner.h"
#include "Platform/Shell/Bundle.h"
#include "Platform/Shell/DisplayLink.h"
#include "Platform/Shell/PlatformClock.h"
#include "Platform/Shell/RunLoop.h"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
    volatile unsigned long long s_Frames = 0;
    void EmptyLoop() { s_Frames = s_Frames + 1; }
    bool Succeed() { return true; }

    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
}

int main(int argc, char** argv)
{
    double budget = 1.0;  // seconds per measurement
    if (argc > 1)
        budget = atof(argv[1]) > 0.0 ? atof(argv[1]) : budget;

    // The build puts the benches one folder below the sample data's bundle.
    std::string bundle = argc > 2 ? argv[2] : Platform::Bundle::Main().GetBundlePath();
    struct stat info;
    if (argc <= 2 && stat((bundle + "/Data").c_str(), &info) != 0)
        bundle += "/../SampleData";
    if (stat((bundle + "/Data").c_str(), &info) != 0)
    {
        fprintf(stderr, "ShellTick: no Data folder in %s\n", bundle.c_str());
        return 1;
    }
    Platform::Bundle::Main().SetBundlePath(bundle);

    Platform::SetClockKind(Platform::ClockKind::kManual);
    ShellPlayer player;
    memset(&player, 0, sizeof(player));
    player.playerLoop = EmptyLoop;
    player.initializeGfxDevice = Succeed;  // no GL: only the shell is measured
    SetShellPlayer(player);
    RegisterKestoAppController();

    // Launch and the engine start run quietly.
    fflush(stdout);
    int savedStdout = dup(1);
    FILE* quiet = freopen("/dev/null", "w", stdout);
    (void)quiet;
    Platform::Application::Launch("KestoAppController");
    Platform::RunLoop& loop = Platform::RunLoop::Main();
    loop.RunInMode(Platform::kRunLoopDefaultMode, 0.0, false);
    fflush(stdout);
    dup2(savedStdout, 1);
    close(savedStdout);
    if (GetShellDisplayLink() == nullptr)
    {
        fprintf(stderr, "ShellTick: the engine did not start\n");
        return 1;
    }
    GetShellDisplayLink()->SetFrameInterval(1);

    void (*volatile direct)() = EmptyLoop;
    const double frame = 1.0 / 60.0;
    unsigned long long ticks = 0, calls = 0;

    // Warm-up, then the two measurements, each for the time budget.
    for (int i = 0; i < 1000; ++i)
    {
        Platform::AdvanceManualClock(frame);
        loop.RunInMode(Platform::kRunLoopDefaultMode, 0.0, false);
    }
    unsigned long long framesBefore = s_Frames;
    auto start = std::chrono::steady_clock::now();
    double tickSeconds = 0.0;
    do
    {
        for (int i = 0; i < 1000; ++i)
        {
            Platform::AdvanceManualClock(frame);
            loop.RunInMode(Platform::kRunLoopDefaultMode, 0.0, false);
        }
        ticks += 1000;
        tickSeconds = Seconds(start);
    } while (tickSeconds < budget);
    unsigned long long framesRun = s_Frames - framesBefore;

    start = std::chrono::steady_clock::now();
    double directSeconds = 0.0;
    do
    {
        for (int i = 0; i < 100000; ++i)
            direct();
        calls += 100000;
        directSeconds = Seconds(start);
    } while (directSeconds < budget);

    double perTick = tickSeconds / (double)ticks * 1e9;
    double perCall = directSeconds / (double)calls * 1e9;
    printf("ShellTick: %llu ticks ran %llu player loops\n", ticks, framesRun);
    printf("  shell tick around an empty loop: %10.1f ns\n", perTick);
    printf("  direct call of the same loop:    %10.1f ns\n", perCall);
    printf("  ratio (tick / direct call):      %10.1f\n", perTick / perCall);
    printf("  shell overhead per frame:        %10.1f ns\n", perTick - perCall);
    return framesRun == ticks ? 0 : 1;
}
