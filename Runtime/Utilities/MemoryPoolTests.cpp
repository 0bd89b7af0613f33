/*
 * Checks the pool through its public counters and the addresses it returns: block rounding, bubble
 * capacity, reuse order, refused requests and cleanup of registered pools. Most tests build a
 * local pool, so they share no pool state. LogCapture redirects log messages into g_Log for the
 * length of a scope, and the cleanup test runs in a child process because it executes the global
 * initializers and cleanups.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "Runtime/Utilities/BaseAllocator.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/RegisterStaticInitAndCleanup.h"

namespace
{
    std::vector<std::string> g_Log;
    void CaptureLog(const char* message, const char*, LogType) { g_Log.push_back(message); }

    struct LogCapture
    {
        // Emptying the log first lets a test count only its own messages; the destructor removes
        // the hook so that later tests are not captured.
        LogCapture() { g_Log.clear(); SetLogEntryHook(CaptureLog, false); }
        ~LogCapture() { SetLogEntryHook(nullptr, false); }
    };

    TEST(MemoryPool, TinyBlocksGrowToHoldTheFreeListLink)
    {
        MemoryPool pool(2, 4096);
        EXPECT_EQ(int(sizeof(void*)), pool.GetBlockSize());
        MemoryPool odd(13, 4096);
        // 13 rounds up to 16 with 4-byte and with 8-byte pointers alike, so the expected value
        // does not depend on the platform.
        EXPECT_EQ(16, odd.GetBlockSize());
        char* a = static_cast<char*>(odd.AllocateBlock());
        char* b = static_cast<char*>(odd.AllocateBlock());
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(a) % sizeof(void*));
        // The first two blocks of a new bubble are neighbours in ascending order, so their
        // distance is the block size.
        EXPECT_EQ(16, b - a);
    }

    TEST(MemoryPool, BubbleHoldsBubbleSizeOverBlockSizeBlocks)
    {
        MemoryPool pool(false, "remapper", 24, 16384, kMemPoolAlloc);
        EXPECT_EQ(682, pool.GetBlocksPerBubble());
        std::set<void*> seen;
        for (int i = 0; i < 682; ++i)
            ASSERT_TRUE(seen.insert(pool.AllocateBlock()).second);
        EXPECT_EQ(1, pool.GetBubbleCount());
        // Block 683 is one more than 16384 / 24 = 682 allows, which forces the second bubble.
        seen.insert(pool.AllocateBlock());
        EXPECT_EQ(2, pool.GetBubbleCount());
        EXPECT_EQ(683, pool.GetAllocatedCount());
        EXPECT_EQ(683u, seen.size());
        pool.DeallocateAll();
        EXPECT_EQ(0, pool.GetBubbleCount());
        // DeallocateAll empties the pool without ending its life: the next request makes a new
        // bubble.
        EXPECT_NE(nullptr, pool.AllocateBlock());
    }

    TEST(MemoryPool, LastFreedIsFirstReused)
    {
        MemoryPool pool(32, 1024);
        void* a = pool.AllocateBlock();
        void* b = pool.AllocateBlock();
        pool.Deallocate(a);
        pool.Deallocate(b);
        // Freeing null must leave the list alone, so b is still at the head, with a behind it.
        pool.Deallocate(nullptr);
        EXPECT_EQ(b, pool.AllocateBlock());
        EXPECT_EQ(a, pool.AllocateBlock());
    }

    TEST(MemoryPool, OversizedRequestIsRefused)
    {
        LogCapture capture;
        MemoryPool pool(24, 1024);
        // 24 is already a multiple of the pointer size, so the limit stays at 24 and 25 is the
        // first size refused.
        EXPECT_NE(nullptr, pool.Allocate(24));
        EXPECT_EQ(nullptr, pool.Allocate(25));
        ASSERT_EQ(1u, g_Log.size());
        EXPECT_EQ("requested larger amount than block size! requested: 25, blocksize: 24", g_Log[0]);
    }

    TEST(MemoryPool, BubbleSmallerThanABlockStillServesOneBlock)
    {
        MemoryPool pool(64, 10);
        // The bubble size of 10 is raised to the block size of 64, giving 64 / 64 = 1 block, so
        // the second allocation needs a second bubble.
        EXPECT_EQ(1, pool.GetBlocksPerBubble());
        EXPECT_NE(nullptr, pool.AllocateBlock());
        EXPECT_NE(nullptr, pool.AllocateBlock());
        EXPECT_EQ(2, pool.GetBubbleCount());
    }

    TEST(MemoryPool, NoGrowingMeansNull)
    {
        MemoryPool pool(16, 32);
        // The constructor makes no bubble, so with growing off even the first request finds an
        // empty list.
        pool.SetAllowGrowing(false);
        EXPECT_EQ(nullptr, pool.AllocateBlock());
    }

    TEST(MemoryPool, StaticPoolsAreDestroyedByTheCleanup)
    {
        // Exit code 2 means an unexpected pool count, 3 that allocations were left over. The
        // baseline is read after the initializers have made the pool list, so once that list is
        // deleted too, the final count must be below it, not just equal.
        EXPECT_EXIT(
            {
                ExecuteStaticInitializers();
                BaseAllocator* allocator = GetMemoryManager().GetAllocator(kMemPoolAlloc);
                int before = allocator->GetNumberOfAllocations();
                MemoryPool* pool = KESTO_NEW(MemoryPool, kMemPoolAlloc)(16, 4096, kMemPoolAlloc);
                pool->AllocateBlock();
                RegisterStaticMemoryPool(pool);
                if (GetStaticMemoryPoolCount() != 1)
                    exit(2);
                ExecuteStaticCleanups();
                // The pool, its bubble, its bubble list and the list itself are all gone.
                exit(allocator->GetNumberOfAllocations() < before ? 0 : 3);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
