#pragma once

#include <cstddef>
#include <cstdint>
#include "Platform/NetworkKit/BitStream.h"

namespace NetworkKit
{
// The kit's own messages on a connection's control channel.
enum HandshakeKind : uint8_t
{
    kHandshakeHello = 1,
    kHandshakeAuth = 2,
    kHandshakeAccept = 3,
    kHandshakeReject = 4,
    kHandshakeProof = 5,
};

const size_t kHandshakeNonceBytes = 32;
const size_t kHandshakeProofBytes = 32;
const size_t kHandshakeKeyBytes = 32;
const size_t kPasswordSaltBytes = 16;

// Hello (server to client): the server's identity, a fresh nonce, the client's address as the
// server sees it, the server's time; on a secured link the server's public key and, when the
// server keeps a password, the salt of its password's key (a password always secures the link).
// Auth (client to server): the client's identity, the server's address as the client sees it,
// the client's time and, answering a secured hello, the client's public key for this connection.
// Proof (client to server, sealed only): the client's password proof. Accept: on a password
// link the server's proof. Reject: its reason (one byte).
struct HandshakeMessage
{
    uint8_t kind = 0;
    uint64_t identity = 0;
    uint8_t nonce[kHandshakeNonceBytes] = {};
    SystemAddress peerAddress;
    uint64_t time = 0;
    uint8_t reason = 0;
    bool secured = false;
    uint8_t publicKey[kHandshakeKeyBytes] = {};
    bool passwordRequired = false;
    uint8_t salt[kPasswordSaltBytes] = {};
    bool hasProof = false;
    uint8_t proof[kHandshakeProofBytes] = {};

    void Write(BitStream& stream) const;
    // Fails on an unknown kind, unknown flag bits, a password hello without a key, or a message
    // cut short.
    bool Read(const uint8_t* data, size_t length);
};
} // namespace NetworkKit
