#include "Platform/NetworkKit/Handshake.h"

namespace NetworkKit
{
void HandshakeMessage::Write(BitStream& stream) const
{
    stream.WriteUInt8(kind);
    if (kind == kHandshakeReject)
        stream.WriteUInt8(reason);
    if (kind != kHandshakeHello && kind != kHandshakeAuth)
        return;
    stream.WriteUInt64(identity);
    stream.WriteBytes(proof, kHandshakeProofBytes);
    stream.WriteAddress(peerAddress);
    stream.WriteUInt64(time);
}

bool HandshakeMessage::Read(const uint8_t* data, size_t length)
{
    BitStream in(data, length);
    if (!in.ReadUInt8(kind))
        return false;
    switch (kind)
    {
    case kHandshakeAccept: return true;
    case kHandshakeReject: return in.ReadUInt8(reason);
    case kHandshakeHello:
    case kHandshakeAuth:
        return in.ReadUInt64(identity) && in.ReadBytes(proof, kHandshakeProofBytes) && in.ReadAddress(peerAddress) && in.ReadUInt64(time);
    default: return false;
    }
}
} // namespace NetworkKit
