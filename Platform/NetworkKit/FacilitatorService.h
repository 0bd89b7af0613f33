#pragma once

#include <cstdint>
#include "Platform/NetworkKit/LoopbackService.h"

namespace NetworkKit
{
class Peer;
struct Packet;

// A punch-through facilitator on 127.0.0.1 for tests and the end-to-end run: a peer asking for
// a route to an identity gets the address of the connected peer of that identity, and that peer
// the asker's (69 when nobody of that identity is connected). Pumped by its owner; no thread.
class FacilitatorService : public LoopbackService
{
private:
    void OnMessage(const Packet& packet) override;
};
} // namespace NetworkKit
