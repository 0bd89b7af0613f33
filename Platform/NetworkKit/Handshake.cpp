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
    stream.WriteUInt8(secured ? 1 : 0);
    if (secured)
        stream.WriteBytes(publicKey, kHandshakeKeyBytes);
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
    {
        uint8_t flag = 0;
        if (!in.ReadUInt64(identity) || !in.ReadBytes(proof, kHandshakeProofBytes) || !in.ReadAddress(peerAddress)
            || !in.ReadUInt64(time) || !in.ReadUInt8(flag) || flag > 1)
            return false;
        secured = flag == 1;
        return !secured || in.ReadBytes(publicKey, kHandshakeKeyBytes);
    }
    default: return false;
    }
}
} // namespace NetworkKit
