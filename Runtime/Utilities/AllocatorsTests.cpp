/*
 * Checks the memory allocators from outside, by calling their public methods and by reading the
 * raw bytes around the blocks they return. ExpectHeader holds the byte layout that the default and
 * the dynamic heap allocator share, and their tests call it after allocating or resizing. Most
 * tests end by freeing their blocks and comparing counters, pool counts or the stack top with the
 * empty state, so a lost count shows up even when the data survived. The stack tests also read the
 * overflow allocator of the global memory manager, and compare its count with one taken at the
 * start of the test. The page table and Tlsf tests work without an allocator on top, on made-up
 * addresses and on a vector's memory.
 */
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <random>
#include <thread>
#include <vector>
#include "Runtime/Utilities/AllocationHeader.h"
#include "Runtime/Utilities/AllocationPageTable.h"
#include "Runtime/Utilities/DynamicHeapAllocator.h"
#include "Runtime/Utilities/IphoneNewLabelAllocator.h"
#include "Runtime/Utilities/KestoDefaultAllocator.h"
#include "Runtime/Utilities/LowLevelAllocator.h"
#include "Runtime/Utilities/MemoryManager.h"
#include "Runtime/Utilities/StackAllocator.h"
#include "Runtime/Utilities/Tlsf.h"

namespace
{
    typedef KestoDefaultAllocator<LowLevelAllocator> DefaultAllocator;
    typedef DynamicHeapAllocator<LowLevelAllocator> HeapAllocator;

    uint32_t Word32(const unsigned char* p)
    {
        // Copied rather than read through a cast pointer, because the guard word sits directly
        // after the user bytes: for a block of 33 bytes it starts at an odd address.
        uint32_t v;
        memcpy(&v, p, 4);
        return v;
    }
    uint16_t Word16(const unsigned char* p)
    {
        uint16_t v;
        memcpy(&v, p, 2);
        return v;
    }

