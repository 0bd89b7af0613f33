#pragma once

#include <cstdint>
#include <map>
#include <string>
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/LoopbackService.h"
#include "Platform/NetworkKit/NatTypeDetection.h"

namespace NetworkKit
{
class Peer;
struct Packet;

// A connection tester on 127.0.0.1 for tests and the end-to-end run. A NAT type request names
// the asker's own address; when it differs from the address the request came from, the tester
// probes the asker from another address and from another port, and has the asker probe that
// other port: the type follows from which probes got through and whether the asker's mapping
// changed (see ClassifyNat), decided once every probe is in or after the settle time. A
// public-address test connects to the asker's game port from the tester's own address,
// answering 254 when that fails. Pumped by its owner.
class ConnectionTesterService : public LoopbackService
{
public:
    typedef uint64_t Clock();

    ConnectionTesterService();
    ~ConnectionTesterService() override;
    // Where the probe from another address comes from (127.0.0.2 by default); set before Start.
    void SetAlternateAddress(const std::string& address) { m_AlternateAddress = address; }
    void SetSettleTime(uint32_t milliseconds) { m_SettleMs = milliseconds; }
    void SetClock(Clock* clock) { m_Clock = clock; }
    uint16_t Start();

private:
    struct NatTrial
    {
        SystemAddress mapped;
        uint8_t token[8] = {};
        uint64_t deadlineMs = 0;
        uint64_t nextProbeMs = 0;
        NatProbeObservations seen;
    };
    void OnMessage(const Packet& packet) override;
    void OnUpdate() override;
    void OnNatRequest(const Packet& packet);
    void OnProbeSeen(const Packet& packet);
    void SendProbes(NatTrial& trial);
    void Answer(const SystemAddress& to, NatType type);
    uint64_t Now() const;

    std::string m_AlternateAddress = "127.0.0.2";
    uint32_t m_SettleMs = 1000;
    Clock* m_Clock = nullptr;
    int m_OtherPortSocket = -1;
    int m_OtherAddressSocket = -1;
    uint16_t m_OtherPort = 0;
    std::map<uint64_t, NatTrial> m_NatTrials;
    // Game ports being tried, by the address tried: who asked.
    std::map<uint64_t, SystemAddress> m_Trials;
};
} // namespace NetworkKit
