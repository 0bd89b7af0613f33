#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include "Platform/NetworkKit/PasswordKey.h"

namespace NetworkKit
{
class Peer;
struct Packet;

// The frame of the loopback services (master server, facilitator, proxy, connection tester):
// a peer of its own bound to a free port, pumped by its owner (no thread), each message handed
// to the service.
class LoopbackService
{
public:
    LoopbackService();
    virtual ~LoopbackService();
    LoopbackService(const LoopbackService&) = delete;
    LoopbackService& operator=(const LoopbackService&) = delete;

    // Binds a free port (on 127.0.0.1 alone when asked); 0 on failure. A secured service secures
    // every connection it accepts.
    uint16_t Start(int maximumConnections = 32, const std::string& password = std::string(), bool secured = false, bool loopbackOnly = false);
    void Stop();
    uint16_t GetPort() const { return m_Port; }
    // What deriving the password's key costs; set before Start, the same as the clients'.
    void SetPasswordHashCost(const PasswordHashCost& cost);
    // Takes every waiting message and answers it.
    void Update();
    // Told of the newcomers the service's peer held back (see Peer::SetHeldBackObserver), each
    // as its lines.
    void SetHeldBackWriter(std::function<void(const std::string& line)> writer);

protected:
    virtual void OnMessage(const Packet& packet) = 0;
    // After the messages of an update.
    virtual void OnUpdate() {}
    Peer& GetPeer() { return *m_Peer; }

private:
    Peer* m_Peer;
    uint16_t m_Port = 0;
};
} // namespace NetworkKit
