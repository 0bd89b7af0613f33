#include <gtest/gtest.h>
#include "Runtime/NavMesh/Library/SearchNodePool.h"

TEST(SearchNodePool, HandsOutNodesUntilFull)
{
    dtSearchNodePool* pool = dtSearchNodePool::Create(2, 4);
    ASSERT_NE(nullptr, pool);
    dtSearchNode* a = pool->GetNode(10);
    dtSearchNode* b = pool->GetNode(11);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(nullptr, pool->GetNode(12));
    EXPECT_EQ(a, pool->GetNode(10));
    EXPECT_EQ(b, pool->FindNode(11));
    EXPECT_EQ(0u, pool->NodeIndexOf(nullptr));
    EXPECT_EQ(nullptr, pool->NodeAtIndex(0));
    EXPECT_EQ(b, pool->NodeAtIndex(pool->NodeIndexOf(b)));
    pool->Clear();
    EXPECT_EQ(nullptr, pool->FindNode(10));
    EXPECT_NE(nullptr, pool->GetNode(12));
    dtSearchNodePool::Destroy(pool);
}

TEST(SearchNodePool, SizesBeyondSixteenBitIndexesAreRefused)
{
    const int refused[][2] = { { 65535, 16384 }, { 70000, 16384 }, { 0, 16 }, { 64, 0 }, { 64, 24 } };
    for (const auto& sizes : refused)
        EXPECT_EQ(nullptr, dtSearchNodePool::Create(sizes[0], sizes[1])) << sizes[0] << " " << sizes[1];
    for (int size : { 64, 512, 2048, 4096, 65534 })
    {
        dtSearchNodePool* pool = dtSearchNodePool::Create(size, 1024);
        EXPECT_NE(nullptr, pool) << size;
        dtSearchNodePool::Destroy(pool);
    }
}

TEST(SearchHeap, OrdersByTotalAndKeepsTheFirstOfEquals)
{
    dtSearchHeap* heap = dtSearchHeap::Create(8);
    ASSERT_NE(nullptr, heap);
    dtSearchNode nodes[5] = {};
    const float totals[] = { 3.0f, 1.0f, 2.0f, 1.0f, 5.0f };
    for (int i = 0; i < 5; ++i)
    {
        nodes[i].total = totals[i];
        heap->Push(&nodes[i]);
    }
    nodes[4].total = 0.5f;
    heap->Modify(&nodes[4]);
    const int order[] = { 4, 1, 3, 2, 0 };
    for (int expected : order)
    {
        ASSERT_FALSE(heap->Empty());
        EXPECT_EQ(&nodes[expected], heap->Pop());
    }
    EXPECT_TRUE(heap->Empty());
    dtSearchHeap::Destroy(heap);
}
