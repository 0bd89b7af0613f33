// 1,000 transform states (position and rotation) packed plain and as changes against the
// previous frame, where a tenth of them move: bytes and time of each. Then 20,000 messages of
// the same payloads over loopback through the kit's peers and through bare ENet hosts in the
// same run. Prints delta / plain and kit / ENet.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <enet/enet.h>
#include <vector>
#include "Platform/NetworkKit/BitStream.h"
#include "Platform/NetworkKit/Peer.h"
#include "Runtime/Network/StatePacker.h"

namespace
{
    typedef std::chrono::steady_clock Clock;
    const int kStates = 1000;
    const int kFrames = 50;
    const int kMessages = 20000;

    double Seconds(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

    // Seven floats, 28 bytes: the size that main gives the loopback payload after its leading
    // byte.
    struct Transform { float p[3]; float q[4]; };

    // Steps through the states by tens from frame % 10, so frame 13 moves 3, 13, 23 and so on, 100
    // in all. Over 50 frames each state moves five times. The result depends on the frame and
    // index alone, so the plain and the delta run pack the same values.
    void Move(std::vector<Transform>& states, int frame)
    {
        for (int i = frame % 10; i < kStates; i += 10)
        {
            states[size_t(i)].p[0] += 0.5f;
            states[size_t(i)].q[1] = std::sin(float(frame + i));
        }
    }

    // Packs every frame; answers the bytes written over all frames.
    size_t Pack(bool delta, double& seconds)
    {
        std::vector<Transform> states(kStates, Transform{ { 1, 2, 3 }, { 0, 0, 0, 1 } });
        // One baseline per state, empty at first, so frame 0 has nothing to compare with. In the
        // plain run they stay empty throughout.
        std::vector<std::vector<uint8_t> > previous(kStates);
        size_t bytes = 0;
        const Clock::time_point start = Clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
        {
            // Moving the states and building the streams fall inside the timed span of both runs,
            // so the time ratio covers more than the packing.
            Move(states, frame);
            for (int i = 0; i < kStates; ++i)
            {
                NetworkKit::BitStream stream;
                // Declared before the packer and so destroyed after it: once swapped, this vector
                // holds the old baseline the packer was given a pointer to.
                std::vector<uint8_t> next;
                StatePacker packer(stream, previous[size_t(i)].data(), previous[size_t(i)].size(), delta ? &next : nullptr, false);
                // Packing works on a copy, so nothing done to it can reach the values Move builds
                // on in the next frame.
                Transform copy = states[size_t(i)];
                packer.SerializeVector3(copy.p, 0.001f);
                packer.SerializeQuaternion(copy.q, 0.001f);
                bytes += stream.GetNumberOfBytesUsed();
                // What was just packed becomes the baseline for this state's next frame. The swap
                // comes after both serialize calls, which still need the old one.
                if (delta)
                    previous[size_t(i)].swap(next);
            }
        }
        seconds = Seconds(start);
        return bytes;
    }

    double KitThroughput(const std::vector<uint8_t>& payload)
    {
        NetworkKit::Peer* server = NetworkKit::Peer::Create();
        NetworkKit::Peer* client = NetworkKit::Peer::Create();
        server->Startup(2, 1, 0);
        server->SetMaximumIncomingConnections(1);
        client->Startup(2, 1, 0);
        client->Connect("127.0.0.1", server->GetBoundPort(), "", 0, 12, 500);
        NetworkKit::SystemAddress target;
        bool ready = false;
        // Both peers run on this one thread, so each pass has to service the server too, or the
        // client would wait for an answer nobody sends.
        while (!ready)
        {
            while (std::unique_ptr<NetworkKit::Packet> p = client->Receive())
                if (p->bytes[0] == NetworkKit::kIDConnectionRequestAccepted)
                {
                    ready = true;
                    target = p->systemAddress;
                }
            server->Receive();
        }
        NetworkKit::BitStream stream(payload.data(), payload.size());
        const Clock::time_point start = Clock::now();
        int received = 0;
        // Ends on messages received, not sent: batches of 100 go out for 200 passes, then the loop
        // only drains what is still under way.
        for (int sent = 0; received < kMessages;)
        {
            for (int i = 0; i < 100 && sent < kMessages; ++i, ++sent)
                client->Send(stream, NetworkKit::kHighPriority, NetworkKit::kReliableOrdered, 0, target, false);
            // Counts by the first byte, so that a notice of the kit's own, such as one about the
            // new connection, is not taken for a message.
            while (std::unique_ptr<NetworkKit::Packet> p = server->Receive())
                received += p->bytes[0] == payload[0] ? 1 : 0;
            client->Receive();
        }
        const double seconds = Seconds(start);
        NetworkKit::Peer::Destroy(client);
        NetworkKit::Peer::Destroy(server);
        return seconds;
    }

    double RawThroughput(const std::vector<uint8_t>& payload)
    {
        // Port 0 lets the system choose a free one; it is read back from the socket below. Only
        // the port is used from there, since the wildcard host is no address to connect to.
        ENetAddress any = { ENET_HOST_ANY, 0 };
        ENetHost* server = enet_host_create(&any, 2, 2, 0, 0);
        ENetHost* client = enet_host_create(nullptr, 2, 2, 0, 0);
        ENetAddress to;
        enet_address_set_host(&to, "127.0.0.1");
        enet_socket_get_address(server->socket, &any);
        to.port = any.port;
        ENetPeer* peer = enet_host_connect(client, &to, 2, 0);
        ENetEvent event;
        bool ready = false;
        while (!ready)
        {
            // A timeout of 0 polls without waiting. Once set, ready stays true whatever events
            // follow in the same drain.
            while (enet_host_service(client, &event, 0) > 0)
                ready = ready || event.type == ENET_EVENT_TYPE_CONNECT;
            enet_host_service(server, &event, 0);
        }
        const Clock::time_point start = Clock::now();
        int received = 0;
        for (int sent = 0; received < kMessages;)
        {
            // ENet copies the payload into each packet and delivers reliable packets of one
            // channel in order, which matches the kit's reliable ordered sends.
            for (int i = 0; i < 100 && sent < kMessages; ++i, ++sent)
                enet_peer_send(peer, 0, enet_packet_create(payload.data(), payload.size(), ENET_PACKET_FLAG_RELIABLE));
            // Puts the batch on the wire now; otherwise it would wait for the client's service
            // call, after the server has already been polled.
            enet_host_flush(client);
            while (enet_host_service(server, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    // Other event types, such as a late connect, are not counted. A received
                    // packet belongs to the receiver, who must destroy it.
                    ++received;
                    enet_packet_destroy(event.packet);
                }
            // The server sends no messages back, but this call takes in its acknowledgements,
            // without which ENet's reliable window would fill and sending would stall.
            while (enet_host_service(client, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
        }
        const double seconds = Seconds(start);
        enet_host_destroy(client);
        enet_host_destroy(server);
        return seconds;
    }
}

int main()
{
    double plainSeconds = 0, deltaSeconds = 0;
    const size_t plainBytes = Pack(false, plainSeconds);
    const size_t deltaBytes = Pack(true, deltaSeconds);
    // Totals over all 50 frames, thus 50,000 packed states; divide by that for the cost of one.
    printf("states: plain %zu bytes in %.3f ms, delta %zu bytes in %.3f ms\n", plainBytes, plainSeconds * 1e3, deltaBytes, deltaSeconds * 1e3);
    printf("delta / plain: bytes %.3f, time %.3f\n", double(deltaBytes) / double(plainBytes), deltaSeconds / plainSeconds);

    std::vector<uint8_t> payload(1, 127);
    // Resizing fills only the added bytes, so the first stays 127, the value the kit's receive
    // loop looks for, and the message is 29 bytes long.
    payload.resize(1 + 28, 0x5A);
    const double kit = KitThroughput(payload);
    const double raw = RawThroughput(payload);
    printf("loopback, %d messages of %zu bytes: kit %.1f ms, ENet %.1f ms; kit / ENet %.2f\n", kMessages, payload.size(), kit * 1e3, raw * 1e3, kit / raw);
    return 0;
}
