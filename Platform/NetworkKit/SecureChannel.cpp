/*
 * Encrypts and authenticates packets with libsodium under a pair of session keys, one for each
 * direction. A key pair is generated, one of the Derive calls turns it and the other side's public
 * key into the session keys, and then Seal and Open handle the packets. Seal numbers packets per
 * lane, and Open checks that number against the lane's replay window.
 */
#include "Platform/NetworkKit/SecureChannel.h"

#include <cstring>
#include <sodium.h>

namespace NetworkKit
{
static_assert(kHandshakeKeyBytes == crypto_kx_PUBLICKEYBYTES && kHandshakeKeyBytes == crypto_kx_SECRETKEYBYTES, "key sizes");
static_assert(crypto_kx_SESSIONKEYBYTES == 32 && crypto_secretbox_KEYBYTES == 32, "session key sizes");
static_assert(SecureChannel::kOverhead == SecureChannel::kHeader + crypto_secretbox_MACBYTES, "seal overhead");
static_assert(SecureChannel::kHeader <= crypto_secretbox_NONCEBYTES, "the header fits the nonce");

namespace
{
    // The nonce is the lane and its counter, zero-padded: unique for each packet under a key.
    void MakeNonce(const uint8_t header[SecureChannel::kHeader], uint8_t nonce[crypto_secretbox_NONCEBYTES])
    {
        memset(nonce, 0, crypto_secretbox_NONCEBYTES);
        memcpy(nonce, header, SecureChannel::kHeader);
    }
}

bool KeyPair::Generate()
{
    // sodium_init answers 1 when the library is already initialised, so only a negative result is
    // a failure.
    valid = sodium_init() >= 0 && crypto_kx_keypair(publicKey, secretKey) == 0;
    return valid;
}

void KeyPair::Clear()
{
    sodium_memzero(secretKey, sizeof(secretKey));
    sodium_memzero(publicKey, sizeof(publicKey));
    valid = false;
}

SecureChannel::SecureChannel()
{
    Clear();
}

bool SecureChannel::DeriveAsClient(const KeyPair& own, const uint8_t serverPublicKey[kHandshakeKeyBytes])
{
    Clear();
    // The client and server calls mirror each other: what one side derives as its transmit key is
    // the other's receive key.
    m_Active = own.valid && crypto_kx_client_session_keys(m_Receive, m_Transmit, own.publicKey, own.secretKey, serverPublicKey) == 0;
    return m_Active;
}

bool SecureChannel::DeriveAsServer(const KeyPair& own, const uint8_t clientPublicKey[kHandshakeKeyBytes])
{
    Clear();
    m_Active = own.valid && crypto_kx_server_session_keys(m_Receive, m_Transmit, own.publicKey, own.secretKey, clientPublicKey) == 0;
    return m_Active;
}

void SecureChannel::Seal(int lane, const uint8_t* data, size_t length, std::vector<uint8_t>& out)
{
    lane = lane >= 0 && lane < kLanes ? lane : 0;
    // Incremented before use, so the first counter is 1; ReplayWindow refuses 0. Reusing a counter
    // under the same key would repeat a nonce.
    const uint64_t counter = ++m_Sent[lane];
    out.resize(kOverhead + length);
    out[0] = uint8_t(lane);
    // The counter is written high byte first, the order in which Open rebuilds it.
    for (int i = 0; i < 8; ++i)
        out[1 + size_t(i)] = uint8_t(counter >> (56 - 8 * i));
    uint8_t nonce[crypto_secretbox_NONCEBYTES];
    MakeNonce(out.data(), nonce);
    crypto_secretbox_easy(out.data() + kHeader, data, length, nonce, m_Transmit);
}

SecureChannel::OpenResult SecureChannel::Open(const uint8_t* data, size_t length, std::vector<uint8_t>& out)
{
    // The overhead is 25 bytes, so the shortest packet accepted is 26. The lane is checked here
    // because it indexes m_Received next.
    if (!m_Active || length <= kOverhead || data[0] >= kLanes)
        return kDamaged;
    ReplayWindow& window = m_Received[data[0]];
    uint64_t counter = 0;
    for (size_t i = 0; i < 8; ++i)
        counter = (counter << 8) | data[1 + i];
    if (!window.IsFresh(counter))
        return kReplayed;
    uint8_t nonce[crypto_secretbox_NONCEBYTES];
    MakeNonce(data, nonce);
    out.resize(length - kOverhead);
    if (crypto_secretbox_open_easy(out.data(), data + kHeader, length - kHeader, nonce, m_Receive) != 0)
    {
        out.clear();
        return kDamaged;
    }
    // Marked only after the packet verifies; otherwise a forged high counter would make the lane
    // refuse the genuine packets below it.
    window.Mark(counter);
    return kOpened;
}

void SecureChannel::Clear()
{
    sodium_memzero(m_Receive, sizeof(m_Receive));
    sodium_memzero(m_Transmit, sizeof(m_Transmit));
    for (int lane = 0; lane < kLanes; ++lane)
    {
        m_Sent[lane] = 0;
        // Lanes 2 and 5 are the unsequenced ones and get the sliding window; the others accept
        // only rising counters.
        m_Received[lane] = ReplayWindow(lane % 3 != kLaneUnsequenced);
    }
    m_Active = false;
}
} // namespace NetworkKit
