// The per-frame cost of the sensor step (UpdateMotionData) plus the controller poll with four
// extended gamepads, against an empty tick measured in the same run. A second measurement runs a
// 100 Hz accelerometer thread beside the main thread's acceleration reads and reports the 99.9th-percentile
// read with and without it.
#include "Runtime/iPhone/GameControllers.h"
#include "Runtime/iPhone/iPhoneMotion.h"
#include "Platform/Shell/GameController.h"
#include "Platform/Shell/MotionManager.h"
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>
#include <algorithm>

namespace
{
    typedef std::chrono::steady_clock Clock;
    // Volatile so that each increment stays a real load and store; otherwise the empty tick could
    // be optimised away and leave no baseline.
    volatile unsigned long long s_Ticks = 0;
    void EmptyTick() { s_Ticks = s_Ticks + 1; }
    void SensorTick()
    {
        UpdateMotionData();
        PollGameControllers();
    }

    // Calls the tick in batches of 1000 and reads the clock once a batch, so the clock's cost is
    // spread thin. At least one batch runs whatever the budget, and the last may overrun it;
    // dividing by the calls made allows for that: 0.5 s over 5,000,000 calls gives 100 ns.
    double NanosPerCall(void (*tick)(), double budget)
    {
        unsigned long long n = 0;
        Clock::time_point start = Clock::now();
        double elapsed = 0;
        do
        {
            for (int i = 0; i < 1000; ++i)
                tick();
            n += 1000;
            elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        } while (elapsed < budget);
        return elapsed * 1e9 / double(n);
    }

    // The 99.9th percentile of the read time (the longest reads are scheduler preemptions).
    double SlowReadNanos(double seconds)
    {
        std::vector<double> times;
        Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        // The volatile sink uses every value read, so the reads can't be dropped as dead code.
        volatile float sink = 0;
        while (Clock::now() < end)
        {
            Clock::time_point t = Clock::now();
            Vector3f a = GetAcceleration();
            sink = sink + a.x + float(GetAccelerationEventCount());
            double ns = std::chrono::duration<double, std::nano>(Clock::now() - t).count();
            // Stored after the interval is taken, so the vector's growth is not counted in the
            // read's time.
            times.push_back(ns);
        }
        std::sort(times.begin(), times.end());
        // The index rounds down and stays below the size: 10,000 reads give index 9990, with nine
        // entries after it.
        return times.empty() ? 0.0 : times[times.size() * 999 / 1000];
    }
}

int main(int argc, char** argv)
{
    // Text that is not a number makes atof return 0 and falls back to 0.5. The budget holds for
    // each of the four measurements, about two seconds in all by default.
    double budget = argc > 1 && atof(argv[1]) > 0 ? atof(argv[1]) : 0.5;

    Platform::GetGameControllerFramework().installed = true;
    for (int i = 0; i < 4; ++i)
    {
        Platform::GetGameControllerFramework().controllers.emplace_back(new Platform::GameController());
        Platform::GetGameControllerFramework().controllers.back()->vendorName = "Bench";
        Platform::GetGameControllerFramework().controllers.back()->a = (i % 2) == 0;
    }
    LoadGameControllerFramework();
    StartMotionSensors();

    double empty = NanosPerCall(EmptyTick, budget);
    double sensors = NanosPerCall(SensorTick, budget);
    printf("SensorTick: empty tick %.1f ns, motion update + 4-controller poll %.1f ns, ratio %.1f\n", empty, sensors,
        sensors / empty);

    // Taken before the sampler thread starts, as the baseline for the busy run.
    double quiet = SlowReadNanos(budget);
    std::atomic<bool> stop{ false };
    std::thread sampler([&stop]() {
        double t = 1.0;
        while (!stop.load())
        {
            Platform::AccelerometerSample s;
            s.acceleration = { 0.1, 0.2, 0.3 };
            s.timestamp = t;
            // Sample time is made up, not read from a clock: it steps 0.01 s to match the 10 ms
            // sleep.
            t += 0.01;
            GetMotionManager()->DeliverAccelerometerSample(s);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    double busy = SlowReadNanos(budget);
    stop = true;
    // Joined before the sensors are released, so no sample is delivered during or after the
    // release.
    sampler.join();
    printf("SensorTick: 99.9th-percentile acceleration read %.0f ns alone, %.0f ns beside a 100 Hz sample thread, ratio %.2f\n",
        quiet, busy, busy / quiet);
    ReleaseMotionSensors();
    return 0;
}
