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
    size_t GetBytes() const { return m_Bytes.load(std::memory_order_relaxed); }

    void Add(size_t bytes);
    void Remove(size_t bytes);
    void Retain() { m_References.fetch_add(1, std::memory_order_relaxed); }

private:
    TransportAccount() {}
    std::atomic<size_t> m_Bytes{ 0 };
    std::atomic<uint32_t> m_References{ 1 };
};

// What each block of the transport costs beyond its own bytes in an account.
const size_t kTransportBlockHeaderBytes = 16;

// Starts the transport with its allocations counted (once; every user of the transport calls it
// before its first call); false when it cannot start.
bool InitializeTransport();
// The account that the transport's allocations on this thread count against from now on (null:
// none). Set while a datagram of that connection is read.
void SetTransportAccount(TransportAccount* account);
// Every byte the transport holds now, in any account or none.
size_t GetTransportHeldBytes();
} // namespace NetworkKit
