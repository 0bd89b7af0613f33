// Generates a serialized file of 50,000 small objects (a value and a reference each), then loads
// every object through the persistent manager: read on a loading thread, integrated on the main
// thread. Prints the objects a second, best and median of fifteen rounds after an untimed one,
// and for scale fread of the same file into memory (no goal: a read at memory-copy speed whose
// noise is larger than itself).
// Goal: at least 5 M objects a second (best and median of fifteen rounds)
// Usage: bench_PersistentLoad [object count].
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>
#include <string>
#include <unistd.h>
#include <vector>
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ObjectClassImplementation.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFileTestSupport.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/WakeableSleep.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

// The writer of serialized files is test-side code; the benchmark builds it in.
#include "Runtime/Serialize/SerializedFileTestSupport.cpp"

namespace
{
class BenchObject : public Object
{
    KESTO_DECLARE_OBJECT_CLASS(BenchObject, Object, 7, false)
public:
    BenchObject(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Value, "m_Value");
        transfer.Transfer(m_Weight, "m_Weight");
        transfer.Transfer(m_Next, "m_Next");
    }

    int32_t m_Value = 0;
    float m_Weight = 0;
    PPtr<Object> m_Next;
};
} // namespace

KESTO_IMPLEMENT_OBJECT_CLASS(BenchObject)

namespace
{
double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b)
{
    return std::chrono::duration<double>(b - a).count();
}

// The loading thread lives for the whole run, as the engine's does: each round hands it one
// load, so a round times the load and not a thread's creation and first use.
struct Loader
{
    PersistentManager* manager = nullptr;
    LoadProgress* progress = nullptr;
    std::atomic<bool> finished{ false };
    bool quit = false;
    // Starts the next round's load (or the thread's end, with quit set), and tells that the
    // thread is done with the round's manager.
    Semaphore start;
    Semaphore roundDone;
    // Ends the main thread's wait for the rest of its frame when the reading ends.
    WakeableSleep readEnded;
    std::chrono::steady_clock::time_point readStart;
    std::chrono::steady_clock::time_point readEnd;
    double readCpuSeconds = 0;
    long readPageFaults = 0;
};

// Page faults of the calling thread so far.
long ThreadPageFaults()
{
    rusage usage;
    return getrusage(RUSAGE_THREAD, &usage) == 0 ? usage.ru_minflt + usage.ru_majflt : 0;
}

// CPU time of the calling thread: leaves out the time it waits for a core.
double ThreadCpuSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

int LoadEveryRound(void* userData)
{
    Loader& loader = *static_cast<Loader*>(userData);
    for (;;)
    {
        loader.start.WaitForSignal();
        if (loader.quit)
            return 0;
        const long faultsStart = ThreadPageFaults();
        const double cpuStart = ThreadCpuSeconds();
        loader.readStart = std::chrono::steady_clock::now();
        loader.manager->LoadFileCompletelyThreaded(EngineString("bench.assets"), nullptr, nullptr, -1, false, loader.progress);
        loader.readEnd = std::chrono::steady_clock::now();
        loader.readCpuSeconds = ThreadCpuSeconds() - cpuStart;
        loader.readPageFaults = ThreadPageFaults() - faultsStart;
        // Integration is allowed before the main thread hears of the end, so that it does not
        // poll while this thread gets there.
        loader.manager->SetIntegrationAllowed(true);
        loader.finished.store(true);
        loader.readEnded.Wake();
        // Hands the objects to the main thread and waits until it has taken them all.
        loader.manager->AllowIntegrationAndWait();
        loader.roundDone.Signal();
    }
}

double FreadSeconds(const std::string& path, size_t expected)
{
    std::vector<uint8_t> buffer(expected);
    auto start = std::chrono::steady_clock::now();
    FILE* f = fopen(path.c_str(), "rb");
    size_t got = f ? fread(buffer.data(), 1, buffer.size(), f) : 0;
    if (f)
        fclose(f);
    auto end = std::chrono::steady_clock::now();
    if (got != expected)
        fprintf(stderr, "short read of the baseline file\n");
    return Seconds(start, end);
}

