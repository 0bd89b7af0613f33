// Handshakes over loopback: fresh clients connect to one server and are accepted, plain and with
// a password on a secured server (the production cost of deriving the password's key, once per
// connect on the client; one derivation alone is timed beside it). Then a burst of clients with
// a wrong password at once: the server's longest single service call while it refuses them,
// against its longest call while plain clients join (the burst's clients derive at the least
// cost, and the server's one derivation is over before they come, so that no hashing thread takes
// the server's cores). Prints handshakes per second and
// the ratios password / plain (time per handshake, above 1 is slower).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>
#include "Platform/NetworkKit/PasswordKey.h"
#include "Platform/NetworkKit/Peer.h"
#include "bench/BenchSmoke.h"

using namespace NetworkKit;

namespace
{
    const int kPlainHandshakes = BenchCount(200, 4);
    const int kPasswordHandshakes = BenchCount(20, 2);
    const int kBurst = 16;
    const char kPassword[] = "BenchHarbor-5521";

    double Seconds(std::chrono::steady_clock::time_point start)
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    double OneDerivation()
    {
        const uint8_t salt[kPasswordSaltBytes] = { 1 };
        const auto start = std::chrono::steady_clock::now();
        PasswordKeyDerivation key(kPassword, salt, PasswordHashCost::Interactive());
        while (!key.IsDone())
            SleepMs(0);
        return Seconds(start);
    }

    Peer* MakeServer(const char* password)
    {
        Peer* server = Peer::Create();
        server->Startup(kBurst + 4, 0, 0);
        server->SetMaximumIncomingConnections(kBurst + 4);
        if (password != nullptr)
        {
            server->InitializeSecurity();
            server->SetIncomingPassword(password, int(strlen(password)));
        }
        return server;
    }

    // Services the server once and answers how long the call took.
    double ServiceOnce(Peer& server)
    {
        const auto start = std::chrono::steady_clock::now();
        while (std::unique_ptr<Packet> packet = server.Receive())
        {
        }
        return Seconds(start);
    }

    // One client after another connects and is accepted; answers the seconds taken.
    double Sequential(int count, const char* password)
    {
        Peer* server = MakeServer(password);
        const int length = password != nullptr ? int(strlen(password)) : 0;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
        {
            Peer* client = Peer::Create();
            client->Startup(2, 0, 0);
            client->Connect("127.0.0.1", server->GetBoundPort(), password != nullptr ? password : "", length, 10, 100);
            for (bool done = false; !done;)
            {
                if (std::unique_ptr<Packet> packet = client->Receive())
                    done = packet->bytes[0] != kIDConnectedPing;
                ServiceOnce(*server);
            }
            client->Shutdown(0);
            Peer::Destroy(client);
        }
        const double seconds = Seconds(start);
        Peer::Destroy(server);
        return seconds;
    }

    // Many clients at once; answers the server's longest single service call until every client
    // has its outcome. The server's own key derivation (once, on its thread) is left to finish
    // first: what is measured is the work of each attempt.
    double Burst(const char* serverPassword, const char* clientPassword, double derivation)
    {
        Peer* server = MakeServer(serverPassword);
        if (serverPassword != nullptr)
            SleepMs(int(derivation * 3000) + 10);
        std::vector<Peer*> clients;
        std::vector<bool> done(kBurst, false);
        for (int i = 0; i < kBurst; ++i)
        {
            clients.push_back(Peer::Create());
            clients.back()->SetPasswordHashCost(PasswordHashCost::Minimum());
            clients.back()->Startup(2, 0, 0);
            clients.back()->Connect("127.0.0.1", server->GetBoundPort(), clientPassword, int(strlen(clientPassword)), 10, 100);
        }
        double longest = 0;
        for (int outcomes = 0; outcomes < kBurst;)
        {
            for (int i = 0; i < kBurst; ++i)
                while (std::unique_ptr<Packet> packet = clients[size_t(i)]->Receive())
                    if (!done[size_t(i)] && packet->bytes[0] != kIDConnectedPing)
                    {
                        done[size_t(i)] = true;
                        ++outcomes;
                    }
            const double call = ServiceOnce(*server);
            longest = call > longest ? call : longest;
        }
        for (Peer* client : clients)
            Peer::Destroy(client);
        Peer::Destroy(server);
        return longest;
    }
}

int main()
{
    const double derivation = OneDerivation();
    const double plain = Sequential(kPlainHandshakes, nullptr);
    const double password = Sequential(kPasswordHandshakes, kPassword);
    const double plainRate = kPlainHandshakes / plain;
    const double passwordRate = kPasswordHandshakes / password;
    printf("one password key at the interactive limits: %.1f ms\n", derivation * 1000);
    printf("plain handshakes: %d in %.3f s (%.0f per second)\n", kPlainHandshakes, plain, plainRate);
    printf("password handshakes (secured server): %d in %.3f s (%.1f per second): password / plain %.1f\n", kPasswordHandshakes,
        password, passwordRate, plainRate / passwordRate);
    const double plainFrame = Burst(nullptr, "", derivation);
    const double refusedFrame = Burst(kPassword, "BenchHarbor-0000", derivation);
    printf("longest server service call: %d plain clients joining %.2f ms, %d wrong passwords refused %.2f ms: refused / plain %.1f\n",
        kBurst, plainFrame * 1000, kBurst, refusedFrame * 1000, refusedFrame / (plainFrame > 0 ? plainFrame : 1e-9));
    return 0;
}
