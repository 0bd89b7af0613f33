#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include "Platform/NetworkKit/Handshake.h"
#include "Platform/NetworkKit/ReplayWindow.h"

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

// How a lane's packets arrive: in order and once (reliable, or sequenced: older ones dropped),
// or in any order (unsequenced).
enum LaneOrder { kLaneReliable = 0, kLaneSequenced = 1, kLaneUnsequenced = 2 };

// The two keys of one connection after the key exchange with the server's key pair: one for
// what this side sends, one for what it receives. Each sealed packet carries its lane and its
// counter in that lane ahead of the authenticated ciphertext; both make up the nonce, so neither
// can be changed without the packet failing to open, and a counter the lane has seen is refused.
class SecureChannel
{
public:
    static const size_t kHeader = 1 + 8;
    static const size_t kOverhead = kHeader + 16;
    static const int kChannels = 2;
    static const int kLanes = kChannels * 3;

    enum OpenResult { kOpened, kDamaged, kReplayed };

    SecureChannel();
    ~SecureChannel() { Clear(); }
    bool IsActive() const { return m_Active; }
    static int Lane(uint8_t channel, LaneOrder order) { return int(channel % kChannels) * 3 + int(order); }

    // Fails when the other side's public key is not a valid point.
    bool DeriveAsClient(const KeyPair& own, const uint8_t serverPublicKey[kHandshakeKeyBytes]);
    bool DeriveAsServer(const KeyPair& own, const uint8_t clientPublicKey[kHandshakeKeyBytes]);
    void Seal(int lane, const uint8_t* data, size_t length, std::vector<uint8_t>& out);
    // Damaged: too short to hold a seal and one byte, an unknown lane, or a ciphertext that does
    // not verify. Replayed: a counter its lane has seen, or one older than its window.
    OpenResult Open(const uint8_t* data, size_t length, std::vector<uint8_t>& out);
    void Clear();

private:
    uint8_t m_Receive[32] = {};
    uint8_t m_Transmit[32] = {};
    uint64_t m_Sent[kLanes] = {};
    ReplayWindow m_Received[kLanes];
    bool m_Active = false;
};
} // namespace NetworkKit
