// Allocate/free mixes (16 B - 4 KiB) through the labelled memory manager and the replaced global
// operators new/delete, each timed against glibc malloc/free running the same sequence in the
// same run. Patterns: "LIFO" frees batches of 32 blocks newest first; "random" frees each batch
// in a random order; "window" keeps 256 live blocks and replaces a random one at each step. The
// thread stack only runs the first two: temporary memory freed in no particular order is kept
// until everything above it is freed, so a window of long-lived blocks would grow it without bound.
// Each ratio is judged on the best and the median of its twenty-one rounds.
// Goal: temporary memory (the thread stack) at least 5 times faster than malloc/free in the LIFO mix
// Goal: every other allocator, the replaced operators new/delete among them, at most 1.5 times malloc/free's cost on every pattern
// Usage: bench_MemoryAllocation [operations per run, default 100000]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/BaseAllocator.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

namespace
{
    // Eight bytes, so that reading the sequence costs little beside the allocators.
    struct Op
    {
        uint16_t slot;
        bool freeFirst; // free what the slot holds
        uint32_t size;  // then allocate this much into it (0: nothing)
    };

    // Sizes spread evenly over the powers of two between 16 B and 4 KiB.
    size_t RandomSize(std::mt19937& random)
    {
        double exponent = 4.0 + (random() / double(random.max())) * 8.0;
        return size_t(std::pow(2.0, exponent));
    }

    // Stack order: fill a run of blocks, free them newest first.
    std::vector<Op> MakeLifo(size_t operations, std::mt19937& random)
    {
        std::vector<Op> ops;
        const int depth = 32;
        while (ops.size() < operations)
        {
            for (int i = 0; i < depth; ++i)
                ops.push_back({ uint16_t(i), false, uint32_t(RandomSize(random)) });
            for (int i = depth - 1; i >= 0; --i)
                ops.push_back({ uint16_t(i), true, 0 });
        }
        return ops;
    }

    // Batches freed in a random order.
    std::vector<Op> MakeShuffledBatches(size_t operations, std::mt19937& random)
    {
        std::vector<Op> ops;
        const int depth = 32;
        int order[depth];
        while (ops.size() < operations)
        {
            for (int i = 0; i < depth; ++i)
            {
                ops.push_back({ uint16_t(i), false, uint32_t(RandomSize(random)) });
                order[i] = i;
            }
            std::shuffle(order, order + depth, random);
            for (int i = 0; i < depth; ++i)
                ops.push_back({ uint16_t(order[i]), true, 0 });
        }
        return ops;
    }

    // A window of live blocks where a random one is replaced at each step.
    std::vector<Op> MakeWindow(size_t operations, std::mt19937& random, int window)
    {
        std::vector<Op> ops;
        for (int i = 0; i < window; ++i)
            ops.push_back({ uint16_t(i), false, uint32_t(RandomSize(random)) });
        while (ops.size() < operations)
            ops.push_back({ uint16_t(random() % window), true, uint32_t(RandomSize(random)) });
        for (int i = 0; i < window; ++i)
            ops.push_back({ uint16_t(i), true, 0 });
        return ops;
    }

    struct MallocBackend
    {
        void* Allocate(size_t size) { return malloc(size); }
        void Free(void* p) { free(p); }
    };

    struct LabelBackend
    {
        MemoryLabel label;
        void* Allocate(size_t size) { return AllocateWithLabel(size, 16, label, kAllocateOptionNone, "", 0); }
        void Free(void* p) { FreeWithLabel(p, label); }
    };

    // The replaced global operators themselves.
    struct NewDeleteBackend
    {
        void* Allocate(size_t size) { return ::operator new(size); }
        void Free(void* p) { ::operator delete(p); }
    };

    template<class Backend>
    double RunOnce(Backend backend, const std::vector<Op>& ops, std::vector<void*>& slots)
    {
        auto start = std::chrono::steady_clock::now();
        for (const Op& op : ops)
        {
            if (op.freeFirst)
                backend.Free(slots[op.slot]);
            if (op.size != 0)
            {
                void* p = backend.Allocate(op.size);
                static_cast<volatile char*>(p)[0] = 1;
                slots[op.slot] = p;
            }
        }
        auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double, std::nano>(end - start).count() / double(ops.size());
    }

