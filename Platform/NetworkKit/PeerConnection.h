#pragma once

#include <enet/enet.h>
#include <memory>
#include <string>
#include "Platform/NetworkKit/Peer.h"
#include "Platform/NetworkKit/TransportMemory.h"

namespace NetworkKit
{
// The kit's inner view of one connection: shared by the peer and its handshake.
const uint8_t kControlChannel = 1;
const uint8_t kDataChannel = 0;

inline SystemAddress FromENet(const ENetAddress& address)
{
    SystemAddress result;
    result.binaryAddress = address.host;
    result.port = address.port;
    return result;
}

struct Peer::Connection
{
    enum State
    {
        kAwaitingConnect, // incoming, ENet's own handshake still running
        kAwaitingHello,
        kAwaitingAuth,
        kDeriving,        // client: its password's key is being derived
        kAwaitingProof,
        kVerifying,       // server: the proof waits for the server's key
        kAwaitingAccept,
        kConnected,
        kRefused,
    };
    ENetPeer* peer = nullptr;
    uint32_t connectID = 0;    // the transport's ID of the connection this record is of
    SystemAddress address;
    uint64_t identity = 0;
    bool incoming = false;
    State state = kAwaitingHello;
    uint64_t startedMs = 0;    // incoming: first seen; outgoing: when ENet connected (0 before)
    uint64_t attemptStartedMs = 0; // outgoing: when the connect was asked for
    uint64_t attemptBudgetMs = 0;  // outgoing: the attempts' time, from attemptStartedMs
    uint32_t attemptIntervalMs = 0; // outgoing: between two of its connect requests
    bool stalled = false;      // outgoing: the owner left the peer unserviced during the attempt
    bool withPassword = false; // outgoing: a password was given (and is wiped at the hello)
    int64_t timeOffset = 0;    // local time minus the remote peer's
    SystemAddress seenAs;      // our address as the remote peer sees it
    KeyPair ownKey;            // this connection's own key pair, wiped once the channel is made
    SecureChannel channel;
    HandshakeTranscript transcript;
    bool passwordLink = false; // the hello asked for a password
    std::string password;      // client: until its key derivation starts
    std::unique_ptr<PasswordKeyDerivation> derivation; // client: the password's key
    uint8_t receivedProof[kHandshakeProofBytes] = {};   // server: while the key is being derived
    bool presetKey = false;    // the client named the server key it expects
    uint8_t expectedKey[kHandshakeKeyBytes] = {};
    bool authenticated = false;
    bool replayReported = false;
    // What the transport holds for this connection's incoming traffic.
    TransportAccount* account = TransportAccount::Create();

    ~Connection();
    bool IsHalfOpen() const { return incoming && state != kConnected; }
};
} // namespace NetworkKit