    // Checks the bytes around a header-carrying block.
    void ExpectHeader(const void* user, size_t size, size_t alignment, int identifier)
    {
        // Layout checked here, relative to the user pointer u: a 32-bit word at u-8 holds size * 2
        // plus a padded flag in bit 0, the identifier's low 16 bits are at u-4, a 16-bit mark at
        // u-2, and a guard word at u+size. With the flag set, the padding length is at u-12. The
        // alignment must be a power of two, or the mask test means nothing.
        const unsigned char* u = static_cast<const unsigned char*>(user);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with its next
        // line.
        ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(u) & (alignment - 1));
        uint32_t word = Word32(u - 8);
        EXPECT_EQ(size, word >> 1);
        EXPECT_EQ(uint16_t(identifier), Word16(u - 4));
        // The low digit of the mark is the base-2 logarithm of the alignment: 16 gives 4 and
        // 0xDFA4, 64 gives 6 and 0xDFA6, 256 gives 8 and 0xDFA8.
        int exponent = 0;
        while ((size_t(1) << exponent) < alignment)
            ++exponent;
        EXPECT_EQ(0xDFA0 | exponent, Word16(u - 2));
        EXPECT_EQ(0xFDFDFDFDu, Word32(u + size));
        // With the flag clear, the four bytes at u-12 are no padding length and must not be read
        // as one.
        if (word & 1)
        {
            uint32_t padding = Word32(u - 12);
            EXPECT_EQ(0u, padding % 4);
            EXPECT_LT(padding, alignment);
            // The padding runs from here up to the 8-byte header. Its last four bytes are the
            // length word itself, so the fill check stops four bytes early: with padding 24, bytes
            // 0 to 19 must be 0xAA and bytes 20 to 23 hold the number 24.
            const unsigned char* base = u - 8 - padding;
            for (uint32_t i = 0; i + 4 < padding; ++i)
                ASSERT_EQ(0xAA, base[i]) << "padding byte " << i;
        }
    }

    // The smallest case, written out with literal values so that it does not depend on the
    // arithmetic in ExpectHeader. The 8-byte header plus 8 bytes of padding bring the user pointer
    // to a 16-byte boundary, and with no user bytes the guard lies at the pointer itself.
    TEST(AllocationHeader, ZeroByteBlockHasPaddedHeaderAndGuard)
    {
        DefaultAllocator allocator("test");
        void* p = allocator.Allocate(0, 16);
        ASSERT_NE(nullptr, p);
        const unsigned char* u = static_cast<const unsigned char*>(p);
        EXPECT_EQ(1u, Word32(u - 8)); // size 0, padded
        EXPECT_EQ(8u, Word32(u - 12));
        EXPECT_EQ(0xAAAAAAAAu, Word32(u - 16));
        EXPECT_EQ(0xDFA4, Word16(u - 2));
        EXPECT_EQ(0xFDFDFDFDu, Word32(u));
        ExpectHeader(p, 0, 16, allocator.GetAllocatorIdentifier());
        EXPECT_EQ(0u, allocator.GetPtrSize(p));
        allocator.Deallocate(p);
    }

    // Sizes run from 1 to 442 in steps of 7, so the guard falls on odd and even addresses alike.
    // The blocks are held until the end, which makes each request get a different address and
    // gives the padding a chance to vary.
    TEST(AllocationHeader, LargerAlignmentsPadWithAAExceptTheLastWord)
    {
        DefaultAllocator allocator("test");
        std::vector<void*> blocks;
        bool saw8 = false, saw24 = false;
        for (int i = 0; i < 64; ++i)
        {
            for (size_t alignment : { size_t(32), size_t(64), size_t(256) })
            {
                size_t size = 1 + i * 7;
                void* p = allocator.Allocate(size, alignment);
                ASSERT_NE(nullptr, p);
                ExpectHeader(p, size, alignment, allocator.GetAllocatorIdentifier());
                const unsigned char* u = static_cast<const unsigned char*>(p);
                uint32_t padding = (Word32(u - 8) & 1) ? Word32(u - 12) : 0;
                if (alignment == 32)
                {
                    // The start of the underlying memory is a multiple of 16 and the user pointer
                    // a multiple of 32, so header plus padding is 16 or 32 bytes, and the padding
                    // 8 or 24.
                    EXPECT_TRUE(padding == 8 || padding == 24) << padding;
                    saw8 |= padding == 8;
                    saw24 |= padding == 24;
                }
                for (uint32_t b = 0; b + 4 < padding; ++b)
                    ASSERT_EQ(0xAA, (u - 8 - padding)[b]);
                blocks.push_back(p);
            }
        }
        // Which of the two paddings turns up depends on the addresses the heap hands out, so one
        // of them is enough.
        EXPECT_TRUE(saw8 || saw24);
        for (void* p : blocks)
            allocator.Deallocate(p);
        EXPECT_EQ(0u, allocator.GetAllocatedMemorySize());
        EXPECT_EQ(0u, allocator.GetReservedMemorySize());
    }

    TEST(KestoDefaultAllocator, CountsAndContainsFollowLiveBlocks)
    {
        DefaultAllocator allocator("test");
        void* a = allocator.Allocate(100, 16);
        void* b = allocator.Allocate(50, 32);
        EXPECT_EQ(150u, allocator.GetAllocatedMemorySize());
        // The reserved size counts a worst case per block: the 8-byte header, the 4-byte guard and
        // alignment - 1 bytes for padding. That is 27 for alignment 16 and 43 for alignment 32, so
        // the two blocks reserve 127 + 93 = 220 bytes.
        EXPECT_EQ(100u + 27 + 50 + 43, allocator.GetReservedMemorySize());
        EXPECT_TRUE(allocator.Contains(a));
        EXPECT_TRUE(allocator.Contains(b));
        // Still inside the 100 bytes of a and on a 16-byte boundary, but not the start of a block.
        EXPECT_FALSE(allocator.Contains(static_cast<char*>(a) + 16));
        int local;
        EXPECT_FALSE(allocator.Contains(&local));
        allocator.Deallocate(a);
        EXPECT_FALSE(allocator.Contains(a));
        EXPECT_EQ(50u, allocator.GetAllocatedMemorySize());
        // The peak stays at 100 + 50 after a is gone.
        EXPECT_EQ(150u, allocator.GetPeakAllocatedMemorySize());
        allocator.Deallocate(b);
        EXPECT_EQ(0, allocator.GetNumberOfAllocations());
    }

    TEST(KestoDefaultAllocator, CountsOfOtherThreadsAddToTheMainThreads)
    {
        // The main thread counts on its own, other threads in slots of their own; the totals and
        // the peak are the sums, whichever thread frees a block.
        DefaultAllocator allocator("test");
        void* mine = allocator.Allocate(100, 16);
        void* theirs = nullptr;
        std::thread other([&] { theirs = allocator.Allocate(300, 16); });
        // Joining first makes the pointer written by the other thread visible here, and ends that
        // thread, so its block is counted by a thread that no longer exists.
        other.join();
        ASSERT_NE(nullptr, theirs);
        EXPECT_EQ(400u, allocator.GetAllocatedMemorySize());
        EXPECT_EQ(2, allocator.GetNumberOfAllocations());
        EXPECT_EQ(400u, allocator.GetPeakAllocatedMemorySize());
        EXPECT_EQ(400u + 2 * 27, allocator.GetReservedMemorySize());
        // Each block is freed by the thread that did not allocate it. One thread's own count may
        // then go below zero while the other's stays above; the sum over both has to come out at
        // zero.
        allocator.Deallocate(theirs); // freed on the main thread
        std::thread freeing([&] { allocator.Deallocate(mine); });
        freeing.join();
        EXPECT_EQ(0u, allocator.GetAllocatedMemorySize());
        EXPECT_EQ(0, allocator.GetNumberOfAllocations());
        EXPECT_EQ(0u, allocator.GetReservedMemorySize());
        EXPECT_EQ(400u, allocator.GetPeakAllocatedMemorySize());
    }

    TEST(KestoDefaultAllocator, OtherThreadsAllocatingAtOnceLoseNoCount)
    {
        // Loading threads allocate side by side, each in its own slot; beyond the slots they share
        // counters moved by atomic adds. No count may be lost either way, and a slot given back
        // by a thread that ended keeps its numbers for the next thread that takes it.
        const int kBlocks = 2000;
        // The first pass has a slot for each thread. The second starts 20 threads for 16 slots,
        // and as all 20 stay alive until released, at least four of them cannot hold a slot.
        for (int kThreads : { 4, int(kAllocatorThreadSlots) + 4 })
        {
            DefaultAllocator allocator("test");
            std::atomic<int> holding{ 0 };
            std::atomic<bool> release{ false };
            std::vector<std::thread> threads;
            for (int t = 0; t < kThreads; ++t)
                threads.emplace_back([&, t] {
                    std::vector<void*> blocks;
                    // Four rounds allocate and free 2000 blocks each; the fifth keeps its blocks.
                    // Each thread therefore arrives at the wait below with exactly 2000 live
                    // blocks.
                    for (int round = 0; round < 5; ++round)
                    {
                        // Sizes go from 16 to 63 and are shifted by the thread's number, so that
                        // threads add different amounts at the same time and a lost update changes
                        // the byte total.
                        for (int i = 0; i < kBlocks; ++i)
                            blocks.push_back(allocator.Allocate(size_t(16 + (i + t) % 48), 16));
                        if (round < 4)
                        {
                            for (void* block : blocks)
                                allocator.Deallocate(block);
                            blocks.clear();
                        }
                    }
                    // Announces that this thread has finished counting. The totals are read while
                    // all threads stand still here, so they must be exact: 8000 blocks in the
                    // first pass and 40000 in the second.
                    holding.fetch_add(1);
                    while (!release.load())
                        std::this_thread::yield();
                    for (void* block : blocks)
                        allocator.Deallocate(block);
                });
            while (holding.load() < kThreads)
                std::this_thread::yield();
            // Added up again from the same size formula, independently of anything the allocator
            // counted.
            size_t expectedBytes = 0;
            for (int t = 0; t < kThreads; ++t)
                for (int i = 0; i < kBlocks; ++i)
                    expectedBytes += size_t(16 + (i + t) % 48);
            EXPECT_EQ(kThreads * kBlocks, allocator.GetNumberOfAllocations()) << kThreads;
            EXPECT_EQ(expectedBytes, allocator.GetAllocatedMemorySize()) << kThreads;
            release.store(true);
            for (std::thread& thread : threads)
                thread.join();
            EXPECT_EQ(0, allocator.GetNumberOfAllocations()) << kThreads;
            EXPECT_EQ(0u, allocator.GetAllocatedMemorySize()) << kThreads;
            EXPECT_EQ(0u, allocator.GetReservedMemorySize()) << kThreads;

            // Threads that end while holding blocks: the main thread frees them afterwards.
            std::vector<void*> left(size_t(kThreads), nullptr);
            for (int t = 0; t < kThreads; ++t)
            {
                // Each thread exits before the next one starts, so a slot given back by one can be
                // taken by the next while the first one's block is still live. Its numbers must
                // carry over: 64 bytes per thread, 256 in the first pass and 1280 in the second.
                std::thread one([&, t] { left[size_t(t)] = allocator.Allocate(64, 16); });
                one.join();
            }
            EXPECT_EQ(kThreads, allocator.GetNumberOfAllocations()) << kThreads;
            EXPECT_EQ(size_t(kThreads) * 64, allocator.GetAllocatedMemorySize()) << kThreads;
            for (void* block : left)
                allocator.Deallocate(block);
            EXPECT_EQ(0, allocator.GetNumberOfAllocations()) << kThreads;
            EXPECT_EQ(0u, allocator.GetAllocatedMemorySize()) << kThreads;
        }
    }

    // A refused call must leave both allocators as they were: the foreign block stays live in its
    // owner, and the count here stays at one. Refused are a block of another allocator and an
    // address inside a block of this one.
    TEST(KestoDefaultAllocator, TryDeallocateFreesOnlyItsOwnBlocks)
    {
        DefaultAllocator allocator("test");
        DefaultAllocator other("other");
        void* a = allocator.Allocate(64, 16);
        void* b = other.Allocate(64, 16);
        EXPECT_FALSE(allocator.TryDeallocate(b));
        EXPECT_FALSE(allocator.TryDeallocate(static_cast<char*>(a) + 16));
        EXPECT_TRUE(other.Contains(b));
        EXPECT_EQ(1, allocator.GetNumberOfAllocations());
        EXPECT_TRUE(allocator.TryDeallocate(a));
        EXPECT_FALSE(allocator.Contains(a));
        EXPECT_EQ(0, allocator.GetNumberOfAllocations());
        EXPECT_TRUE(other.TryDeallocate(b));
    }

    TEST(KestoDefaultAllocator, ReallocateKeepsBytesAcrossAlignmentsAndSizes)
    {
        DefaultAllocator allocator("test");
        // The steps change size and alignment together, growing and shrinking in turn. The first
        // repeats the current size and alignment, and the last shrinks to zero bytes, which must
        // still give a live block with header and guard.
        struct { size_t size; size_t alignment; } steps[] = { { 40, 16 }, { 4000, 64 }, { 10, 32 }, { 100000, 16 }, { 33, 128 }, { 0, 16 } };
        unsigned char* p = static_cast<unsigned char*>(allocator.Allocate(40, 16));
        for (int i = 0; i < 40; ++i)
            p[i] = uint8_t(i * 3);
        size_t kept = 40;
        for (const auto& step : steps)
        {
            p = static_cast<unsigned char*>(allocator.Reallocate(p, step.size, step.alignment));
            ASSERT_NE(nullptr, p);
            // Bytes lost by shrinking do not come back, so the checked length can only fall: 40,
            // 40, 10, 10, 10 and 0. After growing from 10 to 100000 bytes, just the first 10 have
            // known values.
            kept = kept < step.size ? kept : step.size;
            ExpectHeader(p, step.size, step.alignment, allocator.GetAllocatorIdentifier());
            for (size_t i = 0; i < kept; ++i)
                ASSERT_EQ(uint8_t(i * 3), p[i]) << "after resize to " << step.size;
            EXPECT_TRUE(allocator.Contains(p));
            EXPECT_EQ(step.size, allocator.GetAllocatedMemorySize());
        }
        allocator.Deallocate(p);
        EXPECT_EQ(0u, allocator.GetReservedMemorySize());
    }

    TEST(KestoDefaultAllocator, RefusesSizesTheHeaderCannotHold)
    {
        DefaultAllocator allocator("test");
        // The size shares its 32-bit word with the padded flag, which leaves 31 bits: 2^31 - 1 is
        // the largest value that fits, and this is one more.
        EXPECT_EQ(nullptr, allocator.Allocate(size_t(1) << 31, 16));
        // Adding the 27 bytes of overhead to this size would wrap around to 22, so the refusal has
        // to come before such a sum is trusted.
        EXPECT_EQ(nullptr, allocator.Allocate(SIZE_MAX - 4, 16));
        void* p = allocator.Allocate(8, 16);
        EXPECT_EQ(nullptr, allocator.Reallocate(p, SIZE_MAX, 16));
        EXPECT_TRUE(allocator.Contains(p)); // a failed reallocation keeps the block
        allocator.Deallocate(p);
    }

    TEST(AllocationPageTable, CoversTheWholeAddressSpaceWithoutAliasing)
    {
        AllocationPageTable table;
        // 0x55550040a010 lies 4 MiB above 0x55550000a010: their leaves are remembered in the same
        // place, so looking them up in turn replaces one by the other.
        const uintptr_t addresses[] = {
            0x10, 0x55550000a010, 0x55550040a010, 0x7fff00001230, 0x1000000000000010, 0xffff800000000000, 0xfffffffffffffff0,
        };
        // The list uses three different values of the top 16 bits, 0, 0x1000 and 0xffff, so the
        // table needs three roots. Six of the seven addresses also fall on the same place of the
        // leaf cache; the last one does not.
        for (uintptr_t a : addresses)
            ASSERT_TRUE(table.Insert(reinterpret_cast<void*>(a)));
        for (uintptr_t a : addresses)
        {
            EXPECT_TRUE(table.Contains(reinterpret_cast<void*>(a))) << std::hex << a;
            // The same low 32 bits, other high bits: must not be found.
            EXPECT_FALSE(table.Contains(reinterpret_cast<void*>(a ^ 0x100000000ull))) << std::hex << a;
            // The line before flips bit 32, which selects another entry below the root; this one
            // flips bit 48, which selects another root.
            EXPECT_FALSE(table.Contains(reinterpret_cast<void*>(a ^ 0x0001000000000000ull))) << std::hex << a;
            // The next granule of the same leaf. For the highest address the sum wraps around to
            // null, whose byte in the lowest leaf was not set either.
            EXPECT_FALSE(table.Contains(reinterpret_cast<void*>(a + 16)));
        }
        EXPECT_GT(table.GetBookKeepingBytes(), 0u);
        for (uintptr_t a : addresses)
            table.Erase(reinterpret_cast<void*>(a));
        for (uintptr_t a : addresses)
            EXPECT_FALSE(table.Contains(reinterpret_cast<void*>(a)));
        size_t kept = table.GetBookKeepingBytes(); // tables stay for reuse
        // The erase cleared one byte and left the leaf in place, so recording the address again
        // needs no new table and the byte count stays the same.
        EXPECT_TRUE(table.Insert(reinterpret_cast<void*>(addresses[1])));
        EXPECT_EQ(kept, table.GetBookKeepingBytes());
        table.Clear();
        EXPECT_EQ(0u, table.GetBookKeepingBytes());
        // The insert above left this address's leaf in the cache, so the lookup also shows that
        // Clear emptied the cache along with the tables.
        EXPECT_FALSE(table.Contains(reinterpret_cast<void*>(addresses[1])));
    }

    TEST(AllocationPageTable, ThreadsRecordingNeighbouringGranulesKeepEachOthersRecords)
    {
        // Each thread owns every fourth granule of one range and records, clears and records
        // its own again and again; no record of another thread may be lost or made up.
        AllocationPageTable table;
        // The base is a multiple of 64 KiB, and 4096 granules of 16 bytes are exactly 64 KiB, so
        // all four threads write into one leaf. In the first round they may also compete to
        // install it and the tables above it.
        const uintptr_t base = 0x7f1200000000;
        const int kThreads = 4, kGranules = 4096, kRounds = 200;
        std::vector<std::thread> threads;
        std::atomic<int> wrong{ 0 };
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int round = 0; round < kRounds; ++round)
                {
                    // Even rounds erase what they recorded and odd rounds keep it. The last round
                    // is 199, an odd one, so all 4096 records must be present after the join.
                    bool keep = (round & 1) != 0;
                    for (int g = t; g < kGranules; g += kThreads)
                        if (!table.Insert(reinterpret_cast<void*>(base + 16 * uintptr_t(g))))
                            wrong.fetch_add(1);
                    for (int g = t; g < kGranules; g += kThreads)
                    {
                        void* p = reinterpret_cast<void*>(base + 16 * uintptr_t(g));
                        // Failures are counted in an atomic, as an ASSERT in here would leave only
                        // this lambda and not the test.
                        if (!table.Contains(p) || (!keep && !table.TestAndErase(p)))
                            wrong.fetch_add(1);
                    }
                }
            });
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(0, wrong.load());
        for (int g = 0; g < kGranules; ++g)
            ASSERT_TRUE(table.Contains(reinterpret_cast<void*>(base + 16 * uintptr_t(g)))) << g;
        // The first granule after the range belongs to the next leaf, which nothing here has
        // created.
        EXPECT_FALSE(table.Contains(reinterpret_cast<void*>(base + 16 * uintptr_t(kGranules))));
    }

    // Two addresses near p are refused for different reasons: p + 16 is aligned but starts no
    // block, and p + 8 is not even on a 16-byte boundary.
    TEST(IphoneNewLabelAllocator, ContainsOnlyTheStartsOfItsBlocks)
    {
        IphoneNewLabelAllocator allocator;
        void* p = allocator.Allocate(100, 16);
        void* aligned = allocator.Allocate(100, 256);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(aligned) & 255);
        EXPECT_TRUE(allocator.Contains(p));
        EXPECT_FALSE(allocator.Contains(static_cast<char*>(p) + 16));
        EXPECT_FALSE(allocator.Contains(static_cast<char*>(p) + 8));
        // A lower bound only: the reported size may exceed the 100 bytes asked for.
        EXPECT_GE(allocator.GetPtrSize(p), 100u);
        memset(p, 9, 100);
        void* q = allocator.Reallocate(p, 100000, 16);
        ASSERT_NE(nullptr, q);
        // Byte 99 is the last of the old block, so a copy that stops short is noticed. The next
        // resize shrinks to 10 bytes and raises the alignment at once, and byte 9 is again the
        // last one kept.
        EXPECT_EQ(9, static_cast<char*>(q)[99]);
        EXPECT_TRUE(allocator.Contains(q));
        void* r = allocator.Reallocate(q, 10, 64);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(r) & 63);
        EXPECT_EQ(9, static_cast<char*>(r)[9]);
        allocator.Deallocate(r);
        allocator.Deallocate(aligned);
        EXPECT_FALSE(allocator.Contains(r));
        EXPECT_EQ(0u, allocator.GetAllocatedMemorySize());
    }

    // Each test gets a new stack of 1024 bytes. Its blocks come from this memory while they fit
    // and from the kMemTempOverflow allocator otherwise.
    class StackAllocatorTest : public ::testing::Test
    {
    protected:
        StackAllocator m_Stack{ 1024, "test stack" };
    };

    TEST_F(StackAllocatorTest, FreedMiddleAllocationPopsWithTheTop)
    {
        void* a = m_Stack.Allocate(100, 16);
        void* b = m_Stack.Allocate(100, 16);
        void* c = m_Stack.Allocate(100, 16);
        ASSERT_TRUE(a && b && c);
        EXPECT_TRUE(m_Stack.IsInBlock(c));
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(b) & 15);
        // Rearranged, this says that the top equals c + 100: the top is the end of the last
        // block's data, not rounded up to the next boundary.
        EXPECT_EQ(static_cast<char*>(a) + 100, m_Stack.GetTop() - (static_cast<char*>(c) - static_cast<char*>(a)));
        const char* topWithThree = m_Stack.GetTop();
        EXPECT_EQ(300u, m_Stack.GetAllocatedMemorySize());

        m_Stack.Deallocate(b);
        // b is not the last block, so freeing it lowers the byte count at once but leaves the top
        // where it was.
        EXPECT_EQ(topWithThree, m_Stack.GetTop());
        EXPECT_EQ(200u, m_Stack.GetAllocatedMemorySize());

        // Popping c uncovers b, which is already freed and goes too, so the top drops by two
        // blocks to the end of a.
        m_Stack.Deallocate(c);
        EXPECT_EQ(static_cast<char*>(a) + 100, m_Stack.GetTop());
        void* again = m_Stack.Allocate(100, 16);
        EXPECT_EQ(b, again); // the popped space is reused
        m_Stack.Deallocate(again);
        m_Stack.Deallocate(a);
        EXPECT_EQ(m_Stack.GetBlock(), m_Stack.GetTop());
        EXPECT_EQ(0u, m_Stack.GetAllocatedMemorySize());
        EXPECT_FALSE(m_Stack.Contains(a));
    }

    TEST_F(StackAllocatorTest, RequestBeyondTheBlockOverflowsToTheDefaultAllocator)
    {
        BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
        void* a = m_Stack.Allocate(600, 16);
        ASSERT_TRUE(m_Stack.IsInBlock(a));
        // The overflow allocator belongs to the whole process and may hold other blocks, so the
        // tests compare with this number and not with zero.
        int before = overflow->GetNumberOfAllocations();
        void* big = m_Stack.Allocate(600, 16);
        ASSERT_NE(nullptr, big);
        EXPECT_FALSE(m_Stack.IsInBlock(big));
        EXPECT_TRUE(m_Stack.Contains(big));
        EXPECT_EQ(before + 1, overflow->GetNumberOfAllocations());
        memset(big, 0x33, 600);

        // Growing the overflow block moves it and keeps its bytes.
        void* bigger = m_Stack.Reallocate(big, 5000, 16);
        ASSERT_NE(nullptr, bigger);
        EXPECT_TRUE(m_Stack.Contains(bigger));
        EXPECT_EQ(0x33, static_cast<unsigned char*>(bigger)[599]);
        // The count is unchanged because the old overflow block was given back when the new one
        // took its place.
        EXPECT_EQ(before + 1, overflow->GetNumberOfAllocations());

        m_Stack.Deallocate(bigger);
        EXPECT_EQ(before, overflow->GetNumberOfAllocations());
        EXPECT_FALSE(m_Stack.Contains(bigger));
        m_Stack.Deallocate(a);
    }

    TEST_F(StackAllocatorTest, AfterAnOverflowTheNextRequestsOverflowUntilItIsPopped)
    {
        BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
        int before = overflow->GetNumberOfAllocations();
        void* a = m_Stack.Allocate(100, 16);
        void* big = m_Stack.Allocate(2000, 16);
        void* small = m_Stack.Allocate(16, 16); // would fit, but the top is outside the block
        void* aligned = m_Stack.Allocate(16, 64);
        ASSERT_TRUE(a && big && small && aligned);
        EXPECT_TRUE(m_Stack.IsInBlock(a));
        EXPECT_FALSE(m_Stack.IsInBlock(big));
        EXPECT_FALSE(m_Stack.IsInBlock(small));
        EXPECT_FALSE(m_Stack.IsInBlock(aligned));
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(aligned) & 63);
        EXPECT_EQ(before + 3, overflow->GetNumberOfAllocations());
        m_Stack.Deallocate(small); // marked only
        // aligned is the last block and is popped, then small, which was marked before. One call
        // gives two overflow blocks back and the count falls from before + 3 to before + 1.
        m_Stack.Deallocate(aligned);
        EXPECT_EQ(before + 1, overflow->GetNumberOfAllocations());
        m_Stack.Deallocate(big);
        EXPECT_EQ(before, overflow->GetNumberOfAllocations());
        // With the last overflow block gone, the top returns into the stack's own memory, right
        // after a, and requests are served from there again.
        EXPECT_EQ(static_cast<char*>(a) + 100, m_Stack.GetTop());
        void* again = m_Stack.Allocate(16, 16);
        EXPECT_TRUE(m_Stack.IsInBlock(again));
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(again) & 15);
        m_Stack.Deallocate(again);
        m_Stack.Deallocate(a);
        EXPECT_EQ(m_Stack.GetBlock(), m_Stack.GetTop());
        EXPECT_EQ(0u, m_Stack.GetAllocatedMemorySize());
        EXPECT_EQ(0u, m_Stack.GetBookKeepingMemorySize());
    }

    TEST_F(StackAllocatorTest, FillsTheBlockToItsLastByte)
    {
        // The room check of the in-block path: data may end exactly at the block end less one.
        void* whole = m_Stack.Allocate(1024 - 32 - 1, 16);
        EXPECT_TRUE(m_Stack.IsInBlock(whole));
        m_Stack.Deallocate(whole);
        void* over = m_Stack.Allocate(1024 - 32, 16);
        EXPECT_FALSE(m_Stack.IsInBlock(over));
        m_Stack.Deallocate(over);
        void* first = m_Stack.Allocate(500, 16);
        // The first data ends at 32 + 500 = 532. Adding 32 gives 564, rounded up to 576, which
        // equals 32 + 512 + 32. The remaining 447 bytes then end at offset 1023 again.
        void* rest = m_Stack.Allocate(1024 - 32 - 512 - 32 - 1, 16);
        EXPECT_TRUE(m_Stack.IsInBlock(rest));
        // Even zero bytes need room in front of the data, and none is left after offset 1023.
        void* none = m_Stack.Allocate(0, 16);
        EXPECT_FALSE(m_Stack.IsInBlock(none));
        m_Stack.Deallocate(none);
        m_Stack.Deallocate(rest);
        m_Stack.Deallocate(first);
        EXPECT_EQ(m_Stack.GetBlock(), m_Stack.GetTop());
    }

    TEST_F(StackAllocatorTest, ReallocateGrowsTheTopInPlace)
    {
        void* a = m_Stack.Allocate(32, 16);
        char* b = static_cast<char*>(m_Stack.Allocate(32, 16));
        memset(b, 7, 32);
        // b is the last block and has room behind it, so the pointer stays the same and just the
        // top moves.
        EXPECT_EQ(b, m_Stack.Reallocate(b, 300, 16));
        EXPECT_EQ(300u, m_Stack.GetPtrSize(b));
        // a is not on top: growing it moves it.
        void* a2 = m_Stack.Reallocate(a, 64, 16);
        EXPECT_NE(a, a2);
        EXPECT_EQ(7, b[31]);
        // a2 lies above b, and the old a below b is already marked as freed. Freeing a2 and then b
        // therefore also removes a and empties the stack.
        m_Stack.Deallocate(a2);
        m_Stack.Deallocate(b);
        EXPECT_EQ(m_Stack.GetBlock(), m_Stack.GetTop());
    }

    TEST_F(StackAllocatorTest, ManyOverflowBlocksFreedInRandomOrder)
    {
        BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
        int before = overflow->GetNumberOfAllocations();
        std::mt19937 random(7);
        std::vector<void*> live;
        for (int i = 0; i < 500; ++i)
        {
            // Sizes are 100 to 299 bytes. With the space in front of each one, at most seven fit
            // into 1024 bytes, so nearly all 500 blocks overflow.
            live.push_back(m_Stack.Allocate(100 + random() % 200, 16));
            ASSERT_TRUE(m_Stack.Contains(live.back()));
        }
        std::shuffle(live.begin(), live.end(), random);
        for (size_t i = 0; i < live.size(); ++i)
        {
            // Blocks around this one may already be freed, and marked or popped, yet a block not
            // freed so far must still be found.
            ASSERT_TRUE(m_Stack.Contains(live[i]));
            m_Stack.Deallocate(live[i]);
        }
        EXPECT_EQ(m_Stack.GetBlock(), m_Stack.GetTop());
        EXPECT_EQ(before, overflow->GetNumberOfAllocations());
        EXPECT_FALSE(m_Stack.Contains(live[0]));
        EXPECT_EQ(0u, m_Stack.GetAllocatedMemorySize());
    }

    TEST_F(StackAllocatorTest, DestructionReleasesOverflowBlocks)
    {
        BaseAllocator* overflow = GetMemoryManager().GetAllocator(kMemTempOverflow);
        int before = overflow->GetNumberOfAllocations();
        {
            StackAllocator stack(256, "short");
            stack.Allocate(100, 16);
            stack.Allocate(500, 16);
            stack.Allocate(500, 64);
            // The first block fits into the 256 bytes and the two of 500 do not. None is freed by
            // the test, so the return to the old count comes from the destructor.
            EXPECT_EQ(before + 2, overflow->GetNumberOfAllocations());
        }
        EXPECT_EQ(before, overflow->GetNumberOfAllocations());
    }

    TEST(DynamicHeapAllocator, LargeRequestBecomesALargeBlockAndPoolsGoBackWhenEmpty)
    {
        HeapAllocator heap(64 * 1024, 0, true, "test heap");
        void* small = heap.Allocate(100, 16);
        // The first request creates the pool. The whole 64 KiB count as reserved from then on,
        // however little of them is in use.
        EXPECT_EQ(1, heap.GetPoolCount());
        EXPECT_EQ(size_t(64 * 1024), heap.GetReservedMemorySize());
        ExpectHeader(small, 100, 16, heap.GetAllocatorIdentifier());

        void* large = heap.Allocate(64 * 1024, 16); // more than the pool can serve, at least a quarter of it
        ASSERT_NE(nullptr, large);
        // small keeps the pool alive, and the large block adds to a separate count instead of
        // making a second pool.
        EXPECT_EQ(1, heap.GetPoolCount());
        EXPECT_EQ(1, heap.GetLargeAllocationCount());
        EXPECT_TRUE(heap.Contains(large));
        ExpectHeader(large, 64 * 1024, 16, heap.GetAllocatorIdentifier());
        heap.Deallocate(large);
        EXPECT_EQ(0, heap.GetLargeAllocationCount());
        EXPECT_FALSE(heap.Contains(large));

        heap.Deallocate(small);
        EXPECT_EQ(0, heap.GetPoolCount());
        EXPECT_EQ(0u, heap.GetReservedMemorySize());
        EXPECT_FALSE(heap.Contains(small));
    }

    TEST(DynamicHeapAllocator, FullPoolMakesAnotherPool)
    {
        HeapAllocator heap(16 * 1024, 0, true, "test heap");
        std::vector<void*> blocks;
        for (int i = 0; i < 40; ++i)
            blocks.push_back(heap.Allocate(1000, 16));
        // At most 16 blocks of 1000 bytes fit into 16384 bytes, so two pools hold no more than 32
        // of the 40. Each request is below a quarter of the pool, 4096 bytes, so none becomes a
        // large block.
        EXPECT_GE(heap.GetPoolCount(), 3);
        EXPECT_EQ(0, heap.GetLargeAllocationCount());
        EXPECT_TRUE(heap.CheckIntegrity());
        int bins[32];
        heap.GetFreeBlockHistogram(bins, 32);
        for (void* p : blocks)
            heap.Deallocate(p);
        EXPECT_EQ(0, heap.GetPoolCount());
        EXPECT_EQ(0u, heap.GetAllocatedMemorySize());
    }

    // Runs 6000 random steps against a list of what should be live. The seed is fixed, so a
    // failure can be repeated. Actions 0 to 4 allocate, 5 to 7 free and 8 to 9 resize; an empty
    // list forces an allocation.
    TEST(DynamicHeapAllocator, RandomWorkloadKeepsDataAndHeapConsistent)
    {
        HeapAllocator heap(256 * 1024, 0, true, "test heap");
        std::mt19937 random(1234);
        struct Live { unsigned char* p; size_t size; unsigned char fill; };
        std::vector<Live> live;
        for (int step = 0; step < 6000; ++step)
        {
            int action = random() % 10;
            if (action < 5 || live.empty())
            {
                // About a third of the sizes reach up to 69999 bytes and the rest stay below 300.
                // A quarter of the pool is 65536 bytes, so the largest requests may also become
                // large blocks.
                size_t size = random() % 3 == 0 ? random() % 70000 : random() % 300;
                size_t alignment = size_t(16) << (random() % 3);
                unsigned char* p = static_cast<unsigned char*>(heap.Allocate(size, alignment));
                ASSERT_NE(nullptr, p);
                ASSERT_EQ(0u, reinterpret_cast<uintptr_t>(p) & (alignment - 1));
                unsigned char fill = uint8_t(random());
                memset(p, fill, size);
                live.push_back({ p, size, fill });
            }
            else
            {
                size_t index = random() % live.size();
                Live& entry = live[index];
                // Probes at most eight bytes per block, since the step grows with the size: 70
                // bytes are checked at 0, 9, 18 and so on up to 63. A block of zero bytes has none
                // to check.
                for (size_t i = 0; i < entry.size; i += 1 + entry.size / 8)
                    ASSERT_EQ(entry.fill, entry.p[i]);
                ASSERT_EQ(0xFDFDFDFDu, Word32(entry.p + entry.size));
                if (action < 8)
                {
                    // The block must be freed before the list changes: entry refers to
                    // live[index], which the next line overwrites with the last element.
                    heap.Deallocate(entry.p);
                    live[index] = live.back();
                    live.pop_back();
                }
                else
                {
                    size_t size = random() % 5000;
                    unsigned char* p = static_cast<unsigned char*>(heap.Reallocate(entry.p, size, 16));
                    ASSERT_NE(nullptr, p);
                    size_t kept = size < entry.size ? size : entry.size;
                    for (size_t i = 0; i < kept; ++i)
                        ASSERT_EQ(entry.fill, p[i]);
                    // Fills the bytes gained by growing as well, so that later probes can expect
                    // one value over the whole new size.
                    memset(p, entry.fill, size);
                    entry.p = p;
                    entry.size = size;
                }
            }
            if (step % 1000 == 0)
            {
                ASSERT_TRUE(heap.CheckIntegrity());
            }
        }
        size_t total = 0;
        for (const Live& entry : live)
            total += entry.size;
        EXPECT_EQ(total, heap.GetAllocatedMemorySize());
        for (const Live& entry : live)
            heap.Deallocate(entry.p);
        EXPECT_EQ(0, heap.GetPoolCount());
        EXPECT_EQ(0, heap.GetLargeAllocationCount());
        EXPECT_EQ(0u, heap.GetReservedMemorySize());
    }

    TEST(Tlsf, PoolSizeLimitsAndExhaustion)
    {
        // Eight bytes below the minimum, so creation must be refused.
        std::vector<unsigned char> memory(tlsf::MinimumPoolSize() - 8);
        EXPECT_EQ(nullptr, tlsf::CreateWithPool(memory.data(), memory.size()));

        // Elements of 64 bits give the pool memory 8-byte alignment; the size in bytes is 65536.
        std::vector<uint64_t> pool(64 * 1024 / 8);
        tlsf::Control control = tlsf::CreateWithPool(pool.data(), pool.size() * 8);
        ASSERT_NE(nullptr, control);
        EXPECT_EQ(nullptr, tlsf::Malloc(control, 0));
        EXPECT_EQ(nullptr, tlsf::Malloc(control, tlsf::MaximumAllocationSize()));
        std::vector<void*> blocks;
        // Allocates until the pool is exhausted, which shows as null. The raw memory would hold 65
        // blocks of 1000 bytes; the bound of 40 below leaves room for the allocator's own data.
        while (void* p = tlsf::Malloc(control, 1000))
            blocks.push_back(p);
        EXPECT_GT(blocks.size(), 40u);
        EXPECT_EQ(0, tlsf::Check(control));
        // Freeing everything merges back into one block that serves a large request again.
        for (void* p : blocks)
            tlsf::Free(control, p);
        EXPECT_EQ(0, tlsf::Check(control));
        // No freed piece of about 1000 bytes could serve this, so success proves that neighbours
        // were merged.
        void* big = tlsf::Malloc(control, 40000);
        EXPECT_NE(nullptr, big);
        void* grown = tlsf::Realloc(control, big, 50000);
        EXPECT_EQ(big, grown); // the next block was free
        tlsf::Free(control, grown);
        EXPECT_EQ(0, tlsf::Check(control));
    }
}
