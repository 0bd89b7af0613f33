#pragma once

#include <cstdint>
#include <map>
#include <vector>
#include "Runtime/Network/NetworkViewID.h"

// The allocated view IDs a peer may hand out, in batches: a server owns the table of which player
// holds each batch; a client keeps the batches it was given.
class ViewIDBatchPool
{
public:
    // Allocated IDs go on the wire in at most 29 bits: no batch reaches beyond them.
    static const uint32_t kViewIDSpace = 1u << 29;

    void Reset(int batchSize, int minimumFreeIDs, int serverPlayerID, int ownPlayerID);
    // The new batch's index, or -1 when the ID space is used up.
    int AssignBatch(int playerID);
    void FeedOwnBatch(int batchIndex);
    // False (and nothing is added) for a batch beyond the ID space.
    bool FeedReceivedBatch(int batchIndex);
    NetworkViewID AllocateViewID();
    int BatchesToRequest() const;
    int FindOwner(const NetworkViewID& viewID) const;

    int GetBatchSize() const { return m_BatchSize; }
    int GetOutstandingRequests() const { return m_Outstanding; }
    // A batch the server sends unasked (one its handshake could not give at once) counts
    // against no request.
    void AddOutstandingRequests(int count) { m_Outstanding = m_Outstanding + count > 0 ? m_Outstanding + count : 0; }
    int GetFreeCount() const;
    bool IsBatchInSpace(int64_t batchIndex) const { return batchIndex >= 0 && (uint64_t(batchIndex) + 1) * uint64_t(m_BatchSize) <= kViewIDSpace; }

    // Server: the batches handed out so far, and those the ID space still holds.
    int64_t GetAssignedBatchCount() const { return int64_t(m_BatchOwners.size()); }
    int64_t GetRemainingBatchCount() const { return int64_t(kViewIDSpace / uint32_t(m_BatchSize)) - GetAssignedBatchCount(); }
    // Server: the batches a player was given in which no view of this peer has shown an ID yet.
    int GetUnusedBatches(int playerID) const;
    // Server: a view here carries the ID; its batch counts as used from now on.
    void NoteInUse(const NetworkViewID& viewID);
    // Server: the player left; its batches keep their owner but are no longer counted.
    void ForgetPlayer(int playerID) { m_Unused.erase(playerID); }

private:
    struct Range { uint32_t first; uint32_t count; };
    int m_BatchSize = 50;
    int m_MinimumFree = 100;
    std::vector<int32_t> m_BatchOwners;
    std::vector<bool> m_BatchUsed;
    std::map<int32_t, int32_t> m_Unused;
    std::vector<int32_t> m_ReceivedBatches;
    std::vector<Range> m_Free;
    int m_Outstanding = 0;
    int m_OwnPlayerID = -1;
    int m_ServerPlayerID = 0;
};
