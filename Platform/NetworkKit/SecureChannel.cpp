#include "Platform/NetworkKit/SecureChannel.h"

#include <sodium.h>

namespace NetworkKit
{
static_assert(kHandshakeKeyBytes == crypto_kx_PUBLICKEYBYTES && kHandshakeKeyBytes == crypto_kx_SECRETKEYBYTES, "key sizes");
static_assert(crypto_kx_SESSIONKEYBYTES == 32 && crypto_secretbox_KEYBYTES == 32, "session key sizes");
static_assert(SecureChannel::kOverhead == crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES, "seal overhead");

bool KeyPair::Generate()
{
    valid = sodium_init() >= 0 && crypto_kx_keypair(publicKey, secretKey) == 0;
    return valid;
}

void KeyPair::Clear()
{
    sodium_memzero(secretKey, sizeof(secretKey));
    sodium_memzero(publicKey, sizeof(publicKey));
    valid = false;
}

bool SecureChannel::DeriveAsClient(const KeyPair& own, const uint8_t serverPublicKey[kHandshakeKeyBytes])
{
    Clear();
    m_Active = own.valid && crypto_kx_client_session_keys(m_Receive, m_Transmit, own.publicKey, own.secretKey, serverPublicKey) == 0;
    return m_Active;
}

bool SecureChannel::DeriveAsServer(const KeyPair& own, const uint8_t clientPublicKey[kHandshakeKeyBytes])
{
    Clear();
    m_Active = own.valid && crypto_kx_server_session_keys(m_Receive, m_Transmit, own.publicKey, own.secretKey, clientPublicKey) == 0;
    return m_Active;
}

void SecureChannel::Seal(const uint8_t* data, size_t length, std::vector<uint8_t>& out) const
{
    out.resize(kOverhead + length);
    randombytes_buf(out.data(), crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(out.data() + crypto_secretbox_NONCEBYTES, data, length, out.data(), m_Transmit);
}

bool SecureChannel::Open(const uint8_t* data, size_t length, std::vector<uint8_t>& out) const
{
    if (!m_Active || length <= kOverhead)
        return false;
    out.resize(length - kOverhead);
    if (crypto_secretbox_open_easy(out.data(), data + crypto_secretbox_NONCEBYTES, length - crypto_secretbox_NONCEBYTES, data, m_Receive) != 0)
    {
        out.clear();
        return false;
    }
    return true;
}

void SecureChannel::Clear()
{
    sodium_memzero(m_Receive, sizeof(m_Receive));
    sodium_memzero(m_Transmit, sizeof(m_Transmit));
    m_Active = false;
}
} // namespace NetworkKit
