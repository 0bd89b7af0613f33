#include <gtest/gtest.h>
#include <vector>
#include "Runtime/NavMesh/Library/NavMeshTestSupport.h"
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

// A pool with the direct table hands out the same nodes, in the same order, as one with the
// hash alone: for handles of the mesh's polygons, the same polygons under another salt, handles
// outside the table and 0, through a full pool and through the table's generations wrapping.
TEST(SearchNodePool, DirectTableFindsWhatTheHashFinds)
{
    NavMeshTileWriter a = GridTile(0, 0, 3, 2, 1.0f, 0.0f, 0.0f, "######");
    NavMeshTileWriter b = GridTile(1, 0, 2, 2, 1.0f, 10.0f, 0.0f, "####");
    dtTiledMesh mesh;
    ASSERT_EQ(NAV_SUCCESS, LoadTiles(mesh, { &a, &b }));
    dtSearchNodePool* direct = dtSearchNodePool::Create(12, 4);
    dtSearchNodePool* hashed = dtSearchNodePool::Create(12, 4);
    ASSERT_NE(nullptr, direct);
    ASSERT_NE(nullptr, hashed);
    ASSERT_TRUE(direct->IndexPolygonsOf(mesh));

    std::vector<dtPolyHandle> ids = { 0 };
    const uint32_t saltStep = 1u << (mesh.GetPolyBits() + mesh.GetTileBits());
    for (int slot = 0; slot < 2; ++slot)
        for (int i = 0; i < mesh.GetTile(slot)->header->polygonCount + 1; ++i)
        {
            ids.push_back(PolyAt(mesh, slot, i));
            ids.push_back(PolyAt(mesh, slot, i) + saltStep);
        }
    ids.push_back(PolyAt(mesh, 0, 0) | (5u << mesh.GetPolyBits()));

    uint32_t seed = 99;
    auto next = [&seed](uint32_t range) { seed = seed * 1664525u + 1013904223u; return (seed >> 8) % range; };
    for (int round = 0; round < 70000; ++round)
    {
        direct->Clear();
        hashed->Clear();
        // The rounds between only clear, so that the table's generations wrap (at the 65535th
        // clear) with the entries of round 0 left in it; the round after the wrap has round 0's
        // generation again and starts with the same handles.
        const int calls = round == 0 || round == 65535 || round > 69990 ? 40 : 0;
        for (int k = 0; k < calls; ++k)
        {
            const dtPolyHandle id = k < 8 ? ids[size_t(k) * 3 % ids.size()] : ids[next(uint32_t(ids.size()))];
            const bool find = k >= 8 && next(3) == 0;
            const dtSearchNode* d = find ? direct->FindNode(id) : direct->GetNode(id);
            const dtSearchNode* h = find ? hashed->FindNode(id) : hashed->GetNode(id);
            ASSERT_EQ(hashed->NodeIndexOf(h), direct->NodeIndexOf(d)) << "round " << round << " id " << id;
            ASSERT_EQ(hashed->GetNodeCount(), direct->GetNodeCount());
            if (d != nullptr)
            {
                EXPECT_EQ(id, d->id);
            }
        }
    }
    dtSearchNodePool::Destroy(direct);
    dtSearchNodePool::Destroy(hashed);
}
