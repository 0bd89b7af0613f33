/*
 * Checks the allocators by their block counts, capacities, free bytes and addresses, then the
 * typed construction helpers and OffsetPtr on top of them. Each test makes its own allocators, so
 * no state passes between tests. The chain tests count on the default block size of 4096 bytes,
 * and the steps within a test depend on where the earlier ones left the cursor.
 */
#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Tarvel/TarvelTestSupport.h"
#include "Runtime/Tarvel/memory/Allocator.h"
#include "Runtime/Tarvel/memory/Construct.h"
#include "Runtime/Tarvel/memory/OffsetPtr.h"

using namespace tarvel;
using namespace tarvel::memory;

namespace
{
    bool Aligned(const void* p, size_t alignment) { return (reinterpret_cast<uintptr_t>(p) & (alignment - 1)) == 0; }
}

TEST(ChainedAllocator, FiveThousandBytesOnAnEmptyChainGoToASecondBlockOfExactlyThatSize)
{
    ChainedAllocator chain;
    // The first block of 4096 is made before the size is compared; 5000 + 15 exceeds it, so a
    // second block follows and the first stays empty.
    void* block = chain.Allocate(5000, 16);
    ASSERT_NE(nullptr, block);
    EXPECT_TRUE(Aligned(block, 16));
    EXPECT_EQ(2u, chain.GetBlockCount());
    EXPECT_EQ(5000u, chain.GetCurrentCapacity());
    memset(block, 0xAB, 5000);
}

TEST(ChainedAllocator, TheFitTestAlwaysCountsTheAlignmentLessOne)
{
    struct Case { size_t size; size_t alignment; bool fits; };
    // Against 12 free bytes, 9 + 3 = 12 still fits, while 10 + 3 = 13 opens a second block
    // although the aligned cursor would leave room for 10.
    const Case cases[] = { { 8, 4, true }, { 12, 4, false }, { 9, 4, true }, { 10, 4, false }, { 12, 1, true } };
    for (const Case& c : cases)
    {
        ChainedAllocator chain;
        // Leave exactly 12 bytes in the first block with an aligned cursor.
        ASSERT_NE(nullptr, chain.Allocate(4096 - 12, 1));
        ASSERT_EQ(12u, chain.GetCurrentFreeBytes());
        ASSERT_NE(nullptr, chain.Allocate(c.size, c.alignment));
        EXPECT_EQ(c.fits ? 1u : 2u, chain.GetBlockCount()) << c.size << " bytes at alignment " << c.alignment;
    }
}

// Records holding pointers asked for at 4 bytes (the create functions' convention) still land on
// their own alignment when the chain's cursor stands between two such boundaries.
TEST(ChainedAllocator, RecordsAreConstructedOnTheirOwnAlignmentWhateverIsAsked)
{
    struct Record { void* pointer = nullptr; uint32_t count = 0; };
    ChainedAllocator chain;
    ASSERT_NE(nullptr, chain.Allocate(4, 4));
    Record* one = ConstructObject<Record>(chain, 4);
    ASSERT_NE(nullptr, one);
    EXPECT_TRUE(Aligned(one, alignof(Record)));
    // The record before ended on its own alignment, so four more bytes are needed to push the
    // cursor off it again.
    ASSERT_NE(nullptr, chain.Allocate(4, 4));
    Record* many = ConstructArray<Record>(chain, 3, 4);
    ASSERT_NE(nullptr, many);
    EXPECT_TRUE(Aligned(many, alignof(Record)));
    EXPECT_EQ(nullptr, many[2].pointer);
}

