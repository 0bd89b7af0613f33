/*
 * Builds low-cost test peers and drives them from the calling thread. A round moves what the given
 * peers have received into their paired inboxes, runs the extra pumps, then asks the condition, so
 * the condition sees that round's packets. A peer that is not passed in gets no service here.
 */
#include "Platform/NetworkKit/NetworkKitTestSupport.h"
#include "Testing/TestTimeScale.h"

#include <algorithm>
#include <enet/enet.h>

namespace NetworkKit
{
PeerPtr MakeTestPeer()
{
    PeerPtr peer(Peer::Create());
    peer->SetPasswordHashCost(PasswordHashCost::Minimum());
    return peer;
}

SystemAddress Loopback(uint16_t port)
{
    SystemAddress address;
    SystemAddress::FromDotted("127.0.0.1", port, address);
    return address;
}

bool Inbox::Has(uint8_t id) const
{
    return First(id) != nullptr;
}

int Inbox::Count(uint8_t id) const
{
    return int(std::count_if(packets.begin(), packets.end(), [id](const std::unique_ptr<Packet>& p) { return p->bytes[0] == id; }));
}

const Packet* Inbox::First(uint8_t id) const
{
    for (const auto& p : packets)
        if (p->bytes[0] == id)
            return p.get();
    return nullptr;
}

bool PumpUntil(std::vector<std::pair<Peer*, Inbox*> > peers, const std::function<bool()>& done, const std::vector<Pump>& extra)
{
    const uint64_t end = GetTimeMs() + 5000u * uint64_t(Testing::TimeScale());
    while (GetTimeMs() < end)
    {
        for (auto& entry : peers)
            while (std::unique_ptr<Packet> packet = entry.first->Receive())
                entry.second->packets.push_back(std::move(packet));
        for (const Pump& pump : extra)
            pump();
        if (done())
            return true;
        // Yields for a millisecond between rounds, so that waiting does not keep a core busy.
        SleepMs(1);
    }
    return false;
}

void PumpRounds(std::vector<std::pair<Peer*, Inbox*> > peers, int rounds, const std::vector<Pump>& extra)
{
    int done = 0;
    // The condition is asked once per round and counts it: 3 stops at the third round, and 0 still
    // runs one. The time limit also ends it.
    PumpUntil(std::move(peers), [&] { return ++done >= rounds; }, extra);
}
} // namespace NetworkKit
