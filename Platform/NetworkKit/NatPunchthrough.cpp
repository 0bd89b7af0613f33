/*
 * Runs the peer's end of punch-through on top of Peer's messages and out-of-band datagrams.
 * OpenNat asks the facilitator, the route that comes back becomes an entry in m_Routes and is
 * punched at once, and Update repeats the punch at intervals. An entry ends in OnPunch with
 * message 74 or in Update with message 73. Attach has to come first, as requests, routes and
 * punches are ignored without a peer, and Update has to be called regularly for repeats and
 * failures to happen.
 */
#include "Platform/NetworkKit/NatPunchthrough.h"

#include "Platform/NetworkKit/Peer.h"

namespace NetworkKit
{
namespace
{
    const uint32_t kPunchTag = MakeDatagramTag('K', 'P', 'C', 'H');
    const uint32_t kPunchAnswerTag = MakeDatagramTag('K', 'P', 'C', 'A');
}

void NatPunchthroughClient::Attach(Peer* peer)
{
    Detach();
    m_Peer = peer;
    if (m_Peer == nullptr)
        return;
    // Both handlers capture this, so Detach has to run before this object goes away if the peer
    // lives on and still receives.
    m_Peer->SetOutOfBandHandler(kPunchTag, [this](const SystemAddress& from, const uint8_t* payload, size_t length) {
        OnPunch(from, payload, length, false);
    });
    m_Peer->SetOutOfBandHandler(kPunchAnswerTag, [this](const SystemAddress& from, const uint8_t* payload, size_t length) {
        OnPunch(from, payload, length, true);
    });
}

void NatPunchthroughClient::Detach()
{
    if (m_Peer != nullptr)
    {
        m_Peer->SetOutOfBandHandler(kPunchTag, nullptr);
        m_Peer->SetOutOfBandHandler(kPunchAnswerTag, nullptr);
    }
    m_Peer = nullptr;
    m_Routes.clear();
}

void NatPunchthroughClient::SetAttempts(int attempts, int intervalMs)
{
    m_Attempts = attempts > 0 ? attempts : 1;
    m_IntervalMs = intervalMs > 0 ? intervalMs : 1;
}

void NatPunchthroughClient::SetClock(Clock* clock)
{
    m_Clock = clock;
}

bool NatPunchthroughClient::OpenNat(uint64_t targetIdentity, const SystemAddress& facilitator)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.WriteUInt8(kIDPunchthroughRequest);
    request.WriteUInt64(targetIdentity);
    return m_Peer->Send(request, kHighPriority, kReliableOrdered, 0, facilitator, false);
}

bool NatPunchthroughClient::TakeRoute(const Packet& packet)
{
    if (m_Peer == nullptr || packet.length() == 0 || packet.data()[0] != kIDPunchthroughRoute)
        return false;
    BitStream in(packet.data(), packet.length());
    in.IgnoreBits(8);
    Route route;
    route.facilitator = packet.systemAddress;
    // A route that cannot be read may not have yielded its initiator bit, so the failure carries 0
    // in byte 1, and the packet's own address and identity.
    if (!in.ReadAddress(route.far) || !in.ReadUInt64(route.identity) || !in.ReadBit(route.initiator) || !route.far.IsAssigned())
    {
        m_Peer->PostLocal(packet.systemAddress, packet.identity, { kIDPunchthroughFailed, 0 });
        return true;
    }
    for (Route& existing : m_Routes)
        if (existing.far == route.far)
        {
            // One entry per far address: a repeated route replaces the old one, and with sent back
            // at 0 it gets its full number of attempts again.
            existing = route;
            Punch(existing);
            return true;
        }
    m_Routes.push_back(route);
    Punch(m_Routes.back());
    return true;
}

void NatPunchthroughClient::Punch(Route& route)
{
    const uint64_t identity = m_Peer->GetIdentity();
    uint8_t payload[8];
    // Highest byte first: identity 0x0102030405060708 goes out as 01, 02 up to 08, the order in
    // which OnPunch shifts it back together.
    for (int i = 0; i < 8; ++i)
        payload[i] = uint8_t(identity >> (56 - 8 * i));
    m_Peer->SendOutOfBand(route.far, kPunchTag, payload, sizeof(payload));
    ++route.sent;
    route.nextPunchMs = (m_Clock != nullptr ? m_Clock() : GetTimeMs()) + uint64_t(m_IntervalMs);
}

void NatPunchthroughClient::Update()
{
    if (m_Peer == nullptr)
        return;
    const uint64_t now = m_Clock != nullptr ? m_Clock() : GetTimeMs();
    for (size_t i = 0; i < m_Routes.size();)
    {
        Route& route = m_Routes[i];
        if (now < route.nextPunchMs)
        {
            ++i;
            continue;
        }
        // The last punch gets a full interval to be answered too: by default punches go out at 0,
        // 200 up to 1800 ms, and the failure comes at 2000 ms.
        if (route.sent < m_Attempts)
        {
            Punch(route);
            ++i;
            continue;
        }
        // Every punch went out and nothing came back.
        m_Peer->PostLocal(route.facilitator, route.identity, { kIDPunchthroughFailed, uint8_t(route.initiator ? 0x80 : 0) });
        // Erased after the post, because route refers into the vector. The index stays, as the
        // next entry has moved into this place.
        m_Routes.erase(m_Routes.begin() + long(i));
    }
}

void NatPunchthroughClient::OnPunch(const SystemAddress& from, const uint8_t* payload, size_t length, bool answer)
{
    if (m_Peer == nullptr || length != 8)
        return;
    uint64_t identity = 0;
    for (size_t i = 0; i < 8; ++i)
        identity = (identity << 8) | payload[i];
    // A punch is answered so that the other side hears this one too, even when this side's own
    // punches were lost before its way was open.
    if (!answer)
    {
        uint8_t own[8];
        const uint64_t self = m_Peer->GetIdentity();
        for (int i = 0; i < 8; ++i)
            own[i] = uint8_t(self >> (56 - 8 * i));
        m_Peer->SendOutOfBand(from, kPunchAnswerTag, own, sizeof(own));
    }
    for (size_t i = 0; i < m_Routes.size(); ++i)
    {
        const Route& route = m_Routes[i];
        // Address and identity must both match. A punch that arrives before this side has its
        // route is answered but finds no entry here; a later punch, or the answer to this side's
        // own, then completes the route.
        if (route.far != from || route.identity != identity)
            continue;
        m_Peer->PostLocal(from, identity, { kIDPunchthroughSucceeded, uint8_t(route.initiator ? 1 : 0) });
        m_Routes.erase(m_Routes.begin() + long(i));
        return;
    }
}
} // namespace NetworkKit
