// max_len: 160
// What a peer on the far side controls before and around a connection: the first byte picks
// a control message of the handshake (read, written back, read again to the same fields), a
// sealed packet opened on a connection's channel, a run of counters through a replay window (no
// counter is taken twice), or bytes taken by a peer with its punch-through and NAT-detection
// plug-ins attached, both as a message (a route, a probe request) and as an out-of-band datagram.
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>
#include "Platform/NetworkKit/Handshake.h"
#include "Platform/NetworkKit/NatPunchthrough.h"
#include "Platform/NetworkKit/NatTypeDetection.h"
#include "Platform/NetworkKit/Peer.h"
#include "Platform/NetworkKit/ReplayWindow.h"
#include "Platform/NetworkKit/SecureChannel.h"

using namespace NetworkKit;

namespace
{
    void RoundTrip(const uint8_t* data, size_t size)
    {
        HandshakeMessage message;
        if (!message.Read(data, size))
            return;
        BitStream out;
        message.Write(out);
        HandshakeMessage again;
        const bool hello = message.kind == kHandshakeHello, auth = hello || message.kind == kHandshakeAuth;
        if (!again.Read(out.GetData(), out.GetNumberOfBytesUsed()) || again.kind != message.kind || again.reason != message.reason
            || (auth && (again.identity != message.identity || again.peerAddress != message.peerAddress || again.time != message.time
                            || again.secured != message.secured || memcmp(again.publicKey, message.publicKey, sizeof(message.publicKey)) != 0))
            || (hello && (memcmp(again.nonce, message.nonce, sizeof(message.nonce)) != 0 || again.passwordRequired != message.passwordRequired
                             || memcmp(again.salt, message.salt, sizeof(message.salt)) != 0))
            || again.hasProof != message.hasProof || memcmp(again.proof, message.proof, sizeof(message.proof)) != 0)
            abort();
    }

    void OpenSealed(const uint8_t* data, size_t size)
    {
        static KeyPair server, client;
        static SecureChannel channel;
        if (!channel.IsActive() && (!server.Generate() || !client.Generate() || !channel.DeriveAsServer(server, client.publicKey)))
            abort();
        std::vector<uint8_t> opened;
        if (channel.Open(data, size, opened) == SecureChannel::kOpened)
            abort(); // nothing forged opens
    }

    void Counters(const uint8_t* data, size_t size)
    {
        ReplayWindow windows[2] = { ReplayWindow(true), ReplayWindow(false) };
        std::set<uint64_t> taken[2];
        for (size_t at = 0; at + 3 <= size; at += 3)
        {
            const int unordered = data[at] & 1;
            const uint64_t counter = (uint64_t(data[at + 1]) << 8) | data[at + 2];
            if (!windows[unordered].IsFresh(counter))
                continue;
            if (!taken[unordered].insert(counter).second)
                abort();
            windows[unordered].Mark(counter);
        }
    }

    // The peer is not started: nothing it answers leaves the process.
    void OutOfBand(const uint8_t* data, size_t size)
    {
        static Peer* peer = Peer::Create();
        static NatPunchthroughClient punch;
        static NatTypeDetectionClient detection;
        punch.Attach(peer);
        detection.Attach(peer);
        Packet message;
        SystemAddress::FromDotted("127.0.0.1", 4000, message.systemAddress);
        message.bytes.assign(data, data + size);
        punch.TakeRoute(message);
        detection.TakeMessage(message);
        std::vector<uint8_t> datagram(data, data + size);
        size_t length = datagram.size();
        peer->InterceptDatagram(datagram.data(), length, message.systemAddress);
        punch.Update();
        while (peer->Receive())
        {
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    switch (data[0] & 3)
    {
    case 0: RoundTrip(data + 1, size - 1); break;
    case 1: OpenSealed(data + 1, size - 1); break;
    case 2: Counters(data + 1, size - 1); break;
    default: OutOfBand(data + 1, size - 1); break;
    }
    return 0;
}
