#include "Platform/NetworkKit/DatagramCheck.h"

#include <enet/enet.h>
#include "Platform/NetworkKit/TransportMemory.h"

namespace NetworkKit
{
namespace
{
    // What the transport allocates for a command it keeps, beyond the message's own bytes: its
    // record, the packet, the acknowledgement it queues, each block with its header.
    const size_t kKeptCommandBytes = sizeof(ENetIncomingCommand) + sizeof(ENetPacket) + sizeof(ENetAcknowledgement) + 4 * kTransportBlockHeaderBytes;
    const size_t kAcknowledgementBytes = sizeof(ENetAcknowledgement) + kTransportBlockHeaderBytes;

    // Whether the channel already keeps the fragment set that starts at the sequence number.
    // The transport keeps its commands in sequence order from the next one it expects.
    bool HasFragmentSet(ENetChannel& channel, uint16_t start)
    {
        const uint16_t ahead = uint16_t(start - channel.incomingReliableSequenceNumber);
        ENetListIterator end = enet_list_end(&channel.incomingReliableCommands);
        for (ENetListIterator at = enet_list_previous(end); at != end; at = enet_list_previous(at))
        {
            const ENetIncomingCommand* kept = reinterpret_cast<const ENetIncomingCommand*>(at);
            const uint16_t keptAhead = uint16_t(kept->reliableSequenceNumber - channel.incomingReliableSequenceNumber);
            if (keptAhead == ahead)
                return true;
            if (keptAhead < ahead)
                return false;
        }
        return false;
    }

    // The most the transport may take for the command: a fragment of a set it keeps already adds
    // its acknowledgement alone.
    size_t BytesToKeep(ENetPeer& peer, const DatagramCommand& command)
    {
        if (!command.IsFragment())
            return kKeptCommandBytes + command.dataLength;
        if (command.number == kCommandSendFragment && command.channel < peer.channelCount
            && HasFragmentSet(peer.channels[command.channel], command.startSequence))
            return kAcknowledgementBytes;
        const size_t map = (size_t(command.fragmentCount) + 31) / 32 * sizeof(uint32_t);
        return kKeptCommandBytes + size_t(command.totalLength) + map + kTransportBlockHeaderBytes;
    }
}

DatagramVerdict CheckDatagramCommands(ENetPeer& peer, uint8_t* data, size_t length, const DatagramHeader& header, TransportBudget budget)
{
    DatagramVerdict verdict;
    verdict.length = FilterDatagram(data, length, header, [&](const DatagramCommand& command) {
        if (!command.CarriesData())
            return true;
        uint8_t why = 0;
        size_t bytes = 0;
        if (command.IsFragment() && (command.fragmentCount == 0 || command.fragmentCount > command.totalLength))
            why = kRefusedFragmentCount;
        else
        {
            bytes = BytesToKeep(peer, command);
            if (budget.held + bytes > budget.limit)
                why = kRefusedConnectionHolding;
            else if (budget.halfOpen && budget.halfOpenHeld + bytes > budget.halfOpenLimit)
                why = kRefusedHalfOpenHolding;
        }
        if (why == 0)
        {
            budget.held += bytes;
            budget.halfOpenHeld += budget.halfOpen ? bytes : 0;
            return true;
        }
        verdict.reason = verdict.reason != 0 ? verdict.reason : why;
        ++verdict.refused;
        return false;
    });
    return verdict;
}
} // namespace NetworkKit
