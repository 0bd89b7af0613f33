/*
 * Drives the connection handshake as a state machine over one Connection record per ENet peer,
 * with the accepting side speaking first. OnControl routes each readable message by its kind, the
 * connection's direction and its state, and the handler it picks moves the state on. Both ends
 * copy the same keys, nonce and salt into their transcripts as they go, and the password proofs
 * match only if those copies agree. A password link adds a proof from each side before either
 * counts as connected. A failure leaves the record in kRefused: Refuse tells the remote peer,
 * FailOutgoing tells the local owner.
 */
#include "Platform/NetworkKit/PeerConnection.h"

#include <cstring>
#include <sodium.h>
#include "Platform/NetworkKit/Handshake.h"

// The handshake of a connection, both ends: hello, auth, the password proof and its check, the
// accept or the refusal.
namespace NetworkKit
{
void Peer::OnConnect(ENetPeer* peer)
{
    Connection* connection = RecordOf(*peer);
    // An outgoing record stays in kAwaitingHello, its default, so the client sends nothing until
    // the hello arrives.
    if (connection != nullptr && !connection->incoming)
    {
        connection->startedMs = Now(); // ours: the server speaks first
        return;
    }
    if (connection == nullptr)
    {
        connection = new Connection();
        connection->peer = peer;
        // ENet reuses its peer structs for later connections, so the ID is kept with the record to
        // tell them apart.
        connection->connectID = peer->connectID;
        connection->address = FromENet(peer->address);
        connection->incoming = true;
        connection->startedMs = Now();
        peer->data = connection;
    }
    // This early check only spares a handshake with no slot to win. Slots can fill before it ends,
    // so Accept checks again.
    if (EstablishedIncomingCount() >= m_MaximumIncoming)
    {
        Refuse(*connection, kIDNoFreeIncomingConnections);
        return;
    }
    HandshakeMessage hello;
    hello.kind = kHandshakeHello;
    hello.identity = m_Identity;
    // Fresh random bytes for each hello bind the proofs to this exchange: a proof made over an
    // earlier nonce does not match.
    randombytes_buf(hello.nonce, kHandshakeNonceBytes);
    memcpy(connection->transcript.nonce, hello.nonce, kHandshakeNonceBytes);
    hello.peerAddress = connection->address;
    hello.time = GetTimeMs();
    // A password secures the link with a key pair of the connection's own when the peer has none.
    hello.passwordRequired = m_PasswordKey != nullptr;
    // Generate runs only when the peer has no key pair and a password is set. If it fails the
    // connection is refused, since a password link is never offered unsecured.
    if (!m_KeyPair.valid && hello.passwordRequired && !connection->ownKey.Generate())
    {
        Refuse(*connection, kIDConnectionAttemptFailed);
        return;
    }
    hello.secured = m_KeyPair.valid || hello.passwordRequired;
    if (hello.secured)
    {
        // OnAuth must derive the channel from the same pair that is announced here, so both places
        // prefer m_KeyPair and fall back to ownKey.
        memcpy(hello.publicKey, m_KeyPair.valid ? m_KeyPair.publicKey : connection->ownKey.publicKey, kHandshakeKeyBytes);
        memcpy(connection->transcript.serverKey, hello.publicKey, kHandshakeKeyBytes);
    }
    if (hello.passwordRequired)
    {
        // Verify compares this salt with the current password key's to notice a password changed
        // during the handshake.
        memcpy(hello.salt, m_PasswordKey->GetSalt(), kPasswordSaltBytes);
        memcpy(connection->transcript.salt, hello.salt, kPasswordSaltBytes);
    }
    connection->passwordLink = hello.passwordRequired;
    connection->state = Connection::kAwaitingAuth;
    SendControl(*connection, hello);
}

void Peer::Refuse(Connection& connection, uint8_t reason)
{
    connection.state = Connection::kRefused;
    HandshakeMessage reject;
    reject.kind = kHandshakeReject;
    reject.reason = reason;
    SendControl(connection, reject);
    // The later form lets the queued reject go out before ENet disconnects; a plain disconnect
    // would drop it.
    enet_peer_disconnect_later(connection.peer, 0);
}

// Ends an attempt from the client's side. The reason goes to the local owner only; the server just
// sees the disconnect, and ENet discards whatever is still queued for it.
void Peer::FailOutgoing(Connection& connection, uint8_t reason)
{
    connection.state = Connection::kRefused;
    connection.derivation.reset();
    PushID(connection.address, connection.identity, reason);
    enet_peer_disconnect(connection.peer, 0);
}

// A message that does not fit the direction or state is dropped without an answer. A second hello,
// for instance, finds the state already past kAwaitingHello. A proof must also have come through
// the sealed channel.
void Peer::OnControl(Connection& connection, const uint8_t* data, size_t length, bool sealed)
{
    HandshakeMessage message;
    if (!message.Read(data, length))
        return;
    if (message.kind == kHandshakeHello && !connection.incoming && connection.state == Connection::kAwaitingHello)
        OnHello(connection, message);
    else if (message.kind == kHandshakeAuth && connection.incoming && connection.state == Connection::kAwaitingAuth)
        OnAuth(connection, message);
    else if (message.kind == kHandshakeProof && sealed && connection.incoming && connection.state == Connection::kAwaitingProof)
        OnProof(connection, message);
    else if (message.kind == kHandshakeAccept && !connection.incoming && connection.state == Connection::kAwaitingAccept)
        OnAccept(connection, message);
    else if (message.kind == kHandshakeReject && !connection.incoming && connection.state != Connection::kConnected)
    {
        // The reason byte is the remote peer's choice and reaches the owner as a packet ID, so
        // only three values pass. A reject carrying kIDNewIncomingConnection is reported as
        // kIDConnectionAttemptFailed.
        const uint8_t reason = message.reason == kIDInvalidPassword || message.reason == kIDNoFreeIncomingConnections
            || message.reason == kIDSecurityKeyMismatch ? message.reason : uint8_t(kIDConnectionAttemptFailed);
        connection.state = Connection::kRefused;
        connection.derivation.reset();
        PushID(connection.address, connection.identity, reason);
    }
}

void Peer::OnHello(Connection& connection, const HandshakeMessage& hello)
{
    connection.identity = hello.identity;
    // An expected key also demands a secured link: a plain hello fails here just like a wrong key.
    if (connection.presetKey && (!hello.secured || sodium_memcmp(connection.expectedKey, hello.publicKey, kHandshakeKeyBytes) != 0))
    {
        FailOutgoing(connection, kIDSecurityKeyMismatch);
        return;
    }
    // Without a password of its own, the client cannot answer a server that asks for one.
    if (hello.passwordRequired && connection.password.empty())
    {
        FailOutgoing(connection, kIDInvalidPassword);
        return;
    }
    memcpy(connection.transcript.nonce, hello.nonce, kHandshakeNonceBytes);
    connection.seenAs = hello.peerAddress;
    // Both times are made signed before subtracting, so a remote clock that is ahead gives a
    // negative offset: 4800 here against 5000 there is -200. The message's travel time is
    // included.
    connection.timeOffset = int64_t(GetTimeMs()) - int64_t(hello.time);
    HandshakeMessage auth;
    auth.kind = kHandshakeAuth;
    auth.identity = m_Identity;
    auth.peerAddress = connection.address;
    auth.time = GetTimeMs();
    if (hello.secured)
    {
        if (!connection.ownKey.Generate())
        {
            FailOutgoing(connection, kIDConnectionAttemptFailed);
            return;
        }
        auth.secured = true;
        memcpy(auth.publicKey, connection.ownKey.publicKey, kHandshakeKeyBytes);
        memcpy(connection.transcript.serverKey, hello.publicKey, kHandshakeKeyBytes);
        memcpy(connection.transcript.clientKey, auth.publicKey, kHandshakeKeyBytes);
    }
    // The auth goes out plain (the server needs the key in it); everything after it is sealed.
    SendControl(connection, auth);
    if (hello.secured)
    {
        const bool derived = connection.channel.DeriveAsClient(connection.ownKey, hello.publicKey);
        // The private half has done its work whether or not the derivation succeeded; the auth and
        // the transcript hold their own copies of the public key.
        connection.ownKey.Clear();
        if (!derived)
        {
            FailOutgoing(connection, kIDSecurityKeyMismatch);
            return;
        }
    }
    // With a preset key the server's key has matched above. Otherwise the link may be sealed but
    // is not authenticated until a password proof succeeds.
    connection.authenticated = connection.presetKey;
    connection.passwordLink = hello.passwordRequired;
    if (hello.passwordRequired)
    {
        memcpy(connection.transcript.salt, hello.salt, kPasswordSaltBytes);
        // The hello's salt makes the client derive the same key as the server from the same
        // password. The proof has to wait for the result, hence kDeriving.
        connection.derivation.reset(new PasswordKeyDerivation(connection.password, hello.salt, m_PasswordHashCost));
        connection.state = Connection::kDeriving;
    }
    else
        connection.state = Connection::kAwaitingAccept;
    // Reached on both branches, so a password the server did not ask for is wiped too.
    WipePassword(connection.password);
}

// Needs a derivation that is set. It is kept after the proof is sent, because OnAccept uses the
// same key to check the server's proof.
void Peer::SendProof(Connection& connection)
{
    const uint8_t* key = connection.derivation->GetKey();
    if (key == nullptr)
    {
        FailOutgoing(connection, kIDConnectionAttemptFailed);
        return;
    }
    HandshakeMessage proof;
    proof.kind = kHandshakeProof;
    // The client and server labels keep the two proofs apart, so a server cannot pass by echoing
    // this one back.
    MakePasswordProof(key, kClientProof, connection.transcript, proof.proof);
    SendControl(connection, proof);
    sodium_memzero(proof.proof, sizeof(proof.proof));
    connection.state = Connection::kAwaitingAccept;
}

void Peer::OnAccept(Connection& connection, const HandshakeMessage& accept)
{
    if (connection.passwordLink)
    {
        // The server proves the same key over the same exchange, or it is not the server.
        uint8_t expected[kHandshakeProofBytes];
        const uint8_t* key = connection.derivation != nullptr ? connection.derivation->GetKey() : nullptr;
        bool match = false;
        // A missing key or an accept without a proof leaves match false and ends as a key
        // mismatch.
        if (key != nullptr && accept.hasProof)
        {
            MakePasswordProof(key, kServerProof, connection.transcript, expected);
            match = crypto_verify_32(expected, accept.proof) == 0;
            sodium_memzero(expected, sizeof(expected));
        }
        if (!match)
        {
            FailOutgoing(connection, kIDSecurityKeyMismatch);
            return;
        }
        connection.authenticated = true;
    }
    connection.derivation.reset();
    connection.state = Connection::kConnected;
    // A limit of 0 selects ENet's default. With minimum and maximum equal, the peer is given up
    // once reliable data has gone unacknowledged for connectionLostMs.
    enet_peer_timeout(connection.peer, 0, m_Timeouts.connectionLostMs, m_Timeouts.connectionLostMs);
    PushID(connection.address, connection.identity, kIDConnectionRequestAccepted);
}

void Peer::OnAuth(Connection& connection, const HandshakeMessage& auth)
{
    connection.identity = auth.identity;
    connection.seenAs = auth.peerAddress;
    connection.timeOffset = int64_t(GetTimeMs()) - int64_t(auth.time);
    // Uses the password flag recorded at the hello, so setting or clearing the password since then
    // does not change what this client must answer.
    const bool secured = m_KeyPair.valid || connection.passwordLink;
    // Refuses both a plain auth to a secured hello and a secured auth to a plain one.
    if (auth.secured != secured)
    {
        Refuse(connection, kIDSecurityKeyMismatch);
        return;
    }
    if (secured)
    {
        const bool derived = connection.channel.DeriveAsServer(m_KeyPair.valid ? m_KeyPair : connection.ownKey, auth.publicKey);
        connection.ownKey.Clear();
        if (!derived)
        {
            Refuse(connection, kIDSecurityKeyMismatch);
            return;
        }
        // Completes the server's transcript, begun in OnConnect; Verify needs it whole.
        memcpy(connection.transcript.clientKey, auth.publicKey, kHandshakeKeyBytes);
    }
    if (connection.passwordLink)
        connection.state = Connection::kAwaitingProof;
    else
        Accept(connection, nullptr);
}

// The proof is stored because the server's own key may still be deriving. Leaving kAwaitingProof
// means that no second proof can replace it. With no password key left, Verify runs at once and
// refuses.
void Peer::OnProof(Connection& connection, const HandshakeMessage& proof)
{
    memcpy(connection.receivedProof, proof.proof, kHandshakeProofBytes);
    connection.state = Connection::kVerifying;
    if (m_PasswordKey == nullptr || m_PasswordKey->IsDone())
        Verify(connection);
}

void Peer::Verify(Connection& connection)
{
    // The key of the password the hello named: a password changed meanwhile does not match.
    const uint8_t* key = m_PasswordKey != nullptr && memcmp(m_PasswordKey->GetSalt(), connection.transcript.salt, kPasswordSaltBytes) == 0
        ? m_PasswordKey->GetKey() : nullptr;
    uint8_t expected[kHandshakeProofBytes];
    bool match = false;
    if (key != nullptr)
    {
        MakePasswordProof(key, kClientProof, connection.transcript, expected);
        // crypto_verify_32 returns 0 on equality and takes the same time wherever the bytes
        // differ.
        match = crypto_verify_32(expected, connection.receivedProof) == 0;
    }
    sodium_memzero(connection.receivedProof, sizeof(connection.receivedProof));
    if (!match)
    {
        sodium_memzero(expected, sizeof(expected));
        Refuse(connection, kIDInvalidPassword);
        return;
    }
    connection.authenticated = true;
    // The server's proof is made only after the client's has matched, so a client with a wrong
    // password gets nothing to test further guesses against.
    MakePasswordProof(key, kServerProof, connection.transcript, expected);
    Accept(connection, expected);
    sodium_memzero(expected, sizeof(expected));
}

// A null serverProof means a link without a password. Otherwise the bytes are copied into the
// message, so the caller may wipe its buffer on return.
void Peer::Accept(Connection& connection, const uint8_t* serverProof)
{
    // Several handshakes may end together: the last free slot goes to the first.
    if (EstablishedIncomingCount() >= m_MaximumIncoming)
    {
        Refuse(connection, kIDNoFreeIncomingConnections);
        return;
    }
    connection.state = Connection::kConnected;
    enet_peer_timeout(connection.peer, 0, m_Timeouts.connectionLostMs, m_Timeouts.connectionLostMs);
    HandshakeMessage accept;
    accept.kind = kHandshakeAccept;
    accept.hasProof = serverProof != nullptr;
    if (accept.hasProof)
        memcpy(accept.proof, serverProof, kHandshakeProofBytes);
    SendControl(connection, accept);
    sodium_memzero(accept.proof, sizeof(accept.proof));
    PushID(connection.address, connection.identity, kIDNewIncomingConnection);
}
} // namespace NetworkKit
