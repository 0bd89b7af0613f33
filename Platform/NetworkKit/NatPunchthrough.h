#pragma once

#include <cstdint>
#include <vector>
#include "Platform/NetworkKit/BitStream.h"

namespace NetworkKit
{
class Peer;
struct Packet;

// Message numbers of punch-through: the outcomes a peer reads (69, 71, 73, 74) and the
// facilitator's own request and route.
enum PunchthroughMessage : uint8_t
{
    kIDPunchthroughTargetNotConnected = 69,
    kIDPunchthroughTargetLost = 71,
    kIDPunchthroughFailed = 73,
    kIDPunchthroughSucceeded = 74,
    kIDPunchthroughRequest = 103,
    kIDPunchthroughRoute = 104,
};

// The peer's side of punch-through: asks the facilitator for a route to a peer known by its
// identity. A route from the facilitator starts punching: both peers send punch datagrams to
// each other's address and answer the other's punches, until one from the far side arrives:
// that becomes message 74 from the other peer's address (byte 1 is 1 on the side that asked).
// A far side that stays silent through every attempt ends in 73 from the facilitator (its bit
// set on the side that asked).
class NatPunchthroughClient
{
public:
    typedef uint64_t Clock();

    void Attach(Peer* peer);
    void Detach();
    bool IsAttached() const { return m_Peer != nullptr; }
    // Punches per route and the milliseconds between them (10 and 200 by default).
    void SetAttempts(int attempts, int intervalMs);
    // The kit's clock by default; tests step their own.
    void SetClock(Clock* clock);

    bool OpenNat(uint64_t targetIdentity, const SystemAddress& facilitator);
    // Takes a route that came from the facilitator and starts punching; answers whether the
    // message was a route (then it is the plug-in's, not the caller's). A route that cannot be
    // read ends in 73.
    bool TakeRoute(const Packet& packet);
    // Sends the punches that are due and ends the routes whose attempts are spent.
    void Update();
    size_t GetRouteCount() const { return m_Routes.size(); }

private:
    struct Route
    {
        SystemAddress far;
        SystemAddress facilitator;
        uint64_t identity = 0;
        bool initiator = false;
        int sent = 0;
        uint64_t nextPunchMs = 0;
    };
    void Punch(Route& route);
    void OnPunch(const SystemAddress& from, const uint8_t* payload, size_t length, bool answer);

    Peer* m_Peer = nullptr;
    Clock* m_Clock = nullptr;
    int m_Attempts = 10;
    int m_IntervalMs = 200;
    std::vector<Route> m_Routes;
};
} // namespace NetworkKit
