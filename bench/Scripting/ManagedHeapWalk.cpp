// One liveness walk over 100,000 managed objects against a full collection of the same heap.
// Usage: bench_ManagedHeapWalk [objects]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include "Runtime/Mono/MonoHeapLivenessWalker.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Mono/MonoScriptingRuntime.h"
#include "bench/ManagedBench.h"
#include "bench/BenchSmoke.h"

// Build makes a chain in which each node refers to the one before it and to a small array of its
// own. The returned array refers to all the nodes, so everything can be reached from it: 100,000
// nodes bring 100,000 payload arrays with them.
static const char* const kSource =
    "public class Node { public object next; public object payload; public int value; }\n"
    "public static class Heap {\n"
    "  public static object[] s_Nodes;\n"
    "  public static object[] Build(int count) {\n"
    "    object[] nodes = new object[count];\n"
    "    Node previous = null;\n"
    "    for (int i = 0; i < count; i++) { Node n = new Node(); n.next = previous; n.payload = new int[2]; nodes[i] = n; previous = n; }\n"
    "    s_Nodes = nodes; return nodes;\n"
    "  }\n"
    "}\n";

// Objects arrive in batches, so the callback adds up their sizes. The total is reset at the start
// of each walk, and the one printed is that of the last walk.
static size_t s_Reported = 0;
static void Count(MonoObject**, int count, void*) { s_Reported += size_t(count); }

// Passed through the walk's void pointer: the root goes in and the time comes out.
struct Walk
{
    // A collector handle and not an address, because the handle stays valid if the array is moved.
    uint32_t root;
    double seconds;
};

// Timed inside the stopped world, without the collection that stops it.
static void WalkStopped(MonoHeapLivenessWalker& walker, void* data)
{
    Walk& walk = *static_cast<Walk*>(data);
    auto start = std::chrono::steady_clock::now();
    s_Reported = 0;
    // The handle is resolved only here, with the world stopped, so the address can't go stale
    // before the walk uses it.
    walker.WalkFromRoot(mono_gchandle_get_target(walk.root));
    walk.seconds = Seconds(start);
}

int main(int argc, char** argv)
{
    int objects = argc > 1 ? atoi(argv[1]) : BenchCount(100000, 100);
    const char* temporary = getenv("TMPDIR");
    // The process ID in the name keeps two runs at the same time out of each other's files.
    std::string folder = std::string(temporary != nullptr ? temporary : "/tmp") + "/kesto-bench-heapwalk-" + std::to_string(getpid());
    std::string source = folder + "/Heap.cs";
    std::string dll = folder + "/Heap.dll";
    // The source goes through the environment, so its double quotes and line breaks need no
    // escaping in the command. The shell expands it inside double quotes, and printf '%s' writes
    // it unchanged.
    setenv("KESTO_BENCH_SOURCE", kSource, 1);
    std::string command = "mkdir -p '" + folder + "' && printf '%s' \"$KESTO_BENCH_SOURCE\" > '" + source + "' && mcs -nologo -target:library -out:'" + dll + "' '" + source + "'";
    // The steps are joined by &&, so a folder that can't be made or a source that can't be written
    // ends here too, under the same message. The mcs compiler has to be on the search path.
    if (system(command.c_str()) != 0)
    {
        fprintf(stderr, "mcs failed\n");
        return 1;
    }
    dynamic_array<EngineString> directories;
    directories.push_back(EngineString(ManagedFolder().c_str()));
    if (!StartScriptingRuntime(directories, directories[0]))
        return 1;
    MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), dll.c_str());
    MonoClass* heap = assembly != nullptr ? mono_class_from_name(mono_assembly_get_image(assembly), "", "Heap") : nullptr;
    if (heap == nullptr)
        return 1;
    MonoObject* exception = nullptr;
    // Build takes an int, a value type, so Mono is given its address.
    void* arguments[1] = { &objects };
    MonoObject* root = mono_runtime_invoke(mono_class_get_method_from_name(heap, "Build", 1), nullptr, arguments, &exception);
    if (root == nullptr || exception != nullptr)
        return 1;
    // The handle keeps the array alive, and through it the nodes and payloads. It isn't pinned, so
    // the collector may still move the array.
    const uint32_t handle = mono_gchandle_new(root, false);
    // Collects what start-up and Build left behind, so the first timed round doesn't pay for it.
    mono_gc_collect(mono_gc_max_generation());

    // The layouts are set up by the first walk, untimed.
    ManagedClassLayouts layouts(nullptr);
    Walk stopped = { handle, 0.0 };
    // Twice the object count covers one node and one payload for each: 200,000 for the default
    // 100,000.
    if (!RunLivenessWalk(layouts, size_t(objects) * 2, &Count, nullptr, &WalkStopped, &stopped))
        return 1;
    double walk = 1e9, collect = 1e9;
    for (int round = 0; round < 5; ++round)
    {
        // Each round reuses the layouts, so only the walk itself is timed. WalkStopped overwrites
        // the seconds, which are read before the next walk.
        if (!RunLivenessWalk(layouts, size_t(objects) * 2, &Count, nullptr, &WalkStopped, &stopped))
            return 1;
        walk = std::min(walk, stopped.seconds);
        auto start = std::chrono::steady_clock::now();
        // The heap doesn't change between rounds, so each collection has the same live objects to
        // go through as the walk before it.
        mono_gc_collect(mono_gc_max_generation());
        collect = std::min(collect, Seconds(start));
    }
    printf("objects reported by one walk: %zu\n", s_Reported);
    printf("liveness walk %.3f ms, full collection %.3f ms, ratio walk/collection %.2f\n", walk * 1e3, collect * 1e3, walk / collect);
    std::string cleanup = "rm -rf '" + folder + "'";
    // Both results give 0: the figures are already printed, and a folder that can't be removed
    // doesn't make the run fail.
    return system(cleanup.c_str()) == 0 ? 0 : 0;
}
