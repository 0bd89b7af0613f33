#include "Platform/NetworkKit/NatTypeDetection.h"

#include "Platform/NetworkKit/Peer.h"

namespace NetworkKit
{
bool NatTypeDetectionClient::DetectNatType(const SystemAddress& tester)
{
    if (m_Peer == nullptr)
        return false;
    BitStream request;
    request.WriteUInt8(kIDNatTypeDetectionRequest);
    return m_Peer->Send(request, kHighPriority, kReliableOrdered, 0, tester, false);
}
} // namespace NetworkKit
