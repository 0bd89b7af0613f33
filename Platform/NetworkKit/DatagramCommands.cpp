#include "Platform/NetworkKit/DatagramCommands.h"

#include <enet/protocol.h>

namespace NetworkKit
{
namespace
{
    uint16_t Read16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }
    uint32_t Read32(const uint8_t* p) { return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]); }

    // Each command's fixed part, data not counted; 0 for a number the transport stops at.
    size_t FixedSize(uint8_t number)
    {
        switch (number)
        {
        case ENET_PROTOCOL_COMMAND_ACKNOWLEDGE: return sizeof(ENetProtocolAcknowledge);
        case ENET_PROTOCOL_COMMAND_CONNECT: return sizeof(ENetProtocolConnect);
        case ENET_PROTOCOL_COMMAND_VERIFY_CONNECT: return sizeof(ENetProtocolVerifyConnect);
        case ENET_PROTOCOL_COMMAND_DISCONNECT: return sizeof(ENetProtocolDisconnect);
        case ENET_PROTOCOL_COMMAND_PING: return sizeof(ENetProtocolPing);
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE: return sizeof(ENetProtocolSendReliable);
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE: return sizeof(ENetProtocolSendUnreliable);
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT: return sizeof(ENetProtocolSendFragment);
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED: return sizeof(ENetProtocolSendUnsequenced);
        case ENET_PROTOCOL_COMMAND_BANDWIDTH_LIMIT: return sizeof(ENetProtocolBandwidthLimit);
        case ENET_PROTOCOL_COMMAND_THROTTLE_CONFIGURE: return sizeof(ENetProtocolThrottleConfigure);
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT: return sizeof(ENetProtocolSendFragment);
        default: return 0;
        }
    }
    static_assert(int(kCommandSendFragment) == int(ENET_PROTOCOL_COMMAND_SEND_FRAGMENT)
            && int(kCommandSendUnreliableFragment) == int(ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT)
            && int(kCommandSendReliable) == int(ENET_PROTOCOL_COMMAND_SEND_RELIABLE)
            && int(kCommandSendUnreliable) == int(ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE)
            && int(kCommandSendUnsequenced) == int(ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED) && int(kCommandConnect) == int(ENET_PROTOCOL_COMMAND_CONNECT)
            && int(kCommandAcknowledge) == int(ENET_PROTOCOL_COMMAND_ACKNOWLEDGE) && int(kNoPeerID) == int(ENET_PROTOCOL_MAXIMUM_PEER_ID),
        "the transport's command numbers");
}

bool ReadDatagramHeader(const uint8_t* data, size_t length, DatagramHeader& header)
{
    if (length < 2)
        return false;
    const uint16_t word = Read16(data);
    header.peerID = word & uint16_t(~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK));
    header.session = uint8_t((word & ENET_PROTOCOL_HEADER_SESSION_MASK) >> ENET_PROTOCOL_HEADER_SESSION_SHIFT);
    header.compressed = (word & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0;
    header.bytes = (word & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader) : 2;
    return header.bytes <= length;
}

bool ReadDatagramCommand(const uint8_t* data, size_t length, size_t offset, DatagramCommand& command)
{
    if (offset > length || length - offset < sizeof(ENetProtocolCommandHeader))
        return false;
    const uint8_t* p = data + offset;
    const size_t left = length - offset;
    command = DatagramCommand();
    command.number = p[0] & ENET_PROTOCOL_COMMAND_MASK;
    command.channel = p[1];
    command.reliableSequence = Read16(p + 2);
    command.offset = offset;
    const size_t fixed = FixedSize(command.number);
    if (fixed == 0 || fixed > left)
        return false;
    switch (command.number)
    {
    case ENET_PROTOCOL_COMMAND_SEND_RELIABLE: command.dataLength = Read16(p + 4); break;
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
    case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED: command.dataLength = Read16(p + 6); break;
    case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
    case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
        command.startSequence = Read16(p + 4);
        command.dataLength = Read16(p + 6);
        command.fragmentCount = Read32(p + 8);
        command.fragmentNumber = Read32(p + 12);
        command.totalLength = Read32(p + 16);
        command.fragmentOffset = Read32(p + 20);
        break;
    default: break;
    }
    if (command.dataLength > left - fixed)
        return false;
    command.size = fixed + command.dataLength;
    return true;
}
} // namespace NetworkKit
