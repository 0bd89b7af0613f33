/*
 * Exercises the labelled allocation functions, the global operators new and delete and the
 * external allocation registry against the one process-wide memory manager. The tests share that
 * manager and its counters, so memory checks compare with a value read beforehand instead of an
 * absolute one. They run on a main thread whose allocators must already be set up, and start
 * workers either as engine threads, which get a temporary stack, or as plain ones, which do not.
 * Console output is caught through a hook to check reports. Tests that shut the manager down or
 * fork under load do their work in a child process and report by exit code.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/BaseAllocator.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/StackAllocator.h"

namespace
{
    // Taken during static initialisation, before the allocators exist.
    void* g_EarlyBlock = AllocateWithLabel(200, 16, kMemSerialization, kAllocateOptionNone, "", 0);
    // 300 characters do not fit inside the string object, so both the object and its text go
    // through operator new during static initialisation. A later test reads and deletes it after
    // set-up.
    std::string* g_EarlyString = new std::string(300, 'e');

    // The mask works only for powers of two. With alignment 32 the mask is 0x1F, so an address
    // ending in 0x50 leaves 0x10 and fails, while one ending in 0x60 leaves 0 and passes.
    bool IsAligned(const void* p, size_t alignment) { return (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0; }

    // Takes an int so that values outside the label table can be tried; the manager answers null
    // for those, which becomes "(none)". Returning a std::string makes the comparisons go by
    // content and not by pointer.
    std::string AllocatorNameOf(int label)
    {
        BaseAllocator* allocator = GetMemoryManager().GetAllocator(MemoryLabel(label));
        return allocator ? allocator->GetName() : "(none)";
    }

    // Global because the console hook is a plain function with no place for its own state. It
    // holds one entry per hook call, so its size counts messages.
    std::vector<std::string> g_Console;
    void CaptureConsole(int, const char* format, va_list args)
    {
        // Longer messages are cut at 8191 characters. An out of memory report carries the whole
        // memory overview, which has to fit for the tests to find the allocator names in it.
        char buffer[8192];
        vsnprintf(buffer, sizeof(buffer), format, args);
        g_Console.push_back(buffer);
    }

    // Redirects the console for the length of a scope. The captured text is not cleared at the
    // end, only when the next capture starts, so a nested capture would wipe the text of the outer
    // one.
    class ConsoleCapture
    {
    public:
        // The old hook is read in the initialiser, before the body installs the new one; in the
        // other order the destructor would put CaptureConsole back and the output would stay
        // redirected.
        ConsoleCapture() : m_Old(GetConsoleOutputHook()) { g_Console.clear(); SetConsoleOutputHook(CaptureConsole); }
        ~ConsoleCapture() { SetConsoleOutputHook(m_Old); }
        std::string All() const
        {
            std::string all;
            for (const std::string& s : g_Console)
                all += s;
            return all;
        }

    private:
        ConsoleOutputHook m_Old;
    };

    TEST(MemoryManager, RegistersTheSixAllocatorsInOrder)
    {
        MemoryManager& manager = GetMemoryManager();
        ASSERT_TRUE(manager.IsSetUp());
        const char* expected[] = { "ALLOC_TEMP_THREAD", "ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER" };
        // Must stop the test on a mismatch: GetAllocatorAt returns null past the count, and the
        // loop below dereferences its result.
        ASSERT_EQ(6, manager.GetAllocatorCount());
        for (int i = 0; i < 6; ++i)
            EXPECT_STREQ(expected[i], manager.GetAllocatorAt(i)->GetName());
        // The fallback allocator is not among the six registered ones, so it is reached through
        // its own accessor and does not show up in the memory overview either.
        EXPECT_STREQ("ALLOC_FALLBACK", manager.GetFallbackAllocator()->GetName());
        EXPECT_EQ(manager.GetAllocatorAt(0), manager.GetTempAllocator());
        EXPECT_NE(nullptr, manager.GetCurrentThreadTempAllocator());
    }

    // The last rows probe the edges of the table: 176 is the last temporary label, 177 the first
    // value outside it, and -1 must not slip through as an index. The temporary rows hold only on
    // a thread that has a stack allocator.
    TEST(MemoryManager, MapsEveryLabelToItsAllocator)
    {
        struct { int label; const char* allocator; } cases[] = {
            { kMemDefault, "ALLOC_DEFAULT" }, { kMemPermanent, "ALLOC_DEFAULT" }, { kMemSTL, "ALLOC_DEFAULT" },
            { kMemTempOverflow, "ALLOC_DEFAULT" }, { kMemWinRTTLS, "ALLOC_DEFAULT" }, { kMemThread, "ALLOC_DEFAULT" },
            { kMemNewDelete, "IOS new_delete" },
            { kMemDynamicGeometry, "ALLOC_GFX" }, { kMemVertexData, "ALLOC_GFX" }, { kMemImmediateGeometry, "ALLOC_GFX" },
            { kMemGeometry, "ALLOC_GFX" }, { kMemBatchedGeometry, "ALLOC_GFX" }, { kMemTexture, "ALLOC_GFX" },
            { kMemParticles, "ALLOC_DEFAULT" }, { kMemShader, "ALLOC_DEFAULT" },
            { kMemBaseObject, "ALLOC_GAMEOBJECT" },
            { kMemProfiler, "ALLOC_PROFILER" }, { kMemMemoryProfiler, "ALLOC_PROFILER" }, { kMemMemoryProfilerString, "ALLOC_PROFILER" },
            { kMemStaticString, "ALLOC_FALLBACK" },
            { kMemLabelSeperator, "ALLOC_TEMP_THREAD" }, { kMemTempAlloc, "ALLOC_TEMP_THREAD" },
            { kMemTexture + kMemTempOffset, "ALLOC_TEMP_THREAD" }, { 176, "ALLOC_TEMP_THREAD" },
            { 177, "(none)" }, { -1, "(none)" }, { 100000, "(none)" },
        };
        for (const auto& c : cases)
            EXPECT_EQ(c.allocator, AllocatorNameOf(c.label)) << "label " << c.label;
    }

    // A temporary label sits 89 above its proper one and adds "Temp" to the name: 40 is
    // TempOverflow and 129 is TempOverflowTemp, 87 is WinRTTLS and 176 is WinRTTLSTemp. Values
    // outside the table, negative ones included, are named "Custom".
    TEST(MemoryLabels, NamesFollowTheTable)
    {
        struct { int label; const char* name; } cases[] = {
            { 0, "Default" }, { 2, "NewDelete" }, { 40, "TempOverflow" }, { 87, "WinRTTLS" }, { 88, "MemLabelSeperator" },
            { 89, "DefaultTemp" }, { 91, "NewDeleteTemp" }, { 129, "TempOverflowTemp" }, { 134, "MemoryProfilerStringTemp" },
            { 176, "WinRTTLSTemp" }, { 177, "Custom" }, { -5, "Custom" },
        };
        for (const auto& c : cases)
            EXPECT_STREQ(c.name, GetMemoryLabelName(c.label));
    }

    TEST(MemoryManager, AlignmentIsRoundedUpToSixteen)
    {
        struct { size_t asked; size_t expected; } cases[] = { { 0, 16 }, { 1, 16 }, { 4, 16 }, { 16, 16 }, { 32, 32 }, { 64, 64 }, { 4096, 4096 } };
        // The four labels lead to four different allocators: default, graphics, the thread's stack
        // and the fallback. Each has to honour the rounding by itself.
        for (MemoryLabel label : { kMemDefault, kMemTexture, kMemTempAlloc, kMemStaticString })
        {
            for (const auto& c : cases)
            {
                void* p = AllocateWithLabel(24, c.asked, label, kAllocateOptionNone, __FILE__, __LINE__);
                ASSERT_NE(nullptr, p);
                EXPECT_TRUE(IsAligned(p, c.expected)) << "label " << label << " alignment " << c.asked;
                memset(p, 0x5C, 24);
                FreeWithLabel(p, label);
            }
        }
    }

    TEST(MemoryManager, OperatorNewUsesTheNewDeleteAllocator)
    {
        BaseAllocator* newDelete = GetMemoryManager().GetAllocator(kMemNewDelete);
        // Volatile keeps the compiler from treating the size as a constant zero. A request for
        // zero bytes must still give a usable, non-null pointer.
        volatile size_t none = 0;
        void* zero = operator new(none);
        ASSERT_NE(nullptr, zero);
        EXPECT_TRUE(IsAligned(zero, 16));
#ifndef KESTO_SYSTEM_NEW
        static_cast<volatile char*>(zero)[3] = 1; // at least 4 usable bytes
        EXPECT_TRUE(newDelete->Contains(zero));
        // Contains is true for the start of a live block, not for an address 16 bytes further on.
        EXPECT_FALSE(newDelete->Contains(static_cast<char*>(zero) + 16));
#endif
        // Kept as an integer because the pointer's value may not be relied on once it is deleted.
        // With the system operators the allocator never held the block, so the check after the
        // delete holds in that build too.
        uintptr_t freed = reinterpret_cast<uintptr_t>(zero); // only its address is asked below
        operator delete(zero);
        EXPECT_FALSE(newDelete->Contains(reinterpret_cast<void*>(freed)));

        // An alignment of 64 is above what plain operator new promises, so these expressions pick
        // the overloads of new and delete that take an alignment.
        struct alignas(64) Wide { char bytes[64]; };
        Wide* wide = new Wide;
        EXPECT_TRUE(IsAligned(wide, 64));
        delete wide;

        std::vector<int> numbers(1000, 7);
        EXPECT_EQ(7000, [&] { int s = 0; for (int n : numbers) s += n; return s; }());
    }

    TEST(MemoryManager, FreeOfNullDoesNothing)
    {
        // Mixes proper, temporary and out-of-table labels: FreeWithLabel returns on null before it
        // looks at the label.
        for (int label : { 0, 2, 51, 89, 176, 177 })
            FreeWithLabel(nullptr, MemoryLabel(label));
        SUCCEED();
    }

    // Consumes the two blocks taken during static initialisation, so it can pass only once per
    // process.
    TEST(MemoryManager, BlockTakenBeforeSetUpIsFreedAfterItUnderAnyLabel)
    {
        MemoryManager& manager = GetMemoryManager();
        BaseAllocator* fallback = manager.GetFallbackAllocator();
        ASSERT_NE(nullptr, g_EarlyBlock);
        ASSERT_TRUE(fallback->Contains(g_EarlyBlock));
        EXPECT_EQ(fallback, manager.GetAllocatorContainingPtr(g_EarlyBlock));
        size_t before = fallback->GetAllocatedMemorySize();
        // The label is wrong on purpose. As a temporary label it first tries the thread's stack
        // block, which does not hold the pointer, and then the slow path has to find the fallback
        // as owner.
        FreeWithLabel(g_EarlyBlock, kMemTempAlloc);
        // The counter goes by requested bytes, without header or padding, so it drops by exactly
        // 200.
        EXPECT_EQ(before - 200, fallback->GetAllocatedMemorySize());
        g_EarlyBlock = nullptr;

        EXPECT_EQ(std::string(300, 'e'), *g_EarlyString);
        delete g_EarlyString;
        g_EarlyString = nullptr;
    }

    TEST(MemoryManager, ReallocateMovesABlockToItsNewLabelAndKeepsItsBytes)
    {
        MemoryManager& manager = GetMemoryManager();
        // Pairs cover moves between allocators, out of the temporary stack and out of the
        // fallback, and one that keeps its label. No target is temporary.
        struct { MemoryLabel from, to; } cases[] = {
            { kMemDefault, kMemTexture }, { kMemNewDelete, kMemDefault }, { kMemTempAlloc, kMemBaseObject },
            { kMemStaticString, kMemDefault }, { kMemDefault, kMemDefault }, { kMemTexture, kMemNewDelete },
        };
        for (const auto& c : cases)
        {
            char* p = static_cast<char*>(AllocateWithLabel(100, 16, c.from, 0, __FILE__, __LINE__));
            ASSERT_NE(nullptr, p);
            for (int i = 0; i < 100; ++i)
                p[i] = char(i);
            // Growing from 100 to 5000 bytes under another label means a new block in another
            // allocator, and the old one must be freed through its own. The first 100 bytes have
            // to survive.
            char* q = static_cast<char*>(ReallocateWithLabel(p, 5000, 16, c.to, 0, __FILE__, __LINE__));
            ASSERT_NE(nullptr, q);
            EXPECT_TRUE(manager.GetAllocator(c.to)->Contains(q)) << c.from << " -> " << c.to;
            for (int i = 0; i < 100; ++i)
                ASSERT_EQ(char(i), q[i]) << c.from << " -> " << c.to;
            // Shrinks and asks for a stricter alignment at once; only the first 10 bytes are still
            // part of the block and can be compared.
            q = static_cast<char*>(ReallocateWithLabel(q, 10, 32, c.to, 0, __FILE__, __LINE__));
            ASSERT_NE(nullptr, q);
            for (int i = 0; i < 10; ++i)
                ASSERT_EQ(char(i), q[i]);
            FreeWithLabel(q, c.to);
        }
    }

    TEST(MemoryManager, BlockFreedUnderTheWrongLabelGoesToItsOwner)
    {
        MemoryManager& manager = GetMemoryManager();
        BaseAllocator* gfx = manager.GetAllocator(kMemTexture);
        void* p = KESTO_MALLOC(kMemTexture, 64);
        EXPECT_TRUE(gfx->Contains(p));
        FreeWithLabel(p, kMemBaseObject);
        // Shows that the free reached the graphics allocator that owns the block, although the
        // label given maps to ALLOC_GAMEOBJECT.
        EXPECT_FALSE(gfx->Contains(p));
    }

    TEST(MemoryManager, TempLabelOnAThreadWithoutStackAllocatorUsesTheDefault)
    {
        std::atomic<bool> servedByDefault(false), freed(false);
        // A std::thread does not run the per-thread memory set-up, so its stack pointer stays null
        // and temporary labels take the slow path. GetAllocator answers for the calling thread,
        // which is why the lookups happen inside the lambda.
        std::thread plain([&] {
            MemoryManager& manager = GetMemoryManager();
            BaseAllocator* defaultAllocator = manager.GetAllocator(kMemDefault);
            EXPECT_EQ(defaultAllocator, manager.GetAllocator(kMemTempAlloc));
            void* p = AllocateWithLabel(256, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
            servedByDefault = defaultAllocator->Contains(p);
            FreeWithLabel(p, kMemTempAlloc);
            freed = !defaultAllocator->Contains(p);
        });
        plain.join();
        EXPECT_TRUE(servedByDefault.load());
        EXPECT_TRUE(freed.load());
    }

    TEST(MemoryManager, TemporaryRequestsTheStackCannotHoldGoToTheDefaultAllocator)
    {
        // The labelled functions serve temporary memory from the thread's stack block inline;
        // what does not fit there takes the full path and overflows.
        MemoryManager& manager = GetMemoryManager();
        StackAllocator* stack = manager.GetCurrentThreadTempAllocator();
        ASSERT_NE(nullptr, stack);
        BaseAllocator* defaultAllocator = manager.GetAllocator(kMemDefault);
        size_t before = stack->GetAllocatedMemorySize();
        void* small = AllocateWithLabel(100, 16, kMemSTLTemp, 0, __FILE__, __LINE__);
        // Asks for as many bytes as the whole stack block, 65536, which cannot fit beside the
        // small block already there.
        void* huge = AllocateWithLabel(MemoryManager::kThreadTempBlockSize, 16, kMemSTLTemp, 0, __FILE__, __LINE__);
        void* aligned = AllocateWithLabel(100, 128, kMemIOTemp, 0, __FILE__, __LINE__);
        ASSERT_TRUE(small && huge && aligned);
        EXPECT_TRUE(stack->IsInBlock(small));
        EXPECT_FALSE(stack->IsInBlock(huge));
        EXPECT_TRUE(stack->Contains(huge));
        EXPECT_FALSE(defaultAllocator->Contains(huge)); // its slot is, not the user pointer
        EXPECT_TRUE(IsAligned(aligned, 128));
        // Overflowed requests are still counted by the stack allocator, at their requested sizes:
        // 100 + 65536 + 100 = 65736 bytes above the start.
        EXPECT_EQ(before + 100 + MemoryManager::kThreadTempBlockSize + 100, stack->GetAllocatedMemorySize());
        FreeWithLabel(aligned, kMemIOTemp);
        FreeWithLabel(huge, kMemSTLTemp);
        FreeWithLabel(small, kMemSTLTemp);
        EXPECT_EQ(before, stack->GetAllocatedMemorySize());
        // Freed under another temporary label, or under a proper label, it is still found.
        void* p = AllocateWithLabel(40, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        // A proper label skips the inline stack path altogether, so the slow path must find the
        // stack allocator as owner.
        FreeWithLabel(p, kMemDefault);
        EXPECT_EQ(before, stack->GetAllocatedMemorySize());
    }

    // Results written by the worker and read by the test once WaitForExit has returned, so they
    // need no lock.
    struct EngineThreadProbe
    {
        StackAllocator* stack = nullptr;
        bool tempServedByStack = false;
    };

    int ProbeEngineThread(void* data)
    {
        EngineThreadProbe* probe = static_cast<EngineThreadProbe*>(data);
        MemoryManager& manager = GetMemoryManager();
        probe->stack = manager.GetCurrentThreadTempAllocator();
        void* p = AllocateWithLabel(64, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        probe->tempServedByStack = probe->stack && probe->stack->Contains(p);
        FreeWithLabel(p, kMemTempAlloc);
        return 0;
    }

    TEST(MemoryManager, EngineThreadsGetTheirOwnStackAllocator)
    {
        EngineThreadProbe probe;
        Thread thread;
        thread.Run(ProbeEngineThread, &probe);
        thread.WaitForExit(false);
        ASSERT_NE(nullptr, probe.stack);
        // The worker's set-up is undone when it ends, so the pointer is only compared here and
        // must not be dereferenced.
        EXPECT_NE(GetMemoryManager().GetCurrentThreadTempAllocator(), probe.stack);
        EXPECT_TRUE(probe.tempServedByStack);
    }

    // Lives on the test's own stack, so the test has to wait for the worker before the job goes
    // out of scope.
    struct CrossThreadFree
    {
        void* block;
        MemoryLabel label;
    };

    int FreeOnWorker(void* data)
    {
        CrossThreadFree* job = static_cast<CrossThreadFree*>(data);
        FreeWithLabel(job->block, job->label);
        return 0;
    }

    TEST(MemoryManager, WorkerFreeOfMainThreadTempBlockIsDeferredToTheMainThread)
    {
        MemoryManager& manager = GetMemoryManager();
        // Empties the queue first; frees left by earlier work would otherwise change the counter
        // during the test and make the pending check pass for the wrong reason.
        manager.FlushDeferredFrees();
        StackAllocator* mainStack = manager.GetCurrentThreadTempAllocator();
        ASSERT_NE(nullptr, mainStack);
        size_t before = mainStack->GetAllocatedMemorySize();

        CrossThreadFree job = { AllocateWithLabel(128, 16, kMemTempAlloc, 0, __FILE__, __LINE__), kMemTempAlloc };
        ASSERT_TRUE(mainStack->Contains(job.block));
        EXPECT_EQ(before + 128, mainStack->GetAllocatedMemorySize());

        Thread worker;
        worker.Run(FreeOnWorker, &job);
        worker.WaitForExit(false);
        EXPECT_TRUE(manager.HasPendingDeferredFrees());
        // The worker only queued the block: another thread's stack may not be changed from there,
        // so the 128 bytes stay counted until the main thread flushes.
        EXPECT_EQ(before + 128, mainStack->GetAllocatedMemorySize());

        // A temporary allocation does not flush; the next non-temporary one does.
        void* temp = AllocateWithLabel(16, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        EXPECT_TRUE(manager.HasPendingDeferredFrees());
        FreeWithLabel(temp, kMemTempAlloc);
        void* other = KESTO_MALLOC(kMemDefault, 16);
        EXPECT_FALSE(manager.HasPendingDeferredFrees());
        EXPECT_EQ(before, mainStack->GetAllocatedMemorySize());
        KESTO_FREE(kMemDefault, other);
    }

    TEST(MemoryManager, WorkerFreeOfAHeapBlockIsImmediate)
    {
        MemoryManager& manager = GetMemoryManager();
        for (MemoryLabel label : { kMemDefault, kMemNewDelete, kMemStaticString })
        {
            CrossThreadFree job = { AllocateWithLabel(128, 16, label, 0, __FILE__, __LINE__), label };
            BaseAllocator* owner = manager.GetAllocatorContainingPtr(job.block);
            // Read while the block is live, so a free that was carried out at once shows as
            // exactly one allocation fewer.
            int before = owner->GetNumberOfAllocations();
            Thread worker;
            worker.Run(FreeOnWorker, &job);
            worker.WaitForExit(false);
            if (label == kMemNewDelete)
                EXPECT_FALSE(owner->Contains(job.block)); // keeps no counters
            else
                EXPECT_EQ(before - 1, owner->GetNumberOfAllocations()) << label;
        }
        EXPECT_FALSE(manager.HasPendingDeferredFrees());
    }

    TEST(MemoryManager, OutOfMemoryReportNamesTheLabelAndListsTheAllocators)
    {
        struct { int label; const char* name; } cases[] = { { kMemTexture, "Texture" }, { kMemDefault, "Default" }, { 200, "Custom" } };
        for (const auto& c : cases)
        {
            ConsoleCapture capture;
            // 2 to the power 62 bytes fits in size_t but cannot be served, so the failure comes
            // from the request itself and the small allocations made while capturing the report
            // still succeed.
            size_t huge = size_t(1) << 62;
            EXPECT_EQ(nullptr, AllocateWithLabel(huge, 16, MemoryLabel(c.label), 0, "big.cpp", 77));
            std::string text = capture.All();
            std::string expected = std::string("Could not allocate memory: System out of memory!\nTrying to allocate: ") + std::to_string(huge)
                + "B with 16 alignment. MemoryLabel: " + c.name + "\nAllocation happend at: Line:77 in big.cpp\nMemory overview\n\n";
            // Position 0 means that the report starts with this text. It is compared byte for
            // byte, so a change of wording in the report has to be made here as well.
            EXPECT_EQ(0u, text.find(expected)) << text;
            for (const char* name : { "ALLOC_TEMP_THREAD", "ALLOC_DEFAULT", "IOS new_delete", "ALLOC_GAMEOBJECT", "ALLOC_GFX", "ALLOC_PROFILER" })
                EXPECT_NE(std::string::npos, text.find(std::string("\n[ ") + name + " ] used: ")) << name;
            EXPECT_EQ(std::string::npos, text.find("ALLOC_FALLBACK"));
        }
    }

    TEST(MemoryManager, RequestsTheHeaderCannotHoldFailWithTheReport)
    {
        // Several rows would wrap without a check. In the last one, 2^33 times 2^33 is 2^66, which
        // becomes 0 in 64 bits, so an unchecked product would turn a huge request into an empty
        // one that succeeds.
        struct { size_t count, size; MemoryLabel label; } cases[] = {
            { 1, size_t(1) << 31, kMemDefault },      // size << 1 would not fit the header word
            { 1, SIZE_MAX, kMemBaseObject },
            { 1, SIZE_MAX - 8, kMemStaticString },
            { 1, SIZE_MAX, kMemTempAlloc },
            { SIZE_MAX / 2, 4, kMemDefault },          // count x size overflows
            { size_t(1) << 33, size_t(1) << 33, kMemTexture },
        };
        for (const auto& c : cases)
        {
            ConsoleCapture capture;
            EXPECT_EQ(nullptr, CallocateWithLabel(c.count, c.size, 16, c.label, 0, __FILE__, __LINE__));
            EXPECT_NE(std::string::npos, capture.All().find("Could not allocate memory: System out of memory!"));

            // Drops the report of the first call, so that the check below sees only what the call
            // with the null-return option prints, which must be nothing.
            g_Console.clear();
            EXPECT_EQ(nullptr, CallocateWithLabel(c.count, c.size, 16, c.label, kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__));
            EXPECT_TRUE(g_Console.empty());
        }
    }

    TEST(MemoryManager, ThrowingNewReportsThenThrowsAndNothrowNewReturnsNull)
    {
#ifdef KESTO_SYSTEM_NEW
        GTEST_SKIP() << "the system operators new and delete are in use";
#else
        ConsoleCapture capture;
        size_t huge = size_t(1) << 62;
        // Stays null because a throwing operator new leaves the assignment undone.
        void* never = nullptr;
        EXPECT_THROW(never = operator new(huge), std::bad_alloc);
        EXPECT_EQ(nullptr, never);
        EXPECT_NE(std::string::npos, capture.All().find("Could not allocate memory"));
        EXPECT_EQ(nullptr, operator new[](huge, std::nothrow));
#endif
    }

    TEST(MemoryManager, CallocateZeroFills)
    {
        // The first round fills the block with 0xFF and frees it, so the second may be handed the
        // same dirty memory. Memory fresh from the system is often zero already and would prove
        // little.
        for (int round = 0; round < 2; ++round)
        {
            unsigned char* p = static_cast<unsigned char*>(KESTO_CALLOC(kMemDefault, 100, 8));
            ASSERT_NE(nullptr, p);
            for (int i = 0; i < 800; ++i)
                ASSERT_EQ(0, p[i]);
            memset(p, 0xFF, 800);
            KESTO_FREE(kMemDefault, p);
        }
    }

    TEST(MemoryManager, TotalsCountRegisteredAllocatorsAndThreadStacks)
    {
        MemoryManager& manager = GetMemoryManager();
        uint32_t before = manager.GetTotalAllocatedMemory();
        void* p = KESTO_MALLOC(kMemDefault, 1000);
        void* t = AllocateWithLabel(500, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        // 1000 heap bytes plus 500 on the thread's stack: the total has to include the thread
        // stacks as well as the registered allocators.
        EXPECT_EQ(before + 1500, manager.GetTotalAllocatedMemory());
        EXPECT_GE(manager.GetTotalReservedMemory(), manager.GetTotalAllocatedMemory());
        EXPECT_EQ(manager.GetTotalReservedMemory() - manager.GetTotalAllocatedMemory(), manager.GetTotalUnusedReservedMemory());
        FreeWithLabel(t, kMemTempAlloc);
        KESTO_FREE(kMemDefault, p);
        EXPECT_EQ(before, manager.GetTotalAllocatedMemory());

        // Created after the last counter check, so memory taken by the text cannot disturb the
        // totals.
        EngineString text;
        manager.PrintMemoryOverview(text);
        EXPECT_EQ(0u, text.find("Memory overview\n\n\n[ ALLOC_TEMP_THREAD ] used: "));
    }

    TEST(ExternalAllocations, SecondRegistrationIsAnErrorAndKeepsTheFirst)
    {
        ConsoleCapture capture;
        // The key is just a number to the registry here; nothing is read at that address.
        RegisterExternalAllocation(0x1000, 64, nullptr, "gfx.cpp", 10);
        EXPECT_TRUE(g_Console.empty());
        RegisterExternalAllocation(0x1000, 128, nullptr, "gfx.cpp", 20);
        ASSERT_EQ(1u, g_Console.size());
        EXPECT_NE(std::string::npos, g_Console[0].find("already registered @ gfx.cpp:l10 size 64; now calling from gfx.cpp:l20 size 128?"));
        EXPECT_EQ(64, GetExternalAllocationSize(0x1000));
        // Key 0 was not registered here; removing it must do nothing and leave 0x1000 in place.
        UnregisterExternalAllocation(0);
        UnregisterExternalAllocation(0x1000);
        EXPECT_EQ(-1, GetExternalAllocationSize(0x1000));
    }

    // Keeps taking and releasing the locks of four allocators until told to stop, to make it
    // likely that one is held at the moment of a fork.
    int HammerAllocations(void* data)
    {
        std::atomic<bool>* stop = static_cast<std::atomic<bool>*>(data);
        while (!stop->load())
        {
            for (MemoryLabel label : { kMemDefault, kMemNewDelete, kMemStaticString, kMemTexture })
                FreeWithLabel(AllocateWithLabel(64, 16, label, 0, __FILE__, __LINE__), label);
        }
        return 0;
    }

    // A fork copies only the calling thread. A lock held by the hammering thread at that moment
    // would stay locked in the child for good and its first allocation would hang, unless the
    // allocator locks are taken around the fork. The outcome depends on timing, hence the 20
    // rounds.
    TEST(MemoryManagerFork, ChildCanAllocateWhileAnotherThreadWasAllocatingAtTheFork)
    {
        std::atomic<bool> stop(false);
        Thread hammer;
        hammer.Run(HammerAllocations, &stop);
        for (int round = 0; round < 20; ++round)
        {
            EXPECT_EXIT(
                {
                    for (MemoryLabel label : { kMemDefault, kMemNewDelete, kMemStaticString, kMemTexture })
                        FreeWithLabel(AllocateWithLabel(64, 16, label, 0, __FILE__, __LINE__), label);
                    // Not exit: the libraries' finalizers would free into the C library's (or a
                    // sanitizer's) allocator, whose lock the hammering thread may have held at the
                    // fork. Only the engine's allocators are the test's.
                    _exit(0);
                },
                ::testing::ExitedWithCode(0), "");
        }
        // Must come before the wait, as the worker's loop ends only on this flag.
        stop = true;
        hammer.WaitForExit(false);
    }

    // An address in static storage that belongs to no heap, for a free that must be ignored.
    int g_NotAHeapBlock;

    // Runs in a child because shutting down would leave the other tests without allocators. The
    // exit code tells which check failed: 2 for the manager's state, 3 for the label mapping, 4
    // for a block not served by the fallback, 5 for the vector. The second ThreadCleanupMemory
    // checks that repeating the shutdown does no harm.
    TEST(MemoryManagerShutdown, AfterShutdownTheFallbackServesAndUnownedFreesAreIgnored)
    {
        EXPECT_EXIT(
            {
                void* defaultBlock = KESTO_MALLOC(kMemDefault, 100);
                std::string* text = new std::string(100, 'x');
                ThreadCleanupMemory();
                MemoryManager& manager = GetMemoryManager();
                if (!manager.IsShutDown() || manager.GetAllocatorCount() != 0 || manager.GetTempAllocator() != nullptr)
                    exit(2);
                for (int label : { 0, 2, 35, 89, 176 })
                    if (manager.GetAllocator(MemoryLabel(label)) != manager.GetFallbackAllocator())
                        exit(3);
                void* after = AllocateWithLabel(64, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
                if (!manager.GetFallbackAllocator()->Contains(after))
                    exit(4);
                FreeWithLabel(after, kMemTempAlloc);
                // No allocator owns these any more: they are ignored, not handed to free().
                FreeWithLabel(defaultBlock, kMemDefault);
                delete text;
                FreeWithLabel(&g_NotAHeapBlock, kMemDefault);
                std::vector<int> stillWorks(100, 1);
                ThreadCleanupMemory();
                exit(stillWorks.size() == 100 ? 0 : 5);
            },
            ::testing::ExitedWithCode(0), "");
    }

    // The counterpart of the test above: while the manager is still up, a pointer that no
    // allocator owns is handed to the system's free. The child reaches exit code 0 only if that
    // works without a crash.
    TEST(MemoryManagerShutdown, UnownedPointerBeforeShutdownGoesToTheSystemHeap)
    {
        EXPECT_EXIT(
            {
                void* system = malloc(64);
                FreeWithLabel(system, kMemDefault);
                exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
