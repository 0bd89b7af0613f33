#pragma once

#include <cstddef>
#include <cstdint>
#include "Platform/NetworkKit/DatagramCommands.h"

struct _ENetPeer;

namespace NetworkKit
{
// Why the host cut commands out of a peer's datagram: the second byte of the message
// kIDTrafficRefused that it raises for each such datagram.
enum TrafficRefusal : uint8_t
{
    kRefusedFragmentCount = 1,
    kRefusedConnectionHolding = 2,
    kRefusedHalfOpenHolding = 3,
};

// What a connection may still have the transport hold while one datagram of it is read.
struct TransportBudget
{
    size_t held = 0;            // what the connection's account holds now
    size_t limit = 0;           // the most it may hold
    bool halfOpen = false;      // in its handshake: the half-open connections' total binds too
    size_t halfOpenHeld = 0;    // what all half-open connections hold now
    size_t halfOpenLimit = 0;   // the most they may hold together
};

struct DatagramVerdict
{
    size_t length = 0;          // the datagram's length once the refused commands are cut out
    int refused = 0;
    uint8_t reason = 0;         // the first refusal's TrafficRefusal, 0 when none
};

// Cuts out each command of the datagram that the transport would keep beyond the budget, and each
// fragment that claims more fragments than its message has bytes (no sender writes one); the
// budget is spent by the commands kept, in order.
DatagramVerdict CheckDatagramCommands(_ENetPeer& peer, uint8_t* data, size_t length, const DatagramHeader& header, TransportBudget budget);
} // namespace NetworkKit
