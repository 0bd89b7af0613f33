#include "Platform/NetworkKit/LoopbackService.h"

#include "Platform/NetworkKit/Peer.h"

namespace NetworkKit
{
LoopbackService::LoopbackService() : m_Peer(Peer::Create())
{
}

LoopbackService::~LoopbackService()
{
    Stop();
    Peer::Destroy(m_Peer);
}

uint16_t LoopbackService::Start(int maximumConnections, const std::string& password, bool secured, bool loopbackOnly)
{
    if (m_Peer == nullptr || (secured && !m_Peer->InitializeSecurity()) || !m_Peer->Startup(maximumConnections, 1, 0, loopbackOnly))
        return 0;
    m_Peer->SetMaximumIncomingConnections(maximumConnections);
    m_Peer->SetIncomingPassword(password.data(), int(password.size()));
    m_Port = m_Peer->GetBoundPort();
    return m_Port;
}

void LoopbackService::Stop()
{
    if (m_Peer != nullptr && m_Peer->IsActive())
        m_Peer->Shutdown(100);
    m_Port = 0;
}

void LoopbackService::SetPasswordHashCost(const PasswordHashCost& cost)
{
    if (m_Peer != nullptr)
        m_Peer->SetPasswordHashCost(cost);
}

void LoopbackService::SetHeldBackWriter(std::function<void(const std::string& line)> writer)
{
    if (m_Peer == nullptr)
        return;
    if (!writer)
    {
        m_Peer->SetHeldBackObserver(nullptr);
        return;
    }
    Peer* peer = m_Peer;
    m_Peer->SetHeldBackObserver([peer, writer](const HeldBackNewcomers::Told& told) {
        for (const std::string& line : HeldBackNewcomers::Describe(told, peer->GetMaximumHalfOpenConnections()))
            writer(line);
    });
}

void LoopbackService::Update()
{
    if (m_Peer == nullptr || !m_Peer->IsActive())
        return;
    while (std::unique_ptr<Packet> packet = m_Peer->Receive())
        if (packet->length() > 0)
            OnMessage(*packet);
    OnUpdate();
    m_Peer->Flush();
}
} // namespace NetworkKit
