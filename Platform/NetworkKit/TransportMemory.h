#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace NetworkKit
{
// The bytes the transport holds for one connection's incoming traffic: the messages it keeps
// until they are whole and in order, their fragment maps and its records of them. Every block the
// transport allocates while it reads a datagram of the connection counts here until it is freed;
// the account lives as long as the connection or any such block.
class TransportAccount
{
public:
    static TransportAccount* Create();
    // The owner lets go; the account goes with its last block.
    void Release();
    size_t GetBytes() const { return size_t(m_State.load(std::memory_order_relaxed) & ~kOwned); }

    void Add(size_t bytes) { m_State.fetch_add(bytes, std::memory_order_relaxed); }
    void Remove(size_t bytes);

private:
    // The bytes held, and a bit while the owner holds the account: one count for both, so that
    // a block costs one update each way.
    static const uint64_t kOwned = 1ull << 62;
    TransportAccount() {}
    std::atomic<uint64_t> m_State{ kOwned };
};

// What each block of the transport costs beyond its own bytes in an account.
const size_t kTransportBlockHeaderBytes = 16;

// Starts the transport with its allocations counted (once; every user of the transport calls it
// before its first call); false when it cannot start.
bool InitializeTransport();
// The account that the transport's allocations on this thread count against from now on (null:
// none). Set while a datagram of that connection is read.
void SetTransportAccount(TransportAccount* account);
// From now on each freed block is filled with a pattern and held among the last `held` freed;
// one written meanwhile aborts the process, naming its size, its owner and the bytes that changed
// (KESTO_TRANSPORT_QUARANTINE=N at start-up does the same). For a hunt: it slows the transport.
void CheckFreedTransportBlocks(size_t held);
} // namespace NetworkKit