TEST(ChainedAllocator, ReserveMakesABlockOfTheAskedCapacityAndResetEmptiesTheChain)
{
    ChainedAllocator chain;
    EXPECT_EQ(nullptr, chain.Reserve(0));
    EXPECT_TRUE(chain.IsEmpty());
    void* start = chain.Reserve(100);
    ASSERT_NE(nullptr, start);
    EXPECT_EQ(100u, chain.GetCurrentCapacity());
    // A reserved block is used by the next allocations.
    EXPECT_EQ(start, chain.Allocate(16, 16));
    // On a chain with blocks, a reservation takes at least the block size.
    chain.Reserve(10);
    EXPECT_EQ(4096u, chain.GetCurrentCapacity());
    EXPECT_EQ(2u, chain.GetBlockCount());
    chain.Reset();
    EXPECT_TRUE(chain.IsEmpty());
    // The new first block takes the block size again, not the 100 bytes reserved earlier.
    ASSERT_NE(nullptr, chain.Allocate(4, 4));
    EXPECT_EQ(1u, chain.GetBlockCount());
    EXPECT_EQ(4096u, chain.GetCurrentCapacity());
}

TEST(InPlaceAllocator, ARequestEndingAtTheBufferEndFitsAndOneByteMoreDoesNot)
{
    alignas(16) uint8_t buffer[64];
    InPlaceAllocator allocator(buffer, 64);
    EXPECT_EQ(buffer, allocator.Allocate(60, 4));
    // Only 4 bytes are left at offset 60. The refusal leaves the cursor there, so the 4-byte
    // request below still succeeds.
    EXPECT_EQ(nullptr, allocator.Allocate(5, 4));
    EXPECT_EQ(60u, allocator.GetUsedBytes());
    EXPECT_EQ(buffer + 60, allocator.Allocate(4, 4));
    EXPECT_EQ(nullptr, allocator.Allocate(1, 1));
}

TEST(TypedAllocation, CountZeroAllocatesNothingAndEveryRequestIsTrackedAsUnknow)
{
    TestAllocator allocator;
    EXPECT_EQ(nullptr, ConstructArray<float>(allocator, 0));
    EXPECT_EQ(0, allocator.GetTracked());
    EXPECT_EQ(0, allocator.GetRequests());
    float* values = ConstructArray<float>(allocator, 3);
    ASSERT_NE(nullptr, values);
    EXPECT_EQ(1, allocator.GetTracked());
    EXPECT_STREQ("unknow", allocator.GetLastTypeName());

    TestAllocator failing(1);
    EXPECT_EQ(nullptr, ConstructObject<OffsetPtr<int>>(failing));
    // Tracking comes before the allocation, so the refused request is counted too.
    EXPECT_EQ(1, failing.GetTracked());
}

TEST(OffsetPtr, LinksFarApartAllocationsAndSurvivesAByteCopyOfItsBlob)
{
    OffsetPtr<int> empty;
    empty.Set(nullptr);
    EXPECT_TRUE(empty.IsNull());

    // Separate heap blocks may lie far more than 2 GiB apart.
    TarvelAllocator heap(kMemAnimation);
    OffsetPtr<int>* pointer = ConstructObject<OffsetPtr<int>>(heap);
    int* target = static_cast<int*>(heap.Allocate(sizeof(int), 16));
    ASSERT_TRUE(pointer != nullptr && target != nullptr);
    *target = 42;
    pointer->Set(target);
    EXPECT_EQ(target, pointer->Get());
    EXPECT_EQ(42, **pointer);
    heap.Deallocate(target);
    heap.Deallocate(pointer);

    // Inside one blob the link moves with the bytes.
    struct alignas(16) Blob
    {
        OffsetPtr<int> link;
        int value;
    };
    Blob a;
    a.value = 7;
    a.link.Set(&a.value);
    // The 16 extra bytes let the copy start at an offset that keeps Blob's alignment.
    alignas(16) uint8_t copy[sizeof(Blob) + 16];
    memcpy(copy + 16, &a, sizeof(Blob));
    const Blob* moved = reinterpret_cast<const Blob*>(copy + 16);
    // The address is compared because both blobs hold 7: a link still leading to a.value would
    // pass a check by value alone.
    EXPECT_EQ(&moved->value, moved->link.Get());
    EXPECT_EQ(7, *moved->link);
    // A copy made by assignment points at the same target.
    OffsetPtr<int> assigned;
    // The two pointers lie at different addresses, so carrying over a stored distance unchanged
    // would lead to the wrong place.
    assigned = a.link;
    EXPECT_EQ(&a.value, assigned.Get());
}
