#pragma once

#include <cstdint>
#include <map>
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/LoopbackService.h"

namespace NetworkKit
{
class Peer;
struct Packet;

// A connection tester on 127.0.0.1 for tests and the end-to-end run: answers a NAT type request
// with the configured type (0 on loopback), and a public-address test by connecting to the
// asker's game port from its own address, answering 254 when that fails. Pumped by its owner.
class ConnectionTesterService : public LoopbackService
{
public:
    void SetAnsweredNatType(uint8_t type) { m_NatType = type; }

private:
    void OnMessage(const Packet& packet) override;

    uint8_t m_NatType = 0;
    // Game ports being tried, by the address tried: who asked.
    std::map<uint64_t, SystemAddress> m_Trials;
};
} // namespace NetworkKit
