#pragma once

#include <cstddef>
#include <cstdint>
#include "Platform/NetworkKit/BitStream.h"

namespace NetworkKit
{
// The kit's own messages on a connection's control channel.
enum HandshakeKind : uint8_t { kHandshakeHello = 1, kHandshakeAuth = 2, kHandshakeAccept = 3, kHandshakeReject = 4 };

const size_t kHandshakeProofBytes = 32;
const size_t kHandshakeKeyBytes = 32;

// Hello (server to client): the server's identity, a fresh nonce, the client's address as the
// server sees it, the server's time and, on a secured server, its public key. Auth (client to
// server): the client's identity, the keyed hash of the nonce, the server's address as the
// client sees it, the client's time and, answering a secured hello, the client's public key for
// this connection. Reject carries its reason in the identity's place (one byte).
struct HandshakeMessage
{
    uint8_t kind = 0;
    uint64_t identity = 0;
    uint8_t proof[kHandshakeProofBytes] = {};
    SystemAddress peerAddress;
    uint64_t time = 0;
    uint8_t reason = 0;
    bool secured = false;
    uint8_t publicKey[kHandshakeKeyBytes] = {};

    void Write(BitStream& stream) const;
    // Fails on an unknown kind, a security flag other than 0 or 1, or a message cut short.
    bool Read(const uint8_t* data, size_t length);
};
} // namespace NetworkKit
