#pragma once

#include <cstdint>
#include "Platform/NetworkKit/BitStream.h"

namespace NetworkKit
{
class Peer;
struct Packet;

// Message numbers of the connection tester: the detected type (108, byte 1 the kit NAT type:
// 0 none, 1 full cone, 2 address restricted, 3 port restricted, 4 symmetric), the request for
// it, the public-address test (253 with the game port) and its blocked answer (254).
enum NatTypeMessage : uint8_t
{
    kIDNatTypeDetectionRequest = 105,
    kIDNatTypeDetected = 108,
    kIDPublicAddressTest = 253,
    kIDPublicPortBlocked = 254,
};

// The peer's side of NAT type detection: asks a connection tester, whose answer arrives as 108.
class NatTypeDetectionClient
{
public:
    void Attach(Peer* peer) { m_Peer = peer; }
    void Detach() { m_Peer = nullptr; }
    bool DetectNatType(const SystemAddress& tester);

private:
    Peer* m_Peer = nullptr;
};
} // namespace NetworkKit
