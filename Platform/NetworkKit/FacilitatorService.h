#pragma once

#include <cstdint>

namespace NetworkKit
{
class Peer;
struct Packet;

// A punch-through facilitator on 127.0.0.1 for tests and the end-to-end run: a peer asking for
// a route to an identity gets the address of the connected peer of that identity, and that peer
// the asker's (69 when nobody of that identity is connected). Pumped by its owner; no thread.
class FacilitatorService
{
public:
    FacilitatorService();
    ~FacilitatorService();

    uint16_t Start(int maximumConnections = 32);
    uint16_t GetPort() const { return m_Port; }
    void Update();

private:
    void OnRequest(const Packet& packet);

    Peer* m_Peer;
    uint16_t m_Port = 0;
};
} // namespace NetworkKit
