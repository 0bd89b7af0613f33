#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include "Platform/NetworkKit/Handshake.h"

namespace NetworkKit
{
// A key-exchange key pair made by libsodium's generator; the secret half is wiped when cleared
// or destroyed.
struct KeyPair
{
    uint8_t publicKey[kHandshakeKeyBytes] = {};
    uint8_t secretKey[kHandshakeKeyBytes] = {};
    bool valid = false;

    ~KeyPair() { Clear(); }
    bool Generate();
    void Clear();
};

// The two keys of one connection after the key exchange with the server's key pair: one for
// what this side sends, one for what it receives. Each sealed packet is a random nonce followed
// by the authenticated ciphertext.
class SecureChannel
{
public:
    static const size_t kOverhead = 40;

    ~SecureChannel() { Clear(); }
    bool IsActive() const { return m_Active; }
    // Fails when the other side's public key is not a valid point.
    bool DeriveAsClient(const KeyPair& own, const uint8_t serverPublicKey[kHandshakeKeyBytes]);
    bool DeriveAsServer(const KeyPair& own, const uint8_t clientPublicKey[kHandshakeKeyBytes]);
    void Seal(const uint8_t* data, size_t length, std::vector<uint8_t>& out) const;
    // Fails on a packet too short to hold a seal and one byte or one whose ciphertext does not verify.
    bool Open(const uint8_t* data, size_t length, std::vector<uint8_t>& out) const;
    void Clear();

private:
    uint8_t m_Receive[32] = {};
    uint8_t m_Transmit[32] = {};
    bool m_Active = false;
};
} // namespace NetworkKit
