#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace NetworkKit
{
// A transport datagram as the transport reads it: a header naming the peer, then commands.

struct DatagramHeader
{
    uint16_t peerID = 0;    // the receiver's index for the sender; kNoPeerID while connecting
    uint8_t session = 0;
    bool compressed = false;
    size_t bytes = 0;       // the header's length: the commands start here
};

const uint16_t kNoPeerID = 0xFFF;

// Transport command numbers (the low four bits of a command's first byte).
enum DatagramCommandNumber : uint8_t
{
    kCommandAcknowledge = 1,
    kCommandConnect = 2,
    kCommandSendReliable = 6,
    kCommandSendUnreliable = 7,
    kCommandSendFragment = 8,
    kCommandSendUnsequenced = 9,
    kCommandSendUnreliableFragment = 12,
};

struct DatagramCommand
{
    uint8_t number = 0;
    uint8_t channel = 0;
    uint16_t reliableSequence = 0;
    size_t offset = 0;      // where it starts in the datagram
    size_t size = 0;        // its bytes, the data it carries included
    size_t dataLength = 0;  // the bytes of a message (or of a fragment) it carries
    // A fragment's set: the sequence number of its first fragment, the count, this fragment's
    // number and offset, and the whole message's length.
    uint16_t startSequence = 0;
    uint32_t fragmentCount = 0;
    uint32_t fragmentNumber = 0;
    uint32_t totalLength = 0;
    uint32_t fragmentOffset = 0;

    bool IsFragment() const { return number == kCommandSendFragment || number == kCommandSendUnreliableFragment; }
    // A command that carries a message, whole or in part: the transport may keep it.
    bool CarriesData() const
    {
        return number == kCommandSendReliable || number == kCommandSendUnreliable || number == kCommandSendUnsequenced || IsFragment();
    }
};

// False for a datagram too short for its header (it holds no command).
bool ReadDatagramHeader(const uint8_t* data, size_t length, DatagramHeader& header);
// The command at offset; false where the transport stops reading (an unknown or empty command
// number, a command or its data running past the end).
bool ReadDatagramCommand(const uint8_t* data, size_t length, size_t offset, DatagramCommand& command);

// Walks a datagram's commands up to where the transport stops reading; each one the filter
// refuses is cut out and the rest move up. Answers the datagram's new length.
template <typename Filter>
size_t FilterDatagram(uint8_t* data, size_t length, const DatagramHeader& header, Filter&& keep)
{
    size_t offset = header.bytes;
    DatagramCommand command;
    while (offset < length && ReadDatagramCommand(data, length, offset, command))
    {
        if (keep(command))
        {
            offset += command.size;
            continue;
        }
        memmove(data + offset, data + offset + command.size, length - offset - command.size);
        length -= command.size;
    }
    return length;
}
} // namespace NetworkKit
