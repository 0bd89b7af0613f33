/*
 * Keeps the arithmetic of view ID batches: a batch covers the IDs from its index times the batch
 * size up to the next batch. On a server, AssignBatch appends the owner to a table and
 * FeedOwnBatch opens a batch for allocation; on a client, FeedReceivedBatch opens it, and having
 * received one is what marks the pool as a client's. AllocateViewID takes IDs from the oldest free
 * range. Reset empties all of it.
 */
#include "Runtime/Network/ViewIDBatchPool.h"

#include <algorithm>

void ViewIDBatchPool::Reset(int batchSize, int minimumFreeIDs, int serverPlayerID, int ownPlayerID)
{
    // Batch indexes come from dividing by the size, so it must not be 0.
    m_BatchSize = batchSize > 0 ? batchSize : 1;
    m_MinimumFree = minimumFreeIDs;
    m_ServerPlayerID = serverPlayerID;
    m_OwnPlayerID = ownPlayerID;
    m_BatchOwners.clear();
    m_BatchUsed.clear();
    m_Unused.clear();
    m_ReceivedBatches.clear();
    m_Free.clear();
    m_Outstanding = 0;
}

int ViewIDBatchPool::AssignBatch(int playerID)
{
    if (!IsBatchInSpace(int64_t(m_BatchOwners.size())))
        return -1;
    m_BatchOwners.push_back(playerID);
    m_BatchUsed.push_back(false);
    ++m_Unused[playerID];
    return int(m_BatchOwners.size()) - 1;
}

int ViewIDBatchPool::GetUnusedBatches(int playerID) const
{
    const auto found = m_Unused.find(playerID);
    return found != m_Unused.end() ? found->second : 0;
}

void ViewIDBatchPool::NoteInUse(const NetworkViewID& viewID)
{
    // Only a server counts, and only the first ID seen of a batch lowers its owner's count.
    if (viewID.IsSceneID() || !m_ReceivedBatches.empty())
        return;
    const size_t batch = viewID.m_ID / uint32_t(m_BatchSize);
    if (batch >= m_BatchOwners.size() || m_BatchUsed[batch])
        return;
    m_BatchUsed[batch] = true;
    const auto found = m_Unused.find(m_BatchOwners[batch]);
    if (found != m_Unused.end() && --found->second <= 0)
        m_Unused.erase(found);
}

void ViewIDBatchPool::FeedOwnBatch(int batchIndex)
{
    if (!IsBatchInSpace(batchIndex))
        return;
    // ID 0 is the unassigned one, so batch 0 of size 50 gives 1 to 49; with size 1 the range is
    // empty and allocation skips it.
    if (batchIndex == 0)
        m_Free.push_back({ 1, uint32_t(m_BatchSize - 1) });
    else
        m_Free.push_back({ uint32_t(batchIndex) * uint32_t(m_BatchSize), uint32_t(m_BatchSize) });
}

bool ViewIDBatchPool::FeedReceivedBatch(int batchIndex)
{
    if (!IsBatchInSpace(batchIndex))
        return false;
    m_ReceivedBatches.push_back(batchIndex);
    m_Free.push_back({ uint32_t(batchIndex) * uint32_t(m_BatchSize), uint32_t(m_BatchSize) });
    return true;
}

NetworkViewID ViewIDBatchPool::AllocateViewID()
{
    while (!m_Free.empty() && m_Free.front().count == 0)
        m_Free.erase(m_Free.begin());
    if (m_Free.empty())
        return NetworkViewID::GetUnassignedViewID();
    Range& range = m_Free.front();
    const NetworkViewID id = NetworkViewID::Allocated(range.first);
    ++range.first;
    if (--range.count == 0)
        m_Free.erase(m_Free.begin());
    return id;
}

int ViewIDBatchPool::GetFreeCount() const
{
    int free = 0;
    for (const Range& range : m_Free)
        free += int(range.count);
    return free;
}

int ViewIDBatchPool::BatchesToRequest() const
{
    const int free = GetFreeCount() + m_BatchSize * m_Outstanding;
    // Rounds up: with 100 wanted and batches of 50, none free gives 99 / 50 + 1 = 2, and 99 free
    // gives 0 / 50 + 1 = 1.
    return free < m_MinimumFree ? ((m_MinimumFree - free - 1) / m_BatchSize) + 1 : 0;
}

int ViewIDBatchPool::FindOwner(const NetworkViewID& viewID) const
{
    if (viewID.IsSceneID())
        return m_ServerPlayerID;
    const int32_t batch = int32_t(viewID.m_ID / uint32_t(m_BatchSize));
    // A client has no table and puts a batch it did not receive down to the server. Before its
    // first batch it answers from the empty table, with -1.
    if (m_ReceivedBatches.empty())
        return size_t(batch) < m_BatchOwners.size() ? m_BatchOwners[size_t(batch)] : -1;
    const bool mine = std::find(m_ReceivedBatches.begin(), m_ReceivedBatches.end(), batch) != m_ReceivedBatches.end();
    return mine ? m_OwnPlayerID : m_ServerPlayerID;
}
