/*
 * Names a NAT type from a set of probe observations and runs the asker's side of the test.
 * DetectNatType remembers the tester and sends the request; TakeMessage then probes the tester's
 * other port, and OnProbe reports over the connection the probes that got in. Until m_Tester is
 * set, arriving probes are not reported.
 */
#include "Platform/NetworkKit/NatTypeDetection.h"

#include "Platform/NetworkKit/Peer.h"

namespace NetworkKit
{
static_assert(kNatProbeTag == MakeDatagramTag('K', 'P', 'R', 'B'), "probe tag");

NatType ClassifyNat(const NatProbeObservations& seen)
{
    if (seen.mappedIsLocal)
        return kNatNone;
    // Checked before the probes, since a changed mapping outweighs them: with otherPortMapped,
    // mappingChanged and otherAddressSeen all set the answer is 4, not 1.
    if (seen.otherPortMapped && seen.mappingChanged)
        return kNatSymmetric;
    if (seen.otherAddressSeen)
        return kNatFullCone;
    if (seen.otherPortSeen)
        return kNatAddressRestricted;
    // Also the answer when nothing was observed at all.
    return kNatPortRestricted;
}

void NatTypeDetectionClient::Attach(Peer* peer)
{
    Detach();
    m_Peer = peer;
    if (m_Peer != nullptr)
        m_Peer->SetOutOfBandHandler(kNatProbeTag, [this](const SystemAddress& from, const uint8_t* payload, size_t length) {
            OnProbe(from, payload, length);
        });
}

void NatTypeDetectionClient::Detach()
{
    if (m_Peer != nullptr)
        m_Peer->SetOutOfBandHandler(kNatProbeTag, nullptr);
    m_Peer = nullptr;
    m_Tester = SystemAddress();
}

bool NatTypeDetectionClient::DetectNatType(const SystemAddress& tester)
{
    if (m_Peer == nullptr)
        return false;
    m_Tester = tester;
    BitStream request;
    request.WriteUInt8(kIDNatTypeDetectionRequest);
    // The peer's own view of its address, for the tester to compare with the one it sees.
    request.WriteAddress(m_Peer->GetLocalAddressToward(tester));
    return m_Peer->Send(request, kHighPriority, kReliableOrdered, 0, tester, false);
}

bool NatTypeDetectionClient::TakeMessage(const Packet& packet)
{
    if (m_Peer == nullptr || packet.length() == 0 || packet.data()[0] != kIDNatProbeRequest)
        return false;
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    uint16_t port = 0;
    uint8_t token[8];
    // A 107 from another sender, cut short or with port 0 gets no probe, but still counts as
    // taken, so the caller does not handle it.
    if (packet.systemAddress != m_Tester || !in.ReadUInt16(port) || !in.ReadBytes(token, sizeof(token)) || port == 0)
        return true;
    uint8_t probe[kNatProbePayloadBytes] = { kProbeToOtherPort };
    for (size_t i = 0; i < sizeof(token); ++i)
        probe[1 + i] = token[i];
    SystemAddress otherPort = m_Tester;
    otherPort.port = port;
    m_Peer->SendOutOfBand(otherPort, kNatProbeTag, probe, sizeof(probe));
    return true;
}

void NatTypeDetectionClient::OnProbe(const SystemAddress&, const uint8_t* payload, size_t length)
{
    // The sender's address is not compared with m_Tester, because one of the two probes comes from
    // another address on purpose.
    if (m_Peer == nullptr || !m_Tester.IsAssigned() || length != kNatProbePayloadBytes
        || (payload[0] != kProbeFromOtherAddress && payload[0] != kProbeFromOtherPort))
        return;
    BitStream seen;
    seen.WriteUInt8(kIDNatProbeSeen);
    seen.WriteBytes(payload, length);
    m_Peer->Send(seen, kHighPriority, kReliableOrdered, 0, m_Tester, false);
}
} // namespace NetworkKit
