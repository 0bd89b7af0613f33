#pragma once

#include <cstdint>
#include <vector>
#include "Runtime/Network/NetworkViewID.h"

// The allocated view IDs a peer may hand out, in batches: a server owns the table of which player
// holds each batch; a client keeps the batches it was given.
class ViewIDBatchPool
{
public:
    void Reset(int batchSize, int minimumFreeIDs, int serverPlayerID, int ownPlayerID);
    int AssignBatch(int playerID);
    void FeedOwnBatch(int batchIndex);
    void FeedReceivedBatch(int batchIndex);
    NetworkViewID AllocateViewID();
    int BatchesToRequest() const;
    int FindOwner(const NetworkViewID& viewID) const;

    int GetBatchSize() const { return m_BatchSize; }
    int GetOutstandingRequests() const { return m_Outstanding; }
    void AddOutstandingRequests(int count) { m_Outstanding += count; }
    int GetFreeCount() const;

private:
    struct Range { uint32_t first; uint32_t count; };
    int m_BatchSize = 50;
    int m_MinimumFree = 100;
    std::vector<int32_t> m_BatchOwners;
    std::vector<int32_t> m_ReceivedBatches;
    std::vector<Range> m_Free;
    int m_Outstanding = 0;
    int m_OwnPlayerID = -1;
    int m_ServerPlayerID = 0;
};
