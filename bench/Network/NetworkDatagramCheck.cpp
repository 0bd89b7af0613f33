// The check a peer's datagram goes through before the transport reads it (every command walked,
// each that carries a message weighed against what its connection holds), on datagrams captured
// from real traffic over loopback: a reliable message of 100 bytes and a run of small ones from
// an established connection, a fragment of a 20 KB message, and a handshake message from a
// connection still in its handshake. Each is timed against walking the same datagram's commands
// alone; five rounds. A copy of each with a bad fragment put after its commands shows that the
// check reached its connection.
// Goal: the check at most 1 us a datagram, for each kind
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>
#include "Platform/NetworkKit/DatagramCommands.h"
#include "Platform/NetworkKit/Peer.h"
#include "Platform/NetworkKit/RawTransportPeerTestSupport.h"
#include "bench/BenchGoal.h"
#include "bench/BenchSmoke.h"

using namespace NetworkKit;

namespace
{
    const int kCalls = BenchCount(200000, 10);
    const int kRounds = 5;

    struct Captured
    {
        const char* name;
        std::vector<uint8_t> datagram;
        SystemAddress from;
    };

    double Nanoseconds(std::chrono::steady_clock::time_point start, int calls)
    {
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / calls;
    }

    // The largest datagram the server's socket took while send() ran.
    std::vector<uint8_t> Capture(Peer& server, const std::function<void()>& send, const std::function<void()>& pump, size_t least)
    {
        std::vector<uint8_t> largest;
        server.SetWireObserver([&](uint8_t* data, size_t length) {
            if (length >= least && length > largest.size())
                largest.assign(data, data + length);
        });
        send();
        for (int i = 0; i < 200 && largest.empty(); ++i)
        {
            pump();
            SleepMs(1);
        }
        server.SetWireObserver(nullptr);
        return largest;
    }
}

int main()
{
    std::unique_ptr<Peer, void (*)(Peer*)> server(Peer::Create(), &Peer::Destroy), client(Peer::Create(), &Peer::Destroy);
    server->Startup(4, 1, 0, true);
    server->SetMaximumIncomingConnections(4);
    client->Startup(2, 1, 0, true);
    client->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 12, 500);
    SystemAddress clientAddress;
    const SystemAddress serverAddress = [&] {
        SystemAddress a;
        SystemAddress::FromDotted("127.0.0.1", server->GetBoundPort(), a);
        return a;
    }();
    RawENetPeer handshaking;
    handshaking.Connect(server->GetBoundPort());
    const auto pump = [&] {
        while (std::unique_ptr<Packet> packet = server->Receive())
            if (packet->bytes[0] == kIDNewIncomingConnection)
                clientAddress = packet->systemAddress;
        while (client->Receive())
        {
        }
        handshaking.Service();
    };
    for (int i = 0; i < 2000 && (!clientAddress.IsAssigned() || handshaking.GetReceived().empty()); ++i)
    {
        pump();
        SleepMs(1);
    }
    if (!clientAddress.IsAssigned() || handshaking.GetReceived().empty())
    {
        fprintf(stderr, "the bench's connections did not come up\n");
        return 1;
    }

    std::vector<Captured> kinds;
    std::vector<uint8_t> bytes(100, 0x61);
    bytes[0] = 200;
    kinds.push_back({ "a reliable message of 100 bytes", Capture(*server, [&] {
        client->Send(BitStream(bytes.data(), bytes.size()), kHighPriority, kReliableOrdered, 0, serverAddress, false);
        client->Flush();
    }, pump, 100), clientAddress });
    kinds.push_back({ "eight messages of 20 bytes", Capture(*server, [&] {
        for (int i = 0; i < 8; ++i)
            client->Send(BitStream(bytes.data(), 20), kHighPriority, kReliableOrdered, 0, serverAddress, false);
        client->Flush();
    }, pump, 8 * 20), clientAddress });
    std::vector<uint8_t> large(20000, 0x62);
    large[0] = 201;
    kinds.push_back({ "a fragment of a 20 KB message", Capture(*server, [&] {
        client->Send(BitStream(large.data(), large.size()), kHighPriority, kReliableOrdered, 0, serverAddress, false);
        client->Flush();
    }, pump, 1000), clientAddress });
    SystemAddress halfOpen;
    SystemAddress::FromDotted("127.0.0.1", handshaking.GetPort(), halfOpen);
    std::vector<uint8_t> handshake(120, 0x63);
    kinds.push_back({ "a message of a connection in its handshake", Capture(*server, [&] { handshaking.Send(1, handshake, true); }, pump, 120),
        halfOpen });

    bool met = true;
    for (const Captured& kind : kinds)
    {
        if (kind.datagram.empty())
        {
            fprintf(stderr, "no datagram captured for %s\n", kind.name);
            return 1;
        }
        DatagramHeader header;
        ReadDatagramHeader(kind.datagram.data(), kind.datagram.size(), header);
        std::vector<double> checks, ratios;
        std::vector<uint8_t> copy(kind.datagram.size());
        size_t sink = 0;
        for (int round = 0; round < kRounds; ++round)
        {
            auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < kCalls; ++i)
            {
                memcpy(copy.data(), kind.datagram.data(), copy.size());
                size_t length = copy.size();
                sink += server->InterceptDatagram(copy.data(), length, kind.from) ? 1 : length;
            }
            const double check = Nanoseconds(start, kCalls);
            start = std::chrono::steady_clock::now();
            for (int i = 0; i < kCalls; ++i)
            {
                memcpy(copy.data(), kind.datagram.data(), copy.size());
                sink += FilterDatagram(copy.data(), copy.size(), header, [](const DatagramCommand& command) { return command.size != 0; });
            }
            const double walk = Nanoseconds(start, kCalls);
            checks.push_back(check / 1000.0);
            ratios.push_back(walk > 0 ? check / walk : 0);
        }
        // The check reached the datagram's connection: a bad fragment put after its commands is cut.
        std::vector<uint8_t> marked = kind.datagram;
        const std::vector<uint8_t> bad = FragmentCommand(0, 30000, 1u << 20, 1);
        marked.insert(marked.end(), bad.begin(), bad.end());
        const uint64_t refused = server->GetRefusedCommandCount();
        size_t markedLength = marked.size();
        server->InterceptDatagram(marked.data(), markedLength, kind.from);
        if (server->GetRefusedCommandCount() != refused + 1 || markedLength != kind.datagram.size())
        {
            fprintf(stderr, "the check did not reach the connection of %s\n", kind.name);
            return 1;
        }
        const BenchRoundFigures r = FiguresOfRounds(ratios, BenchGoalKind::kAtMost);
        printf("%s (%zu bytes): check / walking its commands %.2f best, %.2f median (checksum %zu)\n", kind.name, kind.datagram.size(), r.best,
            r.median, sink % 1000);
        char figure[160];
        snprintf(figure, sizeof(figure), "the check of %s", kind.name);
        met = PrintBenchGoal(figure, checks, AtMost(1.0, " us"), "%.3f") && met;
    }
    printf("commands cut: %llu, one marked bad in each kind\n", (unsigned long long)server->GetRefusedCommandCount());
    (void)met;
    return 0;
}
