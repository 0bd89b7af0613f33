// max_len: 4096
// A datagram of the transport as a peer sends it, before the transport reads it: its header and
// commands walked, then checked by the kit's own check against a budget the input's first byte
// picks (connected or still in its handshake). What is left must be the commands kept, in order
// and whole, as many fewer as the check refused, and the check must keep all of it when it reads
// it again. Then the same bytes taken by a started peer's check, which may only shorten them.
#include <cstdlib>
#include <cstring>
#include <enet/enet.h>
#include <vector>
#include "Platform/NetworkKit/DatagramCheck.h"
#include "Platform/NetworkKit/DatagramCommands.h"
#include "Platform/NetworkKit/Peer.h"

using namespace NetworkKit;

namespace
{
    typedef std::vector<std::vector<uint8_t> > Commands;

    Commands Walk(std::vector<uint8_t>& datagram, size_t length, const DatagramHeader& header)
    {
        Commands commands;
        FilterDatagram(datagram.data(), length, header, [&](const DatagramCommand& command) {
            if (command.offset + command.size > length || command.size == 0)
                abort();
            commands.emplace_back(datagram.begin() + long(command.offset), datagram.begin() + long(command.offset + command.size));
            return true;
        });
        return commands;
    }

    // A transport peer with its channels and nothing kept in them.
    struct EmptyPeer
    {
        ENetPeer peer;
        ENetChannel channels[2];
        explicit EmptyPeer(uint8_t expected)
        {
            memset(&peer, 0, sizeof(peer));
            memset(channels, 0, sizeof(channels));
            for (ENetChannel& channel : channels)
            {
                enet_list_clear(&channel.incomingReliableCommands);
                enet_list_clear(&channel.incomingUnreliableCommands);
                channel.incomingReliableSequenceNumber = expected;
            }
            peer.channels = channels;
            peer.channelCount = 2;
        }
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    std::vector<uint8_t> datagram(data + 1, data + size);
    DatagramHeader header;
    if (ReadDatagramHeader(datagram.data(), datagram.size(), header))
    {
        if (header.bytes > datagram.size())
            abort();
        const Commands all = Walk(datagram, datagram.size(), header);
        TransportBudget budget;
        budget.limit = size_t(pick) * 256;
        budget.halfOpen = (pick & 1) != 0;
        budget.halfOpenLimit = size_t(pick >> 1) * 512;
        EmptyPeer peer(pick);
        const DatagramVerdict verdict = CheckDatagramCommands(peer.peer, datagram.data(), datagram.size(), header, budget);
        if (verdict.length > datagram.size() || verdict.length < header.bytes || verdict.refused < 0)
            abort();
        if ((verdict.refused == 0) != (verdict.reason == 0)
            || (verdict.reason != 0 && verdict.reason != kRefusedFragmentCount && verdict.reason != kRefusedConnectionHolding
                && verdict.reason != kRefusedHalfOpenHolding))
            abort();
        // What is left holds the commands kept, in order and whole, one fewer for each refused.
        const Commands kept = Walk(datagram, verdict.length, header);
        if (kept.size() + size_t(verdict.refused) != all.size())
            abort();
        size_t at = 0;
        for (const std::vector<uint8_t>& command : kept)
        {
            while (at < all.size() && all[at] != command)
                ++at;
            if (at++ == all.size())
                abort();
        }
        // Read again within the same budget, it keeps them all.
        const DatagramVerdict again = CheckDatagramCommands(peer.peer, datagram.data(), verdict.length, header, budget);
        if (again.refused != 0 || again.length != verdict.length)
            abort();
    }
    static Peer* started = [] {
        Peer* peer = Peer::Create();
        if (peer == nullptr || !peer->Startup(2, 1, 0, true))
            abort();
        return peer;
    }();
    std::vector<uint8_t> taken(data + 1, data + size);
    size_t length = taken.size();
    SystemAddress from;
    SystemAddress::FromDotted("127.0.0.1", 4000, from);
    started->InterceptDatagram(taken.data(), length, from);
    if (length > taken.size())
        abort();
    return 0;
}
