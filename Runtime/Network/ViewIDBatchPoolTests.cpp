/*
 * Runs one pool as a server's and one as a client's and checks which IDs they hand out, when more
 * batches are requested and whom an ID belongs to.
 */
#include <gtest/gtest.h>

#include "Runtime/Network/ViewIDBatchPool.h"

TEST(ViewIDBatchPool, ServerBatchesSkipIDZeroAndRequestsFollowTheMinimum)
{
    ViewIDBatchPool pool;
    pool.Reset(50, 100, 0, -1);
    pool.FeedOwnBatch(pool.AssignBatch(0));
    EXPECT_EQ(1u, pool.AllocateViewID().m_ID);
    for (int i = 2; i < 49; ++i)
        pool.AllocateViewID();
    EXPECT_EQ(49u, pool.AllocateViewID().m_ID);
    EXPECT_EQ(NetworkViewID(), pool.AllocateViewID()); // the first batch is spent
    // Ownership comes from the table and not from who feeds the batch: IDs 50 to 99 are allocated
    // here, yet belong to player 7.
    pool.FeedOwnBatch(pool.AssignBatch(7));
    EXPECT_EQ(50u, pool.AllocateViewID().m_ID);
    EXPECT_EQ(7, pool.FindOwner(NetworkViewID::Allocated(99)));
    EXPECT_EQ(-1, pool.FindOwner(NetworkViewID::Allocated(100)));
    EXPECT_EQ(0, pool.FindOwner(NetworkViewID::Scene(1, 99)));

    ViewIDBatchPool client;
    client.Reset(50, 100, 0, 3);
    client.FeedReceivedBatch(2);
    client.FeedReceivedBatch(3);
    EXPECT_EQ(0, client.BatchesToRequest()); // 100 free
    EXPECT_EQ(100u, client.AllocateViewID().m_ID);
    EXPECT_EQ(1, client.BatchesToRequest()); // 99 free
    // The requested batch counts as 50 free IDs, 99 + 50 = 149, so nothing more is asked for.
    client.AddOutstandingRequests(1);
    EXPECT_EQ(0, client.BatchesToRequest());
    EXPECT_EQ(3, client.FindOwner(NetworkViewID::Allocated(149)));
    EXPECT_EQ(0, client.FindOwner(NetworkViewID::Allocated(10)));
}