// One threaded load of the whole file and its integration; returns the seconds and checks the
// objects arrived.
double LoadSeconds(Loader& loader, int count, bool& complete)
{
    PathNamePersistentManager manager(2);
    LoadProgress progress;
    loader.manager = &manager;
    loader.progress = &progress;
    loader.finished.store(false);
    auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    loader.start.Signal();
    // When the main thread first sees the reading ended, and its CPU time then.
    std::chrono::steady_clock::time_point seen = start;
    double seenCpu = cpuStart;
    bool wasSeen = false;
    // The main thread's frames: integration in slices of 4 ms until everything is in.
    for (;;)
    {
        bool finished = loader.finished.load();
        if (finished && !wasSeen)
        {
            wasSeen = true;
            seen = std::chrono::steady_clock::now();
            seenCpu = ThreadCpuSeconds();
        }
        manager.IntegrateThreadedObjects(0.004f);
        if (finished && !manager.HasThreadedObjectsToIntegrate())
            break;
        // The rest of a 1 ms frame while the loading thread is still reading, cut short when the
        // reading ends: the figure is the load's, not the frame length's.
        if (!finished)
            loader.readEnded.Sleep(0.001);
    }
    auto end = std::chrono::steady_clock::now();
    const double endCpu = ThreadCpuSeconds();
    loader.roundDone.WaitForSignal();
    if (getenv("KESTO_BENCH_PHASES"))
        fprintf(stderr, "hand-out %.2f ms, read %.2f ms (CPU %.2f ms, %ld page faults), hand-over %.2f ms, integrate %.2f ms (main thread CPU %.2f ms)\n",
            Seconds(start, loader.readStart) * 1e3, Seconds(loader.readStart, loader.readEnd) * 1e3, loader.readCpuSeconds * 1e3, loader.readPageFaults,
            Seconds(loader.readEnd, seen) * 1e3, Seconds(seen, end) * 1e3, (endCpu - seenCpu) * 1e3);

    dynamic_array<Object*> loaded;
    Object::FindAllDerivedObjectPointers(7, &loaded, false);
    complete = int(loaded.size()) == count;
    for (Object* object : loaded)
        DestroySingleObject(object);
    return Seconds(start, end);
}
} // namespace

int main(int argc, char** argv)
{
    // The player's start-up: the main thread's allocators, as every label is served in a run.
    Thread::SetCurrentThreadAsMainThread();
    ThreadInitializeMemory();
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : BenchCount(50000, 500);
    RegisterClassCallbacks(7, &BenchObject::RegisterClassStatic, nullptr, nullptr, nullptr);
    Object::InitializeAllClasses();

    const char* tmp = getenv("TMPDIR");
    std::string base = std::string(tmp && *tmp ? tmp : "/tmp") + "/kesto-persistent-load-XXXXXX";
    std::vector<char> name(base.begin(), base.end());
    name.push_back(0);
    if (mkdtemp(name.data()) == nullptr)
    {
        fprintf(stderr, "could not make a temporary folder\n");
        return 1;
    }
    const std::string dir(name.data());
    SetApplicationFolder(EngineString(dir.c_str()));

    TestSerializedFile file;
    for (int i = 1; i <= count; ++i)
    {
        TestSerializedObject o;
        o.localID = i;
        o.classID = 7;
        AppendSInt32(o.data, i);
        AppendFloat(o.data, float(i) * 0.5f);
        AppendPPtr(o.data, 0, i == count ? 1 : i + 1);
        file.objects.push_back(std::move(o));
    }
    const std::vector<uint8_t> bytes = BuildTestSerializedFile(file);
    const std::string path = dir + "/bench.assets";
    if (!WriteTestBytesToFile(path, bytes))
    {
        fprintf(stderr, "could not write %s\n", path.c_str());
        return 1;
    }

    // The first load also pays for what every later one finds ready (the code's and the
    // allocators' first pages, the object table's size): it runs once untimed. The median is
    // taken over enough rounds that a round slowed by the machine's other work moves it little.
    const int rounds = BenchCount(15, 1);
    double bestFread = 1e9;
    std::vector<double> loads;
    bool complete = true;
    Loader loader;
    Thread thread;
    thread.Run(&LoadEveryRound, &loader);
    for (int r = BenchSmokeRun() ? 0 : -1; r < rounds; ++r)
    {
        bestFread = std::min(bestFread, FreadSeconds(path, bytes.size()));
        bool ok = false;
        const double seconds = LoadSeconds(loader, count, ok);
        if (r >= 0)
            loads.push_back(seconds);
        complete = complete && ok;
    }
    loader.quit = true;
    loader.start.Signal();
    thread.WaitForExit(false);
    unlink(path.c_str());
    rmdir(dir.c_str());
    std::sort(loads.begin(), loads.end());
    const double bestLoad = loads.front(), medianLoad = loads[loads.size() / 2];

    printf("objects: %d, file: %zu bytes\n", count, bytes.size());
    printf("fread of the file:            %.3f ms\n", bestFread * 1e3);
    printf("threaded load + integration:  %.3f ms (median %.3f ms)\n", bestLoad * 1e3, medianLoad * 1e3);
    std::vector<double> rates;
    for (double seconds : loads)
        rates.push_back(count / seconds * 1e-6);
    PrintBenchGoal("objects/s", rates, AtLeast(5.0, " M"));
    if (!complete)
    {
        printf("not every object was loaded\n");
        return 1;
    }
    return 0;
}
