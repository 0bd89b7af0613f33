// max_len: 4096
// A datagram of the transport as a peer sends it, before the transport reads it: its header and
// commands walked as the kit's check walks them, each command carrying a message cut out when it
// claims more fragments than its message has bytes or, by the input's first byte and its sequence
// number, at random; what is left must walk again to the same commands, none of them to cut. Then the same bytes taken by a
// started peer's check, which may only shorten them.
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Platform/NetworkKit/DatagramCommands.h"
#include "Platform/NetworkKit/Peer.h"

using namespace NetworkKit;

namespace
{
    bool Refused(const DatagramCommand& command, uint8_t pick)
    {
        if (!command.CarriesData())
            return false;
        if (command.IsFragment() && (command.fragmentCount == 0 || command.fragmentCount > command.totalLength))
            return true;
        return ((command.reliableSequence + pick) & 7) == 0;
    }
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
        std::vector<std::vector<uint8_t> > kept;
        const size_t length = FilterDatagram(datagram.data(), datagram.size(), header, [&](const DatagramCommand& command) {
            if (command.offset + command.size > datagram.size() || command.size == 0)
                abort();
            if (Refused(command, pick))
                return false;
            kept.emplace_back(datagram.begin() + long(command.offset), datagram.begin() + long(command.offset + command.size));
            return true;
        });
        if (length > datagram.size() || length < header.bytes)
            abort();
        // What is left holds the commands kept, in order and whole, none of them one to cut.
        size_t index = 0;
        FilterDatagram(datagram.data(), length, header, [&](const DatagramCommand& command) {
            if (Refused(command, pick))
                abort();
            if (index >= kept.size() || command.size != kept[index].size()
                || memcmp(datagram.data() + command.offset, kept[index].data(), command.size) != 0)
                abort();
            ++index;
            return true;
        });
        if (index != kept.size())
            abort();
    }
    static Peer* peer = [] {
        Peer* started = Peer::Create();
        if (started == nullptr || !started->Startup(2, 1, 0, true))
            abort();
        return started;
    }();
    std::vector<uint8_t> again(data + 1, data + size);
    size_t length = again.size();
    SystemAddress from;
    SystemAddress::FromDotted("127.0.0.1", 4000, from);
    peer->InterceptDatagram(again.data(), length, from);
    if (length > again.size())
        abort();
    return 0;
}