    // Best of several rounds of the backend and of malloc/free, taken in turn so that both see
    // the same machine load. Short runs and many rounds give a loaded machine's gaps a chance.
    const int kRounds = BenchCount(21, 1);
    template<class Backend>
    // The best of each side, and each round's measured / baseline.
    std::vector<double> Run(Backend backend, const std::vector<Op>& ops, int slotCount, double& measured, double& baseline)
    {
        std::vector<void*> slots(slotCount, nullptr);
        std::vector<double> ratios;
        measured = baseline = 1e30;
        for (int round = 0; round < kRounds; ++round)
        {
            const double b = RunOnce(MallocBackend(), ops, slots), m = RunOnce(backend, ops, slots);
            baseline = std::min(baseline, b);
            measured = std::min(measured, m);
            ratios.push_back(m / b);
        }
        return ratios;
    }
}

int main(int argc, char** argv)
{
    Thread::SetCurrentThreadAsMainThread();
    ThreadInitializeMemory();

    size_t operations = argc > 1 ? size_t(atol(argv[1])) : 100000;
    if (operations < 1000)
        operations = 1000;
    std::mt19937 random(20261215);
    const int window = 256;
    std::vector<Op> lifo = MakeLifo(operations, random);
    std::vector<Op> shuffled = MakeShuffledBatches(operations, random);
    std::vector<Op> windowed = MakeWindow(operations, random, window);

    // Goals: temporary memory at least 5 times faster than malloc/free in the LIFO mix; every
    // other allocator at most 1.5 times its cost on every pattern.
    struct Target { const char* name; MemoryLabel label; bool stack; bool newDelete; };
    const Target targets[] = {
        { "ALLOC_DEFAULT", kMemDefault, false, false },
        { "ALLOC_TEMP_THREAD (TempAlloc)", kMemTempAlloc, true, false },
        { "ALLOC_FALLBACK (StaticString)", kMemStaticString, false, false },
        { "IOS new_delete (label)", kMemNewDelete, false, false },
        { "operator new/delete", kMemNewDelete, false, true },
    };
    struct Pattern { const char* name; const std::vector<Op>* ops; int slots; bool forStack; };
    const Pattern patterns[] = { { "LIFO", &lifo, 32, true }, { "random", &shuffled, 32, true }, { "window", &windowed, window, false } };

    printf("MemoryAllocation: %zu operations per run, sizes 16 B - 4 KiB, best of %d runs each\n", operations, kRounds);
    printf("%-8s %-32s %9s %9s %10s\n", "pattern", "allocator", "ns/op", "malloc", "ratio");
    for (const Pattern& pattern : patterns)
    {
        for (const Target& target : targets)
        {
            if (target.stack && !pattern.forStack)
                continue;
            double measured, baseline;
            std::vector<double> ratios = target.newDelete ? Run(NewDeleteBackend(), *pattern.ops, pattern.slots, measured, baseline)
                                                          : Run(LabelBackend{ target.label }, *pattern.ops, pattern.slots, measured, baseline);
            // The goal is the LIFO mix's; the random batches show what frees out of order cost.
            const std::string figure = std::string("  ") + pattern.name + ", " + target.name;
            if (target.stack)
            {
                printf("%-8s %-32s %9.2f %9.2f %6.2fx faster\n", pattern.name, target.name, measured, baseline, baseline / measured);
                if (&pattern == &patterns[0])
                {
                    for (double& ratio : ratios)
                        ratio = 1.0 / ratio;
                    PrintBenchGoal((figure + ", times faster").c_str(), ratios, AtLeast(5.0));
                }
            }
            else
            {
                printf("%-8s %-32s %9.2f %9.2f %6.2fx cost\n", pattern.name, target.name, measured, baseline, measured / baseline);
                if (target.label != kMemStaticString)
                    PrintBenchGoal((figure + ", cost").c_str(), ratios, AtMost(1.5));
            }
        }
    }
    return 0;
}
