#pragma once

#include <cstddef>
#include <cstdint>
#include "Platform/NetworkKit/BitStream.h"

namespace NetworkKit
{
class Peer;
struct Packet;

// Message numbers of the connection tester: the detected type (108, byte 1 the kit NAT type),
// the request for it (105 with the asker's own address), the probes the asker saw (106) and the
// tester's request for a probe to its other port (107); the public-address test (253 with the
// game port) and its blocked answer (254).
enum NatTypeMessage : uint8_t
{
    kIDNatTypeDetectionRequest = 105,
    kIDNatProbeSeen = 106,
    kIDNatProbeRequest = 107,
    kIDNatTypeDetected = 108,
    kIDPublicAddressTest = 253,
    kIDPublicPortBlocked = 254,
};

// The kit NAT types.
enum NatType : uint8_t
{
    kNatNone = 0,
    kNatFullCone = 1,
    kNatAddressRestricted = 2,
    kNatPortRestricted = 3,
    kNatSymmetric = 4,
};

// Probes of the tester: from another address, from another port of its own address, and the
// asker's probe to that other port, which shows the asker's mapping towards a second
// destination.
enum NatProbe : uint8_t { kProbeFromOtherAddress = 1, kProbeFromOtherPort = 2, kProbeToOtherPort = 3 };

const uint32_t kNatProbeTag = 0x4B505242u; // "KPRB": the probe kind, then its 64-bit token
const size_t kNatProbePayloadBytes = 9;

// What the tester saw of one asker.
struct NatProbeObservations
{
    bool mappedIsLocal = false;     // the asker's address as seen is the one it sent
    bool otherPortMapped = false;   // the asker's probe to the other port arrived
    bool mappingChanged = false;    // ... from another address or port than the first
    bool otherAddressSeen = false;  // the asker saw the probe from another address
    bool otherPortSeen = false;     // the asker saw the probe from another port
};

NatType ClassifyNat(const NatProbeObservations& seen);

// The peer's side of NAT type detection: asks a connection tester, answers its probes, and the
// tester's verdict arrives as 108.
class NatTypeDetectionClient
{
public:
    void Attach(Peer* peer);
    void Detach();
    bool DetectNatType(const SystemAddress& tester);
    // Takes the tester's own messages (107); answers whether the message was one.
    bool TakeMessage(const Packet& packet);

private:
    void OnProbe(const SystemAddress& from, const uint8_t* payload, size_t length);

    Peer* m_Peer = nullptr;
    SystemAddress m_Tester;
};
} // namespace NetworkKit
