#include "Platform/NetworkKit/Handshake.h"

namespace NetworkKit
{
namespace
{
    const uint8_t kFlagKey = 1;
    const uint8_t kFlagPassword = 2;
    const uint8_t kFlagProof = 1;
}

void HandshakeMessage::Write(BitStream& stream) const
{
    stream.WriteUInt8(kind);
    switch (kind)
    {
    case kHandshakeReject: stream.WriteUInt8(reason); break;
    case kHandshakeProof: stream.WriteBytes(proof, kHandshakeProofBytes); break;
    case kHandshakeAccept:
        stream.WriteUInt8(hasProof ? kFlagProof : 0);
        if (hasProof)
            stream.WriteBytes(proof, kHandshakeProofBytes);
        break;
    case kHandshakeHello:
    case kHandshakeAuth:
    {
        const bool password = kind == kHandshakeHello && passwordRequired;
        stream.WriteUInt64(identity);
        if (kind == kHandshakeHello)
            stream.WriteBytes(nonce, kHandshakeNonceBytes);
        stream.WriteAddress(peerAddress);
        stream.WriteUInt64(time);
        stream.WriteUInt8(uint8_t((secured ? kFlagKey : 0) | (password ? kFlagPassword : 0)));
        if (secured)
            stream.WriteBytes(publicKey, kHandshakeKeyBytes);
        if (password)
            stream.WriteBytes(salt, kPasswordSaltBytes);
        break;
    }
    default: break;
    }
}

bool HandshakeMessage::Read(const uint8_t* data, size_t length)
{
    BitStream in(data, length);
    if (!in.ReadUInt8(kind))
        return false;
    switch (kind)
    {
    case kHandshakeReject: return in.ReadUInt8(reason);
    case kHandshakeProof: return in.ReadBytes(proof, kHandshakeProofBytes);
    case kHandshakeAccept:
    {
        uint8_t flags = 0;
        if (!in.ReadUInt8(flags) || (flags & ~kFlagProof) != 0)
            return false;
        hasProof = flags == kFlagProof;
        return !hasProof || in.ReadBytes(proof, kHandshakeProofBytes);
    }
    case kHandshakeHello:
    case kHandshakeAuth:
    {
        const uint8_t known = kind == kHandshakeHello ? (kFlagKey | kFlagPassword) : kFlagKey;
        uint8_t flags = 0;
        if (!in.ReadUInt64(identity) || (kind == kHandshakeHello && !in.ReadBytes(nonce, kHandshakeNonceBytes))
            || !in.ReadAddress(peerAddress) || !in.ReadUInt64(time) || !in.ReadUInt8(flags) || (flags & ~known) != 0)
            return false;
        secured = (flags & kFlagKey) != 0;
        passwordRequired = (flags & kFlagPassword) != 0;
        // A password is only ever checked inside a sealed channel.
        if (passwordRequired && !secured)
            return false;
        return (!secured || in.ReadBytes(publicKey, kHandshakeKeyBytes)) && (!passwordRequired || in.ReadBytes(salt, kPasswordSaltBytes));
    }
    default: return false;
    }
}
} // namespace NetworkKit
